/*
 * Runs a group dialog modally, or through the replacement function when one is set, and puts up a
 * progress window whose gauge and Stop button are driven through Stappen().
 */
#include "groups/forms/groep_dialoog.h"

#include <QApplication>
#include <QPushButton>

#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"

std::function<int(QDialog&)> GroepDialoogTonen;

int ToonGroepDialoog(QDialog& dialoog) {
  if (GroepDialoogTonen) return GroepDialoogTonen(dialoog);
  return dialoog.exec();
}

GroepVoortgangVenster::GroepVoortgangVenster(QWidget* owner, const std::string& tekst)
    : VoortgangVenster(owner) {
  setObjectName(QStringLiteral("frmProgressbar"));
  setWindowTitle(Cp1252ToQString(TranslateTekst(tekst)));
  MaakLabel(Cp1252ToQString(TranslateTekst(tekst)), QStringLiteral("Label"));
  gauge_ = MaakGauge(QStringLiteral("pbTotaal"));
  ButStop = MaakStopknop(QStringLiteral("ButStop"));
  ZetVoortgangKleuren(*gauge_);
  // Needs the gauge and the Stop button, so both are made first.
  voortgang_ = std::make_unique<GaugeVoortgang>(*gauge_, nullptr, ButStop);
  show();
  BeginRun();
  // Lets the window paint before the caller starts its work on this same thread.
  QApplication::processEvents();
}

GroepVoortgangVenster::~GroepVoortgangVenster() { hide(); }

Voortgang& GroepVoortgangVenster::Stappen() { return *voortgang_; }
