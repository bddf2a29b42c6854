// The report dialog that runs one template for a person. A stand-in until
// the report engine exists: it logs what it was asked to run and tells the
// user that reports come later. Main thread only.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "records/persoon_rec.h"

class Stamboom;

class TRapport : public QDialog {
  Q_OBJECT

 public:
  // startModus as the callers pass it (15 for the main window); dataMap may
  // be empty.
  TRapport(QWidget* owner, int startModus, const std::string& dataMap, Stamboom* boom);

  // Runs the template for the person; alt leaves the user's library out,
  // ctrl is the engine's own option. Returns the modal result.
  int RunModal(const PERSOON_REC& persoon, bool alt, bool ctrl, const std::string& sjabloon);

 private:
  int start_modus_;
  std::string data_map_;
  Stamboom* boom_;
};

// The report overview window ("Rapporten..."), made once. A stand-in until
// the report engine exists.
class TFrmRapporten : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmRapporten(QWidget* owner);
  ~TFrmRapporten() override;
  // The caption of the privacy check box follows the general filter.
  void SetPrivacyFilterCaption();
};

extern TFrmRapporten* FrmRapporten;
