#include "checks/forms/notitie.h"

TNotitie* Notitie = nullptr;

TNotitie::TNotitie(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Notitie")); }
