// The group dialog: which persons around a start person form a group (the
// kind of composition and the linked persons to include) and, with the name
// panel, the name of a new relatives group that OK creates. The last
// choices are remembered in the settings and offered again. The rules live
// in GroepSelectieKeuze; this form only shows them. Main thread only.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "groups/groep_selectie_keuze.h"
#include "records/conditie.h"
#include "records/groep.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class Stamboom;

class TDlgGroepSelectie : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGroepSelectie(QWidget* parent = nullptr);
  // herstel: offer the remembered choices; toonNaam: the name panel, and OK
  // creates the group; toonVerwanten: the composition panel.
  TDlgGroepSelectie(QWidget* owner, const std::string& naamVoorstel, bool herstel, bool toonNaam,
                    bool toonVerwanten, Stamboom* boom);
  // Changing a stored composition: no name panel, no remembered choices.
  TDlgGroepSelectie(QWidget* owner, Stamboom* boom, const VerwantenKeuze& keuze);

  void SetVerwantenKeuze(const VerwantenKeuze& keuze);
  // A relatives condition (kind 2) with the chosen composition.
  Conditie GetVerwantenKeuze() const;
  // The group made by OK; 0 when none was made.
  uint32_t GroepId() const { return groep_.groupId; }
  const GROEP& Groep() const { return groep_; }

  QWidget* PnlTop = nullptr;
  QWidget* PnlBottomLeft = nullptr;
  QWidget* PnlRechts = nullptr;
  QLineEdit* EdtGroepnaam = nullptr;
  QLabel* LblGraad = nullptr;
  QLineEdit* EdtGraad = nullptr;
  // In the order of GroepSelectieKeuze::Soort and ::Insluiting.
  std::array<QRadioButton*, GroepSelectieKeuze::kAantalSoorten> Rad{};
  std::array<QCheckBox*, GroepSelectieKeuze::kAantalInsluitingen> Chk{};
  QPushButton* ButOK = nullptr;
  QPushButton* ButAnnuleer = nullptr;

  void accept() override;
  void done(int r) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Notes whether Shift was held with the click or key that changes a box.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Bouw();
  void Opties(bool herstel, bool toonNaam, bool toonVerwanten);
  GroepSelectieKeuze Lees() const;
  void Toon(const GroepSelectieKeuze& k);
  void ChkClick(int i);
  void RadVerwantenClick();
  void Afhankelijk();

  Stamboom* boom_ = nullptr;
  bool herstel_ = false;
  bool toonNaam_ = false;
  bool toonVerwanten_ = true;
  bool bezig_ = false;
  bool shift_ = false;
  GROEP groep_{};
};

extern TDlgGroepSelectie* DlgGroepSelectie;
