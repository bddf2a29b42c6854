#include "mainwin/forms/dlg_tekst_edit.h"

TDlgTekstEdit* DlgTekstEdit = nullptr;

TDlgTekstEdit::TDlgTekstEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgTekstEdit"));
}
