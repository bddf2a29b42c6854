// The data-check wizard ("Controleren gegevens"): three pages without tabs
// (what to check, the action on old persons, the run), then the run over
// the whole tree, whose findings go to a new results window. The rules of
// the boxes and pages are ControleWizard's (checks/controle_wizard.h).
// Main-thread-only.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

#include "checks/controle.h"
#include "checks/controle_wizard.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class Stamboom;
class TfrmControle;

class TdlgWizControle : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgWizControle(QWidget* parent = nullptr);
  ~TdlgWizControle() override;

  void SetStamboom(Stamboom* boom) { boom_ = boom; }
  void SetOpties(const ControleOpties& opties);
  // Fills the bits and fields the boxes stand for; the others keep theirs.
  void GetOpties(ControleOpties& opties) const;

  // Handlers, public for the window tests.
  void ButVorigeClick();
  void ButVolgendeClick();
  void ButOKClick();
  void reject() override;
  void VakGeklikt(QCheckBox* vak);
  // The run of the last page.
  void TabStap4Show();

  // The results window a run made, before it is shown; for tests.
  static std::function<void(TfrmControle&)> VensterGemaakt;

  QStackedWidget* PageControl = nullptr;
  QWidget* TabStap1 = nullptr;
  QWidget* TabStap2 = nullptr;
  QWidget* TabStap4 = nullptr;
  QCheckBox* ChkGR = nullptr;
  QCheckBox* ChkDubbel = nullptr;
  QCheckBox* ChkInconsistentie = nullptr;
  QCheckBox* ChkLeeftijd = nullptr;
  QCheckBox* ChkGeslacht = nullptr;
  QCheckBox* ChkLevenloos = nullptr;
  QCheckBox* ChkData = nullptr;
  QCheckBox* ChkPersoon = nullptr;
  QCheckBox* ChkPartner = nullptr;
  QCheckBox* ChkKinderen = nullptr;
  QCheckBox* ChkOuders = nullptr;
  QCheckBox* ChkFeit = nullptr;
  QCheckBox* ChkUitgesloten = nullptr;
  QCheckBox* ChkVerlorenTeksten = nullptr;
  QLineEdit* EdtLeeftijd = nullptr;
  QCheckBox* ChkActieOverleden = nullptr;
  QLabel* LblBestand = nullptr;
  QProgressBar* PB = nullptr;
  QPushButton* ButVorige = nullptr;
  QPushButton* ButVolgende = nullptr;
  QPushButton* ButOK = nullptr;

  bool Bezig() const { return bezig_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Boxes to rules and back; the rules to the widgets' states.
  void LeesVakken();
  void ZetVakken();
  void Toon();

  Stamboom* boom_ = nullptr;
  ControleWizard regels_;
  bool bezig_ = false;
  bool aangemeld_ = false;
  bool bijwerken_ = false;  // the widgets are being set from the rules
};

extern TdlgWizControle* dlgWizControle;
