// The window that maintains one of the tree's text lists. Until the list
// maintenance itself comes it shows what it was opened on: the list's name,
// the search text and the chosen list. Not modal; several may be open.
// Main thread only.
#pragma once

#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class Stamboom;
class TCGauge;
class TxtFile;

class TFrmString : public QWidget {
  Q_OBJECT

 public:
  TFrmString(QWidget* owner, Stamboom* boom);

  // The list the window maintains and its (translated) name.
  void SetLijst(TxtFile* lijst, const std::string& naam);
  TxtFile* Lijst() const { return lijst_; }
  const std::string& LijstNaam() const { return naam_; }

  Stamboom* boom = nullptr;
  TCGauge* gauge = nullptr;  // the owner's progress bar, not owned
  QLineEdit* EdtZoek = nullptr;
  QComboBox* cmbBestand = nullptr;
  QLabel* LblLijst = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TxtFile* lijst_ = nullptr;
  std::string naam_;
};
