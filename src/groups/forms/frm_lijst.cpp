#include "groups/forms/frm_lijst.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/translate.h"
#include "ui/form_translator.h"

TFrmLijst* FrmLijst = nullptr;

TFrmLijst::TFrmLijst(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmLijst"));
  auto* laag = new QVBoxLayout(this);
  aantal_ = new QLabel(this);
  laag->addWidget(aantal_);
}

void TFrmLijst::SetPersonen(std::vector<uint32_t> personen) {
  personen_ = std::move(personen);
  aantal_->setText(Cp1252ToQString(TranslateTekst("Gevonden personen") + ": " +
                                   std::to_string(personen_.size())));
}
