#include "online/forms/frm_my_heritage_monitor.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/translate.h"
#include "model/stamboom.h"
#include "ui/form_translator.h"

TFrmMyHeritageMonitor* FrmMyHeritageMonitor = nullptr;

TFrmMyHeritageMonitor::TFrmMyHeritageMonitor(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmMyHeritageMonitor"));
  auto* laag = new QVBoxLayout(this);
  wachtrij_ = new QLabel(this);
  laag->addWidget(wachtrij_);
  Vernieuw();
}

void TFrmMyHeritageMonitor::SetStamboom(Stamboom* boom) {
  boom_ = boom;
  Vernieuw();
}

void TFrmMyHeritageMonitor::Vernieuw() {
  const size_t aantal = boom_ != nullptr ? boom_->tovanWachtrij.size() : 0;
  wachtrij_->setText(Cp1252ToQString(TranslateTekst("Wachtrij") + ": " + std::to_string(aantal)));
}
