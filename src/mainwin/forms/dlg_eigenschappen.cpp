#include "mainwin/forms/dlg_eigenschappen.h"

TDlgEigenschappen* DlgEigenschappen = nullptr;

TDlgEigenschappen::TDlgEigenschappen(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgEigenschappen"));
}
