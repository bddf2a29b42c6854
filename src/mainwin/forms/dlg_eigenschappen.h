// The properties of the open tree: its material folder, the four path
// variables, the maximum kinship degree and the case rule of the surname and
// prefix pools. The case boxes switch their pool at once; the command
// (TFrmPersoon::Eigenschappen1Click) stores the rest after OK. Main thread
// only.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class Stamboom;

class TDlgEigenschappen : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgEigenschappen(QWidget* parent = nullptr, Stamboom* boom = nullptr);

  void FormShow();
  void ButMapMateriaalClick();
  void ButMapHELMRODClick(int nummer);  // 1 .. 4
  void chkTussenvoegselClick();
  void chkAchternaamClick();
  // The folders as the tree keeps them, each the one on disk (a letter
  // Windows-1252 lacks keeps it in its stored form): the material folder
  // and $HELMROD1..4. False, with the message shown and the focus in the
  // field, for a folder no form holds.
  bool LeesMappen(std::string& materiaal, std::array<std::string, 4>& paden);

  // The folder choice, starting at a native folder; a test scripts it.
  std::function<std::optional<std::string>(const std::string& start)> KiesMap;

  Stamboom* boom = nullptr;
  // Cleared to show the dialog again with what the user typed.
  bool VullenBijTonen = true;
  QLineEdit* EdtMapMateriaal = nullptr;
  QToolButton* ButMapMateriaal = nullptr;
  QLineEdit* edtVerwantschapGeneraties = nullptr;
  std::array<QLineEdit*, 4> EdtHelmrod{};
  std::array<QToolButton*, 4> ButMapHELMROD{};
  QCheckBox* chkTussenvoegsel = nullptr;
  QCheckBox* chkAchternaam = nullptr;
  QPushButton* butOK = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void KiesMapVoor(QLineEdit* edit, const std::string& leegStart);
  void CaseKlik(QCheckBox* box, int pool, bool achternamen);
};

extern TDlgEigenschappen* DlgEigenschappen;
