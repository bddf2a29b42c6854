// Going from person to person: GotoPersoon, the history and its popup, the
// goto buttons and menus and the neighbours in the person list. The
// bookmarks are in frm_persoon_navigatie_bladwijzers.cpp, the keys, layout
// and closing in frm_persoon_navigatie_toetsen.cpp.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "app/log.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/navigatie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "ui/form_translator.h"

// Nearly every move here ends in GotoPersoon, which stores the field being edited, may refuse,
// notes the person being left in the history, replaces HuidigePersoon and rebuilds the window. Two
// kinds of number reach it through an action's data: the goto menus carry an index into a list of
// HuidigePersoon, the history popup carries a person id. The history steps take their target from
// HistorieTerug and HistorieVooruit and pass historie as false, while the other moves pass true.
// When the tree drops a person, it calls back into RemoveFromHistorie.
void TFrmPersoon::HandlersNavigatie(HandlerTabel& tabel) {
  tabel["ButPrevOudClick"] = &TFrmPersoon::ButPrevOudCommando;
  tabel["ButNextOudClick"] = &TFrmPersoon::ButNextOudClick;
  tabel["ButGotoVaderClick"] = &TFrmPersoon::ButGotoVaderClick;
  tabel["ButGotoMoederClick"] = &TFrmPersoon::ButGotoMoederClick;
  tabel["ActGotoVorigePersoonExecute"] = &TFrmPersoon::VorigeInLijstCommando;
  tabel["ActGotoVolgendePersoonExecute"] = &TFrmPersoon::VolgendeInLijstCommando;
  tabel["pupReferentiePopup"] = &TFrmPersoon::pupReferentiePopup;
  tabel["mitReferentieClick"] = &TFrmPersoon::mitReferentieClick;
  tabel["MenuPersoonMaakTabClick"] = &TFrmPersoon::MenuPersoonMaakTabClick;
  tabel["MenuPersoonVerwijderTabClick"] = &TFrmPersoon::MenuPersoonVerwijderTabClick;
  tabel["Alletabsverwijderen1Click"] = &TFrmPersoon::Alletabsverwijderen1Click;
  tabel["pupTabPersonPopup"] = &TFrmPersoon::pupTabPersonPopup;
  tabel["MitTabPersoon1Click"] = &TFrmPersoon::MitTabPersoon1Click;
  tabel["Label4DblClick"] = &TFrmPersoon::Label4DblClick;
}

// The command table holds members that take a QObject*, so these three only adapt the signature;
// ButPrevOudClick itself takes no argument because the keyboard handling calls it directly.
void TFrmPersoon::ButPrevOudCommando(QObject*) { ButPrevOudClick(); }
void TFrmPersoon::VorigeInLijstCommando(QObject*) { GaNaarBuurInLijst(-1); }
void TFrmPersoon::VolgendeInLijstCommando(QObject*) { GaNaarBuurInLijst(1); }

namespace {

// Whether the open tree holds a person of that id.
bool Bestaat(const Stamboom* boom, uint32_t id) {
  // Id 0 means no person, and the tests run left to right, so a closed tree is never asked for its
  // persons.
  return boom != nullptr && id != 0 && boom->Personen().FindPersoon(id) != nullptr;
}

// A person's text as a menu or tab caption: '&' is no mnemonic there.
QString Bijschrift(const std::string& tekst) {
  // A name "A & B" becomes "A && B", which Qt draws as "A & B"; left single, the '&' would vanish
  // and mark a shortcut letter.
  return Cp1252ToQString(tekst).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

// Returns false only when a refused text holds the current person; the history and HuidigePersoon
// are then untouched. Going to the person already shown skips that test and reloads the record.
bool TFrmPersoon::GotoPersoon(uint32_t persoonId, bool historie) {
  // A search still running for the person shown so far is abandoned.
  VerwantenThread.Stop(false);
  // Stored while HuidigePersoon is still the person the text was typed for; FormKeyDown clears the
  // flag at each key.
  if (!VeldOpgeslagen) SaveVeld(focusWidget());
  // Another person's fields would take the place of the refused text.
  if ((HuidigePersoon == nullptr || HuidigePersoon->persoonId != persoonId) &&
      GeweigerdVeldHoudtOpdrachtTegen()) {
    return false;
  }
  // The history gets the person being left, not the target, so the id must be read before the
  // delete below. The first person shown leaves nobody behind and adds nothing.
  if (HuidigePersoon != nullptr && historie) {
    RegistreerSprong(HistorieTerug, HistorieVooruit, HuidigePersoon->persoonId);
  }
  // Every pointer into the old person's lists ends here. The null in between keeps HuidigePersoon
  // from dangling should the constructor throw.
  delete HuidigePersoon;
  HuidigePersoon = nullptr;
  HuidigePersoon = new PersonComplete(OpenStamboom, persoonId, true);
  // Set at the first move within a tree and then left alone; the QPointer turns null when the
  // window is destroyed, which makes a later call do nothing.
  if (OpenStamboom != nullptr && !OpenStamboom->verwijderUitHistorie) {
    // The tree may outlive the window (tests, the close order).
    OpenStamboom->verwijderUitHistorie = [venster = QPointer<TFrmPersoon>(this)](uint32_t id) {
      if (venster) venster->RemoveFromHistorie(id);
    };
  }
  BuildVenster(true, 1);
  VeldEnter(focusWidget());
  return true;
}

void TFrmPersoon::ButPrevOudClick() {
  if (HuidigePersoon == nullptr) return;
  // Before the step is taken from the history: a step that stops leaves
  // it as it was.
  if (!VeldKlaarVoorOpdracht()) return;
  const auto bestaat = [this](uint32_t id) { return Bestaat(OpenStamboom, id); };
  // The step has already updated both lists, so GotoPersoon must not record the jump again.
  if (auto doel = StapTerug(HistorieTerug, HistorieVooruit, HuidigePersoon->persoonId, bestaat)) {
    GotoPersoon(*doel, false);
  }
}

// Run from the command table, this comes after VoerHandlerUit has stored the field;
// ButPrevOudClick also serves a key and therefore checks for itself.
void TFrmPersoon::ButNextOudClick(QObject*) {
  if (HuidigePersoon == nullptr) return;
  const auto bestaat = [this](uint32_t id) { return Bestaat(OpenStamboom, id); };
  if (auto doel = StapVooruit(HistorieTerug, HistorieVooruit, HuidigePersoon->persoonId, bestaat)) {
    GotoPersoon(*doel, false);
  }
}

namespace {

// The list of the current person a goto handler or button uses.
const PERSOON_RELATIE* GotoLijst(const PersonComplete* p, GotoKnop knop) {
  // The result points into p and is valid only until GotoPersoon replaces HuidigePersoon.
  if (p == nullptr) return nullptr;
  switch (knop) {
    // Both parents share one list; which entry is meant is settled later by GotoKnopDoel or by the
    // index in the menu item.
    case GotoKnop::Vader:
    case GotoKnop::Moeder:
      return &p->ouders;
    case GotoKnop::Gezin:
      return &p->gezin;
    case GotoKnop::Partner:
      return &p->partners;
    case GotoKnop::Kind:
      return &p->kinderen;
  }
  return nullptr;
}

}  // namespace

// The goto menus' items carry the place of the relative in the whole list.
void TFrmPersoon::GotoOudersClick(QObject* bron) {
  const PERSOON_RELATIE* lijst = GotoLijst(HuidigePersoon, GotoKnop::Vader);
  const int tag = CommandoTag(bron);
  // With two parents the tags 0 and 1 pass, -1 and 2 do nothing. A source without data counts as 0
  // and so means the first entry.
  if (lijst == nullptr || tag < 0 || static_cast<size_t>(tag) >= lijst->size()) return;
  // The id is passed by value, so it survives the deletion of the list it was read from.
  GotoPersoon((*lijst)[static_cast<size_t>(tag)].persoon.persoon.id, true);
}

void TFrmPersoon::GotoPartnerClick(QObject* bron) {
  const PERSOON_RELATIE* lijst = GotoLijst(HuidigePersoon, GotoKnop::Partner);
  const int tag = CommandoTag(bron);
  if (lijst == nullptr || tag < 0 || static_cast<size_t>(tag) >= lijst->size()) return;
  GotoPersoon((*lijst)[static_cast<size_t>(tag)].persoon.persoon.id, true);
}

void TFrmPersoon::GotoKindClick(QObject* bron) {
  const PERSOON_RELATIE* lijst = GotoLijst(HuidigePersoon, GotoKnop::Kind);
  const int tag = CommandoTag(bron);
  if (lijst == nullptr || tag < 0 || static_cast<size_t>(tag) >= lijst->size()) return;
  GotoPersoon((*lijst)[static_cast<size_t>(tag)].persoon.persoon.id, true);
}

void TFrmPersoon::GotoGezinClick(QObject* bron) {
  const PERSOON_RELATIE* lijst = GotoLijst(HuidigePersoon, GotoKnop::Gezin);
  const int tag = CommandoTag(bron);
  if (lijst == nullptr || tag < 0 || static_cast<size_t>(tag) >= lijst->size()) return;
  GotoPersoon((*lijst)[static_cast<size_t>(tag)].persoon.persoon.id, true);
}

void TFrmPersoon::ButGotoVaderClick(QObject*) { GotoOuder(false); }
void TFrmPersoon::ButGotoMoederClick(QObject*) { GotoOuder(true); }

// Acts as a left click on the parent's button, so without parents nothing happens.
void TFrmPersoon::GotoOuder(bool moeder) {
  GotoKnopMuisDown(moeder ? GotoKnop::Moeder : GotoKnop::Vader, false);
}

void TFrmPersoon::GotoKnopMuisDown(GotoKnop knop, bool rechts) {
  const PERSOON_RELATIE* lijst = GotoLijst(HuidigePersoon, knop);
  if (lijst == nullptr || lijst->empty()) return;  // no drop-down either
  if (rechts) {
    // Indexed by the value of GotoKnop, so the names must keep the order of that enum.
    static const char* const kMenus[] = {"PupGotoVader", "PupGotoMoeder", "PupGotoGezin",
                                         "PupGotoPartner", "PupGotoKind"};
    if (QMenu* menu = Menu(QString::fromLatin1(kMenus[static_cast<int>(knop)]))) {
      menu->popup(QCursor::pos());
    }
    // A right click ends here even when the menu is not found; it never moves to another person.
    return;
  }
  // GotoKnopDoel gives a place in the list, not a person id, or nothing when there is no target.
  if (auto doel = GotoKnopDoel(knop, *lijst, HuidigePersoon->persoonId)) {
    GotoPersoon((*lijst)[*doel].persoon.persoon.id, true);
  }
}

// Used for menu items and for tab captions alike, hence the doubled '&'. Without an open tree the
// text is empty.
QString TFrmPersoon::PersoonTekst(uint32_t persoonId) const {
  if (OpenStamboom == nullptr) return {};
  return Bijschrift(
      OpenStamboom->GetPersoonSamenvatting(OpenStamboom->Personen().GetPersoon(persoonId), false));
}

void TFrmPersoon::pupReferentiePopup(QObject*) {
  QMenu* menu = Menu(QStringLiteral("pupReferentie"));
  if (menu == nullptr) return;
  // Rebuilt at each opening; cleared before the test for a tree, so that no persons of a closed
  // tree stay in it.
  menu->clear();
  if (OpenStamboom == nullptr) return;
  const uint32_t huidig = HuidigePersoon != nullptr ? HuidigePersoon->persoonId : 0;
  const HistorieMenu items =
      HistorieKandidaten(HistorieTerug, HistorieVooruit, OpenStamboom->Header().referencePersonId,
                         [this](uint32_t id) { return Bestaat(OpenStamboom, id); });
  const auto voeg_toe = [&](uint32_t id) {
    QAction* a = menu->addAction(PersoonTekst(id));
    a->setData(static_cast<int>(id));
    a->setCheckable(true);
    a->setChecked(id == huidig);
    // The bookmark handler also serves here: it takes a positive tag as a person id. The exception
    // is caught because it may not leave a slot and enter the event loop.
    connect(a, &QAction::triggered, this, [this, a] {
      try {
        MitTabPersoon1Click(a);
      } catch (const std::exception& e) {
        WriteLog(e.what());
      }
    });
  };
  if (items.referentie != 0) {
    voeg_toe(items.referentie);
    menu->addSeparator()->setData(0);
  }
  for (uint32_t id : items.personen) voeg_toe(id);
}

void TFrmPersoon::mitReferentieClick(QObject* bron) {
  if (QMenu* menu = Menu(QStringLiteral("pupReferentie"))) {
    for (QAction* a : menu->actions()) a->setChecked(false);
  }
  auto* item = qobject_cast<QAction*>(bron);
  if (item != nullptr) {
    // A check mark shows only on a checkable action, so this comes first.
    item->setCheckable(true);
    item->setChecked(true);
  }
  const int tag = CommandoTag(bron);
  if (tag > 0 && Bestaat(OpenStamboom, static_cast<uint32_t>(tag))) {
    GotoPersoon(static_cast<uint32_t>(tag), true);
  }
}

// Searches the popup as it was last filled, so a person visited since then may be missing.
// Separators carry 0, which makes 0 unfit as a search id.
QAction* TFrmPersoon::FindHistorieItem(int persoonId) const {
  QMenu* menu = Menu(QStringLiteral("pupReferentie"));
  if (menu == nullptr) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->data().toInt() == persoonId) return a;
  }
  return nullptr;
}

void TFrmPersoon::RemoveFromHistorie(uint32_t persoonId) {
  // The reference goes first, with the marks it put on every person.
  if (OpenStamboom != nullptr && persoonId != 0 &&
      OpenStamboom->Header().referencePersonId == persoonId) {
    MenuStamboomReferentieOpheffenClick();
  }
  VerwijderUitHistorie(HistorieTerug, persoonId);
  const int tab = FindBladwijzer(persoonId);
  if (tab >= 0) VerwijderBladwijzer(tab);
  if (QAction* item = FindHistorieItem(static_cast<int>(persoonId))) {
    if (QMenu* menu = Menu(QStringLiteral("pupReferentie"))) menu->removeAction(item);
    // Items made by pupReferentiePopup belong to the menu and are destroyed; actions owned by the
    // window stay, since acties_ still points to them. The deletion is deferred because the action
    // may be the one now being triggered.
    if (item->parent() != this) item->deleteLater();
  }
}

void TFrmPersoon::GaNaarBuurInLijst(int richting) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  const Personen& personen = OpenStamboom->Personen();
  const PERSOON* opgeslagen = personen.FindPersoon(HuidigePersoon->persoonId);
  // The tree's own record is preferred; the copy in HuidigePersoon serves when the tree does not
  // hold the person.
  const PERSOON& huidig = opgeslagen != nullptr ? *opgeslagen : HuidigePersoon->persoon.persoon;
  const PersonenFilter& lijst = personen.Zichtbaar();
  // BuurInLijst gives an index into the list, or nothing when there is no neighbour, and then the
  // window stays as it is.
  if (auto doel = BuurInLijst(lijst, huidig, richting)) GotoPersoon(lijst[*doel]->id, true);
}
