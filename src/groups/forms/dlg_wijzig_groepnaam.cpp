#include "groups/forms/dlg_wijzig_groepnaam.h"

TDlgWijzigGroepnaam* DlgWijzigGroepnaam = nullptr;

TDlgWijzigGroepnaam::TDlgWijzigGroepnaam(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgWijzigGroepnaam"));
}
