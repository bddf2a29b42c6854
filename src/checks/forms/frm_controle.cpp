#include "checks/forms/frm_controle.h"

#include <QListWidget>
#include <QVBoxLayout>

TfrmControle* frmControle = nullptr;

TfrmControle::TfrmControle(QWidget* parent, Stamboom*) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmControle"));
  auto* laag = new QVBoxLayout(this);
  List = new QListWidget(this);
  laag->addWidget(List);
}
