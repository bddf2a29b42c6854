/*
 * Shows the progress of a BestandsherstelStappen engine in two gauges. The constructors let Bouw
 * make the widgets; Run and RepairMateriaal then each build a fresh engine on the stack and hand
 * it the two Meter members, bestand_ for pb and totaal_ for total. The engine reports back through
 * them, and their Gestopt asks for a stop once HoudLevend returns false.
 */
#include "store/forms/bestandsherstel.h"

#include <QFrame>
#include <QPushButton>

#include "model/bestandsherstel.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"

TBestandsherstel* Bestandsherstel = nullptr;

TBestandsherstel::TBestandsherstel(QWidget* parent) : VoortgangVenster(parent) { Bouw(); }

TBestandsherstel::TBestandsherstel(QWidget* owner, bool grondig, Stamboom* boom)
    : VoortgangVenster(owner), boom_(boom), grondig_(grondig) {
  Bouw();
}

TBestandsherstel::~TBestandsherstel() = default;

void TBestandsherstel::Bouw() {
  setObjectName(QStringLiteral("Bestandsherstel"));
  setWindowTitle(QStringLiteral("Bestandsherstel"));
  Bevel2 = Bevel();
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  lblBestand = MaakLabel(QStringLiteral("Bestand"), QStringLiteral("lblBestand"));
  pb = MaakGauge(QStringLiteral("pb"));
  lblTotaal = MaakLabel(QStringLiteral("Totaal"), QStringLiteral("lblTotaal"));
  total = MaakGauge(QStringLiteral("total"));
  butStop = MaakStopknop(QStringLiteral("butStop"));
  setMinimumWidth(300);
}

bool TBestandsherstel::Run() {
  // The plain form has no tree, so a run on it fails at once.
  if (!boom_) return false;
  BeginRun();
  BestandsherstelStappen herstel(*boom_, grondig_, bestand_, totaal_);
  return herstel.Run();
}

void TBestandsherstel::RepairMateriaal() {
  if (!boom_) return;
  Hervat();
  BestandsherstelStappen herstel(*boom_, grondig_, bestand_, totaal_);
  herstel.RepairMateriaal();
}

// gauge_ is a reference to the pointer pb or total, not a copy: the Meter members are made before
// Bouw fills those pointers, so a copy would stay null.
void TBestandsherstel::Meter::SetMax(int max) { gauge_->SetMaxValue(max); }

void TBestandsherstel::Meter::SetPos(int pos) { gauge_->SetProgress(pos); }

// The engine asks for every text row.
bool TBestandsherstel::Meter::Gestopt() { return !venster_.HoudLevend(); }

void TBestandsherstel::butStopClick() { StopGevraagd(); }

void TBestandsherstel::showEvent(QShowEvent* event) {
  TranslateControl(this);
  butStop->setEnabled(true);
  ZetVoortgangKleuren(*pb);
  ZetVoortgangKleuren(*total);
  VoortgangVenster::showEvent(event);
}
