// The close window ("Sluiten"): a small progress window shown while a tree
// releases its files and removes its work folder. Each close builds a
// window of its own, runs it and destroys it; the global DlgClose made at
// start-up is never used for it. The work is the engine's
// (Stamboom::SluitMet); the window is its progress. The user cannot close
// it. Main thread only.
#pragma once

#include <string>

#include "app/progress.h"
#include "ui/voortgang_venster.h"

class QLabel;
class Stamboom;
class TCGauge;

class TDlgClose : public VoortgangVenster, public Voortgang {
  Q_OBJECT

 public:
  // The plain form, as the start-up makes it.
  explicit TDlgClose(QWidget* parent = nullptr);
  // A window that closes boom.
  TDlgClose(Stamboom* boom, QWidget* owner);

  // Closes the tree with this window as its progress.
  void Run();

  void SetMax(int max) override;
  void SetPos(int pos) override;
  void SetTekst(const std::string& text) override;
  bool Gestopt() override;

  TCGauge* pbTotaal = nullptr;
  QLabel* Label = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  void Bouw();

  Stamboom* boom_ = nullptr;
};

extern TDlgClose* DlgClose;

// Closes the tree in a window of its own; Stamboom::Close uses it once the
// application runs.
void ToonSluitVenster(Stamboom& boom);
