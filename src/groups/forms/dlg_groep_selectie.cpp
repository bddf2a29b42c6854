#include "groups/forms/dlg_groep_selectie.h"

TDlgGroepSelectie* DlgGroepSelectie = nullptr;

TDlgGroepSelectie::TDlgGroepSelectie(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgGroepSelectie"));
}
