#include "groups/forms/frm_lijst.h"

TFrmLijst* FrmLijst = nullptr;

TFrmLijst::TFrmLijst(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmLijst"));
}
