#include "mainwin/forms/dlg_privacyfilter.h"

TDlgPrivacyfilter* DlgPrivacyfilter = nullptr;

TDlgPrivacyfilter::TDlgPrivacyfilter(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgPrivacyfilter"));
}
