// What the small progress windows share: captions and gauges top-down in a
// framed panel, an optional Stop button below it, the gauge colours of the
// settings, and no way for the user to close the window while it runs (no
// close box; closing and Escape are refused). Main-thread-only.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class TCGauge;

class VoortgangVenster : public QDialog {
  Q_OBJECT

 public:
  explicit VoortgangVenster(QWidget* parent = nullptr);

 public slots:
  void reject() override {}  // Escape closes nothing either

 protected:
  void closeEvent(QCloseEvent* event) override;  // refused

  // The panel; the parts below go into it top-down in the order they are
  // made, each with its object name.
  QFrame* Bevel() const { return bevel_; }
  QLabel* MaakLabel(const QString& tekst, const QString& naam);
  TCGauge* MaakGauge(const QString& naam);
  // A plain bar that does not print its percentage.
  QProgressBar* MaakBalk(const QString& naam);
  // The Stop button, centred below the panel; a click calls StopGevraagd.
  QPushButton* MaakStopknop(const QString& naam);

  // The run begins: Stop is no longer pending.
  void BeginRun();
  // The run goes on after a Stop that was not confirmed.
  void Hervat() { loopt_ = true; }
  bool Loopt() const { return loopt_; }
  // Stop was clicked: the run ends after its current step; the button says
  // so until then.
  void StopGevraagd();
  // Lets waiting events run, at most every 40 ms: the engine asks far more
  // often than the window needs. Whether the run may go on.
  bool HoudLevend();

 private:
  QVBoxLayout* layout_ = nullptr;
  QFrame* bevel_ = nullptr;
  QVBoxLayout* binnen_ = nullptr;
  QPushButton* stop_ = nullptr;
  bool loopt_ = false;
  QElapsedTimer sindsEvents_;
};

// A settings colour 0x00BBGGRR on the gauge; a system colour (high bit set)
// leaves the gauge's own.
void ZetGaugeKleuren(TCGauge* gauge, uint32_t achter, uint32_t voor);
// The background and selection colours of the settings on a gauge or a bar.
void ZetVoortgangKleuren(TCGauge& gauge);
void ZetVoortgangKleuren(QProgressBar& balk);
