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

TweeMeters BouwTweeMeters(QDialog& venster, const char* const (&namen)[6], const QString& tekst1,
                          const QString& tekst2) {
  venster.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(&venster);
  TweeMeters d{};
  d.bevel = new QFrame(&venster);
  d.bevel->setFrameShape(QFrame::StyledPanel);
  auto* binnen = new QVBoxLayout(d.bevel);
  d.label1 = new QLabel(tekst1, d.bevel);
  d.gauge1 = new TCGauge(d.bevel);
  d.label2 = new QLabel(tekst2, d.bevel);
  d.gauge2 = new TCGauge(d.bevel);
  for (QWidget* w : {static_cast<QWidget*>(d.label1), static_cast<QWidget*>(d.gauge1),
                     static_cast<QWidget*>(d.label2), static_cast<QWidget*>(d.gauge2)}) {
    binnen->addWidget(w);
  }
  layout->addWidget(d.bevel);
  d.stop = new QPushButton(QStringLiteral("Stop"), &venster);
  layout->addWidget(d.stop, 0, Qt::AlignHCenter);
  QWidget* delen[6] = {d.bevel, d.label1, d.gauge1, d.label2, d.gauge2, d.stop};
  for (int i = 0; i < 6; ++i) delen[i]->setObjectName(QString::fromLatin1(namen[i]));
  venster.setMinimumWidth(300);
  return d;
}

TDlgBackup::TDlgBackup(QWidget* parent) : QDialog(parent) { Bouw(); }

TDlgBackup::TDlgBackup(QWidget* owner, const std::string& archief, Stamboom* boom)
    : QDialog(owner), boom_(boom), archief_(archief) {
  Bouw();
}

void TDlgBackup::Bouw() {
  setObjectName(QStringLiteral("DlgBackup"));
  setWindowTitle(QStringLiteral("Veiligheidskopie"));
  static constexpr const char* kNamen[6] = {"Bevel2",   "lblBestand", "pbBestand",
                                            "lblTotaal", "pbTotaal",   "butStop"};
  const TweeMeters delen =
      BouwTweeMeters(*this, kNamen, QStringLiteral("Bestand"), QStringLiteral("Veiligheidskopie"));
  Bevel2 = delen.bevel;
  lblBestand = delen.label1;
  pbBestand = delen.gauge1;
  lblTotaal = delen.label2;
  pbTotaal = delen.gauge2;
  butStop = delen.stop;
  connect(butStop, &QPushButton::clicked, this, &TDlgBackup::butStopClick);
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
