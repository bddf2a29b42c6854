/*
 * Shows the findings of a check in a grid and lets the user act on the persons in them. SetRegels
 * hands over the rows, which stay in regels_; the grid asks for the text of a cell through a
 * callback, so the rows are the single source for drawing, clicking and reporting. A mouse
 * position is turned into a person by its height within the cell, after which Ga takes the main
 * window there or the menu excludes the person from later checks. The toolbar button writes the
 * selected rows as an HTML list. From show to hide the window is also in the window list and has a
 * task in the idle scheduler, and both must be withdrawn before it is destroyed.
 */
#include "checks/forms/frm_controle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "app/forms/frm_progressbar.h"
#include "app/forms/frm_vensters.h"
#include "app/tekst_escapes.h"
#include "app/translate.h"
#include "app/vensters.h"
#include "app/vraag.h"
#include "checks/controle_weergave.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/rapport_privacy.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/gauge_voortgang.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/screen_helpers.h"

TfrmControle* frmControle = nullptr;

namespace {

constexpr int kHelpControle = 11513200;
constexpr int kPreviewLijst = 15;
constexpr const char* kPrivacyControleVraag =
    "Het privacyfilter is actief. Daardoor worden mogelijk niet alle gegevens in het rapport "
    "opgenomen. Moet bij het maken van het rapport rekening gehouden worden met het "
    "privacyfilter?";

}  // namespace

TfrmControle::TfrmControle(QWidget* parent, Stamboom* boom)
    : QWidget(parent, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("frmControle"));
  setWindowTitle(QStringLiteral("Controle"));
  SetHelpContext(this, kHelpControle);
  auto* laag = new QVBoxLayout(this);
  laag->setContentsMargins(0, 0, 0, 0);
  laag->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ButInstelling = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                      QStringLiteral("Pagina instelling..."));
  ButInstelling->setObjectName(QStringLiteral("ButInstelling"));
  ButInstelling->setToolTip(QStringLiteral("Pagina instelling..."));
  connect(ButInstelling, &QAction::triggered, this, [this] { ButInstellingClick(); });
  laag->addWidget(ToolBar1);

  List = new HtmlGrid(this);
  List->setObjectName(QStringLiteral("List"));
  List->SetFixedRows(0);
  List->SetColCount(1);
  List->SetRowCount(1);
  List->SetSelectieModus(HtmlGrid::SelectieModus::Bereik);
  List->SetActiveCellBold(true);
  List->SetHomeEndRows(true);
  // The grid asks for cell text when it needs it, and the row height is set on that occasion. Each
  // row gets one line extra as space: three lines at a default height of 20 give 80. The height is
  // set only when it differs, so asking again for an unchanged row alters nothing.
  List->SetCelTekstBron([this](int, int row) -> std::string {
    // With no findings the grid still has one row, for which there is no entry in regels_.
    if (row < 0 || static_cast<size_t>(row) >= regels_.size()) return {};
    const ControleCel cel = ControleCelTekst(regels_[static_cast<size_t>(row)]);
    const int hoogte = (cel.regels + 1) * List->DefaultRowHeight();
    if (List->RowHeight(row) != hoogte) List->SetRowHeight(row, hoogte);
    return cel.html;
  });
  // The grid reports the row of a double-click but not the point, and the point decides between
  // person 1 and 2. eventFilter has stored it in muis_ by then.
  List->OnDblClick = [this](int, int row) { ListClickCell(row, muis_); };
  List->OnKeyUp = [this](QKeyEvent* e) { ListKeyUp(e->key()); };
  // In a scrolling widget the mouse events go to the viewport, so a filter on List itself would
  // miss them.
  List->viewport()->installEventFilter(this);
  laag->addWidget(List, 1);

  popActie = new QMenu(this);
  popActie->setObjectName(QStringLiteral("popActie"));
  mitUitsluiten = popActie->addAction(QStringLiteral("Persoon uitsluiten van controle"));
  mitUitsluiten->setObjectName(QStringLiteral("mitUitsluiten"));
  connect(mitUitsluiten, &QAction::triggered, this, [this] { MitUitsluitenClick(); });

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar1"));
  StatusPaneel1 = new QLabel(status);
  StatusPaneel2 = new QLabel(status);
  status->addWidget(StatusPaneel1);
  status->addWidget(StatusPaneel2, 1);
  laag->addWidget(status);
}

TfrmControle::~TfrmControle() {
  // The scheduler holds a function that uses this object, so it has to be removed before the
  // object is gone. This also covers a window destroyed without being hidden first.
  IdleScheduler::Instance().Remove(this);
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  if (frmControle == this) frmControle = nullptr;
}

void TfrmControle::SetRegels(std::vector<CONTROLE_REGEL> regels) {
  // The rows are replaced before the grid changes its row count, because the cell callback reads
  // regels_ and may be asked at once.
  regels_ = std::move(regels);
  // The grid keeps at least one row; the status bar shows the true number, so 0 for an empty list.
  List->SetRowCount(std::max<int>(1, static_cast<int>(regels_.size())));
  StatusPaneel1->setText(QString::number(regels_.size()));
  List->Repaint();
}

// Gives the person under a point in viewport coordinates, or 0 when there is no finding there. It
// is more than a lookup: ControleGekozenPersoon also records the picked line in the row.
uint32_t TfrmControle::GetAangekliktePersoon(QPoint lokaal) {
  if (regels_.empty()) return 0;
  int col = 0;
  int row = 0;
  if (!List->CellAt(lokaal, col, row)) return 0;
  if (row < 0 || static_cast<size_t>(row) >= regels_.size()) return 0;
  // The height within the cell counts, not within the window: with the cell's top at 100 and a row
  // height of 20, y = 125 becomes 25 and falls on the second line.
  const QRect cel = List->CellRect(col, row);
  return ControleGekozenPersoon(regels_[static_cast<size_t>(row)], lokaal.y() - cel.top(),
                                List->DefaultRowHeight());
}

void TfrmControle::Ga(uint32_t persoonId) {
  if (persoonId == 0) return;
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  // Both handlers belong to the main window and may be unset; each is tested apart, so one can
  // work without the other.
  if (h.gotoPersoon) h.gotoPersoon(persoonId, true);
  if (h.toon) h.toon();
}

void TfrmControle::ListClickCell(int row, QPoint lokaal) {
  if (row < 0 || static_cast<size_t>(row) >= regels_.size()) return;
  Ga(GetAangekliktePersoon(lokaal));
}

void TfrmControle::ListKeyUp(int key) {
  // Only the keys that move through the rows make the main window follow. Other keys, such as F1,
  // leave it where it is.
  if (key != Qt::Key_Home && key != Qt::Key_End && key != Qt::Key_Up && key != Qt::Key_Down) return;
  const int row = List->CurrentRow();
  if (row < 0 || static_cast<size_t>(row) >= regels_.size()) return;
  CONTROLE_REGEL& r = regels_[static_cast<size_t>(row)];
  // The keyboard chooses a row and not a line, so the pick goes back to the first line and person
  // 1, also when the mouse had picked person 2 earlier.
  r.regel = 0;
  Ga(r.persoonId1);
  List->Repaint();
}

void TfrmControle::PopActiePopup(QPoint lokaal) {
  int col = 0;
  int row = 0;
  // The row under the pointer becomes current first, so the user sees which finding the menu is
  // about.
  if (List->CellAt(lokaal, col, row)) List->SetCurrentRow(row);
  // Kept in a member because the menu opens without waiting; MitUitsluitenClick reads it when the
  // item is chosen. An id of 0 makes that handler do nothing.
  uitsluitenId_ = GetAangekliktePersoon(lokaal);
  if (uitsluitenId_ != 0 && boom_ != nullptr) {
    const PERSOON* p = boom_->Personen().FindPersoon(uitsluitenId_);
    // Greyed out for a person who is no longer in the tree or is already excluded.
    mitUitsluiten->setEnabled(p != nullptr && (p->flagsC & persoon_vlag::kCGeenControle) == 0);
  }
}

void TfrmControle::MitUitsluitenClick() {
  if (boom_ == nullptr || uitsluitenId_ == 0) return;
  try {
    // Looked up again, since the person may have been removed after the menu was opened.
    const PERSOON* opgeslagen = boom_->Personen().FindPersoon(uitsluitenId_);
    if (opgeslagen == nullptr) return;
    // SavePersoon is given the old and the new record, so the change is made in a copy, and the
    // flag is the one thing in which they differ.
    const PERSOON_REC oud = boom_->Personen().Kopie(*opgeslagen);
    PERSOON_REC nieuw = oud;
    nieuw.persoon.flagsC |= persoon_vlag::kCGeenControle;
    if (!boom_->SavePersoon(oud, nieuw, true)) return;  // it said why
    PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
    // The main window is refreshed if it has a handler for it. The finding stays in this list, as
    // the rows are not checked again.
    if (h.refreshPersoon) h.refreshPersoon();
  } catch (const std::exception& e) {
    ShowFout(e.what(), this);
  }
}

// Writes the check list in fixed steps: the privacy choice, the rows, the page with its heading,
// the body, and then Sluit. Stopping at the privacy question leaves before a page or progress bar
// exists.
void TfrmControle::ButInstellingClick() {
  if (regels_.empty() || boom_ == nullptr) return;
  try {
    // With the filter on the user chooses whether the list obeys it.
    const bool filterAan = Configuratie.Voorkeur.PrivacyfilterAan != 0;
    const PrivacyKeuze keuze = VraagPrivacy(filterAan, kPrivacyControleVraag);
    if (keuze == PrivacyKeuze::Gestopt) return;
    // Not read again below, but it stays in scope until the end of the try block and so spans the
    // building of the list and the closing of the page.
    const PrivacyBesluit besluit(keuze);
    const std::vector<size_t> rijen = ControleLijstRijen(regels_.size(), List->SelectedRows());
    const std::string titel = TranslateTekst("Controlelijst");
    RapportIntern pagina(titel, kPreviewLijst);
    pagina += "<p><b>" + titel + " " + HtmlEscape(boom_->Naam()) + "</b></p>";
    if (frmProgressbar != nullptr) {
      frmProgressbar->setWindowTitle(Cp1252ToQString(titel));
      frmProgressbar->Voortgang().SetTekst("");
      // The body is made in one call, so the bar goes from 0 straight to the number of rows.
      frmProgressbar->Voortgang().SetMax(static_cast<int>(rijen.size()));
      frmProgressbar->Voortgang().SetPos(0);
      frmProgressbar->show();
    }
    Stamboom& boom = *boom_;
    // The list code knows only person numbers; this function looks up the summary in the tree for
    // each of them.
    pagina += ControleLijstHtml(regels_, rijen, [&boom](uint32_t id) {
      return boom.GetPersoonSamenvatting(boom.Personen().GetPersoon(id), false);
    });
    if (frmProgressbar != nullptr) {
      frmProgressbar->Voortgang().SetPos(static_cast<int>(rijen.size()));
      frmProgressbar->hide();
    }
    pagina.Sluit();
  } catch (const std::exception& e) {
    // An exception can come while the bar is showing, and the hide in the normal path is then
    // skipped.
    if (frmProgressbar != nullptr) frmProgressbar->hide();
    ShowFout(e.what(), this);
  }
}

// One step of work for idle moments: it gives the main window's online matching a turn if there is
// a tree and a handler, and then serves the summary of the person under the pointer.
bool TfrmControle::AppIdle() {
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  if (boom_ != nullptr && h.onlineMatchingStap) h.onlineMatchingStap(*boom_);
  TcmpPersonenlijst::SamenvattingStap(List, hint_, QGuiApplication::queryKeyboardModifiers(), this,
                                      [this](const QPoint& lokaal, int row) -> uint32_t {
                                        if (row < 0 || static_cast<size_t>(row) >= regels_.size())
                                          return 0;
                                        const QRect cel = List->CellRect(0, row);
                                        const int y = lokaal.y() - cel.top();
                                        const int band = List->DefaultRowHeight();
                                        const CONTROLE_REGEL& r = regels_[static_cast<size_t>(row)];
                                        // Stricter than ControleGekozenPersoon, and it records
                                        // nothing, so moving the mouse does not change the picked
                                        // line. With a band of 20, y = 25 gives person 2 or,
                                        // without one, 0; the messages below give 0 as well.
                                        if (y < band) return r.persoonId1;
                                        if (y < 2 * band && r.persoonId2 != 0) return r.persoonId2;
                                        return 0;
                                      });
  return false;
}

void TfrmControle::BewaarPlaats() {
  int32_t* p = Configuratie.Voorkeur.ControleVenster;
  // The order is top, left, height, width, and showEvent reads it back the same way; change both
  // together.
  p[0] = y();
  p[1] = x();
  p[2] = height();
  p[3] = width();
}

void TfrmControle::showEvent(QShowEvent* event) {
  TranslateControl(this);
  const int32_t* p = Configuratie.Voorkeur.ControleVenster;  // top, left, height, width
  // A stored size of 0 or less counts as not set and becomes 400, for width and height apart.
  const QSize maat(p[3] > 0 ? p[3] : 400, p[2] > 0 ? p[2] : 400);
  resize(maat);
  // The stored position is passed on only when both sizes are set; otherwise an empty rectangle
  // goes to PlaatsVenster.
  PlaatsVenster(this, parentWidget(),
                p[2] > 0 && p[3] > 0 ? QRect(QPoint(p[1], p[0]), maat) : QRect());
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterLog);
  aangemeld_ = true;
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  // With the top bit set the value is not used as a colour and the grid keeps its own. Otherwise
  // the lowest byte is red: 0x00FF8040 gives red 64, green 128 and blue 255.
  if ((v.KleurSelectie & 0x80000000u) == 0) {
    List->SetSelectionColor(QColor(static_cast<int>(v.KleurSelectie & 0xFF),
                                   static_cast<int>((v.KleurSelectie >> 8) & 0xFF),
                                   static_cast<int>((v.KleurSelectie >> 16) & 0xFF)));
  }
  IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });
  QWidget::showEvent(event);
}

void TfrmControle::hideEvent(QHideEvent* event) {
  TranslateControlBack(this);
  // The place is stored at each hide, so it is also kept when the window is closed and deletes
  // itself.
  BewaarPlaats();
  IdleScheduler::Instance().Remove(this);
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  QWidget::hideEvent(event);
}

void TfrmControle::changeEvent(QEvent* event) {
  // When the user returns to this window it installs its idle task again and is marked in the
  // window list. The visibility test keeps a window that is being hidden from undoing the removal
  // in hideEvent.
  if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow()) {
    IdleScheduler::Instance().Install(this, [this] { return AppIdle(); });
    if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
  }
  QWidget::changeEvent(event);
}

void TfrmControle::resizeEvent(QResizeEvent* event) {
  // The base class goes first. The single column then takes the full width of the viewport, so the
  // grid is one list without a gap beside it.
  QWidget::resizeEvent(event);
  List->SetColWidth(0, List->viewport()->width());
  List->Repaint();
}

void TfrmControle::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelmrodHelp::F1(this);
    return;
  }
  // Without a window list the key is passed on like any other.
  if (event->key() == Qt::Key_F9 && FrmVensters != nullptr) {
    FrmVensters->ShowList();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TfrmControle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List->viewport()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      // Stored and then passed on, because the grid must still handle the press for its own
      // selection.
      muis_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (event->type() == QEvent::ContextMenu) {
      const QPoint lokaal = static_cast<QContextMenuEvent*>(event)->pos();
      PopActiePopup(lokaal);
      popActie->popup(List->viewport()->mapToGlobal(lokaal));
      // The menu is fully dealt with here, so the event stops. PopActiePopup has to come before
      // popup, as it decides whether the item is enabled.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
