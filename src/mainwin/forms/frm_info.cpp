#include "mainwin/forms/frm_info.h"

TFrmInfo* FrmInfo = nullptr;

TFrmInfo::TFrmInfo(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("FrmInfo")); }
