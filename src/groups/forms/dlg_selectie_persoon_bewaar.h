// The window of the expansion of a relatives group ("Selectie samenstellen"):
// a gauge for the current walk, one for the conditions and a Stop button,
// while VerwantenUitbreiding walks the tree; the relatives search runs
// through a relatives run of its own, which Stop stops too. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "records/conditie.h"
#include "ui/voortgang_venster.h"

class QLabel;
class QPushButton;
class Stamboom;
class TCGauge;
class Voortgang;

class TDlgSelectiePersoonBewaar : public VoortgangVenster {
  Q_OBJECT

 public:
  TDlgSelectiePersoonBewaar(QWidget* owner, Stamboom* boom, const std::vector<Conditie>* condities,
                            uint32_t persoonFilter);
  ~TDlgSelectiePersoonBewaar() override;

  // Shows the window and runs the expansion; true when it ran to its end.
  bool Run();

  TCGauge* pb = nullptr;
  TCGauge* total = nullptr;
  QPushButton* butStop = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Stamboom* boom_;
  const std::vector<Conditie>* condities_;
  uint32_t persoonFilter_;
};

// Makes Selectie::MakeVerwantenGroep run its expansions in this window.
void InstallSelectieVenster();
