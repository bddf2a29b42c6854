#include "gedcom/forms/dlg_export.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/translate.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "ui/form_translator.h"

TDlgExport* DlgExport = nullptr;

TDlgExport::TDlgExport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgExport"));
  setWindowTitle(QStringLiteral("Exporteer GEDCOM"));
  auto* lagen = new QVBoxLayout(this);
  auto* velden = new QFormLayout;
  LblStamboom = new QLabel(this);
  LblStamboom->setObjectName(QStringLiteral("LblStamboom"));
  velden->addRow(QStringLiteral("Stamboom"), LblStamboom);
  LblPersonen = new QLabel(this);
  LblPersonen->setObjectName(QStringLiteral("LblPersonen"));
  velden->addRow(QStringLiteral("Personen"), LblPersonen);
  LblPrivacy = new QLabel(this);
  LblPrivacy->setObjectName(QStringLiteral("LblPrivacy"));
  velden->addRow(QStringLiteral("Privacyfilter"), LblPrivacy);
  lagen->addLayout(velden);
  auto* knoppen = new QHBoxLayout;
  ButInstellingen = new QPushButton(QStringLiteral("Instellingen"), this);
  ButInstellingen->setObjectName(QStringLiteral("ButInstellingen"));
  knoppen->addWidget(ButInstellingen);
  knoppen->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ButOK"));
  auto* annuleer = new QPushButton(QStringLiteral("Annuleer"), this);
  annuleer->setObjectName(QStringLiteral("ButCancel"));
  knoppen->addWidget(ok);
  knoppen->addWidget(annuleer);
  lagen->addLayout(knoppen);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(annuleer, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButInstellingen, &QPushButton::clicked, this, [this] {
    if (ToonInstellingen) ToonInstellingen();
  });
}

void TDlgExport::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (stamboom != nullptr) {
    LblStamboom->setText(
        Cp1252ToQString(platform::PathToProgramText(stamboom->Folder() + stamboom->Naam())));
    LblPersonen->setText(QString::number(stamboom->Personen().Zichtbaar().size()));
  } else {
    LblStamboom->setText(QStringLiteral("-"));
    LblPersonen->setText(QStringLiteral("0"));
  }
  LblPrivacy->setText(
      Cp1252ToQString(TranslateTekst(GeenPrivacycontrole != 0 ? "Niet toegepast" : "Toegepast")));
  QDialog::showEvent(event);
}

void TDlgExport::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
