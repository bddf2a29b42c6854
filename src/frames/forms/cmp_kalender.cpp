/*
 * Shows two lists in grids that ask for their cell texts on demand: the anniversaries taken from
 * the open tree and a table of feast days by year. FillKalender rebuilds lijst_, restores a row
 * and ends in GrdKalenderClick, which moves the feast days to the year of the selected event. A
 * grid row is one higher than its index in lijst_, because row 0 is the header. Navigation keys
 * and double-clicks send the person to the main window through the hooks of
 * TcmpPersonenlijst::Hoofdvenster. A refill that should keep the selected row needs ClearKalender
 * first.
 */
#include "frames/forms/cmp_kalender.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/translate.h"
#include "app/vensters.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/forms/frm_kalender.h"
#include "frames/forms/lijst_voortgang.h"
#include "frames/forms/personenlijst_iconen.h"
#include "frames/personenlijst_hint.h"
#include "frames/rapport_privacy.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/symbool_beelden.h"

namespace {

constexpr int kKopHoogte = 20;

// One state for all calendar frames, kept apart from the state of the person lists, so the Ctrl
// pop-up of one kind of window does not disturb the other.
PersonenlijstHintStaat& KalenderHintStaat() {
  static PersonenlijstHintStaat staat;
  return staat;
}

// 0x00BBGGRR, or a system colour (high byte set): the palette's selection.
QColor Kleur(uint32_t bgr, const QPalette& palet) {
  if ((bgr & 0xFF000000u) != 0) return palet.color(QPalette::Highlight);
  // The lowest byte is red: 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0.
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

// The tree is borrowed and may be null, which leaves the list empty. Both grids and their
// callbacks must exist before the FillKalender at the end, since that reaches GrdKalenderClick and
// so touches the feast days too. Qt deletes the widgets through their parents.
TcmpKalender::TcmpKalender(QWidget* owner, Stamboom* boom) : QWidget(owner), boom_(boom) {
  setObjectName(QStringLiteral("cmpKalender"));
  setWhatsThis(QStringLiteral("50000000"));
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  lagen->setSpacing(0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  butUitvoer = new QToolButton(ToolBar1);
  butUitvoer->setObjectName(QStringLiteral("butUitvoer"));
  butUitvoer->setIcon(PersonenlijstToolIcoon(1));
  butUitvoer->setToolTip(QStringLiteral("Overzicht..."));
  butUitvoer->setAutoRaise(true);
  ToolBar1->addWidget(butUitvoer);
  connect(butUitvoer, &QToolButton::clicked, this, [this] { butUitvoerClick(); });
  lagen->addWidget(ToolBar1);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabPersonen = new QWidget;
  TabPersonen->setObjectName(QStringLiteral("TabPersonen"));
  TabFeestdagen = new QWidget;
  TabFeestdagen->setObjectName(QStringLiteral("TabFeestdagen"));
  PageControl1->addTab(TabPersonen, QStringLiteral("Personen"));
  PageControl1->addTab(TabFeestdagen, QStringLiteral("Feestdagen"));
  lagen->addWidget(PageControl1, 1);

  GrdKalender = new HtmlGrid(TabPersonen);
  GrdKalender->setObjectName(QStringLiteral("GrdKalender"));
  auto* l1 = new QVBoxLayout(TabPersonen);
  l1->setContentsMargins(0, 0, 0, 0);
  l1->addWidget(GrdKalender);
  GrdKalender->SetFixedRows(1);
  // The persons' symbols (Stamboom::GetSymbolenHtml) are grid numbers.
  GrdKalender->SetIcons(SymboolIconen(kGridSymbolen));
  GrdKalender->SetColCount(3);
  GrdKalender->SetRowCount(2);
  GrdKalender->SetColWidth(0, 90);
  GrdKalender->SetColWidth(1, 80);
  GrdKalender->SetSelectieModus(HtmlGrid::SelectieModus::Bereik);
  GrdKalender->SetColumnsSizable(true);
  GrdKalender->SetCelTekstBron([this](int col, int row) -> std::string {
    if (row == 0) return KalenderKop(col);
    // An empty list still has one blank row under the header, so row 1 can be asked for while
    // there is no entry behind it.
    if (boom_ == nullptr || row < 1 || row > lijst_.Aantal()) return {};
    return KalenderCel(*boom_, lijst_.Entries()[static_cast<size_t>(row - 1)], col);
  });
  GrdKalender->OnCellClick = [this](int, int) { GrdKalenderClick(); };
  GrdKalender->OnDblClick = [this](int, int) { GrdKalenderDblClick(); };
  GrdKalender->OnKeyUp = [this](QKeyEvent* e) { GrdKalenderKeyUp(e); };
  GrdKalender->OnColumnSized = [this](int col, int) {
    // Column 2 is itself the result of ZetDerdeKolom, so a change of its own width asks for no new
    // calculation.
    if (col < 2) ZetDerdeKolom();
  };

  GrdFeestdagen = new HtmlGrid(TabFeestdagen);
  GrdFeestdagen->setObjectName(QStringLiteral("GrdFeestdagen"));
  auto* l2 = new QVBoxLayout(TabFeestdagen);
  l2->setContentsMargins(0, 0, 0, 0);
  l2->addWidget(GrdFeestdagen);
  GrdFeestdagen->SetFixedRows(1);
  GrdFeestdagen->SetColCount(kFeestdagKolommen);
  GrdFeestdagen->SetRowCount(kFeestdagRijen + 1);
  // 75 pixels, or what the longest header, weekday and date need.
  const QFontMetrics fm(GrdFeestdagen->font());
  int breedte = 75;
  for (const char* tekst :
       {"Goede vrijdag", "Hemelvaart", "Pinksteren", "woensdag", "30 september"}) {
    // The translated text is measured, as it can be longer than the Dutch one; 12 pixels are added
    // as room, so a text of 70 pixels makes the columns 82 wide.
    breedte = std::max(breedte, fm.horizontalAdvance(Cp1252ToQString(TranslateTekst(tekst))) + 12);
  }
  for (int k = 0; k < kFeestdagKolommen; ++k) GrdFeestdagen->SetColWidth(k, breedte);
  GrdFeestdagen->SetSelectieModus(HtmlGrid::SelectieModus::Bereik);
  // The grid passes column then row, while FeestdagCel takes row then column.
  GrdFeestdagen->SetCelTekstBron([](int col, int row) { return FeestdagCel(row, col); });

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  lagen->addWidget(StatusBar);

  FillKalender();
}

TcmpKalender::~TcmpKalender() {
  // The installed idle step captures this frame, so it must be gone before the frame is.
  IdleScheduler::Instance().Remove(this);
  ClearKalender();
}

void TcmpKalender::ClearKalender() {
  // Only the row is kept: the entries stay for a refill with no change.
  onthouden_rij_ = GrdKalender->CurrentRow();
}

// Brings the list, the selected row and the feast days up to date. The variable anders starts as
// true so that a frame without a tree, which never calls Vul, still gets its grid reset.
void TcmpKalender::FillKalender() {
  vandaag_ = DatumVandaag();
  bool anders = true;
  if (boom_ != nullptr) {
    const VOORKEUR_REC& v = Configuratie.Voorkeur;
    anders = lijst_.Vul(boom_->Personen().Zichtbaar(),
                        KalenderGrenzen{Datum(v.KalenderGeborenNa), Datum(v.KalenderOverledenNa)},
                        vandaag_);
  } else {
    lijst_.Clear();
  }
  const int aantal = lijst_.Aantal();
  // An unchanged list keeps its grid as it is: a refill then costs one pass
  // over the persons.
  const int rijen = aantal > 0 ? aantal + 1 : 2;
  if (anders || GrdKalender->RowCount() != rijen) GrdKalender->SetRowCount(rijen);
  // Without a remembered row the list chooses one from today's date. A remembered row is held
  // inside the list: row 40 becomes 25 when 25 entries are left, and 1 when none are.
  const int rij = onthouden_rij_ < 0 ? lijst_.EersteRij(vandaag_)
                                     : std::clamp(onthouden_rij_, 1, std::max(aantal, 1));
  const bool zelfdeRij = GrdKalender->CurrentRow() == rij && GrdKalender->SelectedRowCount() == 1;
  if (!anders && zelfdeRij && PageControl1->currentWidget() == TabPersonen) return;
  if (anders || !zelfdeRij) {
    GrdKalender->clearSelection();
    GrdKalender->SetCurrentRow(rij);
    GrdKalender->SelectRows(rij, rij);
    // Scrolling is needed only when the entries do not all fit in the view.
    if (GrdKalender->VisibleRowCount() < aantal) GrdKalender->SetTopRow(rij);
  }
  PageControl1->setCurrentWidget(TabPersonen);
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  for (HtmlGrid* g : {GrdKalender, GrdFeestdagen}) {
    g->SetSelectionColor(Kleur(v.KleurSelectie, palette()));
    if (g->RowHeight(0) != kKopHoogte) g->SetRowHeight(0, kKopHoogte);
  }
  ZetDerdeKolom();
  GrdKalender->Repaint();
  // Selecting a row from code is no click, so the handler is called here to move the feast days
  // along.
  GrdKalenderClick();
}

void TcmpKalender::Repaint() {
  GrdKalender->Repaint();
  GrdFeestdagen->Repaint();
}

void TcmpKalender::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ZetDerdeKolom();
}

void TcmpKalender::ZetDerdeKolom() {
  // The last column takes what the first two leave: in a view of 400 pixels, 90 and 80 leave 230.
  // In a very narrow view it stays 40 wide and the grid becomes wider than the view.
  const int rest =
      GrdKalender->viewport()->width() - GrdKalender->ColWidth(0) - GrdKalender->ColWidth(1);
  GrdKalender->SetColWidth(2, std::max(rest, 40));
}

// Returns 0 for the header, for the blank row of an empty list and for a row past the end, so
// callers need no range test of their own.
uint32_t TcmpKalender::PersoonVanRij(int rij) const {
  if (rij < 1 || rij > lijst_.Aantal()) return 0;
  return lijst_.Entries()[static_cast<size_t>(rij - 1)].persoon;
}

// Selects the year of the entry's event in the other grid. A missing tree, a row without entry or
// a record with id 0 leaves the feast days as they were.
void TcmpKalender::GrdKalenderClick() {
  const int rij = GrdKalender->CurrentRow();
  if (boom_ == nullptr || rij < 1 || rij > lijst_.Aantal()) return;
  const KalenderEntry& e = lijst_.Entries()[static_cast<size_t>(rij - 1)];
  const PERSOON_REC p = boom_->Personen().GetPersoon(e.persoon);
  if (p.persoon.id == 0) return;
  const int jaar = Datum(e.soort == 0 ? p.persoon.birthDate : p.persoon.deathDate).JaarVeld();
  if (jaar < 327 || jaar > 4098) return;
  // The years run downwards from 4098 in row 1, so an event in 2000 selects row 2099. The test
  // above keeps the result from reaching the header or a negative row.
  const int feest = 4099 - jaar;
  GrdFeestdagen->clearSelection();
  GrdFeestdagen->SetCurrentRow(feest);
  GrdFeestdagen->SelectRows(feest, feest);
  GrdFeestdagen->SetTopRow(feest);
}

void TcmpKalender::GaNaar(uint32_t persoonId) {
  // The calendar keeps its list and selection during this move.
  TFrmkalender* venster = Frmkalender;
  // The global pointer is empty only during the jump and must be put back afterwards, also when
  // there was no person to go to.
  Frmkalender = nullptr;
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  if (persoonId != 0 && h.gotoPersoon) h.gotoPersoon(persoonId, true);
  Frmkalender = venster;
}

void TcmpKalender::GrdKalenderDblClick() {
  if (PageControl1->currentWidget() != TabPersonen) return;
  const uint32_t id = PersoonVanRij(GrdKalender->CurrentRow());
  if (id == 0) return;
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  if (h.gotoPersoon) h.gotoPersoon(id, true);
  if (h.toon) h.toon();
}

// Works on key release because the grid has moved its current row by then; on key press the
// previous person would be read.
void TcmpKalender::GrdKalenderKeyUp(QKeyEvent* event) {
  if (boom_ == nullptr) return;
  switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      GrdKalenderClick();
      GaNaar(PersoonVanRij(GrdKalender->CurrentRow()));
      break;
    default:
      break;
  }
  IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
}

// The matching step runs on both tabs, the Ctrl pop-up only where rows are persons.
bool TcmpKalender::IdleHandler() {
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  if (boom_ != nullptr && h.onlineMatchingStap) h.onlineMatchingStap(*boom_);
  if (PageControl1->currentWidget() != TabPersonen) return false;
  // Asks for the real state of the keyboard, since an idle step has no key event that could tell
  // it.
  const Qt::KeyboardModifiers toetsen = QGuiApplication::queryKeyboardModifiers();
  TcmpPersonenlijst::SamenvattingStap(
      GrdKalender, KalenderHintStaat(), toetsen, this,
      [this](const QPoint&, int row) { return PersoonVanRij(row); });
  return false;
}

void TcmpKalender::butUitvoerClick() {
  const bool personen = PageControl1->currentWidget() == TabPersonen;
  if (personen && (boom_ == nullptr || lijst_.Aantal() == 0)) return;
  HtmlGrid* bron = personen ? GrdKalender : GrdFeestdagen;
  int boven = 0;
  int onder = -1;
  // Takes the first and the last selected row; rows between them count even when not selected, so
  // rows 3 and 7 give the block 3 to 7. The start values 0 and -1 remain when nothing is selected.
  for (int r = 1; r < bron->RowCount(); ++r) {
    if (!bron->IsRowSelected(r)) continue;
    if (boven == 0) boven = r;
    onder = r;
  }
  int van = 1;
  int tot = 1;
  KalenderRapportRijen(boven, onder, personen ? lijst_.Aantal() : kFeestdagRijen, van, tot);
  // Captures the locals by reference, so it has to run before this method returns.
  const auto schrijf = [&] {
    RapportIntern rapport(TranslateTekst(personen ? "Kalender" : "Feestdagen"), kVensterPreview);
    LijstVoortgang voortgang(personen ? TranslateTekst("Kalender") + " " + boom_->Naam()
                                      : TranslateTekst("Feestdagen"));
    rapport += personen ? KalenderRapportPersonen(*boom_, lijst_.Entries(), van, tot, *voortgang)
                        : KalenderRapportFeestdagen(van, tot, *voortgang);
    rapport.Sluit();
  };
  // Only the anniversaries list persons: the feast days need no question.
  const bool filter = Configuratie.Voorkeur.PrivacyfilterAan != 0;
  RapportMetPrivacy(personen && filter, schrijf);
}
