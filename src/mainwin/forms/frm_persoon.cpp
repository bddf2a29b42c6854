#include "mainwin/forms/frm_persoon.h"

TFrmPersoon* FrmPersoon = nullptr;

TFrmPersoon::TFrmPersoon(QWidget* parent) : QMainWindow(parent) { setObjectName(QStringLiteral("FrmPersoon")); }

bool TFrmPersoon::Startup(const std::string&) { return true; }
