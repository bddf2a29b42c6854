#include "mainwin/forms/voorkeuren.h"

TVoorkeuren* Voorkeuren = nullptr;

TVoorkeuren::TVoorkeuren(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Voorkeuren"));
}
