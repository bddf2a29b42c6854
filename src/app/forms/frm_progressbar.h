// The shared progress window of long operations. Its users set the title and
// the text of Label, the gauge's maximum and position 0, show it (not
// modal), step the gauge with events processed in between and hide it at
// the end; Voortgang() offers the same through the engine's progress
// interface. The user cannot close it. Main-thread-only.
#pragma once

#include <memory>

#include "ui/voortgang_venster.h"

class GaugeVoortgang;
class QLabel;
class TCGauge;

class TfrmProgressbar : public VoortgangVenster {
  Q_OBJECT

 public:
  explicit TfrmProgressbar(QWidget* parent = nullptr);
  ~TfrmProgressbar() override;

  // The gauge and Label as the engine's progress interface.
  GaugeVoortgang& Voortgang() { return *voortgang_; }

  QLabel* Label = nullptr;
  TCGauge* pbTotaal = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::unique_ptr<GaugeVoortgang> voortgang_;
};

extern TfrmProgressbar* frmProgressbar;
