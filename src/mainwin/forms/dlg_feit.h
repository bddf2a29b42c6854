// The fact dialog `TDlgFeit`: enters a new dated fact of a person or
// changes one. One instance lives from start-up to exit; the fact commands
// load a request, show it and read it back. Its rules are plain code in
// mainwin/feit_invoer.h. Main thread only.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "mainwin/feit_commandos.h"
#include "mainwin/feit_invoer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class Stamboom;

class TDlgFeit : public QDialog, public FeitDialoog {
  Q_OBJECT

 public:
  explicit TDlgFeit(QWidget* parent = nullptr);

  // FeitDialoog.
  void ZetCategorie(const std::string& tekst) override;
  void SetFeit(Stamboom& boom, const FeitInvoer& invoer) override;
  // Shows the dialog modally: 1 OK, 4 "Volgende toevoegen", 2 cancelled.
  int Toon() override;
  void GetFeit(FeitInvoer& invoer) override;

  // Translates the form and fills the kind list, keeping its position.
  void VulSoorten();
  // Shows the page of the selected kind and names the value field by it.
  void CmbSoortChange();
  // The enable rule of OK and "Volgende toevoegen".
  void EdtStraatChange();
  // Completes a field from the pool its Tag chooses.
  void AutoAanvullen(QWidget* veld);
  void ButOKClick();
  void ButVolgendeClick();
  // The fields as texts, and back.
  feit_invoer::FeitVelden Velden() const;
  // False, with the focus in the field, for a date typed that is not read
  // as one (with a message) or read in part and not confirmed (the field
  // shows its date as loaded again).
  bool DatumsGelezen();
  // False when a text with characters the tree cannot hold was not agreed to.
  bool TekstenBewaarbaar();
  void ZetVelden(const feit_invoer::FeitVelden& v);
  // The items of the category list.
  std::vector<std::string> Categorieen() const;

  QComboBox* CmbSoort = nullptr;
  QLineEdit* EdtVan = nullptr;
  QLineEdit* EdtTot = nullptr;
  QLineEdit* EdtBron = nullptr;
  QStackedWidget* PageControl1 = nullptr;
  QWidget* TabAdres = nullptr;
  QLineEdit* EdtStraat = nullptr;
  QLineEdit* EdtPostcode = nullptr;
  QLineEdit* EdtPlaats = nullptr;
  QLineEdit* EdtLand = nullptr;
  QLineEdit* EdtOpmAdres = nullptr;
  QWidget* TabReligie = nullptr;
  QLabel* LblReligie = nullptr;
  QLineEdit* EdtReligie = nullptr;
  QPlainTextEdit* EdtOpmReligie = nullptr;
  QWidget* TabSheet1 = nullptr;
  QComboBox* CmbCategorie = nullptr;
  QPlainTextEdit* EdtOv1 = nullptr;
  QLabel* LblToevoegen = nullptr;
  QCheckBox* ChkOuders = nullptr;
  QCheckBox* ChkGezin = nullptr;
  QCheckBox* ChkPartner = nullptr;
  QCheckBox* ChkKinderen = nullptr;
  QPushButton* ButOK = nullptr;
  QPushButton* ButCancel = nullptr;
  QPushButton* ButVolgende = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ZetLabelBreedte();

  Stamboom* boom_ = nullptr;
  bool laden_ = false;
  // The begin and end date as loaded: what a date not confirmed goes back to.
  std::string geladenVan_, geladenTot_;
  // The labels before the fields, on the form and on every page: one width,
  // so that the fields line up whichever page shows.
  std::vector<QLabel*> kolom_labels_;
};

extern TDlgFeit* DlgFeit;
