// The relatives of the current person, their events in the life course, the
// kinship line and the reference person.
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>

#include "app/progress.h"
#include "app/tekst_case.h"
#include "app/translate.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/levensloop_opbouw.h"
#include "mainwin/materiaal_regels.h"
#include "mainwin/referentie.h"
#include "mainwin/verwanten_cellen.h"
#include "mainwin/verwanten_gezin.h"
#include "model/foto_viewer.h"
#include "model/personen.h"
#include "model/persoon_helpers.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/html_grid.h"
#include "ui/html_grid_sink.h"
#include "ui/open_document.h"

using namespace frm_persoon_bouw;

namespace {

// Keeps the relatives, the life course and the kinship line in step with the current person and
// the tree's reference person. StartVerwanten empties the shared set Verwanten and four grids,
// then starts a run; once that has stopped, FillVerwanten completes and orders the set and sizes
// the grids. The grids fetch their texts through callbacks set in KoppelVerwantenGrids, reading
// that set, the life course of HuidigePersoon and LijnLinks and LijnRechts, so a list and its row
// count must change together. Row 0 is the header, and row 1 stands for the first entry of the
// relatives.
int MaxGraad(const Stamboom& boom) {
  return StamboomHeader::ClampVerwantschap(boom.Header().kinshipDegree);
}

QString Vertaald(const std::string& tekst) { return Cp1252ToQString(TranslateTekst(tekst)); }

std::string Bijgesneden(const std::string& tekst) {
  // Only blanks are cut, not tabs or line ends: " oom " gives begin 1 and last position 3, so
  // three characters from position 1 remain. A text of blanks alone has no begin and comes back
  // empty.
  const size_t begin = tekst.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return tekst.substr(begin, tekst.find_last_not_of(' ') - begin + 1);
}

// The index into a list of the grid's selected data row; -1 when the row
// lies beyond the list. A grid without a current row stands on row 1.
int GekozenIndex(const HtmlGrid& grid, size_t aantal) {
  // With three entries, row 0 counts as row 1 and gives index 0, row 3 gives 2 and row 4 gives -1.
  // An empty list gives -1 for whatever row, so callers must test for a negative index before they
  // use it.
  const int rij = std::max(1, grid.CurrentRow());
  return static_cast<size_t>(rij) <= aantal ? rij - 1 : -1;
}

}  // namespace

// Adds the two reference commands to the table under their handler names. The second goes through
// ReferentieOpheffenCommando because the method that does the work takes no sender and so does not
// fit the table's signature.
void TFrmPersoon::HandlersVerwanten(HandlerTabel& tabel) {
  tabel["MenuPersoonMaakReferentiepersoonClick"] =
      &TFrmPersoon::MenuPersoonMaakReferentiepersoonClick;
  tabel["MenuStamboomReferentieOpheffenClick"] = &TFrmPersoon::ReferentieOpheffenCommando;
}

// ---- the relatives run ----

void TFrmPersoon::StartVerwanten(PERSOON_REC& huidige) {
  // Stopping comes first, so that no earlier run is still at work when the set and the lines below
  // are emptied.
  VerwantenThread.Stop(false);
  // The set still holds the previous person's relatives: the grids must not
  // show them while the new run works or when none starts.
  Verwanten.Clear();
  if (HuidigePersoon != nullptr) HuidigePersoon->levensloop.clear();
  // Two rows are the header and one blank row, the same layout FillVerwanten gives an empty list.
  // Hints are switched off with it, as that row has no entry behind it.
  GrdLevensloop->SetRowCount(2);
  ZetVerwantenHints(GrdLevensloop, false);
  dckVerwanten->setWindowTitle(Vertaald("Verwanten"));
  GrdVerwanten->SetRowCount(2);
  ZetVerwantenHints(GrdVerwanten, false);
  // The line grids read these two lists at each repaint, so the lists are emptied before the grids
  // are drawn again.
  LijnLinks = AscentList();
  LijnRechts = AscentList();
  for (HtmlGrid* lijn : {GrdVerwantenLeft, GrdVerwantenRight}) {
    lijn->SetRowCount(2);
    ZetVerwantenHints(lijn, false);
    lijn->Repaint();
  }
  GrdLevensloop->Repaint();
  GrdVerwanten->Repaint();
  if (huidige.persoon.id == 0 || OpenStamboom == nullptr) {
    pbStatus->hide();  // a stopped run may have left it shown
    return;
  }
  pbStatus->show();
  VerwantenThread.Start(
      *OpenStamboom, huidige, Verwanten, MaxGraad(*OpenStamboom),
      [this](int totaal, int gedaan) { VerwantenVoortgang(totaal, gedaan); },
      [this] { VerwantenKlaar(); });
}

// Sets the range before the position, so that the position is measured against the maximum of this
// run and not of an earlier one.
void TFrmPersoon::VerwantenVoortgang(int maximum, int positie) {
  pbStatus->SetMaxValue(maximum);
  pbStatus->SetProgress(positie);
}

// Turns the result of a finished run into what the grids show. It can be called at the wrong
// moment without harm to a run, as it leaves at once while one is still going.
void TFrmPersoon::FillVerwanten() {
  if (!VerwantenThread.Gestopt()) return;  // a run is still going
  if (OpenStamboom != nullptr && HuidigePersoon != nullptr) {
    const PERSOON_REC& p = HuidigePersoon->persoon;
    // The family members join the set before the life course is built, because VulLevensloop gets
    // that same set and could not use relatives added later.
    AddGezinsleden(p.persoon.id, Verwanten);
    VulLevensloop(*OpenStamboom, p, HuidigePersoon->partners, Verwanten,
                  HuidigePersoon->levensloop);
  }
  const size_t rijen = HuidigePersoon != nullptr ? HuidigePersoon->levensloop.size() : 0;
  // The row count is the number of entries, at least one, plus the header: 0 entries give 2 rows
  // and 5 give 6.
  GrdLevensloop->SetRowCount(static_cast<int>(std::max<size_t>(rijen, 1)) + 1);
  PasEersteKolomAan(GrdLevensloop, Configuratie.Voorkeur.KolombreedteChronologie);
  ZetVerwantenHints(GrdLevensloop, rijen > 0);
  GrdLevensloop->Repaint();

  // Ordering must come before the grid is drawn and before the kinship line is looked up, since
  // both find a relative by its place in the set.
  OrdenVerwanten(Verwanten);
  const size_t aantal = Verwanten.Count();
  dckVerwanten->setWindowTitle(
      Cp1252ToQString(TranslateTekst("Verwanten") + " (" + std::to_string(aantal) + ")"));
  GrdVerwanten->SetRowCount(static_cast<int>(std::max<size_t>(aantal, 1)) + 1);
  PasEersteKolomAan(GrdVerwanten, Configuratie.Voorkeur.KolombreedteVerwanten);
  ZetVerwantenHints(GrdVerwanten, aantal > 0);
  GrdVerwanten->Repaint();
  ToonVerwantschapslijn();
  pbStatus->hide();
}

// ---- family completion and the life course ----

void TFrmPersoon::AddGezinsleden(unsigned persoonId, objPersonen& set) {
  // Without an open tree there is no kinship degree to read and nothing to search, so the set
  // stays as it is. The leading :: in the call picks the free function; the bare name would find
  // this method.
  if (OpenStamboom == nullptr) return;
  ::AddGezinsleden(*OpenStamboom, persoonId, set, MaxGraad(*OpenStamboom));
}

void TFrmPersoon::AddBroersEnZussen(unsigned ouderId, const std::string& mark, objPersonen& set,
                                    bool viaNietBiologischeOuder) {
  if (OpenStamboom == nullptr) return;
  ::AddBroersEnZussen(*OpenStamboom, ouderId, mark, set, viaNietBiologischeOuder);
}

void TFrmPersoon::AddNakomelingen(unsigned kindId, const std::string& mark, objPersonen& set,
                                  int resterend) {
  if (OpenStamboom == nullptr) return;
  ::AddNakomelingen(*OpenStamboom, kindId, mark, set, resterend, MaxGraad(*OpenStamboom));
}

// Passes the work to the free function of the same name. The :: is essential: without it this
// method would call itself without end.
size_t TFrmPersoon::MergeLevensloop(size_t positie, std::vector<Levensloop>& lijst) {
  return ::MergeLevensloop(positie, lijst);
}

// ---- cell texts ----

std::string TFrmPersoon::GrdLevensloopGetDisplText(int col, int row) {
  // Without a current person the cell function gets a null list in place of a life course, so a
  // repaint between two persons needs no check of its own here.
  return LevensloopCel(OpenStamboom, HuidigePersoon ? &HuidigePersoon->levensloop : nullptr, col,
                       row);
}

std::string TFrmPersoon::GrdVerwantenGetDisplText(int col, int row) {
  return VerwantenCel(OpenStamboom, Verwanten, col, row);
}

std::string TFrmPersoon::GrdVerwantenLeftGetDisplText(const HtmlGrid& grid, int col, int row) {
  // Tag 0 shows LijnLinks, any other Tag LijnRechts.
  const AscentList& lijn = ControlTag(&grid) == 0 ? LijnLinks : LijnRechts;
  return VerwantschapslijnCel(OpenStamboom, lijn, col, row);
}

// ---- the kinship line ----

void TFrmPersoon::ToonVerwantschapslijn() {
  std::string titel = TranslateTekst("Verwantschapslijn");
  dckVerwantschapslijn->setWindowTitle(Cp1252ToQString(titel));
  // The bare title is already set at this point, so a previous relative's kinship name does not
  // linger when there is no relative to show. The lines themselves are left alone on this path;
  // StartVerwanten is what empties them.
  if (Verwanten.Count() == 0 || OpenStamboom == nullptr || HuidigePersoon == nullptr) return;
  const int index = GekozenIndex(*GrdVerwanten, Verwanten.Count());
  if (index < 0) return;
  const PERSOON_REC& r = Verwanten.Get(static_cast<size_t>(index));
  // The two lines start from different persons: the left one from the current person with K_A, the
  // right one from the selected relative with K_B.
  LijnLinks = AscentList(OpenStamboom, HuidigePersoon->persoon.persoon.id, r.lijn1.K_A);
  LijnRechts = AscentList(OpenStamboom, r.persoon.id, r.lijn1.K_B);

  const uint8_t optie = Configuratie.Voorkeur.VerwantschapsgraadTonen() ? 1 : 0;
  const std::string naam = Bijgesneden(GetVerwantschapTekst(r, true, optie));
  // The general word for a relative says nothing about the kinship, so the title then stays bare.
  // Both sides are put in lower case, so a capital at the start makes no difference.
  if (!naam.empty() && LowerCaseTekst(naam) != LowerCaseTekst(TranslateTekst("verwant"))) {
    titel += ": " + naam;
    dckVerwantschapslijn->setWindowTitle(Cp1252ToQString(titel));
  }
  const std::pair<HtmlGrid*, const AscentList*> lijnen[] = {{GrdVerwantenLeft, &LijnLinks},
                                                            {GrdVerwantenRight, &LijnRechts}};
  for (const auto& [grid, lijn] : lijnen) {
    grid->SetRowCount(static_cast<int>(std::max<size_t>(lijn->Count(), 1)) + 1);
    PasEersteKolomAan(
        grid, Configuratie.Voorkeur.KolombreedteVerwantschap[grid == GrdVerwantenLeft ? 0 : 1]);
    // The new line can be shorter than the one before it, so the selection goes back to the first
    // data row, which is there even for an empty line.
    grid->SetCurrentRow(1);
    ZetVerwantenHints(grid, !lijn->Leeg());
    grid->Repaint();
  }
}

// ---- navigation by double click ----

void TFrmPersoon::GrdVerwantenDblClick() {
  if (Verwanten.Count() == 0) return;
  const int index = GekozenIndex(*GrdVerwanten, Verwanten.Count());
  if (index < 0) return;  // a row beyond the list goes nowhere
  GotoPersoon(Verwanten.Get(static_cast<size_t>(index)).persoon.id, true);
}

// The rows run against the order of the list: with four entries, row 1 goes to lijn[3] and row 4
// to lijn[0]. The header and rows past the end are refused first, which keeps the index between 0
// and n - 1.
void TFrmPersoon::GaNaarLijnPersoon(HtmlGrid* grid, const AscentList& lijn) {
  const size_t n = lijn.Count();
  const int rij = grid->CurrentRow();
  if (n == 0 || rij < 1 || static_cast<size_t>(rij) > n) return;
  GotoPersoon(lijn[n - static_cast<size_t>(rij)].persoon, true);
}

void TFrmPersoon::GrdVerwantenLeftDblClick() { GaNaarLijnPersoon(GrdVerwantenLeft, LijnLinks); }
void TFrmPersoon::GrdVerwantenRightDblClick() { GaNaarLijnPersoon(GrdVerwantenRight, LijnRechts); }

// ---- column widths ----

void TFrmPersoon::BewaarKolombreedtes(HtmlGrid* grid, int32_t* breedtes, int aantal) {
  int rest = grid->viewport()->width();
  for (int c = 0; c < aantal; ++c) {
    breedtes[c] = grid->ColWidth(c);
    rest -= breedtes[c];
  }
  // A stretched last column follows the grid by itself; sized here, it
  // would keep the width of this moment when a scroll bar comes or goes.
  if (!grid->horizontalHeader()->stretchLastSection()) grid->SetColWidth(aantal, std::max(0, rest));
}

// The remembered width is a lower limit, not a fixed size: remembered 80 with contents of 110
// gives 110. Call it after the row count is set, since the width is measured from the contents.
void TFrmPersoon::PasEersteKolomAan(HtmlGrid* grid, int32_t onthouden) {
  int eerste = std::max<int>(onthouden, grid->ContentWidth(0, false));
  if (grid != GrdLevensloop) {
    // The caption may take a second line ("Primary / KinCode"), the entries
    // below it keep theirs; the header grows for it.
    eerste = std::max({static_cast<int>(onthouden), grid->ContentWidth(0, false, 0, 500, 0, false),
                       grid->ContentWidth(0, true, 0, 0)});
    // The header height is worked out from the width just chosen, because that width decides
    // whether the caption wraps. It does not drop below 18.
    grid->SetRowHeight(
        0, std::max({18, grid->fontMetrics().height() + 4, grid->KopHoogte(0, eerste) + 4}));
  }
  if (grid->ColWidth(0) != eerste) grid->SetColWidth(0, eerste);
  if (grid == GrdVerwanten) return;
  // The splitter must not squeeze the life course or a kinship line below
  // its first column and its longest word: the second column wraps, it
  // cannot cut.
  int tweede = grid->ContentWidth(1, true);
  if (grid == GrdLevensloop) tweede = std::max(tweede, grid->fontMetrics().averageCharWidth() * 18);
  // The limit for the life course goes on the panel around the grid; a kinship line carries its
  // own.
  QWidget* houder = grid == GrdLevensloop ? pnlChronologie : grid;
  // A short kinship line leaves out the scroll bar it does not show.
  const bool schuift = grid == GrdLevensloop || grid->verticalScrollBar()->isVisible();
  // For example, columns of 110 and 90, a scroll bar of 17 and a frame of 1 on both sides give a
  // minimum of 219.
  houder->setMinimumWidth(eerste + tweede +
                          (schuift ? grid->verticalScrollBar()->sizeHint().width() : 0) +
                          2 * grid->frameWidth());
}

void TFrmPersoon::GrdVerwantenEndColumnSize() {
  BewaarKolombreedtes(GrdVerwanten, &Configuratie.Voorkeur.KolombreedteVerwanten, 1);
}
void TFrmPersoon::GrdVerwantenLeftEndColumnSize() {
  BewaarKolombreedtes(GrdVerwantenLeft, &Configuratie.Voorkeur.KolombreedteVerwantschap[0], 1);
}
void TFrmPersoon::GrdVerwantenRightEndColumnSize() {
  BewaarKolombreedtes(GrdVerwantenRight, &Configuratie.Voorkeur.KolombreedteVerwantschap[1], 1);
}
void TFrmPersoon::GrdLevensloopEndColumnSize() {
  BewaarKolombreedtes(GrdLevensloop, &Configuratie.Voorkeur.KolombreedteChronologie, 1);
}
void TFrmPersoon::GrdFeitEndColumnSize() {
  // Columns 0 and 1 are stored together, column 2 apart.
  int32_t breedtes[3];
  // Three widths are stored, so it is column 3 that takes the remaining space.
  BewaarKolombreedtes(GrdFeit, breedtes, 3);
  Configuratie.Voorkeur.KolombreedtesFeiten[0] = breedtes[0];
  Configuratie.Voorkeur.KolombreedtesFeiten[1] = breedtes[1];
  Configuratie.Voorkeur.KolombreedteFeiten2 = breedtes[2];
  // Word-wrapped rows change height with the widths.
  if (HuidigePersoon != nullptr) {
    // Filling the grid again lets the row heights be worked out with the new widths.
    HtmlGridSink sink(*GrdFeit);
    HuidigePersoon->FillGrid(PersonComplete::GetTagNummer("_FACT"), sink);
  }
}

// ---- the person panel ----

void TFrmPersoon::ControlClick(QObject* sender) {
  // The kind of control is tested before its name. A label with another name, or a sender of
  // another kind, leaves the page at -1 and so unchanged, while a grid other than GrdRelatie leads
  // to page 0. EditChange runs in each case.
  const QString naam = sender != nullptr ? sender->objectName() : QString();
  int pagina = -1;
  if (qobject_cast<QLabel*>(sender) != nullptr) {
    if (naam == "LblCode" || naam == "LblNaam") {
      pagina = 0;
    } else if (naam == "LblGeboorte" || naam == "LblGedoopt") {
      pagina = 1;
    } else if (naam == "LblOverlijden" || naam == "LblBegraven") {
      pagina = 3;
    }
  } else if (qobject_cast<HtmlGrid*>(sender) != nullptr) {
    pagina = naam == "GrdRelatie" ? 2 : 0;
  }
  if (pagina >= 0) PageMain->setCurrentIndex(pagina);
  EditChange();
}

void TFrmPersoon::FotoClick(Qt::KeyboardModifiers toetsen) {
  if (HuidigePersoon == nullptr || OpenStamboom == nullptr) return;
  const int32_t index = HuidigePersoon->huidigMateriaal;
  // The index is checked against the list before use, as it can be negative or lie past the end of
  // the material.
  if (index < 0 || static_cast<size_t>(index) >= HuidigePersoon->materiaal.size()) return;
  const bool shift = toetsen.testFlag(Qt::ShiftModifier);
  // A plain click does nothing here. Shift shows the path and Control opens the document; with
  // both held, Shift wins because it is tested first below.
  if (!shift && !toetsen.testFlag(Qt::ControlModifier)) return;

  const std::string map =
      StamboomHeader::Pad(OpenStamboom->Header().materialFolder);
  const TxtFile* pool = OpenStamboom->Pool(PoolSlot(kPoolMateriaal));
  const auto tekst = pool ? pool->GetText(HuidigePersoon->materiaal[index].path) : std::nullopt;
  // A missing pool, a text that cannot be found and an empty text all end here without a message.
  if (!tekst || tekst->empty()) return;
  const materiaal::Weergave w =
      materiaal::WeergaveVan(map, std::string(*tekst), OpenStamboom->Folder());
  const std::string& pad = w.pad;
  if (pad.empty()) return;
  if (shift) {
    ShowInformatie(platform::PathToMessageText(pad), this);
    return;
  }
  // The path comes from the tree: it is opened only as a document of a
  // known type inside the material folder, never run.
  const OpenBesluit besluit = MateriaalOpenBesluit(pad, w.map);
  if (besluit.soort != OpenDoel::Document) {
    ShowFout(besluit.reden, this);
    return;
  }
  OpenVeilig(besluit.doel, this);
}

void TFrmPersoon::PageHuwelijkChange() {
  const int tab = PageHuwelijk->currentIndex();
  // Tabs 0 and 1 keep their number; each other index, also -1 for no tab, is stored as 2.
  const uint8_t waarde = tab == 0 ? 0 : tab == 1 ? 1 : 2;
  // The marked relation-form item of the partner popup tells the form.
  const auto gemarkeerd = [this](const char* naam) {
    const QAction* actie = Actie(QString::fromLatin1(naam));
    return actie != nullptr && actie->isChecked();
  };
  uint8_t* plek = nullptr;
  if (gemarkeerd("_MARR")) {
    plek = &Configuratie.Voorkeur.HuwelijkTab[0];
  } else if (gemarkeerd("_REGI")) {
    plek = &Configuratie.Voorkeur.HuwelijkTab[1];
  } else if (gemarkeerd("_TOGE")) {
    plek = &Configuratie.Voorkeur.HuwelijkTab[2];
  }
  // The tab is remembered separately for each relation form. When none of the three items is
  // marked, plek is still null and nothing is stored.
  if (plek != nullptr) *plek = waarde;
}

void TFrmPersoon::imgHuwelijkMouseDown() {
  if (QMenu* menu = Menu(QStringLiteral("pupHuwelijk"))) menu->popup(QCursor::pos());
}

void TFrmPersoon::imgBegrafenisMouseDown() {
  if (QMenu* menu = Menu(QStringLiteral("pupBegrafenis"))) menu->popup(QCursor::pos());
}

// ---- the reference person ----

void TFrmPersoon::SetReferentie(const PERSOON_REC& persoon, int) {
  if (OpenStamboom == nullptr) return;
  // ZetReferentie works on a copy, because callers pass the record of HuidigePersoon itself and
  // that must not change along the way.
  PERSOON_REC referentie = persoon;
  ZetReferentie(*OpenStamboom, referentie);
  if (HuidigePersoon != nullptr) {
    // The relatives depend on the reference person just set, so they are gathered again. Without a
    // current person an empty record is passed: StartVerwanten then clears the grids and, finding
    // id 0, starts no run.
    StartVerwanten(HuidigePersoon->persoon);
  } else {
    PERSOON_REC geen;
    StartVerwanten(geen);
  }
  // "Referentie opheffen" follows the tree's reference person.
  UpdateMenus();
}

void TFrmPersoon::UpdateReferentie() {
  if (OpenStamboom == nullptr) return;
  const PERSOON_REC referentie =
      OpenStamboom->Personen().GetPersoon(OpenStamboom->Header().referencePersonId);
  // An id of 0 means that the header's reference does not lead to a person. The reference is then
  // renewed by VernieuwReferentie instead of set again, and the window is refreshed in both cases.
  if (referentie.persoon.id != 0) {
    SetReferentie(referentie, 0);
  } else {
    VernieuwReferentie(*OpenStamboom);
  }
  RefreshPersoon(true, 1);
}

void TFrmPersoon::MenuStamboomReferentieOpheffenClick() {
  if (OpenStamboom == nullptr) return;
  pbStatus->show();
  // Passes the progress of the removal on to the status gauge. Texts are dropped, and Gestopt
  // answers false, so the user cannot break off the work halfway. It holds only a reference to the
  // gauge and lives no longer than this method.
  struct Meter final : Voortgang {
    TCGauge& gauge;
    explicit Meter(TCGauge& g) : gauge(g) {}
    void SetMax(int max) override { gauge.SetMaxValue(max); }
    void SetPos(int pos) override { gauge.SetProgress(pos); }
    void SetTekst(const std::string&) override {}
    bool Gestopt() override { return false; }
  } meter(*pbStatus);
  HefReferentieOp(*OpenStamboom, &meter);
  UpdateMenus();
  pbStatus->hide();
  RefreshPersoon(false, 1);
}

void TFrmPersoon::MenuPersoonMaakReferentiepersoonClick(QObject*) {
  if (HuidigePersoon == nullptr) return;
  // The new reference is set before the refresh, so that the person is shown again with that
  // reference in place.
  SetReferentie(HuidigePersoon->persoon, 0);
  RefreshPersoon(false, 1);
}

void TFrmPersoon::ReferentieOpheffenCommando(QObject*) { MenuStamboomReferentieOpheffenClick(); }

// ---- wiring ----

void TFrmPersoon::ZetVerwantenHints(HtmlGrid* grid, bool aan) { verwanten_hints_[grid] = aan; }

// Connects the grids to the methods above. The callbacks capture this window and look at its lists
// when they are called, so later changes need no new connection.
void TFrmPersoon::KoppelVerwantenGrids() {
  GrdLevensloop->SetCelTekstBron(
      [this](int col, int row) { return GrdLevensloopGetDisplText(col, row); });
  GrdVerwanten->SetCelTekstBron(
      [this](int col, int row) { return GrdVerwantenGetDisplText(col, row); });
  for (HtmlGrid* lijn : {GrdVerwantenLeft, GrdVerwantenRight}) {
    // Both line grids share one cell method; the captured grid tells it, through its Tag, which of
    // the two lines to read.
    lijn->SetCelTekstBron(
        [this, lijn](int col, int row) { return GrdVerwantenLeftGetDisplText(*lijn, col, row); });
  }
  for (HtmlGrid* grid : {GrdLevensloop, GrdVerwanten, GrdVerwantenLeft, GrdVerwantenRight}) {
    verwanten_hints_[grid] = false;
    // A hint survives only if hints are on for the program and for this grid. Both are read at the
    // moment of showing, so a call to ZetVerwantenHints works at once.
    grid->OnCellHint = [this, grid](int, int, std::string& hint) {
      if (!GridHints || !verwanten_hints_[grid]) hint.clear();
    };
  }
  // Whatever cell, button or key: the kinship line follows the selection.
  GrdVerwanten->OnSelectionChanged = [this] { ToonVerwantschapslijn(); };
  GrdVerwanten->OnKeyUp = [this](QKeyEvent*) { ToonVerwantschapslijn(); };
  OpGebeurtenis(GrdVerwanten->viewport(), QEvent::MouseButtonPress,
                [this](QEvent*) { ToonVerwantschapslijn(); });
  // The cell passed along is ignored: the handlers go by the grid's current row.
  GrdVerwanten->OnDblClick = [this](int, int) { GrdVerwantenDblClick(); };
  GrdVerwantenLeft->OnDblClick = [this](int, int) { GrdVerwantenLeftDblClick(); };
  GrdVerwantenRight->OnDblClick = [this](int, int) { GrdVerwantenRightDblClick(); };
  GrdVerwanten->OnColumnSized = [this](int, int) { GrdVerwantenEndColumnSize(); };
  GrdVerwantenLeft->OnColumnSized = [this](int, int) { GrdVerwantenLeftEndColumnSize(); };
  GrdVerwantenRight->OnColumnSized = [this](int, int) { GrdVerwantenRightEndColumnSize(); };
  GrdLevensloop->OnColumnSized = [this](int, int) { GrdLevensloopEndColumnSize(); };
  GrdFeit->OnColumnSized = [this](int, int) { GrdFeitEndColumnSize(); };
}
