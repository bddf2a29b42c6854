#include "app/forms/frm_vensters.h"

TFrmVensters* FrmVensters = nullptr;

TFrmVensters::TFrmVensters(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("FrmVensters")); }
