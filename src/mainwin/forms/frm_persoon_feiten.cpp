// Facts, witnesses, relation forms and the manual orders of children and
// partners. The rules are plain code in mainwin/feit_commandos.h,
// mainwin/volgorde.h and mainwin/getuigen.h; this file binds them to the
// menus, popups, keys and grids and rebuilds the window afterwards.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <array>

#include "describe/person_complete.h"
#include "mainwin/feit_commandos.h"
#include "mainwin/forms/dlg_feit.h"
#include "mainwin/forms/dlg_relatie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/getuigen.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/veld_opslag.h"
#include "mainwin/volgorde.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"

namespace {

// The action names of one witness popup. The place in kwaliteit and in subsoort is the number that
// PopupStaat uses for the check mark, so the order of the names carries meaning.
struct GetuigePopupItems {
  const char* ontkoppel;
  std::array<const char*, 4> kwaliteit;
  std::array<const char*, 3> subsoort;  // a null name for a popup with two
};

// The popup for a marriage has three kinds of witness; the two below have two and end with a null
// name.
constexpr GetuigePopupItems kHuwItems{
    "GetuigeHVerwijderen",
    {"Primairebron5", "Secundairebron5", "Twijfelachtig5", "Onbetrouwbaar5"},
    {"GetuigeHBurgerlijk", "GetuigeHKerkelijk", "GetuigeHOndertrouw"}};
constexpr GetuigePopupItems kGebItems{
    "GetuigeGVerwijderen",
    {"Primairebron7", "Secundairebron7", "Twijfelachtig7", "Onbetrouwbaar7"},
    {"GetuigeGAangifte", "GetuigeGDoop", nullptr}};
// The names here are those of the actions. They need not resemble the handler names:
// OvlGVerwijderen stands beside the handler GetuigeOvlVerwijderenClick.
constexpr GetuigePopupItems kOvlItems{
    "OvlGVerwijderen",
    {"Primairebron8", "Secundairebron8", "Twijfelachtig8", "Onbetrouwbaar8"},
    {"OvlGAangifte", "OvlGBegrafenis", nullptr}};

// Copies a state worked out in getuigen to the actions and decides nothing itself. With
// kwaliteitVink 2 the third quality is checked and the others are not; a number that matches no
// place leaves all unchecked.
void ZetGetuigePopup(TFrmPersoon& w, const GetuigePopupItems& items,
                     const getuigen::PopupStaat& s) {
  ZetActie(w, items.ontkoppel, s.ontkoppel);
  for (int i = 0; i < 4; ++i) {
    ZetActie(w, items.kwaliteit[static_cast<size_t>(i)], s.kwaliteit);
    VinkActie(w, items.kwaliteit[static_cast<size_t>(i)], s.kwaliteitVink == i);
  }
  for (int i = 0; i < 3; ++i) {
    const char* naam = items.subsoort[static_cast<size_t>(i)];
    // Skips the empty third place of a popup with two kinds, so that no action is looked up under
    // a null name.
    if (naam == nullptr) continue;
    ZetActie(w, naam, s.subsoort);
    VinkActie(w, naam, s.subsoortVink == i);
  }
}

// HuwelijksGetuigen returns a reference, so its empty answer must be an object that outlives the
// call.
const PERSOON_RELATIE kGeenGetuigen;

}  // namespace

// As in HandlersFamilie the keys are loose strings. The moves of partners are also run by name
// from GrdRelatieKeyDown, so those keys cannot be changed here alone.
void TFrmPersoon::HandlersFeiten(HandlerTabel& tabel) {
  tabel["Feittoevoegen1Click"] = &TFrmPersoon::Feittoevoegen1Click;
  tabel["FeitWijzigenClick"] = &TFrmPersoon::FeitWijzigenClick;
  tabel["FeitVerwijderenClick"] = &TFrmPersoon::FeitVerwijderenClick;
  tabel["PupFeitPopup"] = &TFrmPersoon::PupFeitPopup;
  tabel["MitKindAutomatischClick"] = &TFrmPersoon::MitKindAutomatischClick;
  tabel["MitKindHandmatigClick"] = &TFrmPersoon::MitKindHandmatigClick;
  tabel["MitKindBovenaanClick"] = &TFrmPersoon::MitKindBovenaanClick;
  tabel["MitKindNaarbovenClick"] = &TFrmPersoon::MitKindNaarbovenClick;
  tabel["MitKindNaaronderenClick"] = &TFrmPersoon::MitKindNaaronderenClick;
  tabel["MitKindOnderaanClick"] = &TFrmPersoon::MitKindOnderaanClick;
  tabel["MitPartnerAutomatischClick"] = &TFrmPersoon::MitPartnerAutomatischClick;
  tabel["MitPartnerHandmatigClick"] = &TFrmPersoon::MitPartnerHandmatigClick;
  tabel["MitPartnerBovenaanClick"] = &TFrmPersoon::MitPartnerBovenaanClick;
  tabel["MitPartnerNaarbovenClick"] = &TFrmPersoon::MitPartnerNaarbovenClick;
  tabel["MitPartnerNaaronderenClick"] = &TFrmPersoon::MitPartnerNaaronderenClick;
  tabel["MitPartnerOnderaanClick"] = &TFrmPersoon::MitPartnerOnderaanClick;
  tabel["PupPartnerVolgordePopup"] = &TFrmPersoon::PupPartnerVolgordePopup;
  tabel["_MARR2Click"] = &TFrmPersoon::_MARR2Click;
  tabel["GetuigeHNieuwClick"] = &TFrmPersoon::GetuigeHNieuwClick;
  tabel["GetuigeGNieuwClick"] = &TFrmPersoon::GetuigeGNieuwClick;
  tabel["GetuigeOvlNieuwClick"] = &TFrmPersoon::GetuigeOvlNieuwClick;
  tabel["GetuigeHVerwijderenClick"] = &TFrmPersoon::GetuigeHVerwijderenClick;
  tabel["GetuigeGVerwijderenClick"] = &TFrmPersoon::GetuigeGVerwijderenClick;
  tabel["GetuigeOvlVerwijderenClick"] = &TFrmPersoon::GetuigeOvlVerwijderenClick;
  // One handler for each witness popup covers its qualities as well as its kinds of witness; the
  // tag of the sender tells them apart.
  tabel["Primairebron5Click"] = &TFrmPersoon::Primairebron5Click;
  tabel["Primairebron7Click"] = &TFrmPersoon::Primairebron7Click;
  tabel["Primairebron8Click"] = &TFrmPersoon::Primairebron8Click;
  tabel["PupHuwGetuigenPopup"] = &TFrmPersoon::PupHuwGetuigenPopup;
  tabel["PupGebGetuigenPopup"] = &TFrmPersoon::PupGebGetuigenPopup;
  tabel["PupOvlGetuigenPopup"] = &TFrmPersoon::PupOvlGetuigenPopup;
}

void TFrmPersoon::KoppelFeitenGrids() {
  GrdFeit->OnDblClick = [this](int, int) { FeitWijzigenClick(); };
  GrdFeit->OnKeyDown = [this](QKeyEvent* e) { return GrdFeitKeyDown(e); };
  GrdGetuigen->OnDblClick = [this](int, int) { GrdGetuigenDblClick(); };
  GrdHuwGetuigen->OnDblClick = [this](int, int) { GrdHuwGetuigenDblClick(); };
  GrdOvlGetuigen->OnDblClick = [this](int, int) { GrdOvlGetuigenDblClick(); };
  GrdWasGetuige->OnDblClick = [this](int, int) { GrdWasGetuigeDblClick(); };
  // The other callbacks of GrdKind are set in KoppelFamilieGrids; this one is here because the
  // manual order is handled here.
  GrdKind->OnKeyDown = [this](QKeyEvent* e) { return GrdKindKeyDown(e); };
}

// Selects a row without the selection counting as a choice by the user. A missing grid or model
// and a row outside the grid are ignored, so callers may pass a row that no longer exists.
void TFrmPersoon::KiesRijStil(HtmlGrid* grid, int rij) {
  if (grid == nullptr || grid->model() == nullptr || rij < 0 || rij >= grid->model()->rowCount()) {
    return;
  }
  // Lives until the end of the method. Qt reports the selection during setCurrentIndex, so the
  // handlers run while VensterVullen is still on and return at once.
  VensterVullenScope vullen;
  grid->setCurrentIndex(grid->model()->index(rij, 0));
}

// ---- facts ----

namespace {

// The frame around the fact commands, as MetCommandos is for the family. werk runs before this
// returns, and not at all without a family tree, a person or a dialog.
template <class Werk>
void MetFeiten(TFrmPersoon& w, Werk werk) {
  if (w.OpenStamboom == nullptr || w.HuidigePersoon == nullptr) return;
  // The command reads the person and the refresh afterwards fills the fields again, so an unsaved
  // field has to be dealt with first.
  if (!w.VeldOpgeslagen) w.SaveVeld(w.focusWidget());
  // A dialog set in FeitDialoogInstantie goes before the shared DlgFeit, which may itself be null.
  FeitDialoog* dialoog = w.FeitDialoogInstantie != nullptr ? w.FeitDialoogInstantie
                                                           : static_cast<FeitDialoog*>(DlgFeit);
  if (dialoog == nullptr) return;
  feit::FeitCommandos cmd(*w.OpenStamboom, *dialoog);
  cmd.voorDialoog = [&w] { IdleScheduler::Instance().Remove(&w); };
  // After a command the whole window is refreshed through RefreshPersoon, so the three handlers
  // below need no refresh of their own.
  cmd.naGang = [&w] { w.RefreshPersoon(true, true); };
  werk(cmd);
}

}  // namespace

void TFrmPersoon::Feittoevoegen1Click(QObject*) {
  MetFeiten(*this, [this](feit::FeitCommandos& cmd) {
    // A fact can concern a relation. The selected partner is taken and otherwise the current
    // relation, so a row that merely has the focus does not decide it.
    int partner = GeselecteerdeRij(GrdRelatie);
    if (partner < 0) partner = HuidigePersoon->huidigeRelatie;
    cmd.Toevoegen(*HuidigePersoon, GrdFeit->CurrentRow(), partner);
  });
}

void TFrmPersoon::FeitWijzigenClick(QObject*) {
  MetFeiten(*this, [this](feit::FeitCommandos& cmd) {
    cmd.Wijzigen(*HuidigePersoon, GrdFeit->CurrentRow());
  });
}

void TFrmPersoon::FeitVerwijderenClick(QObject*) {
  MetFeiten(*this, [this](feit::FeitCommandos& cmd) {
    cmd.Verwijderen(*HuidigePersoon, GrdFeit->CurrentRow());
  });
}

// Adding stays enabled without a person too; MetFeiten then stops before a command runs.
void TFrmPersoon::PupFeitPopup(QObject*) {
  const bool heeft = HuidigePersoon != nullptr && !HuidigePersoon->feiten.empty();
  ZetActie(*this, "FeitWijzigen", heeft);
  ZetActie(*this, "FeitVerwijderen", heeft);
  ZetActie(*this, "Feittoevoegen1", true);
}

// Delete does the same as the menu item, including saving the open field. The answer true marks
// the key as handled; other keys go back to the grid.
bool TFrmPersoon::GrdFeitKeyDown(QKeyEvent* event) {
  if (event->key() != Qt::Key_Delete) return false;
  FeitVerwijderenClick();
  return true;
}

// ---- orders ----

namespace {

// Moves the child in the current row, or passes -1 when there is none. VerplaatsKind returns the
// row where the child now stands, which is needed because the refresh fills the grid again.
void KindZet(TFrmPersoon& w, volgorde::Zet zet) {
  if (w.HuidigePersoon == nullptr) return;
  const int rij = volgorde::VerplaatsKind(
      *w.HuidigePersoon, w.GrdKind->currentIndex().isValid() ? w.GrdKind->currentIndex().row() : -1,
      zet);
  w.RefreshPersoon(false, true);
  if (w.GrdKind->model() != nullptr && rij >= 0 && rij < w.GrdKind->model()->rowCount()) {
    // The moved child is selected under VensterVullen, so that GrdKindSelectCell does not treat it
    // as a new choice and rebuild the window once more.
    VensterVullenScope vullen;
    w.GrdKind->setCurrentIndex(w.GrdKind->model()->index(rij, 0));
  }
}

// Without a current row the current relation is moved. The window is refreshed only when
// VerplaatsPartner reports a move, while KindZet refreshes in either case.
void PartnerZet(TFrmPersoon& w, volgorde::Zet zet) {
  if (w.HuidigePersoon == nullptr) return;
  const int rij = w.GrdRelatie->currentIndex().isValid() ? w.GrdRelatie->currentIndex().row()
                                                         : w.HuidigePersoon->huidigeRelatie;
  if (volgorde::VerplaatsPartner(*w.HuidigePersoon, rij, zet)) w.RefreshPersoon(false, true);
}

}  // namespace

// The order is changed in the person first and the refresh then shows it. The same two steps make
// up the other three handlers that switch between automatic and manual.
void TFrmPersoon::MitKindAutomatischClick(QObject*) {
  if (HuidigePersoon == nullptr) return;
  volgorde::KinderenAutomatisch(*HuidigePersoon);
  RefreshPersoon(false, true);
}

void TFrmPersoon::MitKindHandmatigClick(QObject*) {
  if (HuidigePersoon == nullptr) return;
  volgorde::KinderenHandmatig(*HuidigePersoon);
  RefreshPersoon(false, true);
}

// The four moves differ only in the Zet they pass; the current row and the refresh are handled in
// KindZet.
void TFrmPersoon::MitKindBovenaanClick(QObject*) { KindZet(*this, volgorde::Zet::Bovenaan); }
void TFrmPersoon::MitKindNaarbovenClick(QObject*) { KindZet(*this, volgorde::Zet::NaarBoven); }
void TFrmPersoon::MitKindNaaronderenClick(QObject*) { KindZet(*this, volgorde::Zet::NaarOnderen); }
void TFrmPersoon::MitKindOnderaanClick(QObject*) { KindZet(*this, volgorde::Zet::Onderaan); }

void TFrmPersoon::MitPartnerAutomatischClick(QObject*) {
  if (HuidigePersoon == nullptr) return;
  volgorde::PartnersAutomatisch(*HuidigePersoon);
  RefreshPersoon(false, true);
}

void TFrmPersoon::MitPartnerHandmatigClick(QObject*) {
  if (HuidigePersoon == nullptr) return;
  volgorde::PartnersHandmatig(*HuidigePersoon);
  RefreshPersoon(false, true);
}

// These four go through PartnerZet. VoerHandlerUit can call them without a sender, because the
// argument is not used.
void TFrmPersoon::MitPartnerBovenaanClick(QObject*) { PartnerZet(*this, volgorde::Zet::Bovenaan); }
void TFrmPersoon::MitPartnerNaarbovenClick(QObject*) {
  PartnerZet(*this, volgorde::Zet::NaarBoven);
}
void TFrmPersoon::MitPartnerNaaronderenClick(QObject*) {
  PartnerZet(*this, volgorde::Zet::NaarOnderen);
}
void TFrmPersoon::MitPartnerOnderaanClick(QObject*) { PartnerZet(*this, volgorde::Zet::Onderaan); }

// This popup has actions of its own, with a number at the end of the name, beside those that
// ZetSorteerPopup sets. A change to the rules for moving has to reach both.
void TFrmPersoon::PupPartnerVolgordePopup(QObject*) {
  const bool handmatig =
      HuidigePersoon != nullptr && HuidigePersoon->AccessVlag(false, "_RELASORT", false);
  // Without a person the count is 0 and handmatig false, so PartnerMenu can be asked in that case
  // too.
  const int n = HuidigePersoon != nullptr ? static_cast<int>(HuidigePersoon->partners.size()) : 0;
  const volgorde::PartnerMenuStaat s =
      volgorde::PartnerMenu(handmatig, n, GeselecteerdeRij(GrdRelatie));
  ZetActie(*this, "MitPartnerBovenaan1", s.omhoog);
  ZetActie(*this, "MitPartnerNaarboven1", s.omhoog);
  ZetActie(*this, "MitPartnerNaaronderen1", s.omlaag);
  ZetActie(*this, "MitPartnerOnderaan1", s.omlaag);
  ZetActie(*this, "MitPartnerAutomatisch2", true);
  // The check mark says which order is in force: on for automatic, off as soon as _RELASORT is
  // set.
  VinkActie(*this, "MitPartnerAutomatisch2", !handmatig);
}

// Shift with an arrow key moves the selected child one place, -1 for up and 1 for down. Without
// children, or with another key, the grid handles the key itself.
bool TFrmPersoon::GrdKindKeyDown(QKeyEvent* event) {
  if (HuidigePersoon == nullptr || HuidigePersoon->kinderen.empty()) return false;
  if (!(event->modifiers() & Qt::ShiftModifier)) return false;
  if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) return false;
  const int rij = volgorde::ShiftPijlKind(*HuidigePersoon, GeselecteerdeRij(GrdKind),
                                          event->key() == Qt::Key_Up ? -1 : 1);
  // A negative row means that there is no new place to go to. The window is then left alone and
  // the key goes on to the grid.
  if (rij < 0) return false;
  RefreshPersoon(false, true);
  // The selection follows the moved child and is handled like any other
  // keyboard selection.
  if (GrdKind->model() != nullptr && rij < GrdKind->model()->rowCount()) {
    GrdKind->setCurrentIndex(GrdKind->model()->index(rij, 0));
  }
  return true;
}

// ---- relation form ----

void TFrmPersoon::_MARR2Click(QObject* bron) {
  // Filling the window can set the controls for the form as well; such a change is not a choice by
  // the user. The sender is needed for both its tag and its name.
  if (VensterVullen || HuidigePersoon == nullptr || bron == nullptr) return;
  if (!VeldOpgeslagen) SaveVeld(focusWidget());
  const int code = CommandoTag(bron);
  const std::string naam = bron->objectName().toStdString();
  // The form is changed here. When WijzigVorm answers false, the fields, tabs and relatives are
  // left as they are.
  if (!getuigen::WijzigVorm(*HuidigePersoon, naam, code)) return;
  if (code == kGeenRelatie) {
    {
      // The fields are emptied because the relation has no form any more. The scope marks this as
      // filling, not typing, and ends before the tab is changed.
      VensterVullenScope vullen;
      for (const std::string_view veld : veld_opslag::kRelatieVelden) {
        // DataVeld may give a field of any type or none. qobject_cast answers null for a null
        // pointer or another type, so at most one of the three clears does something.
        QWidget* w = DataVeld(QString::fromLatin1(veld.data(), static_cast<int>(veld.size())));
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->clear();
        if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
      }
    }
    // The relation page makes no sense without a relation form, so the window leaves it, also when
    // the preference for automatic tabs is off.
    if (PageMain->currentWidget() == TabPersHuwelijk) PageMain->setCurrentWidget(TabPersoon);
  }
  if (Configuratie.Voorkeur.AutomatischTabbladen != 0) {
    if (code == kGeenRelatie) {
      if (PageMain->currentWidget() == TabPersHuwelijk) PageMain->setCurrentWidget(TabPersoon);
    } else {
      // The page can still be hidden when the relation had no form before, so it is made visible
      // before it becomes the current one.
      PageMain->setTabVisible(PageMain->indexOf(TabPersHuwelijk), true);
      PageMain->setCurrentWidget(TabPersHuwelijk);
    }
  }
  // Kinship texts depend on the form of the relation: the relatives are
  // filled again from an empty list, the top row kept.
  const int boven = GrdLevensloop->TopRow();
  HuidigePersoon->levensloop.clear();
  FillVerwanten();
  GrdLevensloop->SetTopRow(boven);
  RefreshPersoon(false, true);
}

// ---- witnesses ----

namespace {

// The frame around the witness commands, with the same steps as MetFeiten but with the dialog for
// persons. The lambdas given to it run at once and may use HuidigePersoon without a test.
template <class Werk>
void MetGetuigen(TFrmPersoon& w, Werk werk) {
  if (w.OpenStamboom == nullptr || w.HuidigePersoon == nullptr) return;
  if (!w.VeldOpgeslagen) w.SaveVeld(w.focusWidget());
  NieuwPersoonDialoog* dialoog = w.RelatieDialoog != nullptr
                                     ? w.RelatieDialoog
                                     : static_cast<NieuwPersoonDialoog*>(DlgRelatie);
  if (dialoog == nullptr) return;
  getuigen::GetuigeCommandos cmd(*w.OpenStamboom, *dialoog);
  cmd.voorDialoog = [&w] { IdleScheduler::Instance().Remove(&w); };
  // Set for commands that end through naGang. The handlers that unlink a witness or set its
  // quality call RefreshPersoon themselves.
  cmd.naGang = [&w] { w.RefreshPersoon(true, true); };
  werk(cmd);
}

}  // namespace

// The witnesses of the current relation, or an empty list when there is no person or no valid
// relation. The reference points into the person, so it must not be kept across a move to another
// person.
const PERSOON_RELATIE& TFrmPersoon::HuwelijksGetuigen() const {
  const PersonComplete* p = HuidigePersoon;
  if (p == nullptr || p->huidigeRelatie < 0 ||
      static_cast<size_t>(p->huidigeRelatie) >= p->relaties.size()) {
    return kGeenGetuigen;
  }
  return p->relaties[static_cast<size_t>(p->huidigeRelatie)].getuigen;
}

// The help number follows from the kind of witness: birth and death have their own, and every
// other kind gets that of the marriage. onthouden is passed on by reference, so the command can
// change the variable of the caller.
void TFrmPersoon::KoppelGetuige(uint32_t relatieId, uint32_t persoonId, int32_t& onthouden,
                                int16_t soort) {
  const int help = soort == kGetuigeGeboorte     ? getuigen::kHelpGeboorte
                   : soort == kGetuigeOverlijden ? getuigen::kHelpOverlijden
                                                 : getuigen::kHelpHuwelijk;
  MetGetuigen(*this, [&](getuigen::GetuigeCommandos& cmd) {
    cmd.KoppelGetuige(relatieId, persoonId, onthouden, soort, help);
  });
}

void TFrmPersoon::GetuigeHNieuwClick(QObject*) {
  MetGetuigen(*this, [this](getuigen::GetuigeCommandos& cmd) {
    cmd.KoppelHuwelijksGetuige(*HuidigePersoon);
  });
}

void TFrmPersoon::GetuigeGNieuwClick(QObject*) {
  MetGetuigen(*this, [this](getuigen::GetuigeCommandos& cmd) {
    cmd.KoppelGeboorteGetuige(*HuidigePersoon);
  });
}

void TFrmPersoon::GetuigeOvlNieuwClick(QObject*) {
  MetGetuigen(*this, [this](getuigen::GetuigeCommandos& cmd) {
    cmd.KoppelOverlijdenGetuige(*HuidigePersoon);
  });
}

void TFrmPersoon::GetuigeHVerwijderenClick(QObject*) {
  MetGetuigen(*this, [this](getuigen::GetuigeCommandos& cmd) {
    // The list and the grid must be the same pair as in the popup, because the selected row is the
    // index in the list. The window is refreshed only when Ontkoppel reports success.
    if (cmd.Ontkoppel(HuwelijksGetuigen(), GeselecteerdeRij(GrdHuwGetuigen))) {
      RefreshPersoon(true, true);
    }
  });
}

void TFrmPersoon::GetuigeGVerwijderenClick(QObject*) {
  MetGetuigen(*this, [this](getuigen::GetuigeCommandos& cmd) {
    if (cmd.Ontkoppel(HuidigePersoon->geboorteGetuigen, GeselecteerdeRij(GrdGetuigen))) {
      RefreshPersoon(true, true);
    }
  });
}

void TFrmPersoon::GetuigeOvlVerwijderenClick(QObject*) {
  MetGetuigen(*this, [this](getuigen::GetuigeCommandos& cmd) {
    if (cmd.Ontkoppel(HuidigePersoon->overlijdenGetuigen, GeselecteerdeRij(GrdOvlGetuigen))) {
      RefreshPersoon(true, true);
    }
  });
}

void TFrmPersoon::Primairebron5Click(QObject* bron) {
  // Read before the command starts: the number is a quality or a kind of witness, and
  // ZetKwaliteitOfSubsoort sorts that out.
  const int tag = CommandoTag(bron);
  MetGetuigen(*this, [&](getuigen::GetuigeCommandos& cmd) {
    // The last argument is true for the witnesses of a relation and false for those of a birth or
    // a death, in the two handlers below.
    cmd.ZetKwaliteitOfSubsoort(HuwelijksGetuigen(), GeselecteerdeRij(GrdHuwGetuigen), tag, true);
    RefreshPersoon(true, true);
  });
}

void TFrmPersoon::Primairebron7Click(QObject* bron) {
  const int tag = CommandoTag(bron);
  MetGetuigen(*this, [&](getuigen::GetuigeCommandos& cmd) {
    cmd.ZetKwaliteitOfSubsoort(HuidigePersoon->geboorteGetuigen, GeselecteerdeRij(GrdGetuigen), tag,
                               false);
    RefreshPersoon(true, true);
  });
}

void TFrmPersoon::Primairebron8Click(QObject* bron) {
  const int tag = CommandoTag(bron);
  MetGetuigen(*this, [&](getuigen::GetuigeCommandos& cmd) {
    cmd.ZetKwaliteitOfSubsoort(HuidigePersoon->overlijdenGetuigen, GeselecteerdeRij(GrdOvlGetuigen),
                               tag, false);
    RefreshPersoon(true, true);
  });
}

// Needs no test on the person: HuwelijksGetuigen gives an empty list without one. The item for a
// new witness is enabled in each case.
void TFrmPersoon::PupHuwGetuigenPopup(QObject*) {
  ZetGetuigePopup(*this, kHuwItems,
                  getuigen::RelatiePopup(HuwelijksGetuigen(), GeselecteerdeRij(GrdHuwGetuigen)));
  ZetActie(*this, "GetuigeHNieuw", true);
}

void TFrmPersoon::PupGebGetuigenPopup(QObject*) {
  // Without a person there is no list to ask about, so the popup gets a PopupStaat with its
  // default values.
  ZetGetuigePopup(*this, kGebItems,
                  HuidigePersoon == nullptr
                      ? getuigen::PopupStaat{}
                      : getuigen::GebeurtenisPopup(HuidigePersoon->geboorteGetuigen,
                                                   GeselecteerdeRij(GrdGetuigen)));
  ZetActie(*this, "GetuigeGNieuw", true);
}

void TFrmPersoon::PupOvlGetuigenPopup(QObject*) {
  ZetGetuigePopup(*this, kOvlItems,
                  HuidigePersoon == nullptr
                      ? getuigen::PopupStaat{}
                      : getuigen::GebeurtenisPopup(HuidigePersoon->overlijdenGetuigen,
                                                   GeselecteerdeRij(GrdOvlGetuigen)));
  ZetActie(*this, "MenuItem4", true);
}

// Goes to the witness in the selected row and shows there, on the page with facts, the row that
// leads back. lijst may belong to the person being left, so it is not used after GotoPersoon.
void TFrmPersoon::NaarGetuige(const PERSOON_RELATIE& lijst, HtmlGrid* grid) {
  const int rij = GeselecteerdeRij(grid);
  if (HuidigePersoon == nullptr || rij < 0 || static_cast<size_t>(rij) >= lijst.size()) return;
  // Kept before the move, since HuidigePersoon is the witness afterwards. Coming from person 12 to
  // witness 30, the row for 12 is looked up among the roles of 30.
  const uint32_t vorige = HuidigePersoon->persoonId;
  // A stopped move keeps the page too: the refused field stays in sight.
  if (!GotoPersoon(lijst[static_cast<size_t>(rij)].persoon.persoon.id, true) ||
      HuidigePersoon == nullptr) {
    return;
  }
  PageMain->setCurrentWidget(TabFeit);
  const int rol = getuigen::RijVan(HuidigePersoon->getuigenissen, vorige);
  // The row is chosen quietly; when the former person is not among the roles the page is shown
  // without a choice.
  if (rol >= 0) KiesRijStil(GrdWasGetuige, rol);
}

void TFrmPersoon::GrdGetuigenDblClick() {
  if (HuidigePersoon != nullptr) NaarGetuige(HuidigePersoon->geboorteGetuigen, GrdGetuigen);
}

// Can do without the test of its two neighbours, because HuwelijksGetuigen copes with a missing
// person and NaarGetuige checks it again.
void TFrmPersoon::GrdHuwGetuigenDblClick() { NaarGetuige(HuwelijksGetuigen(), GrdHuwGetuigen); }

void TFrmPersoon::GrdOvlGetuigenDblClick() {
  if (HuidigePersoon != nullptr) NaarGetuige(HuidigePersoon->overlijdenGetuigen, GrdOvlGetuigen);
}

// The way back from NaarGetuige: from a role of the witness to the person it was for, then to the
// right relation, the right page and the row of the witness.
void TFrmPersoon::GrdWasGetuigeDblClick() {
  if (HuidigePersoon == nullptr) return;
  // Worked out before the move, because it reads the roles of the witness, who is no longer the
  // current person afterwards.
  const getuigen::RolDoel doel =
      getuigen::DoelVanRol(*HuidigePersoon, GeselecteerdeRij(GrdWasGetuige));
  if (doel.persoon == 0 || !GotoPersoon(doel.persoon, true)) return;
  PersonComplete* p = HuidigePersoon;
  if (p == nullptr) return;
  // The index of a partner is also the number of the relation, so the row found can be used for
  // both. Without a match, the current relation stays as it is.
  for (size_t i = 0; i < p->partners.size(); ++i) {
    if (p->partners[i].koppeling.relationId != doel.relatieId) continue;
    const int rij = static_cast<int>(i);
    // A rebuild is needed only when another relation becomes the current one.
    if (p->huidigeRelatie != rij) {
      p->SelectHuidige(PersonComplete::GetTagNummer("_RELA"), rij);
      BuildVenster(false, false);
    }
    // Chosen quietly, or GrdRelatieSelectCell would run and could switch the page in between.
    KiesRijStil(GrdRelatie, rij);
    // Qt draws the rows in the viewport, so the repaint is asked there and not of the grid itself.
    GrdKind->viewport()->update();
    break;
  }
  const PERSOON_RELATIE* lijst = nullptr;
  HtmlGrid* grid = nullptr;
  QWidget* pagina = nullptr;
  switch (doel.pagina) {
    case getuigen::kPaginaHuwelijk:
      // Depends on the loop above: HuwelijksGetuigen reads the current relation, which has to be
      // the one of the role by now.
      lijst = &HuwelijksGetuigen();
      grid = GrdHuwGetuigen;
      pagina = TabPersHuwelijk;
      break;
    case getuigen::kPaginaGeboorte:
      lijst = &p->geboorteGetuigen;
      grid = GrdGetuigen;
      pagina = TabGeboorte;
      break;
    case getuigen::kPaginaOverlijden:
      lijst = &p->overlijdenGetuigen;
      grid = GrdOvlGetuigen;
      pagina = TabOverlijden;
      break;
    default:
      // For another page the person is shown, but the tab and the witness grids are left as they
      // were.
      return;
  }
  PageMain->setCurrentWidget(pagina);
  const int rij = getuigen::RijVan(*lijst, doel.getuige);
  if (rij >= 0) {
    KiesRijStil(grid, rij);
  } else if (grid->selectionModel() != nullptr) {
    // The witness is not in this list. The current row is taken away, so that no row left from
    // before passes for the one looked for.
    grid->selectionModel()->clearCurrentIndex();
  }
}
