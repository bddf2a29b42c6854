// Construction, the shared layout, filling, status and navigation of the
// person-list frame; sorting and the search edits are in
// cmp_personenlijst_zoeken.cpp.
#include "frames/forms/cmp_personenlijst.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "app/globals.h"
#include "app/translate.h"
#include "frames/forms/frm_personen.h"
#include "frames/forms/personenlijst_iconen.h"
#include "frames/personenlijst_cel.h"
#include "frames/personenlijst_hint.h"
#include "frames/personenlijst_kolommen.h"
#include "frames/personenlijst_status.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"

namespace {

// The least row height in pixels. The constructor takes the font height plus 4 when that is more:
// a font of 16 gives rows of 20, one of 13 keeps 18.
constexpr int kRijHoogte = 18;

// A colour of the settings (0x00BBGGRR); none for a system colour.
std::optional<QColor> Kleur(uint32_t waarde) {
  // Only the highest bit is tested. An empty result tells ApplyVoorkeuren to set no colour of its
  // own. Otherwise the lowest byte is red, so 0x000080FF gives red 255, green 128 and blue 0.
  if ((waarde & 0x80000000u) != 0) return std::nullopt;
  return QColor(static_cast<int>(waarde & 0xFF), static_cast<int>((waarde >> 8) & 0xFF),
                static_cast<int>((waarde >> 16) & 0xFF));
}

// The lists that exist now, with the same pointer as key and value. The constructor adds a list,
// the destructor takes it out, and SyncLayout walks the rest.
std::map<TcmpPersonenlijst*, TcmpPersonenlijst*>& LijstenRegister() {
  static std::map<TcmpPersonenlijst*, TcmpPersonenlijst*> lijsten;
  return lijsten;
}

// The Ctrl pop-up state of all person lists.
PersonenlijstHintStaat& LijstHintStaat() {
  static PersonenlijstHintStaat staat;
  return staat;
}

}  // namespace

// One set of hooks shared by all person lists and the calendar. A hook may be empty, so callers
// test it before the call.
PersonenlijstHoofdvenster& TcmpPersonenlijst::Hoofdvenster() {
  static PersonenlijstHoofdvenster hoofdvenster;
  return hoofdvenster;
}

const std::map<TcmpPersonenlijst*, TcmpPersonenlijst*>& TcmpPersonenlijst::Lijsten() {
  return LijstenRegister();
}

// Builds the widgets and wires the grid, but loads no persons: that waits for SetStamboom or
// FillGrid. In choosing mode one row can be selected, the report button is off, keys do not move
// the main window and a double-click calls OnKies. The list registers itself last, when the
// widgets that SyncLayout touches exist.
TcmpPersonenlijst::TcmpPersonenlijst(QWidget* owner, Stamboom* boom, bool kiesModus,
                                     StatusTekstHandler onStatusTekst)
    : QWidget(owner),
      boom_(boom),
      kies_modus_(kiesModus),
      on_status_tekst_(std::move(onStatusTekst)) {
  setObjectName(QStringLiteral("cmpPersonenlijst"));
  SetHelpContext(this, 20000000);
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  lagen->setSpacing(0);

  PnlTop = new QWidget(this);
  PnlTop->setObjectName(QStringLiteral("PnlTop"));
  auto* boven = new QVBoxLayout(PnlTop);
  boven->setContentsMargins(0, 0, 0, 2);
  boven->setSpacing(2);
  BouwToolBalk();
  boven->addWidget(ToolBar1);
  zoek_strook_ = new QWidget(PnlTop);
  zoek_strook_->setObjectName(QStringLiteral("Zoekvelden"));
  // As high as a frameless edit: the edits stand in it over their columns.
  QLineEdit maat;
  maat.setFrame(false);
  zoek_strook_->setMinimumHeight(maat.sizeHint().height());
  boven->addWidget(zoek_strook_);
  lagen->addWidget(PnlTop);

  Naam = new QLineEdit(this);
  Naam->setObjectName(QStringLiteral("Naam"));
  Naam->setMaxLength(127);
  Naam->hide();

  GrdPersonen = new HtmlGrid(this);
  GrdPersonen->setObjectName(QStringLiteral("GrdPersonen"));
  SetControlTag(GrdPersonen, 100);
  lagen->addWidget(GrdPersonen, 1);
  GrdPersonen->SetFixedRows(1);
  GrdPersonen->SetColCount(kAantalPersonenKolommen);
  GrdPersonen->SetRowCount(2);
  // A larger font makes rows and the header as high as its line.
  GrdPersonen->SetDefaultRowHeight(std::max(kRijHoogte, GrdPersonen->fontMetrics().height() + 4));
  GrdPersonen->SetSelectieModus(kiesModus ? HtmlGrid::SelectieModus::Enkel
                                          : HtmlGrid::SelectieModus::Bereik);
  GrdPersonen->SetActiveRowColor(QColor(0xC0, 0xDC, 0xC0));
  GrdPersonen->SetActiveCellBold(true);
  GrdPersonen->SetHomeEndRows(true);
  GrdPersonen->SetColumnsSizable(true);
  GrdPersonen->SetColumnsMovable(true);
  GrdPersonen->SetIcons(PersonenlijstIconen());
  // Cell texts are made when the grid asks, so a change in the settings or a person needs a
  // repaint and no refill. Row n shows entry n - 1 of Lijst(), and RijInLijst catches the blank
  // row of an empty list and a missing tree. The header gets Sleutels(), as this list may sort by
  // keys other than those of the settings.
  GrdPersonen->SetCelTekstBron([this](int col, int row) -> std::string {
    const VOORKEUR_REC& v = Configuratie.Voorkeur;
    if (row == 0) return PersonenlijstKopTekst(v, col, Sleutels());
    if (!RijInLijst(row)) return {};
    const PERSOON_REC persoon = boom_->Personen().Kopie(*Lijst()[static_cast<size_t>(row - 1)]);
    return PersonenlijstCelTekst(*boom_, v, persoon, KolomSoortOp(v, col));
  });
  GrdPersonen->OnColumnMoved = [this](int van, int naar) { GrdPersonenColumnMoved(van, naar); };
  GrdPersonen->OnColumnSized = [this](int, int) {
    // Widths set by ZetKolomBreedtes must not be taken for a drag by the user.
    if (!breedtes_zetten_) GrdPersonenEndColumnSize();
  };
  GrdPersonen->OnDblClick = [this](int col, int row) { GrdPersonenDblClick(col, row); };
  GrdPersonen->OnKeyDown = [this](QKeyEvent* event) { return GrdPersonenKeyDown(event); };
  GrdPersonen->OnKeyUp = [this](QKeyEvent* event) { GrdPersonenKeyUp(event); };
  GrdPersonen->OnSelectionChanged = [this] { ZetSelectieStatus(); };
  // A header click reaches the same handler as a cell, as row 0, with Shift passed on as the last
  // argument.
  connect(GrdPersonen->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
    GrdPersonenClickCell(0, col, (QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
  });
  connect(GrdPersonen->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { GrdPersonenTopLeftChanged(); });
  // Scrolling brings other rows into view, and the columns are fitted to what they show.
  connect(GrdPersonen->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { PasKolommenAanInhoud(); });
  GrdPersonen->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(
      GrdPersonen->horizontalHeader(), &QWidget::customContextMenuRequested, this,
      [this](QPoint pos) { ToonPopup(GrdPersonen->horizontalHeader()->mapToGlobal(pos), true); });
  // The row menu is taken from the context-menu events themselves: the grid
  // routes the viewport's event through its own handling, which would lose
  // a policy set on the viewport.
  GrdPersonen->viewport()->installEventFilter(this);
  GrdPersonen->installEventFilter(this);
  GrdPersonen->OnAnchorClick = [this](int, int, const std::string& href, bool& zelf) {
    zelf = false;
    GrdPersonenAnchorClick(href);
  };
  GrdPersonen->OnAnchorEnter = [this](int, int, const std::string& href) {
    GrdPersonenAnchorEnter(href);
  };
  GrdPersonen->OnAnchorExit = [this](int, int, const std::string&) { GrdPersonenAnchorExit(); };

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  // Panels in the proportions 150, 150, 150, 300, so that they never hold
  // the window wider than the user makes it.
  for (int breedte : {150, 150, 150, 300}) {
    auto* panel = new QLabel(StatusBar);
    panel->setTextFormat(Qt::PlainText);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusBar->addWidget(panel, breedte);
    // The order counts: RefreshStatus writes to panel 0 and ZetSelectieStatus to panel 2.
    panelen_.push_back(panel);
  }
  lagen->addWidget(StatusBar);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  // Fires once, a third of a second after its last start. Return in the grid does not wait for it:
  // GrdPersonenKeyDown runs TimerTimer at once when it is still pending.
  Timer->setSingleShot(true);
  Timer->setInterval(333);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

  ZetKolomBreedtes();
  LijstenRegister()[this] = this;
}

TcmpPersonenlijst::~TcmpPersonenlijst() {
  // Taken out first, so that SyncLayout of another list cannot reach a frame that is being
  // destroyed.
  LijstenRegister().erase(this);
  Timer->stop();
}

// Gives this list an order of its own. The keys are copied, so from here on Sleutels() reads the
// copy and Lijst() the private order that MaakVolgorde builds.
void TcmpPersonenlijst::SetEigenSortering() {
  eigen_sortering_ = true;
  std::copy(std::begin(Configuratie.Voorkeur.Sorteersleutels),
            std::end(Configuratie.Voorkeur.Sorteersleutels), eigen_sleutels_.begin());
  // Settings that were never read hold no keys: those of new settings.
  if (eigen_sleutels_[0] == 0) {
    const PersonenSortering standaard;
    for (size_t i = 0; i < eigen_sleutels_.size(); ++i)
      eigen_sleutels_[i] = static_cast<int32_t>(standaard.sleutels[i]);
  }
  MaakVolgorde();
}

// Drops the private order and builds it again when there is one to build. Without own sorting, or
// without a tree, volgorde_ stays empty and Lijst() falls back to the list shared through the
// tree. The order is made for one tree, so it must be rebuilt whenever boom_ changes, as
// SetStamboom does.
void TcmpPersonenlijst::MaakVolgorde() {
  VergeetGemetenBreedtes();
  volgorde_.reset();
  if (!eigen_sortering_ || boom_ == nullptr) return;
  PersonenSortering sortering;
  for (size_t i = 0; i < eigen_sleutels_.size(); ++i)
    sortering.sleutels[i] = static_cast<uint32_t>(eigen_sleutels_[i]);
  sortering.sorteerGeneraties = Configuratie.Voorkeur.SorteerGeneraties;
  volgorde_ = std::make_unique<EigenVolgorde>(*boom_, boom_->Personen(), sortering);
}

// The result points into this frame or into the settings. It is not a copy, and the caller must
// not free it.
const int32_t* TcmpPersonenlijst::Sleutels() const {
  return eigen_sortering_ ? eigen_sleutels_.data() : Configuratie.Voorkeur.Sorteersleutels;
}

// Without a private order this reads boom_, so callers first make sure that there is a tree,
// mostly through RijInLijst.
const PersonenFilter& TcmpPersonenlijst::Lijst() const {
  return volgorde_ ? volgorde_->Lijst() : boom_->Personen().Zichtbaar();
}

void TcmpPersonenlijst::BouwToolBalk() {
  ToolBar1 = new QToolBar(PnlTop);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  // A button without hint gets none here: butLock takes its tool tip from ZetSlot, where it
  // depends on the settings.
  const auto knop = [this](const char* naam, int icoon, const char* hint) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(naam));
    b->setIcon(PersonenlijstToolIcoon(icoon));
    if (hint != nullptr) b->setToolTip(Cp1252ToQString(TranslateTekst(hint)));
    b->setAutoRaise(true);
    ToolBar1->addWidget(b);
    return b;
  };
  ButLijst = knop("ButLijst", 1, "Overzicht...");
  ButLijst->setEnabled(!kies_modus_);
  connect(ButLijst, &QToolButton::clicked, this, [this] { ButLijstClick(); });
  ToolBar1->addSeparator();
  butLock = knop("butLock", 2, nullptr);
  ZetSlot();
  connect(butLock, &QToolButton::clicked, this, [this] { butLockClick(); });
  ToolBar1->addSeparator();
  ButFilter = knop("ButFilter", 12, "Groep...");
  PopFilter = new QMenu(ButFilter);
  PopFilter->setObjectName(QStringLiteral("PopFilter"));
  QAction* alle = PopFilter->addAction(Cp1252ToQString(TranslateTekst("Selecteer alle personen")));
  alle->setObjectName(QStringLiteral("Allepersonenselecteren1"));
  connect(alle, &QAction::triggered, this, [this] { MitSelectAllClick(); });
  PopFilter->addSeparator()->setObjectName(QStringLiteral("N1"));
  MitGroepNieuw = PopFilter->addAction(
      Cp1252ToQString(TranslateTekst("Geselecteerde personen toevoegen aan nieuwe groep...")));
  MitGroepNieuw->setObjectName(QStringLiteral("MitGroepNieuw"));
  connect(MitGroepNieuw, &QAction::triggered, this,
          [this] { MitSelectieNieuweGroepOptiesClick(); });
  connect(PopFilter, &QMenu::aboutToShow, this, [this] { PopFilterPopup(); });
  ButFilter->setMenu(PopFilter);
  ButFilter->setPopupMode(QToolButton::InstantPopup);
  ButSaveAs = knop("ButSaveAs", 1, "Bewaar groep als nieuwe stamboom");
  ButGedcom = knop("ButGedcom", 1, "Bewaar groep als GEDCOM bestand...");
  for (QToolButton* b : {ButSaveAs, ButGedcom}) {
    b->setEnabled(false);
    // A tool bar wraps each added widget in an action and decides by that action whether it is
    // visible, so hiding the button itself would not last. The loop therefore looks up the action
    // that belongs to the button.
    for (QAction* a : ToolBar1->actions()) {
      if (ToolBar1->widgetForAction(a) == b) a->setVisible(false);
    }
  }
}

// Returns null for an index outside the panels, so the caller has to test the result.
QLabel* TcmpPersonenlijst::StatusPanel(int index) const {
  return index >= 0 && index < static_cast<int>(panelen_.size()) ? panelen_[index] : nullptr;
}

void TcmpPersonenlijst::SetTopPanelZichtbaar(bool zichtbaar) { PnlTop->setVisible(zichtbaar); }
void TcmpPersonenlijst::SetStatusBalkZichtbaar(bool zichtbaar) { StatusBar->setVisible(zichtbaar); }
void TcmpPersonenlijst::SetToolBalkZichtbaar(bool zichtbaar) { ToolBar1->setVisible(zichtbaar); }

// Shows icon 3 while the settings keep the list fixed and icon 2 otherwise. It must run again
// after each change of that setting; FillGrid does so too.
void TcmpPersonenlijst::ZetSlot() {
  butLock->setIcon(PersonenlijstToolIcoon(Configuratie.Voorkeur.PersonenlijstVast() ? 3 : 2));
  butLock->setToolTip(Cp1252ToQString(SorteerSlotHint(Configuratie.Voorkeur)));
}

void TcmpPersonenlijst::ZetKolomBreedtes() {
  // While this is set, OnColumnSized ignores the changes made below. Without it the first
  // SetColWidth could store the widths of columns not yet set over the wanted ones.
  breedtes_zetten_ = true;
  GrdPersonen->SetColCount(kAantalPersonenKolommen);
  const auto breedtes = KolomBreedtesOpPositie(Configuratie.Voorkeur);
  for (int i = 0; i < kAantalPersonenKolommen; ++i) GrdPersonen->SetColWidth(i, breedtes[i]);
  breedtes_zetten_ = false;
}

// Tells whether a person stands behind a grid row. The header is row 0 and the first person row 1;
// in an empty list row 1 exists but gives false, as 0 < 0 fails. The tree is tested first because
// Lijst() reads it, and row >= 1 comes before the cast because a negative number would turn into a
// huge index.
bool TcmpPersonenlijst::RijInLijst(int row) const {
  return boom_ != nullptr && row >= 1 && static_cast<size_t>(row - 1) < Lijst().size();
}

// The order of steps matters: the search edits go while the old tree is still set, and the private
// order is made for the new tree before FillGrid reads it.
void TcmpPersonenlijst::SetStamboom(Stamboom* boom) {
  VerwijderZoekvelden();
  boom_ = boom;
  MaakVolgorde();
  FillGrid(nullptr);
}

// Fills the grid and selects the given person, or keeps the current row when persoon is null. The
// search texts survive the refill and the selection shrinks to the current row. Does nothing
// without a tree.
void TcmpPersonenlijst::FillGrid(const PERSOON_REC* persoon) {
  if (boom_ == nullptr) return;
  VergeetGemetenBreedtes();
  // Painting stops until the last line, so the steps between show as one change.
  GrdPersonen->setUpdatesEnabled(false);
  ZetKolomBreedtes();
  ZetSlot();

  const PersonenFilter& lijst = Lijst();
  const int n = static_cast<int>(lijst.size());
  // The grid keeps a row under its header: 5 persons give 6 rows, no persons give 2.
  GrdPersonen->SetRowCount(n > 0 ? n + 1 : 2);
  if (n > 0) {
    // LowerBound gives the place where the person stands or would stand. With 5 persons a result
    // of 5 is cut to 4, which is grid row 5. The list is not empty here, so size() - 1 cannot wrap
    // round.
    if (persoon != nullptr) {
      // A person that sorts after everybody selects the last row.
      const int rij =
          static_cast<int>(std::min(lijst.LowerBound(persoon->persoon), lijst.size() - 1)) + 1;
      GrdPersonen->SetCurrentRow(rij);
      GrdPersonen->SetTopRow(rij);
    } else {
      const int rij = GrdPersonen->CurrentRow();
      if (rij < 1 || rij > n) GrdPersonen->SetCurrentRow(std::clamp(rij, 1, n));
    }
    // The texts are saved before the edits are placed anew. Reading stops at the first empty edit,
    // so only the unbroken run from the first one is kept.
    std::vector<std::pair<int32_t, QString>> teksten;
    for (const Zoekveld& z : zoekvelden_) {
      if (z.edit->text().isEmpty()) break;
      teksten.emplace_back(z.sleutel, z.edit->text());
    }
    PlaatsZoekvelden(true);
    // The texts go back without a search.
    size_t terug = 0;
    for (; terug < teksten.size() && terug < zoekvelden_.size(); ++terug) {
      // The same key only: a text means nothing in another column.
      if (zoekvelden_[terug].sleutel != teksten[terug].first) break;
      QLineEdit* edit = zoekvelden_[terug].edit;
      // Setting a text would send the signal for a changed text; the blocker holds the edit's
      // signals back until this pass of the loop ends.
      const QSignalBlocker stil(edit);
      edit->setEnabled(true);
      edit->setVisible(true);
      edit->setText(teksten[terug].second);
    }
    // The edit after the last restored one is opened as well, so the user can go on narrowing the
    // search there.
    if (terug > 0 && terug < zoekvelden_.size()) {
      zoekvelden_[terug].edit->setEnabled(true);
      zoekvelden_[terug].edit->setVisible(true);
    }
  }
  PasKolommenAanInhoud();
  // A selection from before the refill would point at row numbers that may now hold other persons,
  // so it is cleared and the current row alone is selected again.
  ClearSelectie();
  const int huidig = GrdPersonen->CurrentRow();
  if (huidig >= 1) GrdPersonen->SelectRows(huidig, huidig);
  ZetSelectieStatus();
  RefreshStatus();
  ApplyVoorkeuren();
  GrdPersonen->setUpdatesEnabled(true);
}

// Redraws with the present settings while rows, current row and search texts stay. The measured
// widths are dropped, since the cell texts may have changed.
void TcmpPersonenlijst::Refresh() {
  VergeetGemetenBreedtes();
  GrdPersonen->setUpdatesEnabled(false);
  ApplyVoorkeuren();
  GrdPersonen->setUpdatesEnabled(true);
}

// Brings colours, row heights and status in line with the settings; safe to repeat, and called on
// every resize. A system colour for the selection leaves the grid's present one, and one for the
// panels empties the style sheet.
void TcmpPersonenlijst::ApplyVoorkeuren() {
  RefreshStatus();
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  if (const auto kleur = Kleur(v.KleurSelectie)) GrdPersonen->SetSelectionColor(*kleur);
  const auto kader = Kleur(v.KleurPanelen);
  const QString stijl =
      kader ? QStringLiteral("QTableView { gridline-color: %1; }").arg(kader->name()) : QString();
  // A new style sheet polishes the grid again: only when the colour changed.
  if (GrdPersonen->styleSheet() != stijl) GrdPersonen->setStyleSheet(stijl);
  // Rows grow for the partner lines while the Relatie column is shown.
  GrdPersonen->SetRowsFitted(v.KolomZichtbaar[kKolRelatie] != 0);
  GrdPersonen->Repaint();
}

// Writes the number of persons to the first panel and hands the longer status text to the handler
// from the constructor, if one was given.
void TcmpPersonenlijst::RefreshStatus() {
  if (boom_ == nullptr) return;
  panelen_[0]->setText(Cp1252ToQString(PersonenAantalTekst(*boom_)));
  if (on_status_tekst_) on_status_tekst_(PersonenlijstStatusTekst(*boom_, DebugModus));
}

void TcmpPersonenlijst::ClearSelectie() {
  if (boom_ == nullptr) return;
  // A list of one person keeps it selected.
  if (GrdPersonen->RowCount() > 2) GrdPersonen->selectionModel()->clearSelection();
}

void TcmpPersonenlijst::ZetSelectieStatus() {
  panelen_[2]->setText(Cp1252ToQString(TranslateTekst("Selectie") + ": " +
                                       std::to_string(GrdPersonen->SelectedRowCount())));
}

void TcmpPersonenlijst::Activate() {
  IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
  RefreshStatus();
  if (!zoekvelden_.empty()) zoekvelden_.front().edit->setFocus();
}

// Takes the search edits away and stores the widths as the grid has them now, in the order of the
// columns on screen.
void TcmpPersonenlijst::Deactivate() {
  VerwijderZoekvelden();
  std::array<int, kAantalPersonenKolommen> breedtes{};
  for (int i = 0; i < kAantalPersonenKolommen; ++i) breedtes[i] = GrdPersonen->ColWidth(i);
  BewaarKolomBreedtes(Configuratie.Voorkeur, breedtes);
}

// Returns 0 when the current row has no person, which callers use as the sign for nobody.
uint32_t TcmpPersonenlijst::GetHuidigePersoon() const {
  const int rij = GrdPersonen->CurrentRow();
  if (!RijInLijst(rij)) return 0;
  return Lijst()[static_cast<size_t>(rij - 1)]->id;
}

// Brings the other lists in step after one of them changed the shared column settings. The sender
// is skipped because it has already adapted itself.
void TcmpPersonenlijst::SyncLayout(TcmpPersonenlijst* zender) {
  for (const auto& [sleutel, lijst] : LijstenRegister()) {
    if (lijst == zender) continue;
    lijst->VergeetGemetenBreedtes();  // the sender may have sorted the shared list
    lijst->ZetKolomBreedtes();
    lijst->PlaatsZoekvelden(true);
    lijst->ApplyVoorkeuren();
  }
}

void TcmpPersonenlijst::GrdPersonenColumnMoved(int van, int naar) {
  // The settings must change first: the cell texts look up through KolomSoortOp which kind of
  // column stands at a position, so an earlier repaint would still use the old order.
  VerplaatsKolom(Configuratie.Voorkeur, van, naar);
  GrdPersonen->Repaint();
  PlaatsZoekvelden(true);
  SyncLayout(this);
}

// Stores the widths after a drag and moves the search edits along with their columns. Other lists
// pick the widths up when they next run ZetKolomBreedtes.
void TcmpPersonenlijst::GrdPersonenEndColumnSize() {
  std::array<int, kAantalPersonenKolommen> breedtes{};
  for (int i = 0; i < kAantalPersonenKolommen; ++i) breedtes[i] = GrdPersonen->ColWidth(i);
  BewaarKolomBreedtes(Configuratie.Voorkeur, breedtes);
  PlaatsZoekvelden(false);
}

// Shows a person in the main window while this list keeps its rows. A terug other than 0 is the
// person to return to when the main window did not follow. If a key went from person 12 to 15 and
// the main window still shows another person than 15 after the jump, the list goes back to 12.
void TcmpPersonenlijst::GaNaarPersoon(uint32_t persoonId, uint32_t terug) {
  // The main window's rebuild refills the person-list window unless its
  // pointer is empty: this list stays as the user left it.
  TFrmPersonen* venster = FrmPersonen;
  FrmPersonen = nullptr;
  const PersonenlijstHoofdvenster& h = Hoofdvenster();
  if (h.gotoPersoon) h.gotoPersoon(persoonId, true);
  // Put back at once, before the early return below, or the person window would stay unknown to
  // the rest of the program.
  FrmPersonen = venster;
  IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
  // No way back is needed without a person to return to, when it is the same person, when nothing
  // can tell who is shown, or when the jump arrived.
  if (terug == 0 || terug == persoonId || !h.getoondePersoon || h.getoondePersoon() == persoonId)
    return;
  // Stopped: the row the key left goes back, so that the list shows what
  // it showed and the next key starts from there.
  QTimer::singleShot(0, this, [this, terug] {
    // This runs after the present event is finished, so everything is tested again: the tree may
    // be closed, the row may already be right, or the person may be gone. Qt drops the call when
    // the frame no longer exists.
    if (boom_ == nullptr || GetHuidigePersoon() == terug) return;
    const PERSOON* opgeslagen = boom_->Personen().FindPersoon(terug);
    if (opgeslagen == nullptr) return;
    const PERSOON_REC persoon = boom_->Personen().Kopie(*opgeslagen);
    FillGrid(&persoon);
  });
}

bool TcmpPersonenlijst::GrdPersonenKeyDown(QKeyEvent* event) {
  // Noted before the grid moves its row, so that GrdPersonenKeyUp can pass on where the key
  // started. The result is true for keys dealt with here and false for those left to the grid.
  voor_toets_ = GetHuidigePersoon();
  if (kies_modus_ || !RijInLijst(GrdPersonen->CurrentRow())) return false;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (Timer->isActive()) TimerTimer();  // the person just typed, not the row before
      GaNaarPersoon(GetHuidigePersoon());
      Naam->clear();
      if (Hoofdvenster().toon) Hoofdvenster().toon();
      return true;
    case Qt::Key_Escape:
      MitFilterGeenClick();
      return true;
    case Qt::Key_Delete:
      // Delete alone does nothing here; removing the selection takes Shift as well.
      if ((event->modifiers() & Qt::ShiftModifier) == 0) return false;
      VerwijderSelectie();
      return true;
    case Qt::Key_F10:
      // The desktop's key for the context menu beside the Menu key.
      if ((event->modifiers() & Qt::ShiftModifier) == 0) return false;
      ToonPopup(GrdPersonen->viewport()->mapToGlobal(HuidigeRijPunt()), false);
      return true;
    default:
      return false;
  }
}

// Waits for the release because only then does the current row hold the new person. Keys that do
// not move the row cause no jump.
void TcmpPersonenlijst::GrdPersonenKeyUp(QKeyEvent* event) {
  if (kies_modus_ || !RijInLijst(GrdPersonen->CurrentRow())) return;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      GaNaarPersoon(GetHuidigePersoon(), voor_toets_);
      break;
    default:
      break;
  }
}

// Returns the person at a point of the grid, or 0 outside the rows of the list. In the Relatie
// column this is the partner on the line under the point; elsewhere, or when the person has no
// partner to show, it is the person of the row.
uint32_t TcmpPersonenlijst::PersoonOnder(QPoint viewportPos) const {
  int col = 0, row = 0;
  if (!GrdPersonen->CellAt(viewportPos, col, row) || !RijInLijst(row)) return 0;
  const PERSOON_REC persoon = boom_->Personen().Kopie(*Lijst()[static_cast<size_t>(row - 1)]);
  if (KolomSoortOp(Configuratie.Voorkeur, col) != kKolRelatie ||
      persoon.persoon.Has(persoon.persoon.flagsC, persoon_vlag::kCGeenPartner)) {
    return persoon.persoon.id;
  }
  PERSOON_RELATIE partners;
  GetGetoondePartners(*boom_, persoon, partners);
  if (partners.empty()) return persoon.persoon.id;
  // The height within the cell is divided by the height of one line: 40 pixels below the top with
  // lines of 18 gives 2, the third partner. With only two partners the index is held at 1. The
  // test for no partners above must come first, as size() - 1 would wrap round.
  const int regel =
      (viewportPos.y() - GrdPersonen->CellRect(col, row).top()) / GrdPersonen->DefaultRowHeight();
  const size_t i = std::min(static_cast<size_t>(std::max(regel, 0)), partners.size() - 1);
  return partners[i].persoon.persoon.id;
}

void TcmpPersonenlijst::GrdPersonenDblClick(int, int row) {
  // A double-click counts only on the current row, which also rules out the header, as RijInLijst
  // refuses row 0.
  const int huidig = GrdPersonen->CurrentRow();
  if (!RijInLijst(huidig) || row != huidig) return;
  if (kies_modus_) {
    if (OnKies) OnKies();
    return;
  }
  // The pointer picks the partner line in the Relatie column.
  const QPoint pos = GrdPersonen->viewport()->mapFromGlobal(QCursor::pos());
  int c = 0, r = 0;
  uint32_t id = 0;
  // The event names only the cell, so the line within it comes from the pointer. If the pointer
  // has left the row by now, the person of the current row is used.
  if (GrdPersonen->CellAt(pos, c, r) && r == row) id = PersoonOnder(pos);
  if (id == 0) id = GetHuidigePersoon();
  if (Hoofdvenster().gotoPersoon) Hoofdvenster().gotoPersoon(id, true);
  if (Hoofdvenster().toon) Hoofdvenster().toon();
}

bool TcmpPersonenlijst::IdleHandler() {
  // Besides waiting for a list with a current person, this test guarantees that boom_ can be
  // dereferenced below.
  if (!RijInLijst(GrdPersonen->CurrentRow())) return false;
  PersonenlijstHoofdvenster& h = Hoofdvenster();
  if (h.onlineMatchingStap) h.onlineMatchingStap(*boom_);
  const Qt::KeyboardModifiers toetsen = QGuiApplication::queryKeyboardModifiers();
  SamenvattingStap(GrdPersonen, LijstHintStaat(), toetsen, this,
                   [this](const QPoint& lokaal, int row) {
                     return RijInLijst(row) ? PersoonOnder(lokaal) : 0u;
                   });
  return false;
}

// Moves the view one row per wheel event, whatever the size of the delta, and leaves the current
// row alone. With 101 rows including the header and 20 visible, the top row goes no further than
// 81, which shows rows 81 to 100. The result true ends the event, so the table does not scroll a
// second time by itself.
bool TcmpPersonenlijst::FrameMouseWheel(int delta) {
  if (boom_ == nullptr) return false;
  const int rijen = GrdPersonen->RowCount();
  const int zichtbaar = GrdPersonen->VisibleRowCount();
  if (rijen - 1 > zichtbaar) {
    const int boven = GrdPersonen->TopRow();
    if (delta > 0) {
      if (boven > 1) GrdPersonen->SetTopRow(boven - 1);
    } else if (boven < rijen - zichtbaar) {
      GrdPersonen->SetTopRow(boven + 1);
    }
  }
  return true;
}

// Handles three kinds of events: the wheel over the rows, the context menu of the rows, and keys
// and focus of the search edits. What is not answered here goes on to the base class, including
// the key releases that NaamKeyUp has seen.
bool TcmpPersonenlijst::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GrdPersonen->viewport() && event->type() == QEvent::Wheel) {
    return FrameMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
  }
  if ((watched == GrdPersonen->viewport() || watched == GrdPersonen) &&
      event->type() == QEvent::ContextMenu) {
    return RijMenuGebeurtenis(watched, static_cast<QContextMenuEvent*>(event));
  }
  for (const Zoekveld& z : zoekvelden_) {
    if (watched != z.edit) continue;
    if (event->type() == QEvent::KeyPress) {
      // ZoekveldToets decides whether the edit still gets the key: true keeps it from the edit.
      return ZoekveldToets(z.edit, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::KeyRelease) NaamKeyUp(z.edit, static_cast<QKeyEvent*>(event));
    // The last search stays in the edit: selected, the next name typed
    // replaces it. A click puts the cursor where it was clicked.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
      z.edit->selectAll();
    }
    break;
  }
  return QWidget::eventFilter(watched, event);
}

void TcmpPersonenlijst::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyVoorkeuren();
  PasKolommenAanInhoud();  // a list filled before it was shown has other rows in view now
}

// One step of the summary pop-up, shared with the calendar. The caller supplies the grid, the
// state that lasts between steps and a function that finds the person at a point.
// PersonenlijstHintStap takes the decision and this method carries it out.
void TcmpPersonenlijst::SamenvattingStap(
    HtmlGrid* grid, PersonenlijstHintStaat& staat, Qt::KeyboardModifiers toetsen, QWidget* bron,
    const std::function<uint32_t(const QPoint& lokaal, int row)>& persoonOnder) {
  PersonenlijstHoofdvenster& h = Hoofdvenster();
  const QPoint p = QCursor::pos();
  const QPoint lokaal = grid->viewport()->mapFromGlobal(p);
  int col = 0, row = 0;
  uint32_t persoon = 0;
  // widgetAt makes sure that the pointer is really over this grid and not over a window that
  // covers it. Otherwise persoon stays 0, which counts as no person.
  if (QApplication::widgetAt(p) == grid->viewport() && grid->CellAt(lokaal, col, row)) {
    persoon = persoonOnder(lokaal, row);
  }
  const bool zichtbaar = h.samenvattingZichtbaar && h.samenvattingZichtbaar();
  // True when a summary is open that did not come from a list, so that the decision can take
  // another window's pop-up into account.
  const bool andere = zichtbaar && !(h.samenvattingVanLijst && h.samenvattingVanLijst());
  switch (PersonenlijstHintStap(staat, (toetsen & Qt::ControlModifier) != 0,
                                (toetsen & Qt::ShiftModifier) != 0, {p.x(), p.y()}, persoon != 0,
                                andere)) {
    case HintActie::kToon:
      // Ten pixels right of and below the pointer, so that the pop-up does not open under it and
      // hide the grid from the next widgetAt.
      if (h.toonSamenvatting) h.toonSamenvatting(p + QPoint(10, 10), persoon, false, bron);
      break;
    case HintActie::kToonVast:
      if (h.toonSamenvatting) h.toonSamenvatting(p + QPoint(10, 10), persoon, true, bron);
      if (h.verbergSamenvatting) h.verbergSamenvatting();
      break;
    case HintActie::kVerberg:
      if (zichtbaar && h.verbergSamenvatting) h.verbergSamenvatting();
      break;
    case HintActie::kNiets:
      break;
  }
}
