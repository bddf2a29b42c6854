#include "app/forms/frm_progressbar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "mainwin/configuratie.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"

TfrmProgressbar* frmProgressbar = nullptr;

void ZetGaugeKleuren(TCGauge* gauge, uint32_t achter, uint32_t voor) {
  auto kleur = [](uint32_t k) { return QColor(k & 0xFF, (k >> 8) & 0xFF, (k >> 16) & 0xFF); };
  if (!(achter & 0x80000000u)) gauge->SetBackColor(kleur(achter));
  if (!(voor & 0x80000000u)) gauge->SetForeColor(kleur(voor));
}

TfrmProgressbar::TfrmProgressbar(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmProgressbar"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::StyledPanel);
  auto* binnen = new QVBoxLayout(bevel);
  Label = new QLabel(QStringLiteral("Bestand"), bevel);
  Label->setObjectName(QStringLiteral("Label"));
  pbTotaal = new TCGauge(bevel);
  pbTotaal->setObjectName(QStringLiteral("pbTotaal"));
  binnen->addWidget(Label);
  binnen->addWidget(pbTotaal);
  layout->addWidget(bevel);
  setMinimumWidth(360);
  voortgang_ = std::make_unique<GaugeVoortgang>(*pbTotaal, Label);
}

TfrmProgressbar::~TfrmProgressbar() = default;

void TfrmProgressbar::showEvent(QShowEvent* event) {
  TranslateControl(this);
  ZetGaugeKleuren(pbTotaal, Configuratie.Voorkeur.KleurAchtergrond, Configuratie.Voorkeur.KleurSelectie);
  if (screen() != nullptr) move(screen()->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void TfrmProgressbar::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}

void TfrmProgressbar::closeEvent(QCloseEvent* event) { event->ignore(); }
