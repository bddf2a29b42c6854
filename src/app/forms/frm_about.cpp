#include "app/forms/frm_about.h"

TFrmAbout* FrmAbout = nullptr;

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FrmAbout")); }
