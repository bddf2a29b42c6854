// What the group windows share: the modal showing of their dialogs (which
// a test replaces to drive them) and the progress window of a group's
// evaluation, with a Stop button. Main thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "ui/voortgang_venster.h"

class GaugeVoortgang;
class Voortgang;
class QPushButton;
class TCGauge;

// Shows the dialog modally; the dialog's result.
int ToonGroepDialoog(QDialog& dialoog);
// Empty: exec(). Tests set it.
extern std::function<int(QDialog&)> GroepDialoogTonen;

// Shown for its life: caption and label (Dutch, translated), a gauge and
// Stop.
class GroepVoortgangVenster : public VoortgangVenster {
 public:
  GroepVoortgangVenster(QWidget* owner, const std::string& tekst);
  ~GroepVoortgangVenster() override;
  ::Voortgang& Stappen();

  QPushButton* ButStop = nullptr;

 private:
  TCGauge* gauge_ = nullptr;
  std::unique_ptr<GaugeVoortgang> voortgang_;
};
