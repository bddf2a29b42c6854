/*
 * Shows a list of person ids as rows of a one-column grid and passes what the user does with a row
 * on to the main window. SetPersonen stores the ids and sizes the grid; after that the grid asks
 * CelTekst for its cell text, so no row text is kept here. Keys, double clicks and match badges
 * arrive as grid callbacks, which turn a row or link into a person id before using the tree or the
 * hooks of TcmpPersonenlijst::Hoofdvenster(). Activation installs the idle step; deactivation or
 * hiding removes it. The stored criterion and ids also feed the overview page and the new group.
 */
#include "groups/forms/frm_lijst.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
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
#include "frames/personenlijst_hint.h"
#include "frames/rapport_privacy.h"
#include "groups/forms/grid_springen.h"
#include "groups/forms/groepen_iconen.h"
#include "groups/groepen_beheer.h"
#include "groups/groepen_overzicht.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/myheritage_match.h"
#include "reports/rapport_intern.h"
#include "settings/configuratie.h"
#include "ui/form_translator.h"
#include "ui/helmrod_help.h"
#include "ui/html_grid.h"
#include "ui/idle_scheduler.h"
#include "ui/symbool_beelden.h"

TFrmLijst* FrmLijst = nullptr;

namespace {

// Static, so the hover state of the person summary lasts from one idle step to the next; all
// instances of the window share it.
PersonenlijstHintStaat& GroepLijstHintStaat() {
  static PersonenlijstHintStaat staat;
  return staat;
}

// The person id of a match badge's link (its target is the id); false for
// any other link.
bool PersoonVanLink(const std::string& href, uint32_t& id) {
  // At most nine digits keeps the value at or below 999999999, so it fits in uint32_t and stoul
  // cannot throw. "12a" and "-5" are refused here; "0" does parse, but gives false below.
  if (href.empty() || href.size() > 9 ||
      !std::all_of(href.begin(), href.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  id = static_cast<uint32_t>(std::stoul(href));
  return id != 0;
}

}  // namespace

TFrmLijst::TFrmLijst(QWidget* parent, Stamboom* boom) : QWidget(parent, Qt::Window), boom_(boom) {
  setObjectName(QStringLiteral("FrmLijst"));
  setWindowTitle(QStringLiteral("Zoekresultaat"));
  SetHelpContext(this, 40000000);
  auto* lagen = new QVBoxLayout(this);
  lagen->setContentsMargins(0, 0, 0, 0);
  lagen->setSpacing(0);
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar->setIconSize(QSize(16, 16));
  QAction* lijst = ToolBar->addAction(GroepenIcoon(1), QStringLiteral("Overzicht..."));
  lijst->setObjectName(QStringLiteral("ButLijst"));
  lijst->setToolTip(QStringLiteral("Overzicht..."));
  ToolBar->addSeparator();
  QAction* groep =
      ToolBar->addAction(GroepenIcoon(7), QStringLiteral("Bewaar als nieuwe groep..."));
  groep->setObjectName(QStringLiteral("ButGroep"));
  groep->setToolTip(QStringLiteral("Bewaar als nieuwe groep..."));
  connect(lijst, &QAction::triggered, this, [this] { ButLijstClick(); });
  connect(groep, &QAction::triggered, this, [this] { ButGroepClick(); });
  lagen->addWidget(ToolBar);

  GrdPersonen = new HtmlGrid(this);
  GrdPersonen->setObjectName(QStringLiteral("GrdPersonen"));
  GrdPersonen->SetColCount(1);
  GrdPersonen->SetFixedRows(0);
  // Font height plus 4 pixels, with a floor of 18: a height of 12 gives 18, a height of 20 gives
  // 24. changeEvent works it out again when the font changes.
  GrdPersonen->SetDefaultRowHeight(std::max(18, QFontMetrics(font()).height() + 4));
  GrdPersonen->SetRowCount(1);
  GrdPersonen->SetSelectieModus(HtmlGrid::SelectieModus::Bereik);
  GrdPersonen->SetIcons(SymboolIconen(kGridSymbolen));
  GrdPersonen->SetCelTekstBron([this](int col, int row) { return CelTekst(col, row); });
  KoppelSpringen(*GrdPersonen, [this](int row, bool focus) { SpringNaar(row, focus); });
  // Only the match badge is a link here; nothing else opens.
  GrdPersonen->OnAnchorClick = [this](int, int, const std::string& href, bool& zelf) {
    zelf = false;
    OpenMatch(href);
  };
  GrdPersonen->OnAnchorEnter = [this](int, int, const std::string& href) {
    uint32_t id = 0;
    // A hint appears only while this window is active, and only for a link that holds a person id.
    if (!isActiveWindow() || !PersoonVanLink(href, id) || boom_ == nullptr || FrmHint == nullptr) {
      return;
    }
    const std::string hint = boom_->GetMatchHint(id, true);
    if (hint.empty()) return;
    const QPoint p = QCursor::pos();
    FrmHint->ShowAt(
        p.x() + 15, p.y() + 15, [this] { return IdleHandler(); }, hint);
  };
  GrdPersonen->OnAnchorExit = [](int, int, const std::string&) {
    if (FrmHint != nullptr && FrmHint->isVisible()) FrmHint->hide();
  };
  lagen->addWidget(GrdPersonen, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  status->setSizeGripEnabled(false);
  status_ = new QLabel(status);
  status_->setObjectName(QStringLiteral("StatusPaneel"));
  SetControlTag(status_, 1);
  status->addWidget(status_, 1);
  lagen->addWidget(status);
  status_->setText(Cp1252ToQString(StatusTekst()));
}

TFrmLijst::~TFrmLijst() {
  // hideEvent clears aangemeld_, so this removes a window that is still registered when it is
  // destroyed. The global pointer is reset only if it refers to this instance; another window
  // stored there stays reachable.
  if (aangemeld_ && FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  if (FrmLijst == this) FrmLijst = nullptr;
}

void TFrmLijst::SetPersonen(std::vector<uint32_t> personen) {
  personen_ = std::move(personen);
  // The grid keeps one row even for an empty result. That row has no person behind it, so
  // CelTekst, SpringNaar and the idle lookup each test the row against personen_.size().
  GrdPersonen->SetRowCount(std::max<int>(1, static_cast<int>(personen_.size())));
  GrdPersonen->Repaint();
  status_->setText(Cp1252ToQString(StatusTekst()));
}

std::string TFrmLijst::StatusTekst() const {
  return TranslateTekst("Aantal personen") + ": " + std::to_string(personen_.size());
}

std::string TFrmLijst::CelTekst(int col, int row) const {
  if (col != 0 || boom_ == nullptr || row < 0 || static_cast<size_t>(row) >= personen_.size()) {
    return {};
  }
  // The person is fetched again for each cell request, so a repaint shows the current data. An id
  // the tree no longer knows comes back as 0 and leaves the row blank.
  const PERSOON_REC p = boom_->Personen().GetPersoon(personen_[static_cast<size_t>(row)]);
  if (p.persoon.id == 0) return {};
  // Only the summary is escaped, because the colour tag and the symbols are markup themselves. The
  // closing tag belongs to the one GetKleurFontTag opens.
  return boom_->GetKleurFontTag(p) + EscapeHtmlNaam(boom_->GetPersoonSamenvatting(p, true)) +
         boom_->GetSymbolenHtml(p.persoon.id, true) + "</FONT>";
}

// Makes the row's person current in the main window. With toon (Enter or a double click) that
// window is also brought up; the cursor keys pass false, so the user can browse on here.
void TFrmLijst::SpringNaar(int rij, bool toon) {
  if (rij < 0 || static_cast<size_t>(rij) >= personen_.size()) return;
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  if (h.gotoPersoon) h.gotoPersoon(personen_[static_cast<size_t>(rij)], true);
  if (toon && h.toon) h.toon();
}

void TFrmLijst::OpenMatch(const std::string& href) {
  uint32_t id = 0;
  if (!PersoonVanLink(href, id) || boom_ == nullptr) return;
  // A match with person id 0 means there is nothing to open, for instance when the badge was drawn
  // before the match went away.
  const MyHeritageMatch match = boom_->GetMatchVanPersoon(id, 1);
  if (match.personId == 0) return;
  // The address came from a server: only a secure web address is opened.
  if (boom_->GetZoekresultaatUrl(match).rfind("https://", 0) != 0) {
    WriteLog("Zoekresultaat van persoon " + href + " niet geopend: geen https-adres.");
    return;
  }
  boom_->ShowZoekresultaat(match);
}

void TFrmLijst::ButLijstClick() {
  if (boom_ == nullptr) return;
  // The page is built inside the callback, so the privacy choice is settled before any person is
  // written to it.
  RapportMetPrivacy(Configuratie.Voorkeur.PrivacyfilterAan != 0, [this] {
    RapportIntern rapport(TranslateTekst("Zoekresultaat"), kVensterPreview);
    rapport += ZoekresultaatHtml(*boom_, criterium_, personen_);
    rapport.Sluit();
  });
}

void TFrmLijst::ButGroepClick() {
  if (boom_ == nullptr) return;
  uint32_t groepId = 0;
  try {
    groepId = BewaarZoekresultaat(*boom_, criterium_, personen_);
  } catch (const Exception& e) {
    // After a failure groepId is still 0: the main window is refreshed all the same, but this
    // window stays open with its result. Only a saved group leads on to the groups window and
    // closes this one.
    ShowFout(TranslateTekst(e.Message()), this);
  }
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  if (h.refreshPersoon) h.refreshPersoon();
  if (groepId == 0) return;
  if (h.toonGroepen) h.toonGroepen(groepId);
  close();
}

bool TFrmLijst::IdleHandler() {
  PersonenlijstHoofdvenster& h = TcmpPersonenlijst::Hoofdvenster();
  if (boom_ != nullptr && h.onlineMatchingStap) h.onlineMatchingStap(*boom_);
  TcmpPersonenlijst::SamenvattingStap(
      GrdPersonen, GroepLijstHintStaat(), QGuiApplication::queryKeyboardModifiers(), this,
      [this](const QPoint&, int row) -> uint32_t {
        // Id 0 stands for no person, as on the blank row of an empty list.
        return row >= 0 && static_cast<size_t>(row) < personen_.size()
                   ? personen_[static_cast<size_t>(row)]
                   : 0;
      });
  return false;
}

void TFrmLijst::showEvent(QShowEvent* event) {
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterZoekLijst);
  aangemeld_ = true;
  // Set again after TranslateControl, so that the label shows the count in the language now in
  // use.
  status_->setText(Cp1252ToQString(StatusTekst()));
  // A window narrower than 300 pixels gets the default size; at 300 or wider the size it already
  // has is kept.
  if (width() < 300) resize(489, 640);
  QWidget::showEvent(event);
}

void TFrmLijst::hideEvent(QHideEvent* event) {
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  aangemeld_ = false;
  // The installed step captures this window, so it must not stay behind in the scheduler once the
  // window is hidden.
  IdleScheduler::Instance().Remove(this);
  QWidget::hideEvent(event);
}

void TFrmLijst::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    GrdPersonen->SetDefaultRowHeight(std::max(18, QFontMetrics(font()).height() + 4));
  }
  if (event->type() == QEvent::ActivationChange && isVisible()) {
    if (isActiveWindow()) {
      if (FrmVensters != nullptr) FrmVensters->SelectVenster(this);
      IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
    } else {
      IdleScheduler::Instance().Remove(this);
    }
  }
  QWidget::changeEvent(event);
}

void TFrmLijst::keyPressEvent(QKeyEvent* event) {
  // The shared window keys go first; a key handled there does not reach QWidget.
  if (VensterToets(this, *event)) return;
  QWidget::keyPressEvent(event);
}

void TFrmLijst::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The single column follows the viewport rather than the window, which leaves room for a scroll
  // bar; it never gets narrower than 40 pixels.
  GrdPersonen->SetColWidth(0, std::max(40, GrdPersonen->viewport()->width()));
}
