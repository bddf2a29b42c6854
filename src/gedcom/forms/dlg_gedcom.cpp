#include "gedcom/forms/dlg_gedcom.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "ui/form_translator.h"

TDlgGedcom* DlgGedcom = nullptr;

TDlgGedcom::TDlgGedcom(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgGedcom"));
  setWindowTitle(QStringLiteral("Importeer GEDCOM"));
  auto* lagen = new QVBoxLayout(this);
  auto* velden = new QFormLayout;
  LblStamboom = new QLabel(this);
  LblStamboom->setObjectName(QStringLiteral("LblStamboom"));
  velden->addRow(QStringLiteral("Stamboom"), LblStamboom);
  Import = new QLineEdit(this);
  Import->setObjectName(QStringLiteral("Import"));
  Import->setMinimumWidth(320);
  velden->addRow(QStringLiteral("GEDCOM-bestand"), Import);
  Output = new QLineEdit(this);
  Output->setObjectName(QStringLiteral("Output"));
  velden->addRow(QStringLiteral("Nieuwe stamboom"), Output);
  lagen->addLayout(velden);
  ChkHuidig = new QCheckBox(QStringLiteral("Importeren in huidige stamboom"), this);
  ChkHuidig->setObjectName(QStringLiteral("ChkHuidig"));
  lagen->addWidget(ChkHuidig);
  auto* knoppen = new QHBoxLayout;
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
}

void TDlgGedcom::showEvent(QShowEvent* event) {
  TranslateControl(this);
  LblStamboom->setText(stamboom != nullptr ? Cp1252ToQString(platform::PathToProgramText(
                                                 stamboom->Folder() + stamboom->Naam()))
                                           : QStringLiteral("-"));
  ChkHuidig->setEnabled(stamboom != nullptr);
  QDialog::showEvent(event);
}

void TDlgGedcom::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  QDialog::hideEvent(event);
}
