#include "checks/forms/dlg_wiz_controle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/form_translator.h"

TdlgWizControle* dlgWizControle = nullptr;

TdlgWizControle::TdlgWizControle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgWizControle"));
  setWindowTitle(QStringLiteral("Controleren gegevens"));
  auto* layout = new QVBoxLayout(this);
  auto* label =
      new QLabel(QStringLiteral("Het controleren van gegevens volgt in een latere versie."), this);
  label->setObjectName(QStringLiteral("LblVolgt"));
  layout->addWidget(label);
  auto* knoppen = new QDialogButtonBox(this);
  QPushButton* sluit = knoppen->addButton(QStringLiteral("Sluit"), QDialogButtonBox::RejectRole);
  sluit->setObjectName(QStringLiteral("ButSluit"));
  connect(knoppen, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(knoppen);
  TranslateControl(this);
}
