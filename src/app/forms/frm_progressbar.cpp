/*
 * Fills the VoortgangVenster base with one label and one gauge and wraps both in a GaugeVoortgang.
 * Each showing translates, colours and centres the window.
 */
#include "app/forms/frm_progressbar.h"

#include <QFrame>
#include <QLabel>
#include <QScreen>

#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"

TfrmProgressbar* frmProgressbar = nullptr;

TfrmProgressbar::TfrmProgressbar(QWidget* parent) : VoortgangVenster(parent) {
  setObjectName(QStringLiteral("frmProgressbar"));
  Bevel()->setObjectName(QStringLiteral("Bevel1"));
  Label = MaakLabel(QStringLiteral("Bestand"), QStringLiteral("Label"));
  pbTotaal = MaakGauge(QStringLiteral("pbTotaal"));
  voortgang_ = std::make_unique<GaugeVoortgang>(*pbTotaal, Label);
}

// Defined here because unique_ptr needs the complete GaugeVoortgang to delete it, and the header
// only declares that class.
TfrmProgressbar::~TfrmProgressbar() = default;

void TfrmProgressbar::showEvent(QShowEvent* event) {
  TranslateControl(this);
  ZetVoortgangKleuren(*pbTotaal);
  // A 400 by 100 window on a free area of 1920 by 1040 at the origin lands at 760, 470.
  if (screen() != nullptr) move(screen()->availableGeometry().center() - rect().center());
  VoortgangVenster::showEvent(event);
}

void TfrmProgressbar::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  VoortgangVenster::hideEvent(event);
}
