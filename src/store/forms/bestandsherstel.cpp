#include "store/forms/bestandsherstel.h"

TBestandsherstel* Bestandsherstel = nullptr;

TBestandsherstel::TBestandsherstel(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Bestandsherstel")); }
