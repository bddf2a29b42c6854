// The add-or-link dialog `TDlgRelatie`: enters a new person or picks one of
// the tree for a partner, parent, child or witness relation, or for none.
// One instance lives from start-up to exit. The rules it applies are in
// mainwin/relatie_verzoek.h. Main thread only.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "mainwin/nieuw_persoon.h"
#include "mainwin/relatie_verzoek.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QWidget;
class Stamboom;
class TcmpPersonenlijst;

class TDlgRelatie : public QDialog, public NieuwPersoonDialoog {
  Q_OBJECT

 public:
  explicit TDlgRelatie(QWidget* parent = nullptr);
  ~TDlgRelatie() override;

  // NieuwPersoonDialoog: the calling protocol of every command.
  void SetNieuwPersoon(Stamboom& boom, int helpContext, const NieuwPersoon& verzoek,
                       bool onthoud) override;
  // Shows the dialog modally: 1 "OK", 4 the next button, 2 otherwise.
  int Toon() override;
  bool GetNieuwPersoon(NieuwPersoon& verzoek) override;

  // Loads a request into the controls; with onthoud its sex, surname and
  // prefix become the presets of "Wis invoer".
  void LaadVerzoek(const NieuwPersoon& verzoek, bool onthoud);
  // Puts the list on the first person at or after what the inputs hold.
  void ZoekInLijst();
  // Shows every person of the tree again but those the caller excluded,
  // then positions.
  void VernieuwLijst();
  void ButKiesUItLijstClick();
  void ButWisInvoerClick();
  // "OK" (1) and the next button (4): a new person is validated and written
  // first; the dialog stays open when it is incomplete.
  void OKBtnClick(int resultaat);
  // False, with the focus in the field, for a typed date of a new person
  // that is not read as one or read in part and not confirmed.
  bool DatumsGelezen();
  // False when a new person's text with characters the tree cannot hold
  // was not agreed to.
  bool TekstenBewaarbaar();
  void CmbSoortChange(int positie);
  void EnableInvoer(bool aan);
  // 0 Vrouw, 1 Man, 2 M/V, 4 none checked.
  uint8_t GetGeslacht() const;
  void ZetGeslacht(uint8_t geslacht);
  // The first call after a show positions the list and sets the focus.
  bool IdleHandler();
  // What the inputs hold.
  relatie_verzoek::Invoer Invoer() const;
  const relatie_verzoek::Verzoek& Logica() const { return logica_; }

  // Controls, in their documented order.
  QWidget* PnlTop = nullptr;
  QLineEdit* EdtCode = nullptr;
  QLineEdit* EdtNaam = nullptr;
  QLineEdit* EdtTussenvoegsel = nullptr;
  QLineEdit* EdtVoornaam = nullptr;
  QLineEdit* EdtRoepnaam = nullptr;
  QLineEdit* EdtGeborenDatum = nullptr;
  QLineEdit* EdtGeborenPlaats = nullptr;
  QLineEdit* EdtDoopDatum = nullptr;
  QLineEdit* EdtDoopPlaats = nullptr;
  QLineEdit* EdtOverlijdenDatum = nullptr;
  QLineEdit* EdtOverlijdenPlaats = nullptr;
  QLineEdit* EdtBegravenDatum = nullptr;
  QLineEdit* EdtBegravenPlaats = nullptr;
  QComboBox* CmbSoort = nullptr;
  QWidget* PnlGeslacht = nullptr;
  QRadioButton* RadGeslachtMan = nullptr;
  QRadioButton* RadGeslachtVrouw = nullptr;
  QRadioButton* RadGeslachtMV = nullptr;
  QCheckBox* ChkOvl = nullptr;
  QCheckBox* ChkLevenloos = nullptr;
  QPushButton* ButWisInvoer = nullptr;
  QPushButton* ButKiesUItLijst = nullptr;
  QWidget* PnlLijst = nullptr;
  TcmpPersonenlijst* Personenlijst = nullptr;
  QPushButton* ButVolgende = nullptr;
  QPushButton* ButOK = nullptr;
  QPushButton* CancelBtn = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusPersonen = nullptr;
  QProgressBar* pbStatus = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The thirteen inputs, in the order of relatie_verzoek::Invoer.
  std::array<QLineEdit*, 13> Invoervelden() const;
  // Fills the controls from the working request.
  void ToonVerzoek();
  void EdtKeyUp(QLineEdit* veld, int key);
  void EdtExit();
  void GeslachtClick(QRadioButton* knop);
  void BewaarPlaats();

  Stamboom* boom_ = nullptr;
  relatie_verzoek::Verzoek logica_;
  bool verzoek_laden_ = false;
  bool getypt_ = false;
  bool eerste_idle_ = false;
  bool bewaard_geen_auto_aanvullen_ = false;
};

extern TDlgRelatie* DlgRelatie;
