// The group dialog ("Groepeigenschappen"): the name of a new or existing
// group and its conditions, each edited in the rule dialog or the
// relatives dialog. Its rules are GroepEigenschappen (groups/
// groep_eigenschappen.h); OK stores through them. Main thread only.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "records/conditie.h"
#include "records/groep.h"

class GroepEigenschappen;
class HtmlGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class Stamboom;

class TDlgWijzigGroepnaam : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 40011000;

  // groep: null for a new group. condities: the caller's list, edited in
  // place (empty for a new group).
  TDlgWijzigGroepnaam(QWidget* owner, std::vector<Conditie>& condities, const GROEP* groep,
                      Stamboom* boom);
  ~TDlgWijzigGroepnaam() override;

  // After OK: the stored record (a new group holds its new id).
  const GROEP& GroepRecord() const;
  GroepEigenschappen& Regels() { return *regels_; }

  void ButToevoegenClick();
  void ButWijzigenClick();
  void ButVerwijderenClick();
  void ButOKClick();
  void UpdateKnoppen();
  // The hover step of the condition grid (Ctrl shows the condition's text).
  bool IdleHandler();

  QLabel* LblGroep = nullptr;
  QLineEdit* EdtNaam = nullptr;
  QLabel* Label1 = nullptr;
  HtmlGrid* GrdConditie = nullptr;
  QPushButton* ButToevoegen = nullptr;
  QPushButton* ButWijzigen = nullptr;
  QPushButton* ButVerwijderen = nullptr;
  QPushButton* ButOK = nullptr;
  QPushButton* ButAnnuleer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void WijzigConditie(int rij);

  Stamboom* boom_;
  std::unique_ptr<GroepEigenschappen> regels_;
  bool getoond_ = false;
};
