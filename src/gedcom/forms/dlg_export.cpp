#include "gedcom/forms/dlg_export.h"

TDlgExport* DlgExport = nullptr;

TDlgExport::TDlgExport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgExport"));
}
