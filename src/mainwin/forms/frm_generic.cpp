#include "mainwin/forms/frm_generic.h"

TFrmGeneric* FrmGeneric = nullptr;

TFrmGeneric::TFrmGeneric(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmGeneric"));
}
