#include "checks/forms/dlg_wiz_controle.h"

TdlgWizControle* dlgWizControle = nullptr;

TdlgWizControle::TdlgWizControle(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgWizControle"));
}
