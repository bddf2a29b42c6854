// The pack/unpack window: a small progress window ("Opslaan") shown while a
// tree's work folder is packed into its container or a container is
// unpacked. Each pack or unpack builds a window of its own, runs it and
// destroys it (PackStamboom, UnpackStamboom); the global DlgSave made at
// start-up is never used for it. The work itself is the engine's; the window
// is its progress. The user cannot close it. Main thread only.
#pragma once

#include <string>

#include "app/progress.h"
#include "ui/voortgang_venster.h"

class QLabel;
class QProgressBar;
class Stamboom;

class TDlgSave : public VoortgangVenster, public Voortgang {
  Q_OBJECT

 public:
  // The plain form, as the start-up makes it.
  explicit TDlgSave(QWidget* parent = nullptr);
  // A window for one pack (source the work folder, target the container)
  // or unpack (source the container, target the work folder).
  TDlgSave(Stamboom* boom, bool pack, const std::string& doel, const std::string& naam,
           const std::string& bron);

  // Sets the caption and runs the pack or unpack; its result.
  bool Run();

  // Voortgang: the gauge follows the engine; between steps waiting events
  // run so that the window repaints.
  void SetMax(int max) override;
  void SetPos(int pos) override;
  void SetTekst(const std::string& text) override;
  bool Gestopt() override;

  QProgressBar* pbBestand = nullptr;
  QLabel* lblBestand = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  void Bouw();

  Stamboom* boom_ = nullptr;
  std::string bron_;
  std::string naam_;
  std::string doel_;
  bool pack_ = false;
};

extern TDlgSave* DlgSave;

// Runs one pack or unpack in a window of its own; PackStamboom and
// UnpackStamboom use it once the application runs.
bool ToonContainerVenster(Stamboom& boom, bool pack, const std::string& doel,
                          const std::string& naam, const std::string& bron);
