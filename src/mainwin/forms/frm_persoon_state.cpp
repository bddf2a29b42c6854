#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <cstddef>

#include "app/globals.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/menu_staat.h"
#include "mainwin/menu_tabel.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "ui/idle_scheduler.h"

namespace {

// The page of PageMain that the state looks at.
HoofdPagina ActievePagina(const TFrmPersoon& venster) {
  const auto* pagina = venster.findChild<QTabWidget*>(QStringLiteral("PageMain"));
  const QWidget* huidig = pagina != nullptr ? pagina->currentWidget() : nullptr;
  if (huidig == nullptr) return HoofdPagina::Anders;
  if (huidig->objectName() == QLatin1String("TabPersoon")) return HoofdPagina::Persoon;
  if (huidig->objectName() == QLatin1String("TabFeit")) return HoofdPagina::Feiten;
  return HoofdPagina::Anders;
}

// The bookmark tabs of the strip pagTabPersoon; each tab's data is the id
// of its person.
QTabBar* Bladwijzers(const TFrmPersoon& venster) {
  QWidget* strip = venster.findChild<QWidget*>(QStringLiteral("pagTabPersoon"));
  if (auto* tabs = qobject_cast<QTabWidget*>(strip)) return tabs->tabBar();
  return qobject_cast<QTabBar*>(strip);
}

// The menu state's input: the tree (null when none), the current person view
// (null when none), the lengths of the two histories and what the window
// shows.
MenuInvoer VerzamelMenuInvoer(const TFrmPersoon& venster, Stamboom* boom, PersonComplete* persoon,
                              size_t historieTerug, size_t historieVooruit) {
  VensterInvoer v;
  v.historieTerug = historieTerug;
  v.historieVooruit = historieVooruit;
  if (const QTabBar* tabs = Bladwijzers(venster)) {
    v.aantalBladwijzers = static_cast<size_t>(tabs->count());
    for (int i = 0; persoon != nullptr && i < tabs->count(); ++i) {
      if (tabs->tabData(i).toUInt() == persoon->persoonId) v.heeftBladwijzer = true;
    }
  }
  v.pagina = ActievePagina(venster);
  v.hintsZichtbaar = Configuratie.Voorkeur.HintsZichtbaar();
  v.monitorLog = MonitorModus;
  return MaakMenuInvoer(boom, persoon, v);
}

void ZetActie(QAction* a, const ControlStaat& c) {
  if (c.enabled) a->setEnabled(*c.enabled);
  if (c.visible) a->setVisible(*c.visible);
  if (c.checked) a->setChecked(*c.checked);
}

void ZetWidget(QWidget* w, const ControlStaat& c) {
  // A tab sheet is shown and enabled through its tab widget.
  QTabWidget* tabs = nullptr;
  int tab = -1;
  if (QWidget* stapel = w->parentWidget()) {
    tabs = qobject_cast<QTabWidget*>(stapel->parentWidget());
    if (tabs != nullptr) tab = tabs->indexOf(w);
  }
  if (tab >= 0) {
    if (c.enabled) tabs->setTabEnabled(tab, *c.enabled);
    if (c.visible) tabs->setTabVisible(tab, *c.visible);
  } else {
    if (c.enabled) w->setEnabled(*c.enabled);
    if (c.visible) w->setVisible(*c.visible);
  }
  if (c.checked) {
    if (auto* knop = qobject_cast<QAbstractButton*>(w)) knop->setChecked(*c.checked);
  }
  if (c.hints) w->setProperty("toonHints", *c.hints);
}

// The state applied to the controls by name: actions and menu items (an item
// bound to an action through its action, which the item follows), menus,
// then toolbar actions and widgets of the window.
void PasMenuStaatToe(TFrmPersoon& venster, const MenuStaat& staat) {
  for (const auto& [naam, c] : staat.controls) {
    const QString qnaam = QString::fromStdString(naam);
    const MenuRegel* regel = ZoekMenuRegel(naam);
    if (regel != nullptr && !regel->actie.empty()) {
      if (QAction* actie = venster.Actie(QString::fromLatin1(regel->actie))) {
        ZetActie(actie, c);
        continue;
      }
    }
    if (QMenu* menu = venster.Menu(qnaam)) {
      ZetActie(menu->menuAction(), c);
    } else if (QAction* actie = venster.Actie(qnaam)) {
      ZetActie(actie, c);
    } else if (auto* a = venster.findChild<QAction*>(qnaam)) {
      ZetActie(a, c);
    } else if (auto* w = venster.findChild<QWidget*>(qnaam)) {
      ZetWidget(w, c);
    }
  }
  if (staat.statusLegen) {
    for (int i = 0; i <= 3; ++i) {
      if (QLabel* paneel = venster.StatusPanel(i)) paneel->clear();
    }
  }
  if (staat.idleVerwijderen) IdleScheduler::Instance().Remove(&venster);
}

}  // namespace

void TFrmPersoon::UpdateMenus() {
  const MenuInvoer invoer = VerzamelMenuInvoer(*this, OpenStamboom, HuidigePersoon,
                                               HistorieTerug.size(), HistorieVooruit.size());
  PasMenuStaatToe(*this, BerekenMenuStaat(invoer));
  // Shown before the sort of the load ended: shown again once it has.
  if (OpenStamboom != nullptr && invoer.filterIndex == kPlaatsOnbekend) {
    const QPointer<TFrmPersoon> venster(this);
    OpenStamboom->Personen().BijSorteringKlaar([venster] {
      if (venster) venster->UpdateMenus();
    });
  }
}
