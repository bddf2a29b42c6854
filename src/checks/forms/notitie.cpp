#include "checks/forms/notitie.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/form_translator.h"

TNotitie* Notitie = nullptr;

TNotitie::TNotitie(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Notitie"));
  setWindowTitle(QStringLiteral("Aantekeningen"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(
      QStringLiteral("Aantekeningen bij de stamboom volgen in een latere versie."), this);
  label->setObjectName(QStringLiteral("LblVolgt"));
  layout->addWidget(label);
  TranslateControl(this);
}
