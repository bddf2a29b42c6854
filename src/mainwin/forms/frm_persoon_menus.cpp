#include <QAction>
#include <QMenu>

#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::BouwMenus() {}

QAction* TFrmPersoon::Actie(const QString& naam) const {
  auto it = acties_.find(naam);
  return it == acties_.end() ? nullptr : it->second;
}

QMenu* TFrmPersoon::Menu(const QString& naam) const {
  auto it = menus_.find(naam);
  return it == menus_.end() ? nullptr : it->second;
}
