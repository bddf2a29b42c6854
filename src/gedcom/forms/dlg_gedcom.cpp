#include "gedcom/forms/dlg_gedcom.h"

TDlgGedcom* DlgGedcom = nullptr;

TDlgGedcom::TDlgGedcom(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgGedcom"));
}
