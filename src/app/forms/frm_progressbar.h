// The shared progress window of long operations. Its users set the title and
// the text of Label, the gauge's maximum and position 0, show it (not
// modal), step the gauge with events processed in between and hide it at
// the end; Voortgang() offers the same through the engine's progress
// interface. The user cannot close it. Main-thread-only.
#pragma once

#include <QDialog>

#include <memory>

class GaugeVoortgang;
class QLabel;
class TCGauge;

class TfrmProgressbar : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmProgressbar(QWidget* parent = nullptr);
  ~TfrmProgressbar() override;

  // The gauge and Label as the engine's progress interface.
  GaugeVoortgang& Voortgang() { return *voortgang_; }

  QLabel* Label = nullptr;
  TCGauge* pbTotaal = nullptr;

 public slots:
  // Escape does not close it either.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<GaugeVoortgang> voortgang_;
};

// A settings colour 0x00BBGGRR on the gauge; a system colour (high bit set)
// leaves the gauge's own.
void ZetGaugeKleuren(TCGauge* gauge, uint32_t achter, uint32_t voor);

extern TfrmProgressbar* frmProgressbar;
