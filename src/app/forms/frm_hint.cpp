#include "app/forms/frm_hint.h"

TFrmHint* FrmHint = nullptr;

TFrmHint::TFrmHint(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("FrmHint")); }
