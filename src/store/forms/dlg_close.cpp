#include "store/forms/dlg_close.h"

TDlgClose* DlgClose = nullptr;

TDlgClose::TDlgClose(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("DlgClose")); }
