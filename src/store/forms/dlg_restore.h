// The location dialog for new trees ("Nieuw Helmrodbestand"): where a tree
// file is to be written and, optionally, the folder of its material. Three
// layouts: new tree (material row), restore of a backup (a box to leave the
// tree file out as well) and save as (tree row only). The caller sets the
// in-fields, calls UpdateLayout, shows it modally and reads the out-fields
// after OK. Its checks are store/restore_locatie.h. Main-thread-only.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Stamboom;

class TDlgRestore : public QDialog {
  Q_OBJECT

 public:
  // open: the tree that is open in the program, whose file must not be
  // overwritten; none when no tree is open.
  explicit TDlgRestore(QWidget* owner = nullptr, Stamboom* open = nullptr);

  void UpdateLayout();

  // In and out.
  std::string stamboomPad;
  std::string materiaalMap;
  // Out.
  bool stamboomGekozen = false;
  bool materiaalGekozen = false;
  bool overschrijvenBevestigd = false;
  // In.
  bool toonStamboomVak = false;
  bool enkelBestand = false;

  // Handlers.
  void butStamboomClick();
  void butMateriaalClick();
  void chkStamboomClick();
  void chkMateriaalClick();
  void LblStamboomClick();
  void LblMateriaalClick();
  void edtStamboomChange();
  void Button1Click();

  // Runs the save dialog and gives the chosen name; none on Cancel. Tests
  // replace it.
  std::function<std::optional<std::string>(QFileDialog&)> VoerDlgNewUit;
  // Lets the user choose a folder, starting at the given one; false on
  // Cancel. Tests replace it.
  std::function<bool(std::string&)> KiesMap;

  QFrame* Bevel1 = nullptr;
  QToolButton* butStamboom = nullptr;
  QToolButton* butMateriaal = nullptr;
  QLabel* LblHeader = nullptr;
  QLabel* LblStamboom = nullptr;
  QLabel* LblMateriaal = nullptr;
  QLineEdit* edtStamboom = nullptr;
  QLineEdit* edtMateriaal = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QCheckBox* chkMateriaal = nullptr;
  QCheckBox* chkStamboom = nullptr;
  QFileDialog* DlgNew = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Stamboom* open_;
  bool boom_label_klikbaar_ = false;
};
