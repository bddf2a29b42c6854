/*
 * Runs a Veiligheidskopie engine on one tree and is itself the BackupVoortgang that the engine
 * reports to. Run without arguments takes the settings from the configuration and passes them to
 * the other Run, which needs a tree and returns the engine's result. Show the window before Run:
 * showEvent puts both gauges back to 0, so a later show would wipe the progress.
 */
#include "store/forms/dlg_backup.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "model/stamboom.h"
#include "ui/gauge.h"

TDlgBackup* DlgBackup = nullptr;

TDlgBackup::TDlgBackup(QWidget* parent) : VoortgangVenster(parent) { Bouw(); }

TDlgBackup::TDlgBackup(QWidget* owner, const std::string& archief, Stamboom* boom)
    : VoortgangVenster(owner), boom_(boom), archief_(archief) {
  Bouw();
}

void TDlgBackup::Bouw() {
  setObjectName(QStringLiteral("DlgBackup"));
  setWindowTitle(QStringLiteral("Veiligheidskopie"));
  Bevel2 = Bevel();
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  lblBestand = MaakLabel(QStringLiteral("Bestand"), QStringLiteral("lblBestand"));
  pbBestand = MaakGauge(QStringLiteral("pbBestand"));
  lblTotaal = MaakLabel(QStringLiteral("Veiligheidskopie"), QStringLiteral("lblTotaal"));
  pbTotaal = MaakGauge(QStringLiteral("pbTotaal"));
  butStop = MaakStopknop(QStringLiteral("butStop"));
  setMinimumWidth(300);
}

bool TDlgBackup::Run() { return Run(BackupInstellingenUitConfiguratie()); }

bool TDlgBackup::Run(const BackupInstellingen& instellingen) {
  if (!boom_) return false;
  BeginRun();
  Veiligheidskopie kopie(*boom_, archief_, *this);
  return kopie.Run(instellingen);
}

void TDlgBackup::SetMax(int max) { pbBestand->SetMaxValue(max); }

void TDlgBackup::SetPos(int pos) { pbBestand->SetProgress(pos); }

// The text is dropped; lblBestand keeps its own caption.
void TDlgBackup::SetTekst(const std::string&) {}

// The engine asks for every block it reads.
bool TDlgBackup::Gestopt() { return !HoudLevend(); }

void TDlgBackup::SetTotaal(int procent) { pbTotaal->SetProgress(procent); }

void TDlgBackup::Doorgaan() {
  Hervat();
  // Puts the button back as showEvent sets it, so that the user can stop the resumed run.
  butStop->setText(QStringLiteral("Stop"));
  butStop->setEnabled(true);
}

void TDlgBackup::butStopClick() { StopGevraagd(); }

void TDlgBackup::showEvent(QShowEvent* event) {
  butStop->setText(QStringLiteral("Stop"));
  butStop->setEnabled(true);
  for (TCGauge* gauge : {pbBestand, pbTotaal}) {
    ZetVoortgangKleuren(*gauge);
    // 100 stays the range of pbTotaal, as SetTotaal brings a percentage; for pbBestand it holds
    // until SetMax gives another.
    gauge->SetMaxValue(100);
    gauge->SetProgress(0);
  }
  VoortgangVenster::showEvent(event);
}
