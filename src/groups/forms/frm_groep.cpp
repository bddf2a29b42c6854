#include "groups/forms/frm_groep.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/log.h"
#include "ui/form_translator.h"

TFrmGroep* FrmGroep = nullptr;

TFrmGroep::TFrmGroep(QWidget* owner, Stamboom* boom) : QWidget(owner, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("FrmGroep"));
  setWindowTitle(QStringLiteral("Groepen"));
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("Het groepenvenster volgt in een latere versie."), this);
  label_->setObjectName(QStringLiteral("LblVolgt"));
  layout->addWidget(label_);
  TranslateControl(this);
}

TFrmGroep::~TFrmGroep() {
  if (FrmGroep == this) FrmGroep = nullptr;
}

void TFrmGroep::FillGroepen(uint32_t groepId) {
  gekozen_ = groepId;
  WriteLog("Groepen: groep " + std::to_string(groepId) + " gekozen");
}

void TFrmGroep::RefreshGroep(uint32_t groepId) {
  WriteLog("Nog niet gebouwd: TFrmGroep::RefreshGroep " + std::to_string(groepId));
}
