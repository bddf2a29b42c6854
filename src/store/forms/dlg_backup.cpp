#include "store/forms/dlg_backup.h"

TDlgBackup* DlgBackup = nullptr;

TDlgBackup::TDlgBackup(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("DlgBackup")); }
