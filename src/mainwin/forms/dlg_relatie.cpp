#include "mainwin/forms/dlg_relatie.h"

TDlgRelatie* DlgRelatie = nullptr;

TDlgRelatie::TDlgRelatie(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgRelatie"));
}
