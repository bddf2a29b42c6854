// The commands that make a family: partners, children, parents and persons
// added, linked, unlinked and deleted, and the popups of the family grids.
// The rules themselves are in mainwin/familie_commandos.h.
#include <QAction>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <array>
#include <optional>

#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "mainwin/familie_commandos.h"
#include "mainwin/forms/dlg_relatie.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"

namespace {

// Index of a page in PageMain, counted from 0. It depends on the order of the tabs in the form, so
// moving a page there means changing this number as well.
constexpr int kPaginaHuwelijk = 2;

// The quality items of a popup: enabled or not, the one of the selected
// link checked (none for a value outside 0 to 3).
void ZetKwaliteiten(TFrmPersoon& w, const std::array<const char*, 4>& items, bool aan,
                    int32_t kwaliteit) {
  // The place of a name in items is its quality number: quality 2 checks the third item and
  // unchecks the other three. With aan false no item stays checked, whatever the quality.
  for (int i = 0; i < 4; ++i) {
    ZetActie(w, items[static_cast<size_t>(i)], aan);
    VinkActie(w, items[static_cast<size_t>(i)], aan && kwaliteit == i);
  }
}

// The action names with which one routine serves both the partner and the child popup. It holds
// bare pointers and owns nothing; the callers fill it with string literals.
struct SorteerPopup {
  const char* ontkoppel;
  const char* hoofdmenu;
  std::array<const char*, 4> kwaliteit;
  const char* sortering;
  // Name of the flag of the person that is true while the order is manual, such as _RELASORT for
  // the partners.
  const char* vlag;
  const char* prefix;  // MitPartner / MitKind
};

// Unlinking and the quality items depend on the list having rows, not on a row being selected, so
// the commands behind them can still be started with row -1.
void ZetSorteerPopup(TFrmPersoon& w, const SorteerPopup& p, const PERSOON_RELATIE& lijst, int rij) {
  const bool heeft = !lijst.empty();
  ZetActie(w, p.ontkoppel, heeft);
  ZetActie(w, p.hoofdmenu, heeft);
  // An order needs at least two rows. With one row this entry is off, although the items of the
  // order are still set below.
  ZetActie(w, p.sortering, lijst.size() > 1);
  const bool geldig = rij >= 0 && rij < static_cast<int>(lijst.size());
  ZetKwaliteiten(w, p.kwaliteit, heeft,
                 geldig ? lijst[static_cast<size_t>(rij)].koppeling.quality : -1);
  // With an empty list the order items keep their former state; the entry that leads to them has
  // just been disabled.
  if (!heeft) return;
  const bool handmatig = w.HuidigePersoon->AccessVlag(false, p.vlag, false);
  const std::string pre = p.prefix;
  VinkActie(w, (pre + "Automatisch").c_str(), !handmatig);
  VinkActie(w, (pre + "Handmatig").c_str(), handmatig);
  // Example with three rows in manual order: row 0 can only go down, row 1 both ways and row 2
  // only up. Without a selected row (-1), or in automatic order, all four moves are disabled.
  const bool omhoog = handmatig && rij > 0;
  const bool omlaag = handmatig && rij >= 0 && rij < static_cast<int>(lijst.size()) - 1;
  ZetActie(w, (pre + "Bovenaan").c_str(), omhoog);
  ZetActie(w, (pre + "Naarboven").c_str(), omhoog);
  ZetActie(w, (pre + "Naaronderen").c_str(), omlaag);
  ZetActie(w, (pre + "Onderaan").c_str(), omlaag);
}

}  // namespace

// The keys are plain strings that the compiler does not tie to the methods, so a key with a typing
// error still compiles. Rename a handler and its key together with the places that call it by
// name, such as GrdRelatieKeyDown.
void TFrmPersoon::HandlersFamilie(HandlerTabel& tabel) {
  tabel["Openbestaandoverzicht1Click"] = &TFrmPersoon::Openbestaandoverzicht1Click;
  tabel["RelatieNieuwClick"] = &TFrmPersoon::RelatieNieuwClick;
  tabel["RelatieVerwijderenClick"] = &TFrmPersoon::RelatieVerwijderenClick;
  tabel["KindNieuwClick"] = &TFrmPersoon::KindNieuwClick;
  tabel["Oudertoevoegen1Click"] = &TFrmPersoon::Oudertoevoegen1Click;
  tabel["KindVerwijderenClick"] = &TFrmPersoon::KindVerwijderenClick;
  tabel["Ouderverwijderen1Click"] = &TFrmPersoon::Ouderverwijderen1Click;
  // Zeker1Click, Primairebron1Click and Primairebron2Click serve a whole group of quality items
  // each: the tag of the sender tells which quality was chosen.
  tabel["Zeker1Click"] = &TFrmPersoon::Zeker1Click;
  tabel["Primairebron1Click"] = &TFrmPersoon::Primairebron1Click;
  tabel["Primairebron2Click"] = &TFrmPersoon::Primairebron2Click;
  tabel["pupOuderPopup"] = &TFrmPersoon::pupOuderPopup;
  tabel["PupPartnerPopup"] = &TFrmPersoon::PupPartnerPopup;
  tabel["PupKindPopup"] = &TFrmPersoon::PupKindPopup;
  tabel["MenuPersoonNieuwClick"] = &TFrmPersoon::MenuPersoonNieuwClick;
  tabel["MenuPersoonVerwijderClick"] = &TFrmPersoon::MenuPersoonVerwijderClick;
  tabel["_SEXClick"] = &TFrmPersoon::_SEXClick;
  tabel["_MALEClick"] = &TFrmPersoon::_MALEClick;
}

// The frame around the family commands: it checks that one can run, builds FamilieCommandos on the
// stack and calls werk at once. Since werk has finished when this returns, callers may capture
// their locals by reference. When a check fails werk does not run and the caller gets no signal,
// so a caller that needs a result must start from a failed one.
void TFrmPersoon::MetCommandos(const std::function<void(familie::FamilieCommandos&)>& werk) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  // A field that is not ready stops the command here, before anything in the family has changed.
  if (!VeldKlaarVoorOpdracht()) return;
  // The program's add-or-link dialog, unless a test gives one of its own.
  NieuwPersoonDialoog* dialoog = RelatieDialoog != nullptr ? RelatieDialoog : DlgRelatie;
  if (dialoog == nullptr) return;
  familie::FamilieCommandos cmd(*OpenStamboom, *dialoog);
  // voorDialoog takes AppIdle of this window off the idle scheduler and naWeigering installs it
  // again. The two belong together: without the second the window would have no idle work after a
  // refusal.
  cmd.voorDialoog = [this] { IdleScheduler::Instance().Remove(this); };
  cmd.naWeigering = [this] {
    IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });
  };
  // The default follow-up. werk may put its own in place before it calls a command, as
  // RelatieNieuwClick does.
  cmd.naGang = [this] { UpdateReferentie(); };
  werk(cmd);
}

// Gives the row counted from 0, or -1 for no grid, no current row or a current row that is not
// selected. Qt's isRowSelected asks for every column of the row, so this relies on the grid
// selecting whole rows.
int TFrmPersoon::GeselecteerdeRij(const HtmlGrid* grid) {
  if (grid == nullptr || !grid->currentIndex().isValid()) return -1;
  // Focus alone makes the first row current without selecting it: a
  // command acts only on a row the user selected.
  const int rij = grid->currentIndex().row();
  if (!grid->selectionModel()->isRowSelected(rij, QModelIndex())) return -1;
  return rij;
}

// ---- partners ----

void TFrmPersoon::RelatieNieuwClick(QObject*) {
  MetCommandos([this](familie::FamilieCommandos& cmd) {
    // This replaces the default follow-up and so has to call UpdateReferentie itself. That call
    // comes first, because the choice of the tab reads the person and the current relation as they
    // are after the update.
    cmd.naGang = [this] {
      UpdateReferentie();
      const PersonComplete* p = HuidigePersoon;
      if (Configuratie.Voorkeur.AutomatischTabbladen != 0 && p->huidigeRelatie >= 0 &&
          p->relaties[static_cast<size_t>(p->huidigeRelatie)].huwelijk.form != kGeenRelatie) {
        PageMain->setCurrentIndex(kPaginaHuwelijk);
      }
    };
    cmd.PartnerToevoegen(*HuidigePersoon);
  });
}

void TFrmPersoon::RelatieVerwijderenClick(QObject*) {
  MetCommandos([this](familie::FamilieCommandos& cmd) {
    // The window is updated here only when the command reports success. Without a selected partner
    // the row handed over is -1.
    if (cmd.PartnerOntkoppelen(*HuidigePersoon, GeselecteerdeRij(GrdRelatie))) UpdateReferentie();
  });
}

// ---- children and parents ----

void TFrmPersoon::KindNieuwClick(QObject* bron) {
  // One handler serves the items for the different sexes; the tag of the sender gives the sex.
  const uint8_t sex = static_cast<uint8_t>(CommandoTag(bron));
  MetCommandos([this, sex](familie::FamilieCommandos& cmd) {
    cmd.KindToevoegen(*HuidigePersoon, GeselecteerdeRij(GrdRelatie), sex);
  });
}

// Works like KindNieuwClick with the sex in the tag, but hands over no partner row: the parent is
// added to the current person alone.
void TFrmPersoon::Oudertoevoegen1Click(QObject* bron) {
  const uint8_t sex = static_cast<uint8_t>(CommandoTag(bron));
  MetCommandos(
      [this, sex](familie::FamilieCommandos& cmd) { cmd.OuderToevoegen(*HuidigePersoon, sex); });
}

// False is also the answer when MetCommandos stopped before the link was tried, so it does not
// prove that the family rules refused it.
bool TFrmPersoon::KoppelOuderKind(uint32_t ouderId, uint32_t andereOuderId, int partnerRij,
                                  uint32_t kindId, int32_t ouderSoort) {
  bool gelukt = false;
  MetCommandos([&](familie::FamilieCommandos& cmd) {
    gelukt = cmd.KoppelOuderKind(ouderId, andereOuderId, partnerRij, kindId, ouderSoort);
  });
  return gelukt;
}

bool TFrmPersoon::OntkoppelOuderKind(uint32_t ouderId, int partnerRij, uint32_t kindId,
                                     const Koppeling& koppeling) {
  bool gelukt = false;
  MetCommandos([&](familie::FamilieCommandos& cmd) {
    gelukt = cmd.OntkoppelOuderKind(ouderId, partnerRij, kindId, koppeling);
  });
  // Unlike KoppelOuderKind this updates the window itself, also after a failure or when the
  // command did not run.
  UpdateReferentie();
  return gelukt;
}

void TFrmPersoon::KindVerwijderenClick(QObject*) {
  if (HuidigePersoon == nullptr) return;
  const int rij = GeselecteerdeRij(GrdKind);
  const PERSOON_RELATIE& kinderen = HuidigePersoon->kinderen;
  // Covers both no selection (-1) and a row beyond the list. The user gets a hint, and nothing is
  // unlinked.
  if (rij < 0 || rij >= static_cast<int>(kinderen.size())) {
    ShowInformatie(TranslateTekst("Kies eerst een kind in de lijst van kinderen."), this);
    return;
  }
  // A copy, since the call below changes the links this list was made from and takes its koppeling
  // by reference. The link runs from parent to child, so personB is the child.
  const Koppeling k = kinderen[static_cast<size_t>(rij)].koppeling;
  OntkoppelOuderKind(HuidigePersoon->persoonId, GeselecteerdeRij(GrdRelatie), k.personB, k);
}

void TFrmPersoon::Ouderverwijderen1Click(QObject*) {
  if (HuidigePersoon == nullptr) return;
  const int rij = GeselecteerdeRij(GrdOuders);
  const PERSOON_RELATIE& ouders = HuidigePersoon->ouders;
  if (rij < 0 || rij >= static_cast<int>(ouders.size())) {
    ShowInformatie(TranslateTekst("Kies eerst een ouder in de lijst van ouders."), this);
    return;
  }
  // The row's link runs from the child; the parent's has-child link is its
  // mirror.
  const Koppeling k = ouders[static_cast<size_t>(rij)].koppeling.Spiegel();
  // After Spiegel personA is the parent. A row that links child 7 to parent 3 becomes 3 to 7, and
  // the call gets parent 3, child 7 and partner row -1, as no partner is chosen here.
  OntkoppelOuderKind(k.personA, -1, HuidigePersoon->persoonId, k);
}

// ---- qualities and popups ----

namespace {

// For the commands that show no dialog.
class GeenDialoog : public NieuwPersoonDialoog {
 public:
  // FamilieCommandos takes its dialog by reference and cannot do without one, so this one accepts
  // the call and does nothing.
  void SetNieuwPersoon(Stamboom&, int, const NieuwPersoon&, bool) override {}
  int Toon() override { return 2; }
  // False tells a caller that no person was entered.
  bool GetNieuwPersoon(NieuwPersoon&) override { return false; }
};

// Sets the quality of the link in the current row of grid. The list must be the one the grid
// shows, because the row number is used as the index in it. The tag of bron is the quality, 0 to
// 3.
void ZetKwaliteitVanRij(TFrmPersoon& w, HtmlGrid* grid, const PERSOON_RELATIE& lijst,
                        QObject* bron) {
  const int kwaliteit = TFrmPersoon::CommandoTag(bron);
  const int rij =
      grid != nullptr && grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
  if (w.OpenStamboom != nullptr && rij >= 0 && rij < static_cast<int>(lijst.size()) &&
      kwaliteit >= 0 && kwaliteit <= 3) {
    GeenDialoog geen;
    familie::FamilieCommandos cmd(*w.OpenStamboom, geen);
    cmd.ZetKwaliteit(lijst[static_cast<size_t>(rij)].koppeling, kwaliteit);
  }
  // This stands outside the test: the window is rebuilt also when the row or the tag was turned
  // down.
  w.RefreshPersoon(true, true);
}

}  // namespace

void TFrmPersoon::Zeker1Click(QObject* bron) {
  // The test on the person has to be here and not in the helper, because the list is taken from
  // HuidigePersoon before the helper starts.
  if (HuidigePersoon != nullptr) ZetKwaliteitVanRij(*this, GrdOuders, HuidigePersoon->ouders, bron);
}

void TFrmPersoon::Primairebron1Click(QObject* bron) {
  if (HuidigePersoon != nullptr) {
    ZetKwaliteitVanRij(*this, GrdRelatie, HuidigePersoon->partners, bron);
  }
}

void TFrmPersoon::Primairebron2Click(QObject* bron) {
  // The hidden parent-kind items of the popup carry Tags 4 to 6.
  if (HuidigePersoon != nullptr && CommandoTag(bron) <= 3) {
    ZetKwaliteitVanRij(*this, GrdKind, HuidigePersoon->kinderen, bron);
  }
}

// Without a person the items are disabled, where the partner and child popups leave theirs as they
// were. No order items are set here, so ZetSorteerPopup is not used.
void TFrmPersoon::pupOuderPopup(QObject*) {
  const bool heeft = HuidigePersoon != nullptr && !HuidigePersoon->ouders.empty();
  const int rij = GeselecteerdeRij(GrdOuders);
  const bool geldig = heeft && rij >= 0 && rij < static_cast<int>(HuidigePersoon->ouders.size());
  ZetKwaliteiten(*this, {"Zeker1", "Waarschijnlijk1", "Twijfelachting1", "Onbetrouwbaar3"}, heeft,
                 geldig ? HuidigePersoon->ouders[static_cast<size_t>(rij)].koppeling.quality : -1);
  ZetActie(*this, "Ouderverwijderen1", heeft);
  ZetActie(*this, "MenuGezinVerwijderenOuder", heeft);
}

void TFrmPersoon::PupPartnerPopup(QObject*) {
  if (HuidigePersoon == nullptr) return;
  // The values follow the order of the fields in SorteerPopup. They are nearly all plain strings,
  // so two swapped names would still compile.
  ZetSorteerPopup(*this,
                  {"RelatieVerwijderen",
                   "MenuGezinVerwijderenPartner",
                   {"Primairebron1", "Secundairebron1", "Twijfelachtig1", "Onbetrouwbaar1"},
                   "MitPartnerSortering",
                   "_RELASORT",
                   "MitPartner"},
                  HuidigePersoon->partners, GeselecteerdeRij(GrdRelatie));
}

void TFrmPersoon::PupKindPopup(QObject*) {
  if (HuidigePersoon == nullptr) return;
  // The same routine as for the partners with the names of the child popup. The prefix is joined
  // to the name of the move, which gives for example MitKindBovenaan.
  ZetSorteerPopup(*this,
                  {"KindVerwijderen",
                   "MenuGezinVerwijderenKind",
                   {"Primairebron2", "Secundairebron2", "Twijfelachtig2", "Onbetrouwbaar2"},
                   "MitKindSortering",
                   "_CHILSORT",
                   "MitKind"},
                  HuidigePersoon->kinderen, GeselecteerdeRij(GrdKind));
}

// ---- persons ----

void TFrmPersoon::MenuPersoonNieuwClick(QObject*) { AddPersoon(); }

// The order of the steps matters: the id and the place in the list are noted first, then the
// person is deleted from the family tree, the history and the window, and only then is the next
// person looked up.
void TFrmPersoon::MenuPersoonVerwijderClick(QObject*) {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  if (!ShowVraagNee(TranslateTekst("Bent u zeker dat u de persoon in het hoofdvenster uit uw "
                                   "bestand wilt verwijderen?") +
                    "\r\n" + TranslateTekst("Dit kan niet ongedaan gemaakt worden."))) {
    return;
  }
  Personen& personen = OpenStamboom->Personen();
  const uint32_t id = HuidigePersoon->persoonId;
  const PERSOON* opgeslagen = personen.FindPersoon(id);
  // Must be asked before DeletePersoon, because the place in the visible list is found through the
  // stored record.
  const int plek = opgeslagen != nullptr ? personen.GetFilterIndex(*opgeslagen) : 0;
  OpenStamboom->DeletePersoon(id);
  // Keeps the history from leading back to an id that no longer exists.
  RemoveFromHistorie(id);
  UpdateReferentie();
  delete HuidigePersoon;
  // Cleared at once, so that GotoPersoon does not find a pointer to the deleted object.
  HuidigePersoon = nullptr;
  const PersonenFilter& lijst = personen.Zichtbaar();
  uint32_t volgende = 0;
  if (!lijst.empty()) {
    // The person after the deleted one has moved into the free place. If the last of five is
    // deleted, plek is 4 and four persons remain, so min(4, 3) gives the new last one. A negative
    // plek becomes 0.
    volgende = lijst[std::min(static_cast<size_t>(std::max(plek, 0)), lijst.size() - 1)]->id;
  }
  // After the last person is deleted the list is empty and the id passed is 0.
  GotoPersoon(volgende, false);
}

// ---- the sex label ----

void TFrmPersoon::ZetGeslachtTekst(const char* tekst) {
  auto* label = qobject_cast<QLabel*>(DataVeld(QStringLiteral("_SEX")));
  if (label == nullptr) return;
  // Another field may still hold text that is not saved; it is handled before the label becomes
  // the field being edited.
  if (!VeldOpgeslagen) SaveVeld(focusWidget());
  // The label is treated as a field: entered, changed and left. A text set outside this pair would
  // miss what VeldEnter and VeldExit do for a change.
  VeldEnter(label);
  label->setText(QString::fromStdString(TranslateTekst(tekst)));
  VeldExit(label);
}

void TFrmPersoon::_SEXClick(QObject*) {
  auto* label = qobject_cast<QLabel*>(DataVeld(QStringLiteral("_SEX")));
  if (label == nullptr) return;
  // A click goes round from Man to Vrouw to M/V and back to Man; an empty or other text becomes
  // Man. The comparison uses translated words because ZetGeslachtTekst puts those in the label.
  const std::string nu = label->text().toStdString();
  if (nu == TranslateTekst("Man")) {
    ZetGeslachtTekst("Vrouw");
  } else if (nu == TranslateTekst("Vrouw")) {
    ZetGeslachtTekst("M/V");
  } else {
    ZetGeslachtTekst("Man");
  }
}

void TFrmPersoon::_MALEClick(QObject* bron) {
  // The tag picks the sex directly, whatever the label shows now. A tag outside 0 to 2 changes
  // nothing.
  switch (CommandoTag(bron)) {
    case 0:
      ZetGeslachtTekst("Vrouw");
      break;
    case 1:
      ZetGeslachtTekst("Man");
      break;
    case 2:
      ZetGeslachtTekst("M/V");
      break;
    default:
      break;
  }
}

// ---- the grids ----

namespace {

// Gives 0 for a row outside the list, so also for -1. Callers use 0 as "no person" and test the id
// in the if itself.
uint32_t PersoonVanRij(const PERSOON_RELATIE& lijst, int rij) {
  if (rij < 0 || rij >= static_cast<int>(lijst.size())) return 0;
  return lijst[static_cast<size_t>(rij)].persoon.persoon.id;
}

}  // namespace

// This handler and the next three differ only in their list and grid. Those two must belong
// together, because the row of the grid is the index in the list.
void TFrmPersoon::ButRelatieOpenClick() {
  if (HuidigePersoon == nullptr) return;
  if (const uint32_t id = PersoonVanRij(HuidigePersoon->partners, GeselecteerdeRij(GrdRelatie))) {
    GotoPersoon(id, true);
  }
}

void TFrmPersoon::ButKindDoubleClick() {
  if (HuidigePersoon == nullptr) return;
  if (const uint32_t id = PersoonVanRij(HuidigePersoon->kinderen, GeselecteerdeRij(GrdKind))) {
    GotoPersoon(id, true);
  }
}

void TFrmPersoon::GrdGezinOpenClick() {
  if (HuidigePersoon == nullptr) return;
  if (const uint32_t id = PersoonVanRij(HuidigePersoon->gezin, GeselecteerdeRij(GrdGezin))) {
    GotoPersoon(id, true);
  }
}

void TFrmPersoon::GrdOudersDblClick() {
  if (HuidigePersoon == nullptr) return;
  if (const uint32_t id = PersoonVanRij(HuidigePersoon->ouders, GeselecteerdeRij(GrdOuders))) {
    GotoPersoon(id, true);
  }
}

void TFrmPersoon::GrdLevensloopDblClick() {
  if (HuidigePersoon == nullptr) return;
  // The selected row counts the events; the header row is not one of them.
  const int rij = GeselecteerdeRij(GrdLevensloop);
  const auto& lijst = HuidigePersoon->levensloop;
  // An event can be without a person, which shows as id 0; a double click on it does nothing.
  if (rij >= 0 && rij < static_cast<int>(lijst.size()) &&
      lijst[static_cast<size_t>(rij)].persoon != 0) {
    GotoPersoon(lijst[static_cast<size_t>(rij)].persoon, true);
  }
}

// Shift with the up or down arrow moves the partner in the order. For other keys, or without
// Shift, the answer is false and the key is left to the grid.
bool TFrmPersoon::GrdRelatieKeyDown(QKeyEvent* event) {
  if (HuidigePersoon == nullptr || !(event->modifiers() & Qt::ShiftModifier)) return false;
  if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) return false;
  // A move has a meaning only in manual order, so that is switched on first. The handlers run by
  // name with no sender, which they allow because they ignore their argument.
  if (!HuidigePersoon->AccessVlag(false, "_RELASORT", false)) {
    VoerHandlerUit("MitPartnerHandmatigClick", nullptr);
  }
  VoerHandlerUit(
      event->key() == Qt::Key_Up ? "MitPartnerNaarbovenClick" : "MitPartnerNaaronderenClick",
      nullptr);
  return true;
}

void TFrmPersoon::GrdRelatieSelectCell(int rij) {
  // VensterVullen is on while the program itself selects rows, as in KiesRijStil. Without this
  // test such a selection would be taken for a choice by the user.
  if (VensterVullen || HuidigePersoon == nullptr) return;
  // Noted before SelectHuidige changes it: it is the row to go back to and the measure of whether
  // anything changed.
  const int32_t was = HuidigePersoon->huidigeRelatie;
  // Every selection is a choice that either shows its relation or is
  // stopped by a refused text; a row left highlighted over other fields
  // would take the keys typed for another relation.
  if (rij < 0 || rij >= static_cast<int>(HuidigePersoon->partners.size()) ||
      (rij != was && !VeldKlaarVoorOpdracht())) {
    HerstelKeuzeRij(GrdRelatie, std::max(was, 0));
    return;
  }
  HuidigePersoon->SelectHuidige(PersonComplete::GetTagNummer("_RELA"), rij);
  // Choosing the relation that is already current needs no rebuild, but the switch to the relation
  // page below still follows.
  if (HuidigePersoon->huidigeRelatie != was) BuildVenster(false, false);
  const PersonComplete* p = HuidigePersoon;
  if (!p->partners.empty() && Configuratie.Voorkeur.AutomatischTabbladen != 0 &&
      p->huidigeRelatie >= 0 &&
      p->relaties[static_cast<size_t>(p->huidigeRelatie)].huwelijk.form != kGeenRelatie) {
    PageMain->setCurrentIndex(kPaginaHuwelijk);
  }
}

// True means that the child was chosen and the window rebuilt. vorige is the row to show again
// when the choice is stopped; -1 leaves no row selected.
bool TFrmPersoon::GrdKindSelectCell(int rij, int vorige) {
  if (VensterVullen || HuidigePersoon == nullptr) return false;
  if (rij < 0 || rij >= static_cast<int>(HuidigePersoon->kinderen.size())) return false;
  // A child selects its relation: a refused text stops the choice as it
  // stops a command, and the row chosen before shows again.
  if (!VeldKlaarVoorOpdracht()) {
    HerstelKeuzeRij(GrdKind, vorige);
    return false;
  }
  if (!HuidigePersoon->SelectHuidige(PersonComplete::GetTagNummer("_CHIL"), rij)) return false;
  // Painting stays off until the row is selected again. A return added between here and the
  // matching call would leave the grid without updates.
  GrdKind->setUpdatesEnabled(false);
  BuildVenster(false, true);
  if (GrdKind->model() != nullptr && rij < GrdKind->model()->rowCount()) {
    // The rebuild may lose the row, so it is chosen again. The scope keeps that from entering this
    // handler a second time.
    VensterVullenScope vullen;
    GrdKind->setCurrentIndex(GrdKind->model()->index(rij, 0));
  }
  GrdKind->setUpdatesEnabled(true);
  return true;
}

void TFrmPersoon::HerstelKeuzeRij(HtmlGrid* grid, int rij) {
  // Captures by value, because it runs once more after this method has returned.
  const auto herstel = [grid, rij] {
    if (rij >= 0) {
      KiesRijStil(grid, rij);
    } else {
      const VensterVullenScope vullen;
      grid->selectionModel()->clearSelection();
    }
  };
  herstel();
  // A key or a click goes on selecting after it reported the choice.
  QTimer::singleShot(0, grid, herstel);
}

// The key handler of GrdKind is not set here but in KoppelFeitenGrids, so the child grid needs
// both methods.
void TFrmPersoon::KoppelFamilieGrids() {
  GrdRelatie->OnDblClick = [this](int, int) { ButRelatieOpenClick(); };
  GrdKind->OnDblClick = [this](int, int) { ButKindDoubleClick(); };
  GrdGezin->OnDblClick = [this](int, int) { GrdGezinOpenClick(); };
  GrdOuders->OnDblClick = [this](int, int) { GrdOudersDblClick(); };
  GrdLevensloop->OnDblClick = [this](int, int) { GrdLevensloopDblClick(); };
  GrdRelatie->OnKeyDown = [this](QKeyEvent* e) { return GrdRelatieKeyDown(e); };
  GrdRelatie->OnSelectionChanged = [this] { GrdRelatieSelectCell(GeselecteerdeRij(GrdRelatie)); };
  GrdKind->OnSelectionChanged = [this] { GrdKindSelectCell(GeselecteerdeRij(GrdKind), kind_rij_); };
  // After the handler, also for a fill: the row a stopped choice shows again.
  connect(GrdKind->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { kind_rij_ = GeselecteerdeRij(GrdKind); });
}

// ---- clearing edits ----

void TFrmPersoon::ClearEdits(QWidget* eigenaar) {
  if (eigenaar == nullptr) return;
  // findChildren looks at all levels below eigenaar, so nested fields are cleared too.
  // QPlainTextEdit does not derive from QTextEdit and needs a loop of its own.
  for (QLineEdit* e : eigenaar->findChildren<QLineEdit*>()) e->clear();
  for (QPlainTextEdit* e : eigenaar->findChildren<QPlainTextEdit*>()) e->clear();
  for (QTextEdit* e : eigenaar->findChildren<QTextEdit*>()) e->clear();
}

void TFrmPersoon::Openbestaandoverzicht1Click(QObject*) {
  const std::string map = Configuratie.Voorkeur.RapportMap.Pad();
  std::optional<std::string> gekozen;
  // KiesOpenBestand takes the place of the file dialog when it is set. A cancelled dialog returns
  // an empty path, gekozen then stays without a value and nothing is shown.
  if (KiesOpenBestand) {
    gekozen = KiesOpenBestand(map);
  } else {
    const QString pad = QFileDialog::getOpenFileName(
        this, Cp1252ToQString(TranslateTekst("Open bestand")), QString::fromStdString(map),
        Cp1252ToQString(TranslateTekst("HTML bestand (*.htm *.html *.shtm *.shtml)")));
    if (!pad.isEmpty()) gekozen = pad.toStdString();
  }
  if (gekozen) ToonVoorbeeld(*gekozen);
}
