#include "app/forms/frm_progressbar.h"

TfrmProgressbar* frmProgressbar = nullptr;

TfrmProgressbar::TfrmProgressbar(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frmProgressbar")); }
