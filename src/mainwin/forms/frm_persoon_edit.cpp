/*
 * Ties the edit commands of the main window to the shared edit functions. Each call hands over the
 * window, a lookup that finds an action by name, or both. The two methods that set the state of
 * the actions end with ZetOngedaanVoorGeweigerd, so a refused text has the last word on undo.
 */
#include <QAction>
#include <QMenu>

#include "mainwin/edit_menu.h"
#include "mainwin/forms/edit_menu_venster.h"
#include "mainwin/forms/frm_persoon.h"

namespace {

// The lookup keeps a bare pointer to the window, so it must not outlive it.
EditActieZoeker Zoeker(const TFrmPersoon* venster) {
  return [venster](const QString& naam) { return venster->Actie(naam); };
}

}  // namespace

// While a refused text holds, "Ongedaan maken" gives it up, wherever the
// focus is.
void TFrmPersoon::EditChange() {
  EditMenuBijwerken(this, Zoeker(this));
  ZetOngedaanVoorGeweigerd();
}

void TFrmPersoon::DisableEditMenu() {
  EditMenuUitschakelen(Zoeker(this));
  ZetOngedaanVoorGeweigerd();
}

// Ordinary undo runs only when there was no refused text to give up.
void TFrmPersoon::MenuBewerkenOngedaanMakenClick() {
  if (GeefGeweigerdeTekstOp()) return;
  EditCommandoUitvoeren(this, kEditOngedaan, Zoeker(this));
}

void TFrmPersoon::MenuBewerkenKnipClick() { EditCommandoUitvoeren(this, kEditKnip, Zoeker(this)); }

void TFrmPersoon::MenuBewerkenKopieClick() {
  EditCommandoUitvoeren(this, kEditKopie, Zoeker(this));
}

void TFrmPersoon::MenuBewerkenPlakClick() { EditCommandoUitvoeren(this, kEditPlak, Zoeker(this)); }

void TFrmPersoon::MenuBewerkenVerwijderClick() {
  EditCommandoUitvoeren(this, kEditVerwijder, Zoeker(this));
}

void TFrmPersoon::MenuBewerkenAllesSelecterenClick() {
  EditCommandoUitvoeren(this, kEditAlles, Zoeker(this));
}

// An unknown handler name gives an empty function, which the caller must test before calling. Undo
// goes through its click method to keep the refused text first.
std::function<void()> TFrmPersoon::EditMenuHandler(const QString& handler) {
  const std::optional<EditCommando> c = EditCommandoVan(handler.toStdString());
  if (!c) return nullptr;
  if (*c == kEditOngedaan) return [this] { MenuBewerkenOngedaanMakenClick(); };
  return [this, c = *c] { EditCommandoUitvoeren(this, c, Zoeker(this)); };
}

void TFrmPersoon::KoppelEditVelden() {
  ::KoppelEditVelden(this, [this] { EditChange(); });
  // The menus show what the field allows as they open, whatever the last
  // signal of the field was.
  for (const char* naam : {"MenuBewerken", "popEdit"}) {
    if (QMenu* menu = Menu(QString::fromLatin1(naam))) {
      connect(menu, &QMenu::aboutToShow, this, [this] { EditChange(); });
    }
  }
}
