/*
 * Runs the window in which the texts of one pool of the tree are looked through, changed, given a
 * sort key, removed and traced to the persons that use them. The combo box picks the pool;
 * FillLijst then sets up both grids for it and empties the results, since these belong to the pool
 * they were found in. The grids hold no copy of the texts: they call back into LijstCel and
 * ResultaatCel with a row number, which becomes a pool position or an index into Regels. A search
 * for persons fills Regels and TekstId together, and the result grid, the jump to a person and the
 * result report read them from there. The commands work on the current row, show their errors here
 * and then set the row count anew, as the pool may have grown or shrunk.
 */
#include "textlists/forms/frm_string.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/exception.h"
#include "app/log.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "describe/tekst_meter.h"
#include "frames/rapport_privacy.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "store/restore_locatie.h"
#include "store/txt_file.h"
#include "textlists/tekst_lijsten.h"
#include "textlists/tekst_onderhoud.h"
#include "ui/form_translator.h"
#include "ui/gauge.h"
#include "ui/gauge_voortgang.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/screen_helpers.h"
#include "ui/symbool_beelden.h"
#include "ui/tekst_meter_qt.h"

namespace {

// Shows the gauge and the hourglass for a command and takes both away on
// every way out, an exception included.
class BezigScope {
 public:
  // Without a gauge only the hourglass shows. Qt stacks override cursors, so each one set here
  // needs exactly one restore.
  explicit BezigScope(TCGauge* gauge) : gauge_(gauge) {
    if (gauge_ != nullptr) gauge_->show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BezigScope() {
    QGuiApplication::restoreOverrideCursor();
    if (gauge_ != nullptr) gauge_->hide();
  }
  // A copy would restore the cursor a second time and take away the hourglass of an outer command.
  BezigScope(const BezigScope&) = delete;
  BezigScope& operator=(const BezigScope&) = delete;

 private:
  // Not owned, and may be null.
  TCGauge* gauge_;
};

// The button is made without a parent; addWidget hands it to the toolbar, which then owns it. The
// caption serves as tooltip too.
QToolButton* Knop(QToolBar* balk, const char* naam, const char* tekst) {
  auto* knop = new QToolButton;
  knop->setObjectName(QString::fromLatin1(naam));
  knop->setText(Cp1252ToQString(tekst));
  knop->setToolTip(Cp1252ToQString(tekst));
  balk->addWidget(knop);
  return knop;
}

// Takes finished HTML: a text from the pool must be escaped before it comes here, or a "<" in it
// would be read as a tag.
std::string Font(const std::string& html) { return "<FONT>" + html + "</FONT>"; }

// One hover state for every text-list window.
textlists::HoverStand hoverStand;

// A sort-key column keeps at least this width beside the text column.
constexpr int kMinKolom = 75;

}  // namespace

// Builds the widgets and the connections only. The texts come in with the first FillLijst, from
// showEvent, when the sizes are known.
TFrmString::TFrmString(QWidget* owner, Stamboom* stamboom)
    : QWidget(owner, Qt::Window), boom(stamboom) {
  setObjectName(QStringLiteral("FrmString"));
  // Closing deletes the window, so a pointer to it is no longer valid after that; the destructor
  // takes it out of the window list.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* balk = new QToolBar;
  ToolButton1 = Knop(balk, "ToolButton1", "Totaaloverzicht...");
  ToolButton2 = Knop(balk, "ToolButton2", "Overzicht...");
  balk->addSeparator();
  ButModify = Knop(balk, "ButModify", "Tekst wijzigen...");
  butSort = Knop(balk, "butSort", "Tekst sorteren als...");
  ButOnderhoud = Knop(balk, "ButOnderhoud", "Overbodige teksten verwijderen");
  balk->addSeparator();
  butZoeken = Knop(balk, "butZoeken", "Zoeken");
  balk->addSeparator();
  cmbBestand = new QComboBox;
  cmbBestand->setObjectName(QStringLiteral("cmbBestand"));
  // The items must stand in the order of TekstLijsten: the chosen list is looked up by the index
  // of the combo box.
  for (const auto& lijst : textlists::TekstLijsten(MatchInstellingen)) {
    cmbBestand->addItem(Cp1252ToQString(lijst.naam));
  }
  chkCase = new QCheckBox(QStringLiteral("Hoofdlettergevoelig"));
  chkCase->setObjectName(QStringLiteral("chkCase"));
  // The chooser on a row of its own: the toolbar would hide it behind its
  // overflow button in a narrow window.
  auto* lijstRij = new QHBoxLayout;
  lijstRij->addWidget(cmbBestand);
  lijstRij->addWidget(chkCase);
  lijstRij->addStretch(1);

  EdtZoek = new QLineEdit;
  EdtZoek->setObjectName(QStringLiteral("EdtZoek"));
  EdtZoek->setMinimumWidth(EdtZoek->fontMetrics().averageCharWidth() * 30);
  butRapport = new QPushButton(QStringLiteral("Overzicht..."));
  butRapport->setObjectName(QStringLiteral("butRapport"));
  butZoek = new QPushButton(QStringLiteral("Zoek"));
  butZoek->setObjectName(QStringLiteral("butZoek"));
  // Ctrl+F starts the search for persons that use the current text, not the search for the next
  // matching text, which is butZoeken.
  butZoek->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  auto* zoekRij = new QHBoxLayout;
  zoekRij->addWidget(EdtZoek, 1);
  zoekRij->addWidget(butRapport);
  zoekRij->addWidget(butZoek);

  GrdLijst = new HtmlGrid;
  GrdLijst->setObjectName(QStringLiteral("GrdLijst"));
  GrdLijst->SetSelectieModus(HtmlGrid::SelectieModus::Bereik);
  GrdLijst->SetCellWordWrap(true);
  GrdLijst->SetColumnsSizable(true);
  // The grid asks for a cell when it needs it, so a change in the pool shows after a repaint, but
  // a change in the number of texts needs SetRowCount as well.
  GrdLijst->SetCelTekstBron([this](int col, int row) { return LijstCel(col, row); });
  grdResultaat = new HtmlGrid;
  grdResultaat->setObjectName(QStringLiteral("grdResultaat"));
  grdResultaat->SetSelectieModus(HtmlGrid::SelectieModus::Bereik);
  grdResultaat->SetColumnsSizable(true);
  grdResultaat->SetColCount(2);
  grdResultaat->SetFixedRows(1);
  grdResultaat->SetIcons(SymboolIconen(kGridSymbolen));
  // The header and one blank row: the grid keeps a row below its header even without results.
  grdResultaat->SetRowCount(2);
  grdResultaat->SetCelTekstBron([this](int col, int row) { return ResultaatCel(col, row); });
  pnlTree = new QWidget;
  pnlTree->setObjectName(QStringLiteral("pnlTree"));
  auto* rechts = new QVBoxLayout(pnlTree);
  rechts->setContentsMargins(0, 0, 0, 0);
  rechts->addWidget(grdResultaat);
  Splitter1 = new QSplitter;
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  // Neither pane can be dragged shut, so the stored pane width stays above zero, which ZetPaneel
  // would read as nothing stored.
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(GrdLijst);
  Splitter1->addWidget(pnlTree);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 1);

  auto* status = new QStatusBar;
  status->setSizeGripEnabled(false);
  StatusTeksten = new QLabel;
  StatusGevonden = new QLabel;
  status->addWidget(StatusTeksten, 1);
  status->addWidget(StatusGevonden, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(balk);
  layout->addLayout(lijstRij);
  layout->addLayout(zoekRij);
  layout->addWidget(Splitter1, 1);
  layout->addWidget(status);

  // The publication filter applies only when the user says so, and is back
  // on after the overview whatever way it ends.
  connect(ToolButton1, &QToolButton::clicked, this, [this] {
    RapportMetPrivacy(Configuratie.Voorkeur.PrivacyfilterAan != 0,
                      [this] { ToonRapport(TotaalOverzicht()); });
  });
  // The list overview names texts only: no question.
  connect(ToolButton2, &QToolButton::clicked, this,
          [this] { ToonRapport(LijstOverzicht(), PaginaPrivacy::ZonderVraag); });
  connect(ButModify, &QToolButton::clicked, this, [this] { TekstWijzigen(); });
  connect(butSort, &QToolButton::clicked, this, [this] { SorteerAls(); });
  connect(ButOnderhoud, &QToolButton::clicked, this, [this] { ButOnderhoudClick(); });
  connect(butZoeken, &QToolButton::clicked, this, [this] { ZoekVolgende(); });
  connect(butZoek, &QPushButton::clicked, this, [this] { butZoekClick(); });
  connect(butRapport, &QPushButton::clicked, this, [this] {
    RapportMetPrivacy(Configuratie.Voorkeur.PrivacyfilterAan != 0,
                      [this] { ToonRapport(ResultaatOverzicht()); });
  });
  connect(EdtZoek, &QLineEdit::textChanged, this, [this] { EdtZoekChange(); });
  // Connected after the items were added: the first addItem already changes the index, and
  // FillLijst would then run before the grids exist.
  connect(cmbBestand, &QComboBox::currentIndexChanged, this, [this] { FillLijst(); });
  // Qt sends this for a drag of the handle and not for setSizes, so a pane that ZetPaneel halves
  // for a narrow window leaves the stored width alone.
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
    Configuratie.Voorkeur.TekstenPaneelBreedte = pnlTree->width();
    ZetKolommen();
  });
  GrdLijst->OnColumnSized = [this](int col, int) { KolomGezet(GrdLijst, col); };
  grdResultaat->OnColumnSized = [this](int col, int) { KolomGezet(grdResultaat, col); };
  // Column 0 changes the text and column 1 its sort key. The header gives position -1 and the
  // blank row of an empty pool gives 0 with count 0, so both are passed over.
  GrdLijst->OnDblClick = [this](int col, int row) {
    const int pos = row - KopRijen();
    if (Bestand == nullptr || pos < 0 || pos >= Bestand->count()) return;
    if (col == 0) TekstWijzigen();
    if (col == 1) SorteerAls();
  };
  GrdLijst->OnKeyDown = [this](QKeyEvent* e) {
    // Shift is required: Delete by itself removes nothing.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ShiftModifier)) {
      VerwijderHuidige();
      return true;
    }
    return false;
  };
  grdResultaat->OnDblClick = [this](int, int) { GotoRegelPersoon(true); };
  // Walking through the results by keyboard takes the person along without asking for the main
  // window; only a double click passes true for that.
  grdResultaat->OnKeyUp = [this](QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_End:
      case Qt::Key_Home:
      case Qt::Key_Up:
      case Qt::Key_Down:
        GotoRegelPersoon(false);
        break;
      default:
        break;
    }
  };
  // There are no results yet; butZoekClick switches this on once it has found some.
  butRapport->setEnabled(false);
}

TFrmString::~TFrmString() {
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
}

// Sets the pool without touching the grids. The next FillLijst replaces Bestand by the pool of the
// list chosen in the combo box, if there is a tree.
void TFrmString::SetLijst(TxtFile* lijst, const std::string& naam) {
  Bestand = lijst;
  naam_ = naam;
}

const textlists::TekstLijst* TFrmString::HuidigeLijst() const {
  const auto lijsten = textlists::TekstLijsten(MatchInstellingen);
  const int i = cmbBestand->currentIndex();
  return i >= 0 && i < static_cast<int>(lijsten.size()) ? &lijsten[static_cast<size_t>(i)]
                                                        : nullptr;
}

// A grid row less this number is the position in the pool. In a list of two columns row 5 is
// position 4; in a list of one column, which has no header, it is position 5.
int TFrmString::KopRijen() const {
  const auto* lijst = HuidigeLijst();
  return lijst != nullptr && lijst->kolommen == 2 ? 1 : 0;
}

int TFrmString::PoolNummer() const { return Bestand != nullptr ? Bestand->pool_number() : -1; }

// Gives -1 without a pool, on the header and on the blank row of an empty pool, so callers test
// for a negative value before they read a text. With a header and 3 texts, row 0 gives -1 and row
// 3 gives 2.
int32_t TFrmString::Positie() const {
  if (Bestand == nullptr) return -1;
  const int pos = GrdLijst->CurrentRow() - KopRijen();
  return pos >= 0 && pos < Bestand->count() ? pos : -1;
}

void TFrmString::FillLijst() {
  // The click is connected again below for a list that allows it. Without this disconnect each
  // call would add a connection, and one click would run chkCaseClick several times.
  chkCase->disconnect(this);
  chkCase->setEnabled(false);
  chkCase->setChecked(false);
  const auto* lijst = HuidigeLijst();
  if (lijst != nullptr && boom != nullptr) {
    // The pool stays the tree's own and may be missing, hence the tests on Bestand throughout.
    Bestand = boom->Pool(PoolSlot(lijst->pool));
    Titel = TranslateTekst(lijst->titel);
    if (lijst->hoofdletters && Bestand != nullptr) {
      chkCase->setEnabled(true);
      chkCase->setChecked(Bestand->case_sensitive());
      connect(chkCase, &QCheckBox::clicked, this, [this] { chkCaseClick(); });
    }
  }
  const int kolommen = lijst != nullptr ? lijst->kolommen : 1;
  GrdLijst->SetColCount(kolommen);
  GrdLijst->SetFixedRows(KopRijen());
  // Rows as high as the font, also at a large font.
  const int hoogte = fontMetrics().height() + 4;
  GrdLijst->SetDefaultRowHeight(hoogte);
  grdResultaat->SetDefaultRowHeight(hoogte);
  // Comes after SetColCount, since the division of the width depends on whether there is a second
  // column.
  ZetKolommen();
  setWindowTitle(Cp1252ToQString(TranslateTekst("Onderhoud") + " " + Titel));
  const int aantal = Bestand != nullptr ? Bestand->count() : 0;
  // An empty pool keeps one blank row: with a header that makes 2 rows, and LijstCel leaves the
  // second empty.
  GrdLijst->SetRowCount(KopRijen() + std::max(aantal, 1));
  GrdLijst->Repaint();
  // A result line holds a field number that has meaning only together with its pool, so old lines
  // would get wrong labels under the new one.
  Regels.clear();
  grdResultaat->SetRowCount(2);
  grdResultaat->Repaint();
  ZetKnoppen();
  ToonStatus();
  if (FrmVensters != nullptr) FrmVensters->RepaintAll();
}

// Column 0 of each grid gets its stored width (a share of the grid when none
// is stored yet), the sort-key or field column the rest but at least
// kMinKolom. Only the user's sizing is stored: a passing narrow layout
// while the window opens must not shrink the stored width.
void TFrmString::ZetKolommen() {
  // While this is set KolomGezet ignores what the grids report, so widths worked out here are not
  // stored as the user's.
  kolommenZetten_ = true;
  const int32_t* opgeslagen = Configuratie.Voorkeur.TekstenKolombreedtes;
  const auto zet = [&](HtmlGrid* grid, int32_t breedte, int teller, int noemer) {
    const int client = grid->viewport()->width();
    if (grid->ColCount() < 2) {
      grid->SetColWidth(0, client);
      return;
    }
    // With 600 pixels and nothing stored, the text column of the list gets 600 * 2 / 3 = 400 and
    // the other 200.
    int eerste = breedte > 0 ? breedte : client * teller / noemer;
    // A stored width of 560 in a grid of 600 leaves 40, less than 75, so the first column goes
    // back to 525. In a grid narrower than the minimum the first column keeps 1 pixel.
    if (client - eerste < kMinKolom) eerste = std::max(client - kMinKolom, 1);
    grid->SetColWidth(0, eerste);
    grid->SetColWidth(1, std::max(client - eerste, kMinKolom));
  };
  zet(GrdLijst, opgeslagen[0], 2, 3);
  zet(grdResultaat, opgeslagen[1], 3, 5);
  kolommenZetten_ = false;
  GrdLijst->Repaint();
  grdResultaat->Repaint();
}

// The user sized a column: column 0 keeps its new width, within the
// minimum of the other column, and the width is stored.
void TFrmString::KolomGezet(HtmlGrid* grid, int col) {
  // Sizing the last column, or the only one, stores nothing: their widths follow from the grid.
  if (kolommenZetten_ || col != 0 || grid->ColCount() < 2) return;
  const int client = grid->viewport()->width();
  int32_t& opgeslagen = Configuratie.Voorkeur.TekstenKolombreedtes[grid == GrdLijst ? 0 : 1];
  // In a grid of 600 a drag to 580 is stored as 525. The lower bound is 1 because zero counts as
  // nothing stored.
  opgeslagen = std::max(std::min(grid->ColWidth(0), client - kMinKolom), 1);
  // Queued, so that the columns are divided again only after the grid's own callback has returned.
  // With this window as context the call lapses when the window is deleted first.
  QMetaObject::invokeMethod(
      this, [this] { ZetKolommen(); }, Qt::QueuedConnection);
}

// The result pane gets its stored width, or half of it when the window is
// too narrow for it.
void TFrmString::ZetPaneel() {
  int paneel = Configuratie.Voorkeur.TekstenPaneelBreedte;
  // Nothing stored: the equal stretch factors of the splitter divide the room.
  if (paneel <= 0) return;
  const int totaal = Splitter1->width() - Splitter1->handleWidth();
  // With 400 stored and a window of 420 wide, 390 is less than 400 and the pane gets 200. The
  // stored width itself does not change.
  if (width() - 30 < paneel) paneel /= 2;
  // The upper bound is held at 1 or more, because std::clamp requires that it is not below the
  // lower one, and a splitter without width gives totaal - 1 below zero.
  paneel = std::clamp(paneel, 1, std::max(totaal - 1, 1));
  Splitter1->setSizes({totaal - paneel, paneel});
}

void TFrmString::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ZetKolommen();
}

void TFrmString::ZetKnoppen() {
  const auto* lijst = HuidigeLijst();
  if (lijst == nullptr) return;
  const textlists::LijstKnoppen k =
      textlists::KnoppenVoor(*lijst, Bestand != nullptr ? Bestand->count() : 0);
  butZoek->setEnabled(k.zoek);
  // Searching on needs a text to look for as well; EdtZoekChange keeps this up to date while the
  // user types.
  butZoeken->setEnabled(k.zoek && !EdtZoek->text().isEmpty());
  ToolButton1->setEnabled(k.overzicht);
  ToolButton2->setEnabled(k.overzicht);
  ButModify->setEnabled(k.wijzig);
  butSort->setEnabled(k.sorteer);
  ButOnderhoud->setEnabled(k.onderhoud);
  // FillLijst has just emptied the results, so there is nothing to report on.
  butRapport->setEnabled(false);
}

void TFrmString::ToonStatus() {
  StatusTeksten->setText(Cp1252ToQString(TranslateTekst("Teksten") + ": " +
                                         std::to_string(Bestand ? Bestand->count() : 0)));
  StatusGevonden->setText(
      Cp1252ToQString(TranslateTekst("Gevonden") + ": " + std::to_string(Regels.size())));
}

// Besides giving the text, asking for a cell of column 0 also sets the height of its row.
std::string TFrmString::LijstCel(int col, int row) const {
  if (KopRijen() == 1 && row == 0) {
    return Font(TranslateTekst(col == 0 ? "Tekst" : "Sorteren als"));
  }
  const int pos = row - KopRijen();
  if (Bestand == nullptr || pos < 0 || pos >= Bestand->count()) return Font("");
  uint32_t id = 0;
  if (col == 1) {
    uint32_t link = 0;
    Bestand->GetRow(pos, &id, &link);
    // The sort key is itself a text of the pool, reached by its id. A link of 0 or to the text
    // itself means that it has no key of its own, and the cell stays blank.
    return Font(link != 0 && link != id
                    ? HtmlEscape(std::string(Bestand->GetText(link).value_or("")))
                    : std::string());
  }
  const std::string tekst(Bestand->GetRowText(pos, &id, false).value_or(""));
  // The highlight works on the raw text and escapes the pieces.
  const std::optional<std::string> zoek = Zoektekst();
  // Only the current row shows the sought text marked, and only when the search field can be
  // written in the tree's character set.
  const std::string html = row == GrdLijst->CurrentRow() && zoek && !zoek->empty()
                               ? Font(textlists::MarkeerZoektekst(tekst, *zoek))
                               : Font(HtmlEscape(tekst));
  ZetRijHoogte(row, html);
  return html;
}

// A long text wraps: its row is as many default rows high as the text takes
// lines in column 0. Only rows that are asked for (painted) are measured.
void TFrmString::ZetRijHoogte(int row, const std::string& html) const {
  const TekstMeterQt meter(GrdLijst->font());
  // With a default height of 20, a text that takes three lines at the present column width gets a
  // row of 60.
  const int hoogte =
      GrdLijst->DefaultRowHeight() * CountHtmlRegels(meter, GrdLijst->ColWidth(0), html);
  // An unchanged height is left alone, as this runs again each time the cell is asked for.
  if (GrdLijst->RowHeight(row) != hoogte) GrdLijst->SetRowHeight(row, hoogte);
}

// Row 1 shows Regels[0], row 2 Regels[1] and so on. Without results row 1 exists too and stays
// blank.
std::string TFrmString::ResultaatCel(int col, int row) const {
  if (row == 0) return TranslateTekst(col == 0 ? "Persoon" : "Veld");
  if (Regels.empty() || row - 1 >= static_cast<int>(Regels.size())) return {};
  const PersoonRegel& r = Regels[static_cast<size_t>(row - 1)];
  if (col == 1) return HtmlEscape(textlists::VeldLabel(PoolNummer(), r.Veld));
  if (r.Persoon == 0) return TranslateTekst("[onbekend]");
  const PERSOON_REC p = boom->Personen().GetPersoon(r.Persoon);
  // The closing tag belongs to the font tag that GetKleurFontTag opens. Only the summary is
  // escaped, since the symbols come as HTML.
  return boom->GetKleurFontTag(p) + HtmlEscape(boom->GetPersoonSamenvatting(p, true)) +
         boom->GetSymbolenHtml(r.Persoon, false) + "</FONT>";
}

// Jumps along with each letter typed. An emptied field leaves the current row where it is.
void TFrmString::EdtZoekChange() {
  const std::optional<std::string> zoek = Zoektekst();
  if (Bestand != nullptr && Bestand->count() > 0 && zoek && !zoek->empty()) {
    ToonBovenaan(textlists::SpringPositie(*Bestand, *zoek) + KopRijen());
  }
  // Needed even when the row stays the same, because the marked part of the text changes with the
  // search field.
  GrdLijst->Repaint();
  butZoeken->setEnabled(!EdtZoek->text().isEmpty() && Bestand && Bestand->count() > 0);
}

// Empty when the field holds a letter outside code page 1252, such as a Greek omega; that differs
// from an empty string, which means that nothing was typed.
std::optional<std::string> TFrmString::Zoektekst() const {
  bool compleet = true;
  std::string tekst = QStringToCp1252(EdtZoek->text(), &compleet);
  if (!compleet) return std::nullopt;
  return tekst;
}

void TFrmString::ZoekVolgende() {
  if (Bestand == nullptr) return;
  // No text of the tree holds a letter it cannot hold: nothing is found.
  const std::optional<std::string> zoek = Zoektekst();
  if (!zoek) {
    QApplication::beep();
    return;
  }
  bool piep = false;
  const int32_t pos = textlists::ZoekVolgende(*Bestand, Positie(), *zoek, piep);
  // The beep and the found position are separate answers: a search can beep and still move to a
  // row.
  if (piep) QApplication::beep();
  if (pos >= 0) ToonBovenaan(pos + KopRijen());
}

// The found row becomes the top row: rows are measured only as they are
// painted and may grow then, which would push a row placed lower out of
// sight; below the top row nothing moves it.
void TFrmString::ToonBovenaan(int row) {
  GrdLijst->SetCurrentRow(row);
  GrdLijst->SetTopRow(row);
}

void TFrmString::butZoekClick() {
  if (Bestand == nullptr || Bestand->count() == 0 || boom == nullptr) return;
  const int32_t pos = Positie();
  if (pos < 0) return;
  // Kept in the member because the report on the results names this text later, when the current
  // row may be another.
  Bestand->GetRowText(pos, &TekstId, false);
  textlists::LoopFouten fouten;
  try {
    // Stands inside the try, so the gauge and the hourglass are gone before the handler shows its
    // message.
    BezigScope bezig(gauge);
    std::unique_ptr<GaugeVoortgang> voortgang;
    // Made after the scope and so destroyed before it, while the gauge is still shown.
    if (gauge != nullptr) voortgang = std::make_unique<GaugeVoortgang>(*gauge);
    Regels = textlists::ZoekPersonen(*boom, PoolNummer(), TekstId, voortgang.get(), &fouten);
  } catch (const Exception& e) {
    WriteLog(e.Message());
    ShowFout(e.Message());
  }
  // Three results make 4 rows; none makes 2, the header and a blank row.
  grdResultaat->SetRowCount(std::max<int>(static_cast<int>(Regels.size()) + 1, 2));
  grdResultaat->Repaint();
  butRapport->setEnabled(!Regels.empty());
  ToonStatus();
  if (!fouten.Geen()) {
    // Some records gave an error, so the results may be incomplete. Added after ToonStatus, which
    // writes this label anew.
    StatusGevonden->setText(StatusGevonden->text() + " (" +
                            Cp1252ToQString(TranslateTekst("zie het log-bestand")) + ")");
  }
}

void TFrmString::GotoRegelPersoon(bool showMain) {
  if (Regels.empty()) return;
  const int rij = grdResultaat->CurrentRow();
  // Leaves out the header; row 1 belongs to the first result.
  if (rij < 1 || rij > static_cast<int>(Regels.size())) return;
  const PersoonRegel& r = Regels[static_cast<size_t>(rij - 1)];
  if (r.Persoon == 0) {
    ShowFout(TranslateTekst("Onbekend persoon"));
    InstalleerIdle();
    return;
  }
  // The field also decides which tab opens, so the user lands where the text is used.
  if (GaNaarPersoon) GaNaarPersoon(r.Persoon, textlists::VeldTab(PoolNummer(), r.Veld), showMain);
}

void TFrmString::TekstWijzigen() {
  const int32_t pos = Positie();
  // The test on the pool is needed here too: a double click calls this without regard to whether
  // the button is enabled.
  if (Bestand == nullptr || boom == nullptr || pos < 0 || PoolNummer() == kPoolMateriaal) return;
  // The text is handed on by id and not by position, as a position can shift when the pool
  // changes.
  uint32_t oudId = 0;
  std::string tekst(Bestand->GetRowText(pos, &oudId, false).value_or(""));
  // The dialog works on tekst itself, which holds the new text afterwards. Cancelling, or having
  // no dialog set, changes nothing.
  if (!VraagTekst || !VraagTekst(this, TranslateTekst("Tekst wijzigen"), tekst)) return;
  textlists::WijzigUitkomst uit;
  try {
    BezigScope bezig(gauge);
    std::unique_ptr<GaugeVoortgang> voortgang;
    if (gauge != nullptr) voortgang = std::make_unique<GaugeVoortgang>(*gauge);
    uit = textlists::TekstWijzigen(*boom, *Bestand, oudId, tekst, voortgang.get());
  } catch (const Exception& e) {
    WriteLog("Fout bij onderhouden teksten " + e.Message());
    // The file and the system's reason under the message.
    ShowFout(
        TranslateTekst(
            "Er is een fout geconstateerd bij het aanpassen van de tekst. Probeer het nogmaals.") +
        "\r\n\r\n" + e.Message());
  }
  if (uit.soort == textlists::WijzigUitkomst::Onvolledig) {
    ShowFout(MetBestandFout(TranslateTekst("Niet alle records konden worden aangepast. Zie het "
                                           "log-bestand en probeer het nogmaals."),
                            uit.fout));
  }
  // Told after a failure as well, since part of the records may already carry the change.
  MeldTekstenGewijzigd();
  // Taken before FillLijst sets up the grid anew.
  const int rij = GrdLijst->CurrentRow();
  FillLijst();
  // Compares with the new row count: with 11 rows, row 10 goes to 9 and row 4 stays. In a list
  // with a header and one text, row 1 stays 1, so the header never becomes current.
  GrdLijst->SetCurrentRow(rij >= GrdLijst->RowCount() - 1 ? std::max(rij - 1, KopRijen()) : rij);
}

void TFrmString::SorteerAls() {
  const int32_t pos = Positie();
  const auto* lijst = HuidigeLijst();
  // A double click on the second column comes here directly, so the list is asked again whether it
  // may be sorted.
  if (Bestand == nullptr || pos < 0 || lijst == nullptr || !lijst->sorteren) return;
  uint32_t id = 0;
  uint32_t link = 0;
  Bestand->GetRow(pos, &id, &link);
  // A text linked to itself offers its own text as the key, although its cell in the list is
  // blank.
  std::string sleutel = link != 0 ? std::string(Bestand->GetText(link).value_or("")) : "";
  if (!VraagTekst || !VraagTekst(this, TranslateTekst("Sorteren als"), sleutel)) return;
  try {
    textlists::SorteerAls(*Bestand, id, sleutel);
    // Persons may be ordered by these texts, so their order is made again after a new key.
    if (boom != nullptr) boom->Personen().Sort(true);
  } catch (const Exception& e) {
    WriteLog(e.Message());
    ShowFout(e.Message());
  }
  // The key is looked up as a text of the pool, so setting one can change the number of rows.
  GrdLijst->SetRowCount(KopRijen() + std::max(Bestand->count(), 1));
  GrdLijst->Repaint();
  if (FrmVensters != nullptr) FrmVensters->RepaintAll();
  MeldTekstenGewijzigd();
}

void TFrmString::ButOnderhoudClick() {
  if (Bestand == nullptr || boom == nullptr) return;
  textlists::OpruimUitkomst uit;
  // Holds back the closing message after an exception; the list and the status are brought up to
  // date all the same.
  bool fout = false;
  try {
    BezigScope bezig(gauge);
    std::unique_ptr<GaugeVoortgang> voortgang;
    if (gauge != nullptr) voortgang = std::make_unique<GaugeVoortgang>(*gauge);
    uit = textlists::VerwijderOverbodig(*boom, *Bestand, voortgang.get());
  } catch (const Exception& e) {
    WriteLog(e.Message());
    ShowFout(e.Message());
    fout = true;
  }
  const int rij = GrdLijst->CurrentRow();
  GrdLijst->SetRowCount(KopRijen() + std::max(Bestand->count(), 1));
  // When the current row has gone, the first text becomes current: in a list without a header, row
  // 40 with 30 texts left becomes row 0.
  GrdLijst->SetCurrentRow(rij < GrdLijst->RowCount() ? rij : KopRijen());
  GrdLijst->Repaint();
  ToonStatus();
  MeldTekstenGewijzigd();
  // A failed collection was shown by the tree itself.
  if (!fout && uit.gelukt) ShowInformatie(textlists::OpruimMelding(uit.verwijderd));
}

void TFrmString::VerwijderHuidige() {
  const int32_t pos = Positie();
  if (Bestand == nullptr || boom == nullptr || pos < 0) return;
  uint32_t id = 0;
  Bestand->GetRowText(pos, &id, false);
  textlists::EnkelVerwijderd uit = textlists::EnkelVerwijderd::Onzeker;
  try {
    uit = textlists::VerwijderTekst(*boom, *Bestand, id);
  } catch (const Exception& e) {
    // The pool writes its file first: the text stays, in the list too.
    WriteLog(e.Message());
    ShowFout(e.Message());
    return;
  }
  // Only a real removal goes on to the list below. A record that could not be read might still use
  // the text, so in doubt the text stays.
  switch (uit) {
    case textlists::EnkelVerwijderd::InGebruik:
      ShowFout(TranslateTekst("De tekst is in gebruik en kan daarom niet verwijderd worden."));
      return;
    case textlists::EnkelVerwijderd::Onzeker:
      ShowFout(
          TranslateTekst("Niet alle records konden worden gelezen; de tekst is niet verwijderd."));
      return;
    case textlists::EnkelVerwijderd::Verwijderd:
      break;
  }
  if (FrmVensters != nullptr) FrmVensters->RepaintAll();
  GrdLijst->SetRowCount(KopRijen() + std::max(Bestand->count(), 1));
  GrdLijst->Repaint();
  ToonStatus();
}

void TFrmString::chkCaseClick() {
  if (Bestand == nullptr) return;
  const int rij = GrdLijst->CurrentRow();
  if (Bestand->case_sensitive()) {
    std::string paar;
    if (Stamboom::FindHoofdletterDubbel(*Bestand, paar)) {
      ShowInformatie(
          TranslateTekst("Er zijn dubbele namen gevonden (") + paar +
          TranslateTekst(
              "). Het uitschakelen van de hoofdlettergevoeligheid is nog niet mogelijk"));
    }
  } else {
    try {
      Bestand->SetCaseSensitive(true);
    } catch (const Exception& e) {
      // The rule stays as the file holds it; the box shows it again.
      WriteLog(e.Message());
      ShowFout(e.Message());
    }
  }
  // Qt has already flipped the box when the click arrives; FillLijst sets it back to the rule that
  // the pool really holds.
  FillLijst();
  GrdLijst->SetCurrentRow(rij);
}

std::string TFrmString::LijstOverzicht() {
  if (Bestand == nullptr) return {};
  std::vector<int> rijen = GrdLijst->SelectedRows();
  int van = 0;
  int tot = Bestand->count() - 1;
  // One selected row is just the current one and means the whole list. From two rows on, the
  // report runs from the lowest to the highest: rows 3 to 5 under a header are positions 2 to 4.
  if (rijen.size() > 1) {
    van = *std::min_element(rijen.begin(), rijen.end()) - KopRijen();
    tot = *std::max_element(rijen.begin(), rijen.end()) - KopRijen();
  }
  const auto* lijst = HuidigeLijst();
  // A selection that takes in the header starts at -1 and is brought back to 0.
  return textlists::LijstOverzichtHtml(*Bestand, QStringToCp1252(windowTitle()), std::max(van, 0),
                                       tot, lijst != nullptr && lijst->kolommen == 2);
}

std::string TFrmString::TotaalOverzicht() {
  if (Bestand == nullptr || boom == nullptr) return {};
  std::vector<int> rijen = GrdLijst->SelectedRows();
  int van = 0;
  int tot = Bestand->count() - 1;
  if (rijen.size() > 1) {
    van = *std::min_element(rijen.begin(), rijen.end()) - KopRijen();
    tot = *std::max_element(rijen.begin(), rijen.end()) - KopRijen();
  }
  // Lives until the return, so the gauge and the hourglass stay for as long as the report is put
  // together.
  BezigScope bezig(gauge);
  std::unique_ptr<GaugeVoortgang> voortgang;
  if (gauge != nullptr) voortgang = std::make_unique<GaugeVoortgang>(*gauge);
  return textlists::TotaalOverzichtHtml(*boom, *Bestand, QStringToCp1252(windowTitle()),
                                        std::max(van, 0), tot, voortgang.get());
}

// Reports on the last search, by TekstId and Regels, wherever the current row stands now.
std::string TFrmString::ResultaatOverzicht() {
  if (Bestand == nullptr || boom == nullptr) return {};
  return textlists::ResultaatOverzichtHtml(*boom, PoolNummer(), QStringToCp1252(windowTitle()),
                                           std::string(Bestand->GetText(TekstId).value_or("")),
                                           Regels);
}

void TFrmString::ToonRapport(const std::string& html, PaginaPrivacy privacy) {
  // The report makers above give an empty string without a pool or tree; no report opens then.
  if (html.empty()) return;
  RapportIntern rapport(TranslateTekst("Teksten"), kVensterPreview, privacy);
  rapport += html;
  rapport.Sluit();
}

void TFrmString::MeldTekstenGewijzigd() {
  if (TekstenGewijzigd) TekstenGewijzigd();
}

void TFrmString::InstalleerIdle() {
  // The online matching goes on while this window has the idle time.
  IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
}

bool TFrmString::IdleHandler() {
  // Comes before the early returns below, so the matching gets its step whatever the pointer does.
  if (boom != nullptr) boom->StepOnlineMatching();
  // Asks for the state of the keys at this moment instead of that of the last event, so keys
  // pressed while another window had the focus count too.
  const Qt::KeyboardModifiers toetsen = QGuiApplication::queryKeyboardModifiers();
  const QPoint pos = QCursor::pos();
  const bool gedeeldVast = Samenvatting.gedeeldVast && Samenvatting.gedeeldVast();
  const textlists::HoverBesluit besluit =
      textlists::VolgendeHover(hoverStand, (toetsen & Qt::ControlModifier) != 0,
                               (toetsen & Qt::ShiftModifier) != 0, pos.x(), pos.y(), gedeeldVast);
  // The summary stays as it is, shown or hidden.
  if (besluit == textlists::HoverBesluit::Klaar) return false;
  if (besluit == textlists::HoverBesluit::Bekijk &&
      QApplication::widgetAt(pos) == grdResultaat->viewport()) {
    int col = 0;
    int row = 0;
    // Only a line with a known person has a summary; the header, the blank row and person 0 go on
    // to the hiding below.
    if (grdResultaat->CellAt(grdResultaat->viewport()->mapFromGlobal(pos), col, row) && row >= 1 &&
        row - 1 < static_cast<int>(Regels.size()) && Regels[static_cast<size_t>(row - 1)].Persoon) {
      if (Samenvatting.toon) {
        // Placed 10 pixels away from the pointer: right under it, the summary itself would be the
        // widget found at the next step.
        Samenvatting.toon(
            this, pos + QPoint(10, 10), Regels[static_cast<size_t>(row - 1)].Persoon,
            hoverStand.vast, [this] { return IdleHandler(); }, boom);
      }
      return false;
    }
  }
  // Reached when there is no person to show here: the summary goes and the hover state starts
  // afresh.
  if (Samenvatting.verberg) Samenvatting.verberg();
  textlists::Herstel(hoverStand);
  return false;
}

void TFrmString::changeEvent(QEvent* event) {
  // Another window may have taken the idle time meanwhile, so it is taken back at each activation.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) InstalleerIdle();
  QWidget::changeEvent(event);
}

void TFrmString::showEvent(QShowEvent* event) {
  // Comes before the size is worked out, because translated captions change what sizeHint asks
  // for.
  TranslateControl(this);
  // The stored size, centred on the screen; the result pane its stored width.
  const int32_t* plaats = Configuratie.Voorkeur.TekstenVenster;
  // Without a stored size the tool bar decides the width, so that no
  // command hides behind its overflow button.
  const QSize eerste = QSize(600, 400).expandedTo(sizeHint());
  // With a hint of 720 by 300 and nothing stored, the window opens at 720 by 400. Width and height
  // fall back separately.
  resize(plaats[2] > 0 ? plaats[2] : eerste.width(), plaats[3] > 0 ? plaats[3] : eerste.height());
  if (const QScreen* scherm = screen()) {
    const QRect s = scherm->geometry();
    // On a screen of 1920 wide a frame of 600 starts at 660. A frame larger than the screen starts
    // at its edge and not before it.
    const QPoint midden(s.x() + std::max((s.width() - frameGeometry().width()) / 2, 0),
                        s.y() + std::max((s.height() - frameGeometry().height()) / 2, 0));
    PlaatsVenster(this, parentWidget(), QRect(midden, size()));  // off the menu bar all the same
  }
  // Gives the splitter its real width now; ZetPaneel would otherwise reckon with the one from
  // before the resize.
  layout()->activate();
  ZetPaneel();
  InstalleerIdle();
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterTeksten);
  // After ZetPaneel, since the columns are divided over the width that each pane has by now.
  FillLijst();
  // A search text left from an earlier showing finds its row again in the list just filled.
  if (!EdtZoek->text().isEmpty()) EdtZoekChange();
  EdtZoek->setFocus();
  QWidget::showEvent(event);
}

void TFrmString::hideEvent(QHideEvent* event) {
  int32_t* plaats = Configuratie.Voorkeur.TekstenVenster;
  // The order is top, left, width, height; showEvent takes the last two back and centres the
  // window.
  plaats[0] = y();
  plaats[1] = x();
  plaats[2] = width();
  plaats[3] = height();
  // Puts the original captions back, so that the next showEvent translates from those and not from
  // a translation.
  TranslateControlBack(this);
  QWidget::hideEvent(event);
}
