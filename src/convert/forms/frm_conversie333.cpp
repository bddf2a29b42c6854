#include "convert/forms/frm_conversie333.h"

TfrmConversie333* frmConversie333 = nullptr;

TfrmConversie333::TfrmConversie333(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmConversie333"));
}
