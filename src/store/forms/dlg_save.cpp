#include "store/forms/dlg_save.h"

TDlgSave* DlgSave = nullptr;

TDlgSave::TDlgSave(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("DlgSave")); }
