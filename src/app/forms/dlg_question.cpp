#include "app/forms/dlg_question.h"

TdlgQuestion* dlgQuestion = nullptr;

TdlgQuestion::TdlgQuestion(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("dlgQuestion")); }
