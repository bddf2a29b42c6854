/*
 * Builds a dialog whose parts stack top-down in a framed panel and keeps it responsive while a
 * long task runs on the same thread. A derived window makes its parts with the Maak methods, calls
 * BeginRun and then polls HoudLevend between steps. That poll pumps the event queue, so a Stop
 * click arrives through it and turns its result false. The free functions at the end colour a
 * gauge or a bar from the settings.
 */
#include "ui/voortgang_venster.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/configuratie.h"
#include "ui/gauge.h"

namespace {

bool IsSysteemKleur(uint32_t kleur) { return (kleur & 0x80000000u) != 0; }

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor AlsKleur(uint32_t kleur) {
  return QColor(kleur & 0xFF, (kleur >> 8) & 0xFF, (kleur >> 16) & 0xFF);
}

}  // namespace

VoortgangVenster::VoortgangVenster(QWidget* parent) : QDialog(parent) {
  // CustomizeWindowHint drops the default title bar buttons; only the title is asked back.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  layout_ = new QVBoxLayout(this);
  bevel_ = new QFrame(this);
  bevel_->setFrameShape(QFrame::StyledPanel);
  binnen_ = new QVBoxLayout(bevel_);
  layout_->addWidget(bevel_);
  setMinimumWidth(360);
}

void VoortgangVenster::closeEvent(QCloseEvent* event) { event->ignore(); }

QLabel* VoortgangVenster::MaakLabel(const QString& tekst, const QString& naam) {
  auto* label = new QLabel(tekst, bevel_);
  label->setObjectName(naam);
  binnen_->addWidget(label);
  return label;
}

TCGauge* VoortgangVenster::MaakGauge(const QString& naam) {
  auto* gauge = new TCGauge(bevel_);
  gauge->setObjectName(naam);
  binnen_->addWidget(gauge);
  return gauge;
}

QProgressBar* VoortgangVenster::MaakBalk(const QString& naam) {
  auto* balk = new QProgressBar(bevel_);
  balk->setObjectName(naam);
  balk->setTextVisible(false);
  binnen_->addWidget(balk);
  return balk;
}

QPushButton* VoortgangVenster::MaakStopknop(const QString& naam) {
  stop_ = new QPushButton(QStringLiteral("Stop"), this);
  stop_->setObjectName(naam);
  layout_->addWidget(stop_, 0, Qt::AlignHCenter);
  connect(stop_, &QPushButton::clicked, this, &VoortgangVenster::StopGevraagd);
  return stop_;
}

void VoortgangVenster::BeginRun() {
  loopt_ = true;
  // An invalid timer makes the first HoudLevend of the run pump events at once instead of waiting
  // out the 40 ms.
  sindsEvents_.invalidate();
}

void VoortgangVenster::StopGevraagd() {
  loopt_ = false;
  // Null in a window that made no Stop button.
  if (stop_) {
    stop_->setText(QStringLiteral("Moment"));
    stop_->setEnabled(false);
  }
  // Lets the new caption paint now, before control goes back to the running step.
  QApplication::processEvents();
}

bool VoortgangVenster::HoudLevend() {
  if (!sindsEvents_.isValid() || sindsEvents_.elapsed() >= 40) {
    QApplication::processEvents();
    sindsEvents_.start();
  }
  // Read after the pumping, so a Stop click handled just above already counts in this call.
  return loopt_;
}

void ZetGaugeKleuren(TCGauge* gauge, uint32_t achter, uint32_t voor) {
  if (!IsSysteemKleur(achter)) gauge->SetBackColor(AlsKleur(achter));
  if (!IsSysteemKleur(voor)) gauge->SetForeColor(AlsKleur(voor));
}

void ZetVoortgangKleuren(TCGauge& gauge) {
  ZetGaugeKleuren(&gauge, Configuratie.Voorkeur.KleurAchtergrond,
                  Configuratie.Voorkeur.KleurSelectie);
}

void ZetVoortgangKleuren(QProgressBar& balk) {
  // A style sheet, as the plain bar has no colour properties of its own.
  QString stijl;
  const uint32_t achter = Configuratie.Voorkeur.KleurAchtergrond;
  const uint32_t voor = Configuratie.Voorkeur.KleurSelectie;
  if (!IsSysteemKleur(achter)) {
    stijl += QStringLiteral("QProgressBar { background: %1; }").arg(AlsKleur(achter).name());
  }
  if (!IsSysteemKleur(voor)) {
    stijl += QStringLiteral("QProgressBar::chunk { background: %1; }").arg(AlsKleur(voor).name());
  }
  // With two system colours the sheet is empty, which also clears one set earlier.
  balk.setStyleSheet(stijl);
}
