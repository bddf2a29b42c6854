#include "app/forms/dlg_date_time.h"

TdlgDateTime* dlgDateTime = nullptr;

TdlgDateTime::TdlgDateTime(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("dlgDateTime")); }
