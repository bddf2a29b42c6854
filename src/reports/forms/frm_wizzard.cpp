#include "reports/forms/frm_wizzard.h"

TFrmWizzard* FrmWizzard = nullptr;

TFrmWizzard::TFrmWizzard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmWizzard"));
}
