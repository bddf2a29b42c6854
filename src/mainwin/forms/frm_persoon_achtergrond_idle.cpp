// The idle turn of the main window, its Ctrl-hover pop-ups over the grids,
// the anchors in grid cells and the end of the desktop session.
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QTimer>

#include "app/forms/frm_hint.h"
#include "app/globals.h"
#include "app/log.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "groups/selectie.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/grid_anker.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "online/forms/frm_my_heritage_monitor.h"
#include "plugins/forms/dlg_plugins.h"
#include "records/persoon.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/open_document.h"

namespace {

// Gives the row's personB, or 0 for a row outside the list. With three links, rows 0 to 2 give a
// person and rows -1 and 3 give 0.
uint32_t Id(const PERSOON_RELATIE& lijst, int row) {
  return row >= 0 && static_cast<size_t>(row) < lijst.size()
             ? lijst[static_cast<size_t>(row)].koppeling.personB
             : 0;
}

// The sign is tested before the cast, because a negative row would turn into a huge unsigned
// number.
bool Binnen(size_t aantal, int row) { return row >= 0 && static_cast<size_t>(row) < aantal; }

}  // namespace

// Tells whether the row belongs to the grid's data and gives its person in id. True with id 0 is
// possible: the row exists but names no person.
bool TFrmPersoon::HoverPersoon(const HtmlGrid* grid, int row, uint32_t& id) const {
  id = 0;
  if (grid == nullptr || HuidigePersoon == nullptr) return false;
  const PersonComplete& p = *HuidigePersoon;
  const auto uit = [&](const PERSOON_RELATIE& lijst) {
    if (!Binnen(lijst.size(), row)) return false;
    id = Id(lijst, row);
    return true;
  };
  // The kinship lines are shown from the top ancestor down.
  const auto lijn = [&](const AscentList& l) {
    if (row < 1 || static_cast<size_t>(row) > l.Count()) return false;
    // Counts back from the end, with row 0 refused above. With four entries, row 1 gives l[3] and
    // row 4 gives l[0].
    id = l[l.Count() - static_cast<size_t>(row)].persoon;
    return true;
  };
  if (grid == GrdRelatie) return uit(p.partners);
  if (grid == GrdKind) return uit(p.kinderen);
  if (grid == GrdOuders) return uit(p.ouders);
  if (grid == GrdGezin) return uit(p.gezin);
  if (grid == GrdGetuigen) return uit(p.geboorteGetuigen);
  if (grid == GrdOvlGetuigen) return uit(p.overlijdenGetuigen);
  if (grid == GrdWasGetuige) return uit(p.getuigenissen);
  if (grid == GrdHuwGetuigen) {
    // The current relation may be an index outside the list, so it is checked before its witnesses
    // are read.
    if (!Binnen(p.relaties.size(), p.huidigeRelatie)) return false;
    return uit(p.relaties[static_cast<size_t>(p.huidigeRelatie)].getuigen);
  }
  if (grid == GrdLevensloop) {
    if (row < 1 || static_cast<size_t>(row) > p.levensloop.size()) return false;
    // Person rows start at 1 here, so row 1 is entry 0; the relation grids above start at row 0.
    id = p.levensloop[static_cast<size_t>(row) - 1].persoon;
    return true;
  }
  if (grid == GrdVerwanten) {
    if (row < 1 || static_cast<size_t>(row) > Verwanten.Count()) return false;
    const uint32_t v = Verwanten.Ids()[static_cast<size_t>(row) - 1];
    // A listed id that Verwanten does not contain gives 0, while the row itself still counts as
    // found.
    id = Verwanten.Bevat(v) ? v : 0;
    return true;
  }
  if (grid == GrdVerwantenLeft) return lijn(LijnLinks);
  if (grid == GrdVerwantenRight) return lijn(LijnRechts);
  if (grid == GrdGroepPersonen) {
    if (!Binnen(p.groepPersonen.size(), row)) return false;
    id = p.groepPersonen[static_cast<size_t>(row)];
    return true;
  }
  // Other grids end here, GrdGroep among them; AppIdle handles that one before it calls this
  // method.
  return false;
}

std::string TFrmPersoon::GroepHint(int row) const {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return {};
  // Read without a range check: the caller must have tested row against groepen, as AppIdle does.
  const GROEP& groep = HuidigePersoon->groepen[static_cast<size_t>(row)];
  std::string hint = PoolTekstOfLeeg(OpenStamboom, kPoolGroepnaam, groep.name, false) + "\r\n";
  std::vector<Conditie> condities;
  OpenStamboom->GetCondities(groep.groupId, condities);
  for (const Conditie& c : condities) {
    // This kind refers to a person, whose summary goes in front. A group with one such condition
    // and one other gives three lines: the name, "summary: condition" and the plain condition.
    if (c.kind == 2) {
      const PERSOON_REC p = OpenStamboom->Personen().GetPersoon(c.referencePersonId);
      hint += OpenStamboom->GetPersoonSamenvatting(p, false) + ": ";
    }
    hint += ConditieToTekst(c) + "\r\n";
  }
  return hint;
}

// One idle turn, with the steps in order of precedence; every path returns false. Steps 1 to 4 run
// whether or not Ctrl is held, unless a minimised help window ends the turn.
bool TFrmPersoon::AppIdle() {
  const auto idle = [this] { return AppIdle(); };
  // 1. The automatic-update window, once per check that found versions.
  if (ToonAutoUpdate) {
    // Cleared before the window opens, so that an idle turn during its run does not open a second
    // one.
    ToonAutoUpdate = false;
    TDlgAutoUpdate(this, false, NieuwePlugins).Uitvoeren();
    MenuTaalClick();  // an updated language add-on may bring other languages
  }
  // 2. Where the help window stands. While it is minimised the turn ends
  // here: no matching, no monitor, no pop-ups until it is restored or closed.
  if (HelmrodHelp* help = HelmrodHelp::Instance()) {
    if (help->Geminimaliseerd()) return false;
    help->BewaarPlaats();
  }
  // 3. One matching step.
  if (OpenStamboom != nullptr) {
    if (Configuratie.Voorkeur.MyHeritageDirect()) {
      VraagMatches();
    } else {
      VraagMatchesViaTovan();
    }
  }
  // 4. The monitor.
  if (MonitorModus && FrmMyHeritageMonitor != nullptr && FrmMyHeritageMonitor->isVisible())
    RefreshMyHeritageMonitor();

  // 5. The pop-ups while Ctrl is held over a grid row.
  const Qt::KeyboardModifiers toetsen = QGuiApplication::queryKeyboardModifiers();
  // Pop-ups need an open tree with at least one person in it.
  const bool actief = OpenStamboom != nullptr && OpenStamboom->IsOpen() &&
                      OpenStamboom->Personen().AantalAlle() > 0;
  // Read once, so that the hover decision and the widget lookup use the same point.
  const QPoint pos = QCursor::pos();
  const HoverStap stap = VolgendeHoverStap(hover_, actief, (toetsen & Qt::ControlModifier) != 0,
                                           (toetsen & Qt::ShiftModifier) != 0, pos.x(), pos.y(),
                                           FrmInfo != nullptr && FrmInfo->isVisible());
  // Ends the turn with any pop-up left as it is, unlike the fall-through to step 6, which hides
  // them.
  if (stap == HoverStap::kKlaar) return false;
  if (stap == HoverStap::kBekijken) {
    QWidget* onder = QApplication::widgetAt(pos);
    HtmlGrid* const grids[] = {GrdGroep,          GrdRelatie,      GrdKind,        GrdOuders,
                               GrdGezin,          GrdLevensloop,   GrdVerwanten,   GrdVerwantenLeft,
                               GrdVerwantenRight, GrdGetuigen,     GrdHuwGetuigen, GrdOvlGetuigen,
                               GrdWasGetuige,     GrdGroepPersonen};
    for (HtmlGrid* grid : grids) {
      // widgetAt gives the innermost widget, which inside a grid is its viewport and not the grid.
      if (grid == nullptr || onder != grid->viewport()) continue;
      int col = 0, row = 0;
      // Over the grid but not over a cell: leaves the loop for step 6, so an open pop-up
      // disappears.
      if (!grid->CellAt(grid->viewport()->mapFromGlobal(pos), col, row)) break;
      // Set off by 10 pixels each way, so that the pop-up does not start under the pointer, where
      // widgetAt would find it in place of the grid.
      const QPoint bij = pos + QPoint(10, 10);
      if (grid == GrdGroep) {
        if (HuidigePersoon == nullptr || !Binnen(HuidigePersoon->groepen.size(), row)) break;
        if (FrmHint != nullptr) FrmHint->ShowAt(bij.x(), bij.y(), idle, GroepHint(row));
        return false;
      }
      uint32_t id = 0;
      if (!HoverPersoon(grid, row, id)) break;
      // A pinned pop-up gets a window of its own and the shared FrmInfo is hidden; otherwise
      // FrmInfo is reused for each row.
      if (hover_.vastgezet) {
        auto* info = new TFrmInfo(this, true);
        info->ShowSamenvatting(bij.x(), bij.y(), id, true, idle, OpenStamboom);
        // If the summary did not show, nobody could close this window, so it is deleted once
        // control is back in the event loop.
        if (!info->isVisible()) info->deleteLater();
        if (FrmInfo != nullptr) FrmInfo->hide();
      } else if (FrmInfo != nullptr) {
        FrmInfo->Eigenaar = this;
        FrmInfo->Popup(bij.x(), bij.y(), id, idle, OpenStamboom);
      }
      return false;
    }
  }
  // 6. Nothing to show.
  if (FrmInfo != nullptr && FrmInfo->isVisible()) FrmInfo->hide();
  if (FrmHint != nullptr && FrmHint->isVisible()) FrmHint->hide();
  // Forgets the hover state, so that the next Ctrl-hover starts afresh.
  Herstel(hover_);
  return false;
}

// ---- anchors ----

void TFrmPersoon::GridAnchorClick(HtmlGrid*, int, int, const std::string& anker, bool& zelf) {
  if (OpenStamboom == nullptr) return;
  const StamboomHeader& h = OpenStamboom->Header();
  // The tree's own folders, against which the anchor is judged: the material folder and the four
  // path variables.
  const std::array<std::string, 5> mappen = {
      StamboomHeader::Pad(h.materialFolder), StamboomHeader::Pad(h.pathVariable1),
      StamboomHeader::Pad(h.pathVariable2), StamboomHeader::Pad(h.pathVariable3),
      StamboomHeader::Pad(h.pathVariable4)};
  const AnkerBesluit besluit = BeoordeelAnker(anker, mappen);
  // The anchor stands for a person's online result, so the tree shows that and no document is
  // opened.
  if (besluit.soort == AnkerBesluit::kPersoon) {
    OpenStamboom->ShowZoekresultaat(OpenStamboom->GetMatchVanPersoon(besluit.persoonId, 1));
    return;
  }
  // The grid never opens an anchor itself.
  zelf = false;
  if (besluit.soort == AnkerBesluit::kOpenen) {
    OpenVeilig(besluit.doel, this);
    return;
  }
  // The log gets the reason untranslated, the user gets it translated.
  WriteLog("Koppeling niet geopend: " + besluit.reden);
  ShowFout(TranslateTekst(besluit.reden), this);
}

void TFrmPersoon::GridAnchorHint(HtmlGrid*, int, int, const std::string& anker, std::string& hint) {
  // Only an anchor made of digits can get a match hint; the empty one is refused by a test of its
  // own.
  if (OpenStamboom == nullptr || !IsAlleenCijfers(anker) || anker.empty()) return;
  // A number needs no folders to be judged, so the five paths stay empty.
  const AnkerBesluit besluit = BeoordeelAnker(anker, {});
  if (besluit.soort == AnkerBesluit::kPersoon)
    hint = OpenStamboom->GetMatchHint(besluit.persoonId, false);
}

void TFrmPersoon::GridAnchorEnter(HtmlGrid*, int, int, const std::string& anker) {
  // Moving over an anchor while another window is active brings up nothing.
  if (OpenStamboom == nullptr || QApplication::activeWindow() != this) return;
  const AnkerBesluit besluit = BeoordeelAnker(anker, {});
  if (besluit.soort != AnkerBesluit::kPersoon) return;
  const PERSOON_REC p = OpenStamboom->Personen().GetPersoon(besluit.persoonId);
  // An id of 0 means that no usable person record came back; without matches there is nothing to
  // tell.
  if (p.persoon.id == 0 || p.persoon.matchCount == 0) return;
  // The grid's ordinary hints are off while the match hint shows; GridAnchorExit brings them back.
  GridHints = false;
  const QPoint bij = QCursor::pos() + QPoint(15, 15);
  if (FrmHint != nullptr)
    FrmHint->ShowAt(bij.x(), bij.y(), {}, OpenStamboom->GetMatchHint(besluit.persoonId, true));
}

void TFrmPersoon::GridAnchorExit(HtmlGrid*, int, int, const std::string&) {
  if (FrmHint != nullptr) FrmHint->hide();
  // Taken from the preference and not simply set to true, so hints the user switched off stay off.
  // This also holds when GridAnchorEnter returned early.
  GridHints = Configuratie.Voorkeur.HintsZichtbaar();
}

// ---- the timer, the session end and the online tab ----

void TFrmPersoon::KoppelAchtergrond() {
  // The dump lines up its 20-character labels and 80-character rules.
  DebugMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Wrapping a long line would break the columns that the fixed font lines up.
  DebugMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The "?" of a queued person blinks; ShowOnlineResult starts the timer.
  TimerTovan->setInterval(750);
  connect(TimerTovan, &QTimer::timeout, this, [this] { TimerTovanTimer(); });
  // Qt reports the pointer entering and leaving as events, not as signals, so these two are not
  // connected like the timer.
  frm_persoon_bouw::OpGebeurtenis(ButOnlineResult, QEvent::Enter,
                                  [this](QEvent*) { ButOnlineResultMouseEnter(); });
  frm_persoon_bouw::OpGebeurtenis(ButOnlineResult, QEvent::Leave,
                                  [this](QEvent*) { ButOnlineResultMouseLeave(); });
  // The desktop's logout or shutdown closes the tree as a normal close does,
  // whatever another application answers.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
    // Set before close(), so that the code run by the close can already see that the program is
    // ending.
    ProgrammaStopt = true;
    close();
  });
}

void TFrmPersoon::ButOnlineResultClick() {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  const PERSOON& p = HuidigePersoon->persoon.persoon;
  // After an error answer the person and its family are asked again.
  if (p.Has(p.flagsD, persoon_vlag::kDOnlineMislukt)) {
    // The person is queued again and the method returns, so no result page opens on this click.
    OpenStamboom->AddTovanEntries(p.id, 6, 1);
    return;
  }
  MenuPersoonOnlineZoekresultaatClick();
}

void TFrmPersoon::ButTovanMatchClick() {
  if (OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  const bool shift = (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
  // Shift, read at the moment of the click, queues the person with 1 in place of the usual 6, the
  // value ButOnlineResultClick also passes.
  OpenStamboom->AddTovanEntry(HuidigePersoon->persoonId, shift ? 1 : 6, kTovanLos, false);
}
