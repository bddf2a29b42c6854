#include "checks/forms/frm_zoeker.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/form_translator.h"

TFrmZoeker::TFrmZoeker(QWidget* owner, Stamboom* boom) : QWidget(owner, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("FrmZoeker"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Zoek Helmrod-bestanden"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(
      QStringLiteral("Het zoeken naar Helmrod-bestanden volgt in een latere versie."), this);
  label->setObjectName(QStringLiteral("LblVolgt"));
  layout->addWidget(label);
  TranslateControl(this);
}
