/*
 * Builds a window that computes how two chosen persons are related and shows the outcome in two
 * linked grids. A choice in the person lists leads to Bereken, at once or through the button; it
 * starts a job whose finished result goes to the view object weergave_, from which ToonResultaat
 * fills the combo box and the grids. Later choices of a line or view change weergave_ first and
 * then redraw through ZetGrids and Herschik. Three flags steer the handlers: stil_ mutes changes
 * made in code, getoond_ holds back work until the window is shown, and zandloper_ tells that the
 * wait cursor is set.
 */
#include "kinship/forms/frm_verwantschap.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "app/forms/frm_vensters.h"
#include "app/translate.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/rapport_privacy.h"
#include "kinship/relation.h"
#include "kinship/relation_job.h"
#include "kinship/verwantschap_rapport.h"
#include "kinship/verwantschap_weergave.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/screen_helpers.h"

namespace {

constexpr int32_t kVensterSoort = 17;
constexpr int32_t kRapportSoort = 15;
constexpr int kHelpContext = 60000000;

// A colour of the settings (0x00BBGGRR); none for a system colour.
std::optional<QColor> Kleur(uint32_t waarde) {
  // The top bit marks a system colour, which has no red, green and blue of its own to unpack.
  if ((waarde & 0x80000000u) != 0) return std::nullopt;
  // Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
  return QColor(static_cast<int>(waarde & 0xFF), static_cast<int>((waarde >> 8) & 0xFF),
                static_cast<int>((waarde >> 16) & 0xFF));
}

QLabel* VetLabel(const char* tekst, const char* naam) {
  auto* label = new QLabel(Cp1252ToQString(tekst));
  label->setObjectName(QString::fromLatin1(naam));
  QFont vet = label->font();
  vet.setBold(true);
  label->setFont(vet);
  label->setWordWrap(true);
  return label;
}

QToolButton* Knop(const char* naam, const char* tekst) {
  auto* knop = new QToolButton;
  knop->setObjectName(QString::fromLatin1(naam));
  knop->setText(Cp1252ToQString(tekst));
  knop->setToolTip(Cp1252ToQString(tekst));
  knop->setAutoRaise(true);
  return knop;
}

HtmlGrid* Grid(const char* naam) {
  auto* grid = new HtmlGrid;
  grid->setObjectName(QString::fromLatin1(naam));
  // Row 0 is the caption row, so data starts at row 1; the handlers below count lines from there.
  grid->SetFixedRows(1);
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetColumnsSizable(true);
  grid->SetActiveCellBold(true);
  // The last column fills the rest, but never below its caption: then it scrolls.
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // For a system colour the grid keeps its own selection colour.
  if (const auto kleur = Kleur(Configuratie.Voorkeur.KleurSelectie)) {
    grid->SetSelectionColor(*kleur);
  }
  return grid;
}

// Runs the owner's handlers not while set: a change made in code is no
// user's change.
class StilScope {
 public:
  // The old value is kept instead of assuming false, so when scopes nest, the end of the inner one
  // leaves the handlers muted for the outer one.
  explicit StilScope(bool& stil) : stil_(stil), oud_(stil) { stil_ = true; }
  ~StilScope() { stil_ = oud_; }
  StilScope(const StilScope&) = delete;
  StilScope& operator=(const StilScope&) = delete;

 private:
  bool& stil_;
  bool oud_;
};

}  // namespace

TfrmVerwantschap::TfrmVerwantschap(Stamboom* boom, QWidget* owner)
    : QWidget(owner, Qt::Window),
      boom_(boom),
      weergave_(std::make_unique<VerwantschapWeergave>(boom)),
      job_(std::make_unique<RelationJob>()) {
  setObjectName(QStringLiteral("frmVerwantschap"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Verwantschap"));
  SetHelpContext(this, kHelpContext);
  // The view takes a single Cp1252 character, hence front() on the converted text.
  weergave_->SetDecimaalteken(QStringToCp1252(QLocale().decimalPoint()).front());

  // The two person lists.
  const auto lijstPaneel = [&](TcmpPersonenlijst*& lijst, const char* naam) {
    auto* paneel = new QWidget;
    paneel->setObjectName(QString::fromLatin1(naam));
    auto* lagen = new QVBoxLayout(paneel);
    lagen->setContentsMargins(0, 0, 0, 0);
    lijst = new TcmpPersonenlijst(paneel, boom, false);
    // Each list sorts alone: a click on one leaves the other's proband.
    lijst->SetEigenSortering();
    lijst->SetToolBalkZichtbaar(false);
    lijst->SetStatusBalkZichtbaar(false);
    lagen->addWidget(lijst);
    auto eigen = lijst->GrdPersonen->OnSelectionChanged;
    // Assigning here would drop the handler the list already had, so it is saved in eigen and
    // called first; only then does the window react to the new person.
    lijst->GrdPersonen->OnSelectionChanged = [this, eigen] {
      if (eigen) eigen();
      SelectieGewijzigd();
    };
    return paneel;
  };
  splTopLeft = new QSplitter(Qt::Horizontal);
  splTopLeft->setObjectName(QStringLiteral("splTopLeft"));
  splTopLeft->setChildrenCollapsible(false);
  splTopLeft->addWidget(lijstPaneel(lstLeft, "pnlLeftTop"));
  splTopLeft->addWidget(lijstPaneel(lstRight, "pnlRightTop"));

  lblNaamLinks = VetLabel("Kwartieren Proband - Voorouder", "lblNaamLinks");
  lblNaamRechts = VetLabel("Kwartieren Verwant - Voorouder", "lblNaamRechts");
  butBereken = new QPushButton(QStringLiteral("Bereken verwantschap"));
  butBereken->setObjectName(QStringLiteral("butBereken"));
  chkAutomatisch = new QCheckBox(QStringLiteral("Automatisch berekenen"));
  chkAutomatisch->setObjectName(QStringLiteral("chkAutomatisch"));
  auto* pnlTopBottomBottom = new QWidget;
  pnlTopBottomBottom->setObjectName(QStringLiteral("pnlTopBottomBottom"));
  SetHelpContext(pnlTopBottomBottom, kHelpContext);
  auto* strook = new QGridLayout(pnlTopBottomBottom);
  strook->setContentsMargins(4, 2, 4, 2);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(butBereken);
  knoppen->addWidget(chkAutomatisch);
  strook->addWidget(lblNaamLinks, 0, 0);
  strook->addLayout(knoppen, 0, 1);
  strook->addWidget(lblNaamRechts, 0, 2);
  strook->setColumnStretch(0, 1);
  strook->setColumnStretch(2, 1);

  auto* pnlTop = new QWidget;
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* boven = new QVBoxLayout(pnlTop);
  boven->setContentsMargins(0, 1, 0, 0);
  boven->addWidget(splTopLeft, 1);
  boven->addWidget(pnlTopBottomBottom);

  // The bar above the grids.
  butUitvoer = Knop("butUitvoer", "Rapport");
  cmbVerwantschap = new QComboBox;
  cmbVerwantschap->setObjectName(QStringLiteral("cmbVerwantschap"));
  cmbVerwantschap->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbVerwantschap->setMinimumContentsLength(20);
  cmbVerwantschap->setEnabled(false);
  cmbVerwantschap->hide();
  butTotaal = Knop("butTotaal", "Totaal");
  butDetail = Knop("butDetail", "Detail");
  butTotaal->setCheckable(true);
  butDetail->setCheckable(true);
  butTotaal->setChecked(true);
  // The exclusive group lets one view button be down at a time. Herschik has to lift that rule for
  // a moment to show both up.
  auto* groep = new QButtonGroup(this);
  groep->setExclusive(true);
  groep->addButton(butTotaal);
  groep->addButton(butDetail);
  lblGeneraties = new QLabel(QStringLiteral("Generaties"));
  lblGeneraties->setObjectName(QStringLiteral("lblGeneraties"));
  edtGeneraties = new QSpinBox;
  edtGeneraties->setObjectName(QStringLiteral("edtGeneraties"));
  edtGeneraties->setRange(1, 63);
  edtGeneraties->setValue(1);
  lblGeneraties->setBuddy(edtGeneraties);
  auto* pnlBottomTop = new QWidget;
  pnlBottomTop->setObjectName(QStringLiteral("pnlBottomTop"));
  SetHelpContext(pnlBottomTop, kHelpContext);
  auto* balk = new QHBoxLayout(pnlBottomTop);
  balk->setContentsMargins(3, 3, 5, 3);
  balk->addWidget(butUitvoer);
  balk->addWidget(cmbVerwantschap, 1);
  balk->addWidget(butTotaal);
  balk->addWidget(butDetail);
  balk->addSpacing(12);
  balk->addStretch(0);
  balk->addWidget(lblGeneraties);
  balk->addWidget(edtGeneraties);

  // The grids.
  GrdLinks = Grid("GrdLinks");
  GrdRechts = Grid("GrdRechts");
  // The grids ask for their text cell by cell, so a new result or view shows up only once the row
  // and column counts are set again and the grids repainted, which ZetGrids does.
  GrdLinks->SetCelTekstBron([this](int c, int r) { return weergave_->CelLinks(c, r); });
  GrdRechts->SetCelTekstBron([this](int c, int r) { return weergave_->CelRechts(c, r); });
  lblVerwantschap = new QLabel;
  lblVerwantschap->setObjectName(QStringLiteral("lblVerwantschap"));
  QFont vet = lblVerwantschap->font();
  vet.setBold(true);
  lblVerwantschap->setFont(vet);
  lblVerwantschap->setWordWrap(true);
  pbBerekening = new QProgressBar;
  pbBerekening->setObjectName(QStringLiteral("pbBerekening"));
  pbBerekening->setRange(0, 1000);
  pbBerekening->setTextVisible(false);
  // The gauge and the Stop button stay hidden except between Bereken and Stop().
  pbBerekening->hide();
  butStop = new QPushButton(QStringLiteral("Stop"));
  butStop->setObjectName(QStringLiteral("butStop"));
  butStop->hide();
  auto* pnlLeftBottom = new QWidget;
  pnlLeftBottom->setObjectName(QStringLiteral("pnlLeftBottom"));
  auto* links = new QVBoxLayout(pnlLeftBottom);
  links->setContentsMargins(0, 0, 0, 0);
  links->addWidget(GrdLinks, 1);
  auto* Panel3 = new QHBoxLayout;
  Panel3->setContentsMargins(4, 2, 4, 2);
  Panel3->addWidget(lblVerwantschap, 1);
  Panel3->addWidget(pbBerekening);
  Panel3->addWidget(butStop);
  links->addLayout(Panel3);
  auto* pnlRightBottom = new QWidget;
  pnlRightBottom->setObjectName(QStringLiteral("pnlRightBottom"));
  auto* rechts = new QVBoxLayout(pnlRightBottom);
  rechts->setContentsMargins(0, 0, 0, 0);
  rechts->addWidget(GrdRechts, 1);
  splBottomLeft = new QSplitter(Qt::Horizontal);
  splBottomLeft->setObjectName(QStringLiteral("splBottomLeft"));
  splBottomLeft->setChildrenCollapsible(false);
  splBottomLeft->addWidget(pnlLeftBottom);
  splBottomLeft->addWidget(pnlRightBottom);

  auto* pnlBottom = new QWidget;
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* onder = new QVBoxLayout(pnlBottom);
  onder->setContentsMargins(0, 0, 0, 0);
  onder->addWidget(pnlBottomTop);
  onder->addWidget(splBottomLeft, 1);

  splTop = new QSplitter(Qt::Vertical);
  splTop->setObjectName(QStringLiteral("splTop"));
  splTop->setChildrenCollapsible(false);
  splTop->addWidget(pnlTop);
  splTop->addWidget(pnlBottom);
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  lagen->addWidget(splTop);

  // Stop ends the job and clears the busy text, but leaves butBereken as it was: disabled after a
  // click, until the pair or the generations change.
  connect(butBereken, &QPushButton::clicked, this, [this] { butBerekenClick(); });
  connect(butStop, &QPushButton::clicked, this, [this] { Stop(); });
  // The clicked signal comes from the user only, so setting the box in showEvent does not arrive
  // here. Ticking it computes nothing yet; the next change of person or generations does.
  connect(chkAutomatisch, &QCheckBox::clicked, this, [this] {
    if (!stil_) Herschik();
  });
  connect(butTotaal, &QToolButton::clicked, this, [this] { butTotaalClick(); });
  connect(butDetail, &QToolButton::clicked, this, [this] { butDetailClick(); });
  connect(butUitvoer, &QToolButton::clicked, this, [this] {
    butUitvoerClick((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
  });
  // This signal and the spin box's below also fire on changes made in code, so code that fills
  // either control does so under a StilScope.
  connect(cmbVerwantschap, &QComboBox::currentIndexChanged, this,
          [this](int i) { cmbVerwantschapChange(i); });
  connect(edtGeneraties, &QSpinBox::valueChanged, this, [this](int v) { edtGeneratiesChange(v); });
  connect(splTopLeft, &QSplitter::splitterMoved, this, [this] { SplitterVerplaatst(splTopLeft); });
  connect(splBottomLeft, &QSplitter::splitterMoved, this,
          [this] { SplitterVerplaatst(splBottomLeft); });
  connect(splTop, &QSplitter::splitterMoved, this, [this] {
    const int h = height();
    // The top share in whole percents: 300 of 600 pixels gives 50, which resizeEvent turns into
    // 400 at a height of 800. Below 100 pixels the old share stays.
    if (h >= 100) PctBoven = splTop->sizes().value(0) * 100 / h;
  });
  // A click may arrive both as a selection change and as a cell click. The second call finds its
  // line already chosen and returns.
  GrdLinks->OnSelectionChanged = [this] { GrdLinksSelectCell(GrdLinks->CurrentRow()); };
  GrdLinks->OnCellClick = [this](int, int row) { GrdLinksSelectCell(row); };
  GrdLinks->OnDblClick = [this](int, int row) { GrdLinksDblClick(row); };
  GrdRechts->OnDblClick = [this](int, int row) { GrdRechtsDblClick(row); };
  GrdLinks->OnColumnSized = [this](int, int) { PasKolommenAan(); };
  GrdRechts->OnColumnSized = [this](int, int) { PasKolommenAan(); };
  // The wheel over the left grid is the grid's own.

  lblVerwantschap->clear();
  ZetGrids();
  Herschik();
}

TfrmVerwantschap::~TfrmVerwantschap() {
  // The job's callbacks hold this window and write to its widgets, so the job is stopped before
  // anything is torn down.
  job_->Stop();
  // Override cursors are stacked for the whole application; without this the wait cursor would
  // outlive a window destroyed during a computation.
  if (zandloper_) QGuiApplication::restoreOverrideCursor();
  // hideEvent normally signs the window off and clears the flag; this covers destruction without
  // it.
  if (geregistreerd_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

void TfrmVerwantschap::SetGridIconen(std::vector<QPixmap> iconen) {
  // The left grid gets the list before the right one takes it by move; the other way round the
  // left grid would get an emptied list.
  GrdLinks->SetIcons(iconen);
  GrdRechts->SetIcons(std::move(iconen));
}

uint32_t TfrmVerwantschap::ProbandId() const { return lstLeft->GetHuidigePersoon(); }
uint32_t TfrmVerwantschap::RelatieId() const { return lstRight->GetHuidigePersoon(); }
bool TfrmVerwantschap::Bezig() const { return job_->Loopt(); }

void TfrmVerwantschap::FillProband(const PERSOON_REC& persoon) {
  // With stil_ set SelectieGewijzigd returns at once, so a caller can fill both persons in turn
  // without starting a computation for a half-changed pair.
  StilScope stil(stil_);
  lstLeft->FillGrid(&persoon);
}

void TfrmVerwantschap::FillRelatie(const PERSOON_REC& persoon) {
  StilScope stil(stil_);
  lstRight->FillGrid(&persoon);
}

int TfrmVerwantschap::TreeGeneraties() const {
  // The stored number is brought into the range of the spin box: 0 becomes 1 and 80 becomes 63.
  // Without a tree it is 1.
  return boom_ != nullptr ? std::clamp(boom_->Header().kinshipGenerations, 1, 63) : 1;
}

void TfrmVerwantschap::ZetGeneratiesStil(int waarde) {
  StilScope stil(stil_);
  edtGeneraties->setValue(waarde);
}

// ---- the computation ----

void TfrmVerwantschap::butBerekenClick() {
  // The button stays off after a computation, as the same input would give the same result.
  // SelectieGewijzigd and edtGeneratiesChange turn it on again.
  butBereken->setEnabled(false);
  Bereken();
  Herschik();
}

void TfrmVerwantschap::Bereken() {
  // First of all, so that a running job is ended and its cursor given back before the view it was
  // to fill is wiped and a new pair is chosen.
  Stop();
  weergave_->Wis();
  {
    // Clearing the combo box changes its index, which must not be taken for the choice of a line.
    StilScope stil(stil_);
    cmbVerwantschap->clear();
  }
  cmbVerwantschap->setEnabled(false);
  lblVerwantschap->clear();
  lblNaamLinks->clear();
  lblNaamRechts->clear();
  ZetGrids();
  // Returns with everything already emptied and before the wait cursor is set, so a pair that
  // cannot be chosen leaves a blank window and nothing to undo.
  if (boom_ == nullptr || !weergave_->Kies(ProbandId(), RelatieId())) return;
  lblNaamLinks->setText(Cp1252ToQString(weergave_->NaamLinks()));
  lblNaamRechts->setText(Cp1252ToQString(weergave_->NaamRechts()));
  // The hourglass, the gauge and Stop until the job ends; the window
  // answers meanwhile.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Remembers that one override cursor is ours to give back; Stop and the destructor rely on it.
  zandloper_ = true;
  pbBerekening->setValue(0);
  pbBerekening->show();
  butStop->show();
  lblVerwantschap->setText(Cp1252ToQString(TranslateTekst("Bezig met berekenen...")));
  // The ids come from the view, which fixed the pair in Kies, and not again from the lists, where
  // the user can select someone else while the job runs.
  job_->Start(
      *boom_, weergave_->ProbandId(), weergave_->VerwantId(), edtGeneraties->value(), false,
      [this](int promille) { pbBerekening->setValue(promille); },
      [this](std::unique_ptr<Relation> resultaat) {
        // Stop comes first because it clears lblVerwantschap: called after ToonResultaat it would
        // wipe the label of the new result. It also gives back the cursor and hides the gauge.
        Stop();
        weergave_->ZetResultaat(std::move(resultaat));
        ToonResultaat();
      });
}

void TfrmVerwantschap::Stop() {
  job_->Stop();
  // Makes repeated calls harmless: Bereken, the button, the finished job and hideEvent all call
  // Stop, and a restore without a matching set could remove a cursor that other code placed.
  if (!zandloper_) return;
  zandloper_ = false;
  pbBerekening->hide();
  butStop->hide();
  lblVerwantschap->clear();
  QGuiApplication::restoreOverrideCursor();
}

void TfrmVerwantschap::ToonResultaat() {
  lblVerwantschap->setText(Cp1252ToQString(weergave_->Label()));
  {
    // Filling the box and choosing item 0 both change its index; muted, they do not run
    // cmbVerwantschapChange for each step, and the grids are set once below.
    StilScope stil(stil_);
    cmbVerwantschap->clear();
    // At once: a result at the bound has 100,000 lines.
    QStringList items;
    items.reserve(static_cast<qsizetype>(weergave_->Combo().size()));
    for (const auto& item : weergave_->Combo()) items.push_back(Cp1252ToQString(item.tekst));
    cmbVerwantschap->addItems(items);
    if (cmbVerwantschap->count() > 0) cmbVerwantschap->setCurrentIndex(0);
  }
  cmbVerwantschap->setEnabled(weergave_->HeeftLijnen());
  ZetGrids();
  Herschik();
}

// ---- views and lines ----

void TfrmVerwantschap::ZetGrids() {
  // Setting the current row in code would otherwise come back through GrdLinksSelectCell as if the
  // user had picked a line.
  StilScope stil(stil_);
  // Compared before the count is set, since afterwards the difference is gone. On a switch to
  // Totaal, column 1 gets width 0, which PasKolommenAan reads as "not set" and replaces by the
  // width for percentages; on later calls a width the user chose is kept.
  const bool anders = GrdLinks->ColCount() != weergave_->KolommenLinks();
  GrdLinks->SetColCount(weergave_->KolommenLinks());
  // A view's own layout: Totaal the percentages beside the codes.
  if (anders && weergave_->ToonTotaal()) GrdLinks->SetColWidth(1, 0);
  GrdLinks->SetRowCount(weergave_->RijenLinks());
  GrdRechts->SetRowCount(weergave_->RijenRechts());
  const int hoogte = fontMetrics().height() + 4;
  GrdLinks->SetDefaultRowHeight(hoogte);
  GrdRechts->SetDefaultRowHeight(hoogte);
  // After the column count is set, because the last column is found by that count and filled with
  // the remaining width.
  PasKolommenAan();
  if (weergave_->ToonTotaal()) {
    GrdLinks->SetCurrentRow(static_cast<int>(weergave_->GekozenLijn()) + 1);
  } else {
    GrdLinks->SetCurrentRow(1);
    GrdRechts->SetCurrentRow(1);
  }
  GrdLinks->Repaint();
  GrdRechts->Repaint();
}

void TfrmVerwantschap::PasKolommenAan() {
  // Room for a number of ten digits in the current font, with 64 pixels as the least.
  const int nummer = std::max(64, fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  // The header of the percentages whole, also at a large font.
  const int percentage = std::max(
      100, fontMetrics().horizontalAdvance(Cp1252ToQString(weergave_->CelLinks(1, 0))) + 12);
  const auto pas = [&](HtmlGrid* grid) {
    const int n = grid->ColCount();
    // The header's caption whole (in any language), and the numbers.
    const auto kop = [grid](int col) { return grid->ContentWidth(col, false, 0, 0); };
    // Only ever widens, so a wider column set by the user stays.
    if (grid->ColWidth(0) < std::max(nummer, kop(0)))
      grid->SetColWidth(0, std::max(nummer, kop(0)));
    // Only the three-column layout has percentages in column 1, and only a width of 0 or less is
    // filled in here.
    if (n == 3 && grid->ColWidth(1) <= 0) grid->SetColWidth(1, percentage);
    int rest = grid->viewport()->width();
    for (int c = 0; c + 1 < n; ++c) rest -= grid->ColWidth(c);
    // With a viewport of 400 and columns of 80 and 100 the last one gets 220. With a viewport of
    // 150 the rest is -30, so its caption or 40 pixels decides and the grid scrolls.
    grid->SetColWidth(n - 1, std::max({40, kop(n - 1), rest}));
  };
  pas(GrdLinks);
  pas(GrdRechts);
}

void TfrmVerwantschap::ToonLijn() {
  ZetGrids();
  Herschik();
}

void TfrmVerwantschap::butTotaalClick() {
  // Without a result there is no view to switch; Herschik hides these buttons as well while there
  // are no lines.
  if (weergave_->Resultaat() == nullptr) return;
  weergave_->SetTotaal(true);
  ToonLijn();
}

void TfrmVerwantschap::butDetailClick() {
  if (weergave_->Resultaat() == nullptr) return;
  weergave_->SetTotaal(false);
  ToonLijn();
}

void TfrmVerwantschap::cmbVerwantschapChange(int index) {
  // The index is -1 when the box is emptied, and it is checked against the view's own list because
  // that is what is indexed next.
  if (stil_ || index < 0 || static_cast<size_t>(index) >= weergave_->Combo().size()) return;
  // A position in the box is not used as a line number: the item names its line, and ComboIndex
  // translates the other way in GrdLinksSelectCell.
  weergave_->ToonLijn(weergave_->Combo()[static_cast<size_t>(index)].lijn);
  ToonLijn();
}

void TfrmVerwantschap::GrdLinksSelectCell(int row) {
  // Only in Totaal does a row stand for a line; in Detail a selected row must not change the
  // choice. Row 0 is the caption.
  if (stil_ || !weergave_->ToonTotaal() || !weergave_->HeeftLijnen() || row < 1) return;
  if (static_cast<size_t>(row) > weergave_->Resultaat()->Count()) return;
  // Stops here for the line already shown, which saves a redraw when selection and click report
  // the same row.
  if (static_cast<size_t>(row - 1) == weergave_->GekozenLijn()) return;
  weergave_->ToonLijn(static_cast<size_t>(row) - 1);
  {
    // The box follows the grid without its handler choosing the same line a second time.
    StilScope stil(stil_);
    cmbVerwantschap->setCurrentIndex(weergave_->ComboIndex(weergave_->GekozenLijn()));
  }
  ToonLijn();
}

void TfrmVerwantschap::GrdLinksDblClick(int row) {
  const uint32_t id = weergave_->SprongLinks(row);
  auto& h = TcmpPersonenlijst::Hoofdvenster();
  // Id 0 means the row leads to no person. The main window's functions are optional, and calling
  // an empty std::function would throw.
  if (id == 0 || !h.gotoPersoon) return;
  h.gotoPersoon(id, true);
  if (h.toon) h.toon();
}

void TfrmVerwantschap::GrdRechtsDblClick(int row) {
  const uint32_t id = weergave_->SprongRechts(row);
  auto& h = TcmpPersonenlijst::Hoofdvenster();
  if (id == 0 || !h.gotoPersoon) return;
  h.gotoPersoon(id, true);
  if (h.toon) h.toon();
}

// ---- the pair and the generations ----

void TfrmVerwantschap::SelectieGewijzigd() {
  // Before the first show the lists may already report selections; showEvent then starts the
  // computation itself if that is wanted.
  if (stil_ || !getoond_) return;
  // Automatic mode computes with the generations now in the box. By hand the box returns to the
  // tree's number, the button comes on, and the old result stays visible until it is pressed.
  if (chkAutomatisch->isChecked()) {
    Bereken();
    Herschik();
    return;
  }
  // Muted, so that resetting the number is not handled as a change by the user.
  ZetGeneratiesStil(TreeGeneraties());
  butBereken->setEnabled(true);
  Herschik();
}

void TfrmVerwantschap::edtGeneratiesChange(int) {
  if (stil_) return;
  if (chkAutomatisch->isChecked()) {
    Bereken();
    Herschik();
  } else {
    butBereken->setEnabled(true);
  }
}

// ---- layout ----

void TfrmVerwantschap::Herschik() {
  const bool lijnen = weergave_->HeeftLijnen();
  butBereken->setVisible(!chkAutomatisch->isChecked());
  if (!lijnen) {
    // Released: neither view shows as chosen without a line.
    auto* groep = butTotaal->group();
    // Qt refuses to uncheck the checked button of an exclusive group, so the rule is off while
    // both are released and is put back right after.
    if (groep != nullptr) groep->setExclusive(false);
    butTotaal->setChecked(false);
    butDetail->setChecked(false);
    if (groep != nullptr) groep->setExclusive(true);
  } else {
    butTotaal->setChecked(weergave_->ToonTotaal());
    butDetail->setChecked(!weergave_->ToonTotaal());
  }
  butTotaal->setEnabled(lijnen);
  butDetail->setEnabled(lijnen);
  butTotaal->setVisible(lijnen);
  butDetail->setVisible(lijnen);
  cmbVerwantschap->setVisible(lijnen);
  cmbVerwantschap->setEnabled(lijnen);
  PasKolommenAan();
}

void TfrmVerwantschap::SplitterVerplaatst(QSplitter* van) {
  // The two horizontal splitters act as one, so that each grid stays under its own person list:
  // whichever is dragged gives its sizes to the other.
  QSplitter* ander = van == splTopLeft ? splBottomLeft : splTopLeft;
  {
    // The receiving splitter is silent meanwhile, so its handler cannot copy the sizes back.
    const QSignalBlocker blok(ander);
    ander->setSizes(van->sizes());
  }
  const int breedte = width();
  if (breedte >= 100) PctLinks = van->sizes().value(0) / (breedte / 100);
  Herschik();
}

void TfrmVerwantschap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A share of 0 means none is known yet, and the splitters then divide the space themselves. With
  // 32 percent, a width of 1200 gives 384 and 816.
  if (PctLinks > 0) {
    const int links = static_cast<int>(width() * 0.01 * PctLinks);
    const int rest = std::max(0, width() - links);
    const QSignalBlocker a(splTopLeft), b(splBottomLeft);
    splTopLeft->setSizes({links, rest});
    splBottomLeft->setSizes({links, rest});
  }
  if (PctBoven > 0) {
    const int boven = static_cast<int>(height() * 0.01 * PctBoven);
    const QSignalBlocker c(splTop);
    splTop->setSizes({boven, std::max(0, height() - boven)});
  }
  PasKolommenAan();
  Herschik();
}

// ---- show and hide ----

void TfrmVerwantschap::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can get show events again without having been hidden by the program, such as after
  // being minimised. The set-up below runs once until hideEvent clears the flag.
  if (getoond_) return;
  getoond_ = true;
  TranslateControl(this);
  if (!geregistreerd_ && FrmVensters != nullptr) {
    FrmVensters->AddVenster(this, kVensterSoort);
    geregistreerd_ = true;
  }
  // The six numbers are top, left, width, height, width of the left list and height of the top
  // part, in the order hideEvent writes them.
  const int32_t* v = Configuratie.Voorkeur.VerwantschapVenster;
  // Sizes of 100 or less count as nothing remembered; PlaatsVenster then gets an empty rectangle.
  // The stored top comes before the left, hence v[1] before v[0] in the QRect.
  const bool onthouden = v[2] > 100 && v[3] > 100;
  if (onthouden) resize(v[2], v[3]);
  PlaatsVenster(this, parentWidget(), onthouden ? QRect(v[1], v[0], v[2], v[3]) : QRect());
  {
    StilScope stil(stil_);
    chkAutomatisch->setChecked(Configuratie.Voorkeur.VerwantschapAutomatisch());
  }
  // Splitter positions of 50 or less, also the 0 of a first run, fall back to fixed starting
  // sizes.
  const int links = v[4] > 50 ? v[4] : 325;
  const int boven = v[5] > 50 ? v[5] : 300;
  splTopLeft->setSizes({links, std::max(100, width() - links)});
  splBottomLeft->setSizes({links, std::max(100, width() - links)});
  splTop->setSizes({boven, std::max(100, height() - boven)});
  if (width() >= 100) PctLinks = links / (width() / 100);
  if (height() >= 100) PctBoven = boven * 100 / height();
  // Must come before the automatic computation below, which reads its number of generations from
  // this box.
  ZetGeneratiesStil(TreeGeneraties());
  Herschik();
  if (chkAutomatisch->isChecked()) butBerekenClick();
  GrdLinks->setFocus();
}

void TfrmVerwantschap::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!getoond_) return;
  getoond_ = false;
  // The job ends with the window's visible life, so that no result arrives and no wait cursor
  // stays while it is hidden.
  Stop();
  int32_t* v = Configuratie.Voorkeur.VerwantschapVenster;
  v[0] = y();
  v[1] = x();
  v[2] = width();
  v[3] = height();
  v[4] = splTopLeft->sizes().value(0);
  v[5] = splTop->sizes().value(0);
  Configuratie.Voorkeur.SetVerwantschapAutomatisch(chkAutomatisch->isChecked());
  // The tree is marked as changed only when the number differs, so merely opening and closing the
  // window does not alter it.
  if (boom_ != nullptr && edtGeneraties->value() != boom_->Header().kinshipGenerations) {
    boom_->Header().kinshipGenerations = edtGeneraties->value();
    boom_->Header().changed = 1;
  }
  if (geregistreerd_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  geregistreerd_ = false;
  // A refusal was said; the place lasts for this run. Nothing may leave an
  // event handler.
  static_cast<void>(BewaarConfiguratie(Configuratie));
}

void TfrmVerwantschap::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    // Idle work goes to this window's AppIdle each time it becomes the active one.
    IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });
  }
  QWidget::changeEvent(event);
}

void TfrmVerwantschap::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TfrmVerwantschap::AppIdle() {
  auto& h = TcmpPersonenlijst::Hoofdvenster();
  // The idle turn of this window also carries the online matching one step further, if the main
  // window supplied that function.
  if (boom_ != nullptr && h.onlineMatchingStap) h.onlineMatchingStap(*boom_);
  const QPoint p = QCursor::pos();
  QWidget* onder = QApplication::widgetAt(p);
  for (TcmpPersonenlijst* lijst : {lstLeft, lstRight}) {
    // Over a person list, that list does its own idle work and its answer is passed on; the grids'
    // summary step is then skipped.
    if (onder == lijst->GrdPersonen->viewport()) return lijst->IdleHandler();
  }
  // Anywhere outside the right grid the left one is taken, so the summary step runs with a grid
  // even when the mouse is over neither.
  HtmlGrid* grid = onder == GrdRechts->viewport() ? GrdRechts : GrdLinks;
  // The last function turns the row under the mouse into a person, using the side of the view that
  // belongs to the chosen grid.
  TcmpPersonenlijst::SamenvattingStap(grid, hint_, QGuiApplication::queryKeyboardModifiers(), this,
                                      [this, grid](const QPoint&, int row) {
                                        return grid == GrdLinks ? weergave_->PersoonLinks(row)
                                                                : weergave_->PersoonRechts(row);
                                      });
  return false;
}

// ---- the pages ----

void TfrmVerwantschap::butUitvoerClick(bool shift) {
  const auto pagina = [](const std::string& body, PaginaPrivacy privacy) {
    RapportIntern rapport(TranslateTekst("Verwantschap"), kRapportSoort, privacy);
    rapport += body;
    rapport.Sluit();
  };
  // Shift asks for the table of codes, which needs no result and therefore comes before the test
  // for lines.
  if (shift) {
    // The code table names no person: it needs no question.
    pagina(VerwantschapRapportKinCodes(), PaginaPrivacy::ZonderVraag);
    return;
  }
  if (!weergave_->HeeftLijnen()) return;
  const int jaar = QDate::currentDate().year();
  RapportMetPrivacy(Configuratie.Voorkeur.PrivacyfilterAan != 0, [&] {
    // The text is made inside the function handed to RapportMetPrivacy, so it is built when that
    // function is run and not beforehand. The view on screen decides which of the two reports it
    // is.
    pagina(weergave_->ToonTotaal() ? VerwantschapRapportTotaal(*weergave_, jaar)
                                   : VerwantschapRapportDetail(*weergave_, jaar),
           PaginaPrivacy::NaVraag);
  });
}
