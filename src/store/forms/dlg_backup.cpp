#include "store/forms/dlg_backup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwin/configuratie.h"
#include "store/stamboom.h"
#include "ui/gauge.h"

TDlgBackup* DlgBackup = nullptr;

namespace {

// A settings colour 0x00BBGGRR; system colours (high bit set) are left alone.
void ZetKleur(TCGauge& gauge, uint32_t kleur, bool voor) {
  if (kleur & 0x80000000u) return;
  const QColor c(kleur & 0xFF, (kleur >> 8) & 0xFF, (kleur >> 16) & 0xFF);
  voor ? gauge.SetForeColor(c) : gauge.SetBackColor(c);
}

}  // namespace

void ZetVoortgangKleuren(TCGauge& gauge) {
  ZetKleur(gauge, Configuratie.Voorkeur.KleurAchtergrond, false);
  ZetKleur(gauge, Configuratie.Voorkeur.KleurSelectie, true);
}

TDlgBackup::TDlgBackup(QWidget* parent) : QDialog(parent) { Bouw(); }

TDlgBackup::TDlgBackup(QWidget* owner, const std::string& archief, Stamboom* boom)
    : QDialog(owner), boom_(boom), archief_(archief) {
  Bouw();
}

void TDlgBackup::Bouw() {
  setObjectName(QStringLiteral("DlgBackup"));
  setWindowTitle(QStringLiteral("Veiligheidskopie"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  Bevel2 = new QFrame(this);
  Bevel2->setObjectName(QStringLiteral("Bevel2"));
  Bevel2->setFrameShape(QFrame::StyledPanel);
  auto* binnen = new QVBoxLayout(Bevel2);
  lblBestand = new QLabel(QStringLiteral("Bestand"), Bevel2);
  lblBestand->setObjectName(QStringLiteral("lblBestand"));
  pbBestand = new TCGauge(Bevel2);
  pbBestand->setObjectName(QStringLiteral("pbBestand"));
  lblTotaal = new QLabel(QStringLiteral("Veiligheidskopie"), Bevel2);
  lblTotaal->setObjectName(QStringLiteral("lblTotaal"));
  pbTotaal = new TCGauge(Bevel2);
  pbTotaal->setObjectName(QStringLiteral("pbTotaal"));
  binnen->addWidget(lblBestand);
  binnen->addWidget(pbBestand);
  binnen->addWidget(lblTotaal);
  binnen->addWidget(pbTotaal);
  layout->addWidget(Bevel2);
  butStop = new QPushButton(QStringLiteral("Stop"), this);
  butStop->setObjectName(QStringLiteral("butStop"));
  layout->addWidget(butStop, 0, Qt::AlignHCenter);
  connect(butStop, &QPushButton::clicked, this, &TDlgBackup::butStopClick);
  setMinimumWidth(300);
}

bool TDlgBackup::Run() { return Run(BackupInstellingenUitConfiguratie()); }

bool TDlgBackup::Run(const BackupInstellingen& instellingen) {
  if (!boom_) return false;
  running_ = true;
  sindsEvents_.invalidate();
  Veiligheidskopie kopie(*boom_, archief_, *this);
  return kopie.Run(instellingen);
}

void TDlgBackup::SetMax(int max) { pbBestand->SetMaxValue(max); }

void TDlgBackup::SetPos(int pos) { pbBestand->SetProgress(pos); }

void TDlgBackup::SetTekst(const std::string&) {}

bool TDlgBackup::Gestopt() {
  // The engine asks for every block it reads; the window needs far fewer.
  if (!sindsEvents_.isValid() || sindsEvents_.elapsed() >= 40) {
    QApplication::processEvents();
    sindsEvents_.start();
  }
  return !running_;
}

void TDlgBackup::SetTotaal(int procent) { pbTotaal->SetProgress(procent); }

void TDlgBackup::Doorgaan() {
  running_ = true;
  butStop->setText(QStringLiteral("Stop"));
  butStop->setEnabled(true);
}

void TDlgBackup::butStopClick() {
  running_ = false;
  butStop->setText(QStringLiteral("Moment"));
  butStop->setEnabled(false);
  QApplication::processEvents();
}

void TDlgBackup::showEvent(QShowEvent* event) {
  butStop->setText(QStringLiteral("Stop"));
  butStop->setEnabled(true);
  for (TCGauge* gauge : {pbBestand, pbTotaal}) {
    ZetVoortgangKleuren(*gauge);
    gauge->SetMaxValue(100);
    gauge->SetProgress(0);
  }
  QDialog::showEvent(event);
}

void TDlgBackup::closeEvent(QCloseEvent* event) { event->ignore(); }

void TDlgBackup::reject() {}
