#include "checks/forms/frm_controle.h"

TfrmControle* frmControle = nullptr;

TfrmControle::TfrmControle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmControle"));
}
