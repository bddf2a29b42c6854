#include "mainwin/forms/dlg_feit.h"

TDlgFeit* DlgFeit = nullptr;

TDlgFeit::TDlgFeit(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("DlgFeit")); }
