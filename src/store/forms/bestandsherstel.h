// The file repair window ("Bestandsherstel"): a gauge for the current file,
// one for the whole run and a Stop button while the engine
// (store/bestandsherstel.h) repairs the open tree. Each run builds a window
// of its own, shows it, calls Run and frees it; the global Bestandsherstel
// made at start-up is never used for a run. The user cannot close it; Stop
// ends the run after the current step. Main thread only.
#pragma once

#include <memory>

#include "app/progress.h"
#include "ui/voortgang_venster.h"

class QFrame;
class QLabel;
class QPushButton;
class Stamboom;
class TCGauge;

class TBestandsherstel : public VoortgangVenster {
  Q_OBJECT

 public:
  // The plain form, as the start-up makes it.
  explicit TBestandsherstel(QWidget* parent = nullptr);
  // A window for one repair of boom; grondig chooses the thorough mode.
  TBestandsherstel(QWidget* owner, bool grondig, Stamboom* boom);
  ~TBestandsherstel() override;

  // The whole repair; true when every step ran.
  bool Run();
  // The material step alone; the window need not be shown.
  void RepairMateriaal();

  QFrame* Bevel2 = nullptr;
  QLabel* lblBestand = nullptr;
  TCGauge* pb = nullptr;
  QLabel* lblTotaal = nullptr;
  TCGauge* total = nullptr;
  QPushButton* butStop = nullptr;

 public slots:
  void butStopClick();

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  // One gauge as the engine's progress; Gestopt keeps the window alive and
  // reports the Stop button.
  class Meter final : public Voortgang {
   public:
    Meter(TBestandsherstel& venster, TCGauge*& gauge) : venster_(venster), gauge_(gauge) {}
    void SetMax(int max) override;
    void SetPos(int pos) override;
    void SetTekst(const std::string&) override {}
    bool Gestopt() override;

   private:
    TBestandsherstel& venster_;
    TCGauge*& gauge_;
  };

  void Bouw();

  Stamboom* boom_ = nullptr;
  bool grondig_ = false;
  Meter bestand_{*this, pb};
  Meter totaal_{*this, total};
};

extern TBestandsherstel* Bestandsherstel;
