#include "app/forms/frm_log.h"

TFrmLog* FrmLog = nullptr;

TFrmLog::TFrmLog(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("FrmLog")); }
