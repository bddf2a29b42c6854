/*
 * Passes an operation's progress on to a gauge and label. A click on stop only sets a flag, and
 * while the operation runs it arrives through the events that Gestopt processes, so a long
 * operation has to keep calling Gestopt.
 */
#include "ui/gauge_voortgang.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include "ui/form_translator.h"
#include "ui/gauge.h"

namespace {

// Events are handled at most this often; a million quick steps would
// otherwise spend their time looking for events.
constexpr qint64 kEventsInterval = 15;

}  // namespace

GaugeVoortgang::GaugeVoortgang(TCGauge& gauge, QLabel* tekst, QAbstractButton* stop)
    : gauge_(gauge), tekst_(tekst) {
  if (stop)
    stop_verbinding_ =
        QObject::connect(stop, &QAbstractButton::clicked, [this] { gestopt_ = true; });
}

// The lambda holds this and the button outlives it, so the connection must not stay behind.
GaugeVoortgang::~GaugeVoortgang() { QObject::disconnect(stop_verbinding_); }

void GaugeVoortgang::SetMax(int max) {
  gauge_.SetMinValue(0);
  gauge_.SetMaxValue(max);
}

void GaugeVoortgang::SetPos(int pos) { gauge_.SetProgress(pos); }

void GaugeVoortgang::SetTekst(const std::string& text) {
  if (tekst_) tekst_->setText(Cp1252ToQString(text));
}

bool GaugeVoortgang::Gestopt() {
  if (!sinds_events_.isValid() || sinds_events_.elapsed() >= kEventsInterval) {
    QCoreApplication::processEvents();
    // Started after the events, so the time spent handling them does not count towards the
    // interval.
    sinds_events_.start();
  }
  return gestopt_;
}
