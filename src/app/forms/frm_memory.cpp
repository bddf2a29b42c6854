#include "app/forms/frm_memory.h"

TFrmMemory* FrmMemory = nullptr;

TFrmMemory::TFrmMemory(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("FrmMemory")); }
