/*
 * Shows the groups of a family tree on the left and, on the right, the persons that the chosen
 * groups yield under the current mode. groepen_ and getoond_ hold what the grids show, with entry
 * i in row i + 1 under a heading. A change of tick, selection or mode leads to ShowPersonen, which
 * forms getoond_ anew and lets UpdateKnoppen settle mode and buttons. The commands come from one
 * table, and those that alter groups refill the list afterwards. The outputs work on getoond_, so
 * they write what the window shows.
 */
#include "groups/forms/frm_groep.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/exception.h"
#include "app/forms/frm_hint.h"
#include "app/forms/frm_vensters.h"
#include "app/log.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/lijst_voortgang.h"
#include "frames/personenlijst_hint.h"
#include "frames/rapport_privacy.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/grid_springen.h"
#include "groups/forms/groep_dialoog.h"
#include "groups/forms/groepen_iconen.h"
#include "groups/groepen_beheer.h"
#include "groups/groepen_knoppen.h"
#include "groups/groepen_overzicht.h"
#include "groups/selectie_tekst.h"
#include "groups/zichtbare_lijst.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/publicatie_filter.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "store/koppel_lijst.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/screen_helpers.h"
#include "ui/symbool_beelden.h"

TFrmGroep* FrmGroep = nullptr;

GroepenHoofdvenster& GroepenHoofd() {
  // One object for the whole program, made at first use; its callbacks may be empty, so callers
  // test them before a call.
  static GroepenHoofdvenster hoofd;
  return hoofd;
}

namespace {

// Which commands a rule of the window's enabling governs.
using Regel = bool (*)(const GroepKnoppen&);

// One entry makes one QAction: Bouw places it and ties it to its action, and UpdateKnoppen enables
// it through its rule. A new command therefore needs only a new entry, provided its name is
// unique, since actions are found by name.
struct Commando {
  const char* naam;
  const char* tekst;  // hint of a tool button, caption of a menu entry
  int icoon;
  // Bar n is ToolBars[n - 1]. The entries of bar 3 are the modes and become checkable.
  int balk;  // tool bar 1..4, or 0 for the popup menu
  bool scheidingVoor;
  void (*actie)(TFrmGroep&);
  // Reads one flag from the outcome of BepaalGroepKnoppen, so a tool button and a menu entry can
  // share a rule.
  Regel aan;
  const char* sneltoets = nullptr;
};

// Order matters: within a bar or the menu the commands appear as they stand here. The escapes in
// the texts are Cp1252 bytes, which is why Bouw converts them with Cp1252ToQString.
const Commando kCommandos[] = {
    {"ButLijstGroep", "Overzicht groepen", 0, 1, false,
     [](TFrmGroep& f) { f.ButLijstGroepClick(); },
     [](const GroepKnoppen& k) { return k.lijstGroep; }},
    {"ButLijstPersonen", "Overzicht personen", 1, 1, false,
     [](TFrmGroep& f) { f.ButLijstPersonenClick(); },
     [](const GroepKnoppen& k) { return k.uitvoer; }},
    {"ButSplitst", "Bewaar als nieuw stamboombestand", 3, 2, false,
     [](TFrmGroep& f) { f.ButSplitstClick(); }, [](const GroepKnoppen& k) { return k.uitvoer; }},
    {"ButGedcom", "Bewaar als nieuw GEDCOM bestand", 2, 2, false,
     [](TFrmGroep& f) { f.ButGedcomClick(); }, [](const GroepKnoppen& k) { return k.uitvoer; }},
    {"ButAlles", "Toon personen in geselecteerde groepen", 5, 3, false,
     [](TFrmGroep& f) { f.ZetModus(GroepModus::Alles); },
     [](const GroepKnoppen& k) { return k.alles; }},
    {"ButDeelverzameling", "Toon personen die in alle geselecteerde groepen voorkomen", 6, 3, false,
     [](TFrmGroep& f) { f.ZetModus(GroepModus::Elk); },
     [](const GroepKnoppen& k) { return k.elk; }},
    {"ButIntersectie",
     "Toon personen die slechts in \xE9\xE9n van de geselecteerde groepen voorkomen", 4, 3, true,
     [](TFrmGroep& f) { f.ZetModus(GroepModus::EenVan); },
     [](const GroepKnoppen& k) { return k.elk; }},
    {"ButLegeVerzameling", "Toon personen die in geen van de geselecteerde groepen voorkomen", 10,
     3, false, [](TFrmGroep& f) { f.ZetModus(GroepModus::GeenVan); },
     [](const GroepKnoppen& k) { return k.alles; }},
    {"ButRefresh", "Vernieuwen", 15, 4, false, [](TFrmGroep& f) { f.ButRefreshClick(); },
     [](const GroepKnoppen& k) { return k.refresh; }},
    {"ButNieuw", "Groep toevoegen...", 7, 4, true, [](TFrmGroep& f) { f.ButNieuwClick(); },
     [](const GroepKnoppen& k) { return k.nieuw; }},
    {"ButWijzig", "Groepeigenschappen...", 8, 4, false, [](TFrmGroep& f) { f.ButWijzigClick(); },
     [](const GroepKnoppen& k) { return k.wijzig; }},
    {"ButKopieer", "Geselecteerde groepen kopi\xEBren...", 13, 4, false,
     [](TFrmGroep& f) { f.ButKopieerClick(); }, [](const GroepKnoppen& k) { return k.kopieer; }},
    {"ButVerwijder", "Groep verwijderen...", 9, 4, false,
     [](TFrmGroep& f) { f.ButVerwijderClick(); },
     [](const GroepKnoppen& k) { return k.verwijder; }},
    {"Nieuwegroep1", "Nieuwe groep...", 7, 0, false, [](TFrmGroep& f) { f.ButNieuwClick(); },
     [](const GroepKnoppen& k) { return k.nieuw; }},
    {"MitGroepKopieren", "Groep kopi\xEBren...", 13, 0, false,
     [](TFrmGroep& f) { f.ButKopieerClick(); }, [](const GroepKnoppen& k) { return k.kopieer; }},
    {"MitGroepVerwijderen", "Groep verwijderen...", 9, 0, false,
     [](TFrmGroep& f) { f.ButVerwijderClick(); },
     [](const GroepKnoppen& k) { return k.verwijder; }},
    {"MitSplits", "Bewaar als stamboombestand...", 3, 0, true,
     [](TFrmGroep& f) { f.ButSplitstClick(); }, [](const GroepKnoppen& k) { return k.uitvoer; }},
    {"MitGEDCOM", "Bewaar als GEDCOM...", 2, 0, false, [](TFrmGroep& f) { f.ButGedcomClick(); },
     [](const GroepKnoppen& k) { return k.uitvoer; }},
    {"MitLijstGroep", "Overzicht groepen", 0, 0, true, [](TFrmGroep& f) { f.ButLijstGroepClick(); },
     [](const GroepKnoppen& k) { return k.uitvoer; }},
    {"MitLijstPersonen", "Overzicht personen", 1, 0, false,
     [](TFrmGroep& f) { f.ButLijstPersonenClick(); },
     [](const GroepKnoppen& k) { return k.uitvoer; }},
    {"MitRefresh", "Vernieuwen", 15, 0, true, [](TFrmGroep& f) { f.ButRefreshClick(); },
     [](const GroepKnoppen& k) { return k.refresh; }, "F5"},
    {"MitGroepEigenschappen", "Eigenschappen...", 8, 0, true,
     [](TFrmGroep& f) { f.ButWijzigClick(); }, [](const GroepKnoppen& k) { return k.wijzig; }},
};

// Runs parallel to kModi: the same index must mean the same mode in both, as UpdateKnoppen checks
// button i when kModi[i] is the current mode.
const char* const kModusKnoppen[] = {"ButAlles", "ButDeelverzameling", "ButIntersectie",
                                     "ButLegeVerzameling"};
constexpr GroepModus kModi[] = {GroepModus::Alles, GroepModus::Elk, GroepModus::EenVan,
                                GroepModus::GeenVan};

// 0x00BBGGRR, or a system colour (high byte set): the palette's.
QColor Kleur(uint32_t bgr, const QColor& systeem) {
  // Example: 0x00FF8000 has high byte 0 and gives red 0, green 128, blue 255; with any bit set in
  // the high byte the palette's colour is returned instead.
  if ((bgr & 0xFF000000u) != 0) return systeem;
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The idle hover state is the program's, not one window's.
PersonenlijstHintStaat& GroepHintStaat() {
  // Kept apart from the persons' state below, so hovering over one grid does not disturb the hint
  // of the other.
  static PersonenlijstHintStaat staat;
  return staat;
}
PersonenlijstHintStaat& PersoonHintStaat() {
  static PersonenlijstHintStaat staat;
  return staat;
}

const char* const kSplitsVraag =
    "Het privacyfilter is actief. Daardoor worden mogelijk niet alle gegevens in de af te "
    "splitsen stamboom opgenomen. Moet bij het maken van de af te splitsen stamboom rekening "
    "gehouden worden met het privacyfilter?";

// Runs a command; an exception never leaves a Qt slot.
template <class F>
void Veilig(QWidget* venster, F&& werk) {
  // The program's own Exception is caught first and its message translated; the text of any other
  // standard exception is shown as it is.
  try {
    werk();
  } catch (const Exception& e) {
    ShowFout(TranslateTekst(e.Message()), venster);
  } catch (const std::exception& e) {
    ShowFout(e.what(), venster);
  }
}

}  // namespace

TFrmGroep::TFrmGroep(QWidget* owner, Stamboom* boom) : QWidget(owner, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("FrmGroep"));
  setWindowTitle(QStringLiteral("Groepen"));
  SetHelpContext(this, 40000000);
  // Must come first: the calls after it use the grids, status labels and actions made here.
  Bouw();
  FillGroepen(0);
  ClearCheckBoxes();
  UpdateKnoppen();
}

TFrmGroep::~TFrmGroep() {
  // Covers a window destroyed while still registered; after a hide aangemeld_ is false and the
  // removal is not repeated.
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  // Another window may have taken the global pointer meanwhile, so it is cleared only when it is
  // this one.
  if (FrmGroep == this) FrmGroep = nullptr;
}

void TFrmGroep::Bouw() {
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  lagen->setSpacing(0);
  auto* balken = new QHBoxLayout;
  balken->setContentsMargins(2, 2, 2, 2);
  for (int i = 1; i <= 4; ++i) {
    auto* balk = new QToolBar(this);
    balk->setObjectName(QStringLiteral("ToolBar%1").arg(i));
    balk->setIconSize(QSize(16, 16));
    ToolBars.push_back(balk);
    balken->addWidget(balk);
  }
  balken->addStretch(1);
  lagen->addLayout(balken);

  PopGroep = new QMenu(this);
  PopGroep->setObjectName(QStringLiteral("PopGroep"));
  for (const Commando& c : kCommandos) {
    auto* a = new QAction(GroepenIcoon(c.icoon), Cp1252ToQString(c.tekst), this);
    a->setObjectName(QString::fromLatin1(c.naam));
    if (c.balk != 0) {
      a->setToolTip(Cp1252ToQString(c.tekst));
      if (c.scheidingVoor) ToolBars[static_cast<size_t>(c.balk - 1)]->addSeparator();
      ToolBars[static_cast<size_t>(c.balk - 1)]->addAction(a);
      // A click toggles the action by itself, even from checked to unchecked. UpdateKnoppen sets
      // the four checks again afterwards, so the current mode stays marked.
      if (c.balk == 3) a->setCheckable(true);
    } else {
      if (c.scheidingVoor) PopGroep->addSeparator();
      PopGroep->addAction(a);
    }
    if (c.sneltoets != nullptr) {
      a->setShortcut(QKeySequence(QString::fromLatin1(c.sneltoets)));
      a->setShortcutContext(Qt::WindowShortcut);
      // An action that sits only in a popup menu would not react to its key while the menu is
      // closed; adding it to the window makes the shortcut work there.
      addAction(a);
    }
    const auto actie = c.actie;
    // Every command runs inside Veilig, so an action may throw and the user gets a message.
    connect(a, &QAction::triggered, this, [this, actie] { Veilig(this, [&] { actie(*this); }); });
  }

  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("mdGroep"));
  Splitter->setChildrenCollapsible(false);
  GrdGroep = new HtmlGrid(Splitter);
  GrdGroep->setObjectName(QStringLiteral("GrdGroep"));
  GrdGroep->SetColCount(2);
  // Row 0 is the heading, hence the row - 1 wherever a row is turned into an index.
  GrdGroep->SetFixedRows(1);
  GrdGroep->SetDefaultRowHeight(18);
  GrdGroep->SetSelectieModus(HtmlGrid::SelectieModus::Los);
  GrdGroep->SetIcons(GroepenGridIconen());
  GrdGroep->SetCelTekstBron([this](int col, int row) { return GrdGroepTekst(col, row); });
  GrdGroep->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GrdGroep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopGroep->popup(GrdGroep->mapToGlobal(p)); });
  GrdPersonen = new HtmlGrid(Splitter);
  GrdPersonen->setObjectName(QStringLiteral("GrdPersonen"));
  GrdPersonen->SetColCount(1);
  GrdPersonen->SetFixedRows(1);
  GrdPersonen->SetDefaultRowHeight(18);
  // The heading and one empty row, the least that ShowPersonen and SelectGroep also keep.
  GrdPersonen->SetRowCount(2);
  GrdPersonen->SetSelectieModus(HtmlGrid::SelectieModus::Los);
  GrdPersonen->SetIcons(SymboolIconen(kGridSymbolen));
  GrdPersonen->SetCelTekstBron([this](int col, int row) { return GrdPersonenTekst(col, row); });
  Splitter->addWidget(GrdGroep);
  Splitter->addWidget(GrdPersonen);
  Splitter->setStretchFactor(0, 2);
  Splitter->setStretchFactor(1, 3);
  lagen->addWidget(Splitter, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  status->setSizeGripEnabled(false);
  status0_ = new QLabel(status);
  status0_->setObjectName(QStringLiteral("StatusPaneel0"));
  status1_ = new QLabel(status);
  status1_->setObjectName(QStringLiteral("StatusPaneel1"));
  for (QLabel* l : {status0_, status1_}) SetControlTag(l, 1);
  status->addWidget(status0_);
  status->addWidget(status1_, 1);
  lagen->addWidget(status);
  // The first panel stands under the group pane.
  connect(Splitter, &QSplitter::splitterMoved, this, [this] { UpdateAppearance(); });

  GrdGroep->OnCheckBoxClick = [this](int, int row, bool) {
    // Without groups the one empty row still has a check box; a tick there is taken back at once.
    if (!HeeftGroepen()) {
      GrdGroep->SetCheckBoxState(0, row, false);
      return;
    }
    const VOORKEUR_REC& v = Configuratie.Voorkeur;
    // Ticks overrule the selection, so while there are any the selected row gets the plain button
    // colour and does not look like the choice.
    GrdGroep->SetSelectionColor(AantalAangevinkt() > 0
                                    ? palette().color(QPalette::Button)
                                    : Kleur(v.KleurSelectie, palette().color(QPalette::Highlight)));
    GrdGroep->Repaint();
    ShowPersonen();
  };
  GrdGroep->OnSelectionChanged = [this] {
    // Mute while the code itself moves the selection; the method that does so calls ShowPersonen
    // once at its end.
    if (!vullen_) ShowPersonen();
  };
  GrdGroep->OnDblClick = [this](int, int) {
    // With ticks set, quick clicks on check boxes could count as a double click, so the properties
    // open only when nothing is ticked.
    if (AantalAangevinkt() == 0) Veilig(this, [this] { ButWijzigClick(); });
  };
  KoppelSpringen(*GrdPersonen, [this](int row, bool focus) { SpringNaar(row, focus); });
}

QAction* TFrmGroep::Actie(const char* naam) const {
  // Null for a name that is not in the table.
  return findChild<QAction*>(QString::fromLatin1(naam));
}

// ---- filling ----

void TFrmGroep::FillGroepen(uint32_t groepId) {
  // Held up during the refill, because a changing row count may move the selection while grid and
  // groepen_ do not match yet.
  vullen_ = true;
  groepen_.clear();
  if (boom_ != nullptr) {
    // Walks a copy of the index, so the loop stays valid even if reading a group were to change
    // the index itself.
    for (const IndexEntry& entry : std::vector<IndexEntry>(boom_->groepIndex)) {
      const GROEP g = boom_->GetGroep(entry.key);
      // A record with id 0 stands for no group and gets no row.
      if (g.groupId != 0) groepen_.push_back(g);
    }
    SortGroepen(*boom_, groepen_);
  }
  // The heading plus one row per group, but never fewer than 2: three groups give 4 rows, none
  // gives 2.
  const int rijen = std::max(2, static_cast<int>(groepen_.size()) + 1);
  // Ticks belong to rows: a refill keeps them on the rows that remain.
  for (int r = rijen; r < GrdGroep->RowCount(); ++r) GrdGroep->RemoveCheckBox(0, r);
  GrdGroep->SetRowCount(rijen);
  // Only rows without a box get one, unticked. A tick stays with its row number and not with its
  // group, so callers that change the list clear the ticks or set them anew by id.
  for (int r = 1; r < rijen; ++r) {
    if (!GrdGroep->HasCheckBox(0, r)) GrdGroep->AddCheckBox(0, r, false);
  }
  GrdGroep->Repaint();
  ZetStatus();
  vullen_ = false;
  SelectGroep(groepId);
}

// Makes one group current and shows its persons. Id 0 means the first group, an id that is not in
// the list changes nothing, and without groups the person grid is emptied.
void TFrmGroep::SelectGroep(uint32_t groepId) {
  if (!HeeftGroepen()) {
    getoond_.clear();
    GrdPersonen->SetRowCount(2);
    GrdPersonen->Repaint();
    ZetStatus();
    UpdateKnoppen();
    return;
  }
  if (groepId == 0) groepId = groepen_.front().groupId;
  const auto it = std::find_if(groepen_.begin(), groepen_.end(),
                               [groepId](const GROEP& g) { return g.groupId == groepId; });
  if (it == groepen_.end()) return;
  const int rij = static_cast<int>(it - groepen_.begin()) + 1;
  // Setting the current row and selecting it could each report a change; muted, they lead to the
  // single ShowPersonen below.
  vullen_ = true;
  GrdGroep->SetCurrentRow(rij);
  GrdGroep->SelectRows(rij, rij);
  vullen_ = false;
  ShowPersonen();
}

void TFrmGroep::RefreshGroepen() {
  // Passes the id and not the row, so the same group stays current when the order changes.
  if (HeeftGroepen()) FillGroepen(GekozenGroep());
}

uint32_t TFrmGroep::GekozenGroep() const {
  const int r = GroepRij();
  return r >= 1 ? groepen_[static_cast<size_t>(r - 1)].groupId : 0;
}

int TFrmGroep::GroepRij() const {
  const int r = GrdGroep->CurrentRow();
  // 0 serves as "no group": row 0 is the heading and the empty row of a list without groups does
  // not count either.
  return HeeftGroepen() && r >= 1 && r <= static_cast<int>(groepen_.size()) ? r : 0;
}

int TFrmGroep::AantalAangevinkt() const {
  int n = 0;
  // Counts up to the number of groups and not of rows, which leaves out the empty row.
  for (int r = 1; r <= static_cast<int>(groepen_.size()); ++r) {
    if (GrdGroep->GetCheckBoxState(0, r)) ++n;
  }
  return n;
}

// Decides which groups every command works on: ticked rows if there are any, otherwise the
// selected ones. With rows 2 and 4 ticked and row 3 selected the result is 2, 4; without the ticks
// it is 3.
std::vector<int> TFrmGroep::GekozenRijen() const {
  std::vector<int> rijen;
  const int n = static_cast<int>(groepen_.size());
  for (int r = 1; r <= n; ++r) {
    if (GrdGroep->GetCheckBoxState(0, r)) rijen.push_back(r);
  }
  if (!rijen.empty()) return rijen;
  for (int r : GrdGroep->SelectedRows()) {
    if (r >= 1 && r <= n) rijen.push_back(r);
  }
  // The selection may come in another order than the rows; the ticked rows above are ascending by
  // the way they are gathered.
  std::sort(rijen.begin(), rijen.end());
  return rijen;
}

std::vector<GROEP> TFrmGroep::GekozenGroepen() const {
  std::vector<GROEP> uit;
  // Gives copies of the records, so a caller may refill groepen_ while it works through the
  // result.
  for (int r : GekozenRijen()) uit.push_back(groepen_[static_cast<size_t>(r - 1)]);
  return uit;
}

void TFrmGroep::TickRij(int rij, bool aan) {
  if (rij < 1 || rij >= GrdGroep->RowCount() || !GrdGroep->HasCheckBox(0, rij)) return;
  GrdGroep->SetCheckBoxState(0, rij, aan);
  // Calls the click handler itself, so colour and persons follow as after a click by the user.
  if (GrdGroep->OnCheckBoxClick) GrdGroep->OnCheckBoxClick(0, rij, aan);
}

void TFrmGroep::ClearCheckBoxes() {
  // Sets the boxes without the click handler, so the persons stay as they were until the caller
  // fills the list or ticks a row.
  for (int r = 1; r < GrdGroep->RowCount(); ++r) {
    if (GrdGroep->HasCheckBox(0, r)) GrdGroep->SetCheckBoxState(0, r, false);
  }
  GrdGroep->SetSelectionColor(
      Kleur(Configuratie.Voorkeur.KleurSelectie, palette().color(QPalette::Highlight)));
  GrdGroep->Repaint();
}

void TFrmGroep::ZetModus(GroepModus modus) {
  modus_ = modus;
  // The mode is only a wish until UpdateKnoppen, inside ShowPersonen, has replaced it by one that
  // fits the choice.
  ShowPersonen();
}

void TFrmGroep::ShowPersonen() {
  // Forms the list of persons anew: settle the mode, gather the member lists of the chosen groups,
  // combine them under the mode, then bring grid, status and buttons in line.
  if (boom_ == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Its destructor restores the cursor on every way out, also when an exception passes through.
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } terug;
  // The mode follows the ticks before the persons are formed.
  UpdateKnoppen();
  std::vector<const std::vector<uint32_t>*> leden;
  for (int r : GekozenRijen()) {
    // Pointers to the tree's own member lists, not copies, so the groups must not change before
    // GroepPersonen has returned.
    leden.push_back(&boom_->Groepen().Find(groepen_[static_cast<size_t>(r - 1)].groupId).Ids());
  }
  std::vector<uint32_t> alle;
  // Only this mode needs the persons outside the groups; for the others alle stays empty and the
  // walk over the tree is spared.
  if (modus_ == GroepModus::GeenVan) {
    for (const PERSOON* p : boom_->Personen().Zichtbaar()) alle.push_back(p->id);
  }
  getoond_ = HeeftGroepen() ? GroepPersonen(boom_, modus_, leden, alle) : std::vector<uint32_t>();
  GrdPersonen->SetRowCount(std::max(2, static_cast<int>(getoond_.size()) + 1));
  GrdPersonen->Repaint();
  ZetStatus();
  // Needed a second time, because the number of persons found is itself one of the things the
  // buttons depend on.
  UpdateKnoppen();
}

void TFrmGroep::UpdateKnoppen() {
  // Gathers the state of the window into s, lets BepaalGroepKnoppen judge it and applies the
  // answer to actions, mode and icons. It does not form the persons again, so ShowPersonen calls
  // it before using modus_.
  GroepKnoppenStand s;
  const int n = static_cast<int>(groepen_.size());
  s.groepen = n;
  for (int r : GrdGroep->SelectedRows()) {
    // Skips the heading and the empty row, so only real groups are counted.
    if (r >= 1 && r <= n) ++s.geselecteerd;
  }
  s.aangevinkt = AantalAangevinkt();
  s.personen = static_cast<int>(getoond_.size());
  for (int r : GekozenRijen()) {
    // One chosen group that needs evaluating again is enough.
    if (groepen_[static_cast<size_t>(r - 1)].MoetHerevalueren()) s.herevaluerenGekozen = true;
  }
  s.privacyfilter = Configuratie.Voorkeur.PrivacyfilterAan != 0;
  s.modus = modus_;
  const GroepKnoppen k = BepaalGroepKnoppen(s);
  for (const Commando& c : kCommandos) {
    if (QAction* a = Actie(c.naam)) a->setEnabled(c.aan(k));
  }
  // The rules may return another mode than the one asked for; the heading of the person grid names
  // the mode, so it is then painted again.
  const bool ander = modus_ != k.modus;
  modus_ = k.modus;
  for (size_t i = 0; i < 4; ++i) {
    if (QAction* a = Actie(kModusKnoppen[i])) a->setChecked(kModi[i] == modus_);
  }
  Actie("ButSplitst")->setIcon(GroepenIcoon(k.splitsIcoon));
  Actie("ButGedcom")->setIcon(GroepenIcoon(k.gedcomIcoon));
  if (ander) GrdPersonen->Repaint();
}

// ---- cells and status ----

std::string TFrmGroep::GrdGroepTekst(int col, int row) const {
  // Without groups even the heading stays blank.
  if (!HeeftGroepen()) return {};
  if (row == 0) return col == 1 ? TranslateTekst("Groep") : std::string();
  if (row > static_cast<int>(groepen_.size()) || col != 1) return {};
  const GROEP& g = groepen_[static_cast<size_t>(row - 1)];
  // The cell is HTML: an icon that tells whether the group must be evaluated again, the escaped
  // name and the number of members, as in "Naam (12)".
  return std::string("<FONT>") +
         (g.MoetHerevalueren() ? "<IMG src=\"idx:0\">" : "<IMG src=\"idx:1\">") + " " +
         EscapeHtmlNaam(PoolTekstOfLeeg(boom_, kPoolGroepnaam, g.name, false)) + " (" +
         std::to_string(boom_->Groepen().Find(g.groupId).Ids().size()) + ")</FONT>";
}

std::string TFrmGroep::GrdPersonenTekst(int col, int row) const {
  if (col != 0) return {};
  if (row == 0) {
    const char* kop = GroepModusKop(modus_);
    return *kop != '\0' ? TranslateTekst(kop) : std::string();
  }
  if (row > static_cast<int>(getoond_.size())) return {};
  // The grid keeps ids only and reads the person when a cell is drawn, so changed data show at the
  // next repaint. A person who is no longer found gives id 0 and an empty cell.
  const PERSOON_REC p = boom_->Personen().GetPersoon(getoond_[static_cast<size_t>(row - 1)]);
  if (p.persoon.id == 0) return {};
  // GetKleurFontTag opens the font tag that the literal at the end closes.
  return boom_->GetKleurFontTag(p) + EscapeHtmlNaam(boom_->GetPersoonSamenvatting(p, true)) +
         boom_->GetSymbolenHtml(p.persoon.id, false) + "</FONT>";
}

std::string TFrmGroep::StatusTekst(int paneel) const {
  return paneel == 0 ? TranslateTekst("Groepen") + ": " + std::to_string(groepen_.size())
                     : TranslateTekst("Personen") + ": " + std::to_string(getoond_.size());
}

void TFrmGroep::ZetStatus() {
  status0_->setText(Cp1252ToQString(StatusTekst(0)));
  status1_->setText(Cp1252ToQString(StatusTekst(1)));
}

std::string TFrmGroep::GroepHint(int rij) const {
  if (rij < 1 || rij > static_cast<int>(groepen_.size())) return {};
  const GROEP& g = groepen_[static_cast<size_t>(rij - 1)];
  std::string hint = PoolTekstOfLeeg(boom_, kPoolGroepnaam, g.name, false) + "\r\n";
  std::vector<Conditie> condities;
  boom_->GetCondities(g.groupId, condities);
  for (const Conditie& c : condities) {
    // A relatives condition is about somebody, so its line starts with that person's summary and a
    // colon; a plain rule shows only its own text.
    if (c.kind == kConditieVerwanten) {
      hint +=
          boom_->GetPersoonSamenvatting(boom_->Personen().GetPersoon(c.referencePersonId), false) +
          ": ";
    }
    hint += ConditieToTekst(c) + "\r\n";
  }
  return hint;
}

void TFrmGroep::UpdateAppearance() {
  // Rows of 18 pixels, or the font's height where that is larger.
  const int hoogte = std::max(18, QFontMetrics(font()).height() + 4);
  for (HtmlGrid* g : {GrdGroep, GrdPersonen}) {
    if (g->DefaultRowHeight() != hoogte) g->SetDefaultRowHeight(hoogte);
    if (g->RowHeight(0) != hoogte) g->SetRowHeight(0, hoogte);
  }
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  for (HtmlGrid* g : {GrdGroep, GrdPersonen}) {
    g->SetSelectionColor(Kleur(v.KleurSelectie, palette().color(QPalette::Highlight)));
    QPalette p = g->palette();
    // The user's background counts only with coloured grids switched on; otherwise both grids take
    // the button colour.
    p.setColor(QPalette::Base, v.GekleurdeRasters != 0
                                   ? Kleur(v.KleurAchtergrond, palette().color(QPalette::Base))
                                   : palette().color(QPalette::Button));
    g->setPalette(p);
  }
  // Comes after the loop, which gave both grids the normal selection colour, and restores the
  // plain one that belongs to ticked groups.
  if (AantalAangevinkt() > 0) GrdGroep->SetSelectionColor(palette().color(QPalette::Button));
  // The list of groups keeps room for a long name as far as one reads it by.
  constexpr int kLeesbaar = 25;
  // Adds up the tick column of 20 pixels, the text, a vertical scroll bar and the frame on both
  // sides, so the splitter cannot squeeze the names below that.
  GrdGroep->setMinimumWidth(20 + GrdGroep->ContentWidth(1, false, 0, 500, kLeesbaar) +
                            GrdGroep->verticalScrollBar()->sizeHint().width() +
                            2 * GrdGroep->frameWidth());
  const int breedte = GrdGroep->viewport()->width();
  GrdGroep->SetColWidth(0, 20);
  // The name column takes what the tick column leaves: a viewport of 300 gives 280, a very narrow
  // one still 40.
  GrdGroep->SetColWidth(1, std::max(40, breedte - 20));
  GrdPersonen->SetColWidth(0, std::max(40, GrdPersonen->viewport()->width()));
  status0_->setFixedWidth(std::max(0, GrdGroep->width()));
  GrdGroep->Repaint();
  GrdPersonen->Repaint();
}

// ---- jumps and hover ----

void TFrmGroep::SpringNaar(int rij, bool toon) {
  if (rij < 1 || rij > static_cast<int>(getoond_.size())) return;
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  // Works through callbacks of the main window, either of which may be unset. The person is made
  // current first, and the window is brought up only when toon asks for it.
  if (h.gotoPersoon) h.gotoPersoon(getoond_[static_cast<size_t>(rij - 1)], true);
  if (toon && h.toon) h.toon();
}

void TFrmGroep::GroepHover(const QPoint& punt, bool ctrl, bool shift) {
  const QPoint lokaal = GrdGroep->viewport()->mapFromGlobal(punt);
  int col = 0, row = 0;
  // The tests run from left to right: row is filled by CellAt and means something only after the
  // pointer proved to be over the viewport. Heading and empty row count as not over a group.
  const bool over = QApplication::widgetAt(punt) == GrdGroep->viewport() &&
                    GrdGroep->CellAt(lokaal, col, row) && row >= 1 &&
                    row <= static_cast<int>(groepen_.size());
  const bool zichtbaar = FrmHint != nullptr && FrmHint->isVisible();
  switch (PersonenlijstHintStap(GroepHintStaat(), ctrl, shift, {punt.x(), punt.y()}, over, false)) {
    case HintActie::kToon:
    case HintActie::kToonVast:
      if (FrmHint != nullptr) {
        FrmHint->ShowAt(
            punt.x() + 10, punt.y() + 10, [this] { return IdleHandler(); }, GroepHint(row));
      }
      break;
    case HintActie::kVerberg:
      if (zichtbaar) FrmHint->hide();
      break;
    case HintActie::kNiets:
      break;
  }
}

bool TFrmGroep::IdleHandler() {
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  // The main window's matching step has its turn in this idle time too, when it is set and there
  // is a tree.
  if (boom_ != nullptr && h.onlineMatchingStap) h.onlineMatchingStap(*boom_);
  const Qt::KeyboardModifiers toetsen = QGuiApplication::queryKeyboardModifiers();
  GroepHover(QCursor::pos(), (toetsen & Qt::ControlModifier) != 0,
             (toetsen & Qt::ShiftModifier) != 0);
  TcmpPersonenlijst::SamenvattingStap(GrdPersonen, PersoonHintStaat(), toetsen, this,
                                      [this](const QPoint&, int row) -> uint32_t {
                                        // Turns a row into a person id, with 0 for the heading,
                                        // the empty row and anything beyond the list.
                                        return row >= 1 && row <= static_cast<int>(getoond_.size())
                                                   ? getoond_[static_cast<size_t>(row - 1)]
                                                   : 0;
                                      });
  return false;
}

// ---- window events ----

void TFrmGroep::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterGroepen);
  aangemeld_ = true;
  // Each show starts in this mode, whatever was chosen before the window was hidden; UpdateKnoppen
  // then checks it against the groups.
  modus_ = GroepModus::Alles;
  UpdateKnoppen();
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Each size falls back by itself, but the stored place counts only when both sizes are known: a
  // width of 0 and a height of 300 give 500 by 300 without a remembered place.
  const QSize maat(v.GroepVensterBreedte > 0 ? v.GroepVensterBreedte : 500,
                   v.GroepVensterHoogte > 0 ? v.GroepVensterHoogte : 400);
  resize(maat);
  const bool onthouden = v.GroepVensterBreedte > 0 && v.GroepVensterHoogte > 0;
  PlaatsVenster(this, parentWidget(),
                onthouden ? QRect(QPoint(v.GroepVensterLeft, v.GroepVensterTop), maat) : QRect());
  QWidget::showEvent(event);
  // After the base class, since the column widths are taken from the viewports as they are now
  // laid out.
  UpdateAppearance();
}

void TFrmGroep::hideEvent(QHideEvent* event) {
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  // Place and size go into the shared settings, where the next showEvent reads them.
  v.GroepVensterTop = y();
  v.GroepVensterLeft = x();
  v.GroepVensterBreedte = width();
  v.GroepVensterHoogte = height();
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  IdleScheduler::Instance().Remove(this);
  QWidget::hideEvent(event);
}

void TFrmGroep::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) UpdateAppearance();
  // Losing the activation does not remove the idle handler; hideEvent does. An activation change
  // while hidden is ignored, so the handler is not installed for an unseen window.
  if (event->type() == QEvent::ActivationChange && isVisible()) {
    if (isActiveWindow()) {
      if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
      IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
    }
  }
  QWidget::changeEvent(event);
}

void TFrmGroep::keyPressEvent(QKeyEvent* event) {
  // True means the key was handled as a window key, and it goes no further.
  if (VensterToets(this, *event)) return;
  QWidget::keyPressEvent(event);
}

void TFrmGroep::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateAppearance();
}

void TFrmGroep::NaCommando(bool hoofdvenster) {
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  // Callers pass true when the data may have changed, so that the main window shows its person
  // anew.
  if (hoofdvenster && h.refreshPersoon) h.refreshPersoon();
  // A command may have opened other windows, so the idle handler is installed again if this window
  // is active.
  if (isActiveWindow()) IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
}

// ---- group commands ----

bool TFrmGroep::RefreshGroep(uint32_t groepId) {
  if (boom_ == nullptr) return false;
  // Stays false when the evaluation throws, as Veilig then shows the message and returns here.
  bool klaar = false;
  Veilig(this, [&] {
    const GROEP g = boom_->GetGroep(groepId);
    // A fixed group is refreshed without a progress window; the other kinds get one, and its steps
    // are passed to the evaluation. The leading :: is needed to reach the free function instead of
    // this method.
    if (g.kind == kGroepVast) {
      GeenVoortgang geen;
      klaar = ::RefreshGroep(*boom_, groepId, geen);
    } else {
      GroepVoortgangVenster venster(this, "Selectie uitvoeren");
      klaar = ::RefreshGroep(*boom_, groepId, venster.Stappen());
    }
  });
  // Done after success, stop and failure alike, so icons and member counts match the tree.
  FillGroepen(groepId);
  NaCommando(true);
  return klaar;
}

void TFrmGroep::ButNieuwClick() {
  if (boom_ == nullptr) return;
  std::vector<Conditie> condities;
  TDlgWijzigGroepnaam dialoog(this, condities, nullptr, boom_);
  if (ToonGroepDialoog(dialoog) == QDialog::Accepted) {
    const uint32_t id = dialoog.GroepRecord().groupId;
    // Ticks would outrank the selection and keep the new group's persons out of view, so they go
    // before it is selected.
    ClearCheckBoxes();
    FillGroepen(id);
    RefreshGroep(id);
  }
  NaCommando(false);
}

void TFrmGroep::ButWijzigClick() {
  const int rij = GroepRij();
  if (rij == 0) return;
  // Read again from the tree instead of taken from groepen_, so the dialog starts from the current
  // record.
  GROEP groep = boom_->GetGroep(groepen_[static_cast<size_t>(rij - 1)].groupId);
  std::vector<Conditie> condities;
  boom_->GetCondities(groep.groupId, condities);
  TDlgWijzigGroepnaam dialoog(this, condities, &groep, boom_);
  if (ToonGroepDialoog(dialoog) == QDialog::Accepted) RefreshGroep(groep.groupId);
  // Also needed after a rejected dialog, because that is how a change of name alone ends.
  FillGroepen(groep.groupId);
  NaCommando(true);
}

void TFrmGroep::ButKopieerClick() {
  if (GroepRij() == 0) return;
  if (!ShowVraag(TranslateTekst("Geselecteerde groepen kopi\xEBren?"), this)) return;
  try {
    // RefreshGroep refills groepen_ and moves the selection in every round; the loop is not
    // affected, as it walks copies made beforehand.
    for (const GROEP& g : GekozenGroepen()) {
      const uint32_t id = KopieerGroep(*boom_, g.groupId);
      // Id 0 means that no copy was made.
      if (id != 0) RefreshGroep(id);
    }
  } catch (const Exception& e) {
    // The copies made before it stay, and show.
    ShowFout(e.Message(), this);
  }
  ClearCheckBoxes();
  FillGroepen(0);
  NaCommando(true);
}

void TFrmGroep::ButVerwijderClick() {
  if (GroepRij() == 0) return;
  if (!ShowVraag(TranslateTekst("Geselecteerde groepen verwijderen?"), this)) return;
  // Noted before the deletion, since the rows are filled anew afterwards.
  const uint32_t huidig = groepen_[static_cast<size_t>(GroepRij() - 1)].groupId;
  const bool aangevinkt = AantalAangevinkt() > 0;
  std::vector<uint32_t> weg;
  for (const GROEP& g : aangevinkt ? GekozenGroepen() : std::vector<GROEP>{}) {
    weg.push_back(g.groupId);
  }
  if (!aangevinkt) weg.push_back(huidig);
  // A group that cannot be deleted stays whole, and so do the ticked ones
  // after it, ticked still: the refusal says why.
  size_t gedaan = 0;
  // The try stands around the whole loop, so the first refusal ends it and gedaan keeps the index
  // of the refused group. With 5, 7, 9 to delete and a refusal at 7, gedaan is 1 and 7 and 9 stay.
  try {
    for (; gedaan < weg.size(); ++gedaan) {
      // False is no refusal: the group was gone already, so it is logged and counts as done.
      if (!boom_->DeleteGroep(weg[gedaan]))
        WriteLog("Groep al weg: " + std::to_string(weg[gedaan]));
    }
  } catch (const Exception& e) {
    ShowFout(e.Message(), this);
  }
  FillGroepen(gedaan < weg.size() ? huidig : 0);
  if (aangevinkt) {
    // The refill left the ticks on their row numbers, which may now belong to other groups; they
    // are cleared and set again by id.
    ClearCheckBoxes();
    const std::vector<uint32_t> blijft(weg.begin() + static_cast<std::ptrdiff_t>(gedaan),
                                       weg.end());
    for (int r = 1; r <= static_cast<int>(groepen_.size()); ++r) {
      const uint32_t id = groepen_[static_cast<size_t>(r - 1)].groupId;
      if (std::find(blijft.begin(), blijft.end(), id) != blijft.end()) TickRij(r, true);
    }
  }
  NaCommando(true);
}

void TFrmGroep::ButRefreshClick() {
  // The ids are gathered before the first refresh, because each one selects its own group and so
  // could change what counts as chosen. Groups that are up to date are skipped.
  std::vector<uint32_t> ids;
  for (const GROEP& g : GekozenGroepen()) {
    if (g.MoetHerevalueren()) ids.push_back(g.groupId);
  }
  for (uint32_t id : ids) RefreshGroep(id);
  GrdGroep->Repaint();
  NaCommando(true);
}

// ---- outputs ----

void TFrmGroep::ButLijstGroepClick() {
  if (!HeeftGroepen()) return;
  // The groups with their conditions: written without the question.
  RapportIntern rapport(TranslateTekst("Groepen"), kVensterPreview, PaginaPrivacy::ZonderVraag);
  rapport += GroepenOverzichtHtml(*boom_, groepen_);
  rapport.Sluit();
}

void TFrmGroep::ButLijstPersonenClick() {
  if (getoond_.empty()) return;
  // Both counts go to the overview together with the mode, which lets it tell a choice by ticks
  // from one by selection.
  int geselecteerd = 0;
  for (int r : GrdGroep->SelectedRows()) {
    if (r >= 1 && r <= static_cast<int>(groepen_.size())) ++geselecteerd;
  }
  const int aangevinkt = AantalAangevinkt();
  RapportMetPrivacy(Configuratie.Voorkeur.PrivacyfilterAan != 0, [&] {
    RapportIntern rapport(TranslateTekst("Groepen"), kVensterPreview);
    {
      // The inner block ends the progress before the report is closed.
      LijstVoortgang voortgang("Overzicht groepen");
      rapport += PersonenOverzichtHtml(*boom_, GekozenGroepen(), geselecteerd, aangevinkt, modus_,
                                       getoond_, *voortgang);
    }
    rapport.Sluit();
  });
}

void TFrmGroep::ButSplitstClick() {
  if (getoond_.empty()) return;
  // Lives until the method returns, so the visible list is still limited to getoond_ while the
  // callback saves the tree.
  ZichtbareLijstScope lijst(*boom_);
  {
    LijstVoortgang voortgang("Personen selecteren");
    lijst.Beperk(getoond_, *voortgang);
  }
  const PrivacyKeuze keuze =
      VraagPrivacy(Configuratie.Voorkeur.PrivacyfilterAan != 0, kSplitsVraag);
  // A stop leaves before anything is saved, and the scope above ends with the method.
  if (keuze == PrivacyKeuze::Gestopt) return;
  // Must be a named object: the choice has to hold during the callback below.
  PrivacycontroleScope privacy(GeenControleVoor(keuze));
  // The folder is put in front without a separator. A tree named "Stam" gets the proposal "Stam
  // [selectie].hrdf", with the word in brackets translated.
  const std::string voorstel =
      boom_->Folder() + boom_->Naam() + " [" + TranslateTekst("selectie") + "].hrdf";
  if (GroepenHoofd().bewaarAlsStamboom) GroepenHoofd().bewaarAlsStamboom(this, voorstel);
}

void TFrmGroep::ButGedcomClick() {
  if (getoond_.empty()) return;
  {
    // The outer block ends this scope right after the export, so the repaint below already runs
    // without the limited list.
    ZichtbareLijstScope lijst(*boom_);
    {
      LijstVoortgang voortgang("Personen selecteren");
      lijst.Beperk(getoond_, *voortgang);
    }
    if (GroepenHoofd().exporteerGedcom) GroepenHoofd().exporteerGedcom();
  }
  GrdPersonen->Repaint();
}
