#include "mainwin/forms/dlg_verbinding.h"

TdlgVerbinding* dlgVerbinding = nullptr;

TdlgVerbinding::TdlgVerbinding(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgVerbinding"));
}
