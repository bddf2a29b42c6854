/*
 * Builds the main window in code and ties its controls to the rest of the program. The constructor
 * makes menus, toolbars, panels and status bar, then runs FormCreate for the start-up state, and
 * connects the edit menu, navigation and fields last, when the controls exist. DataVeldToevoegen
 * registers a data field under its object name and marks it with properties that the filling code
 * and the edit menu read. Show, hide and activation events are passed on to the form's own
 * handlers. The destructor stops background work before the members it uses go.
 */
#include "mainwin/forms/frm_persoon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileIconProvider>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/hrd_version.h"
#include "app/log.h"
#include "app/registry.h"
#include "describe/online_match_status.h"
#include "mainwin/edit_menu.h"
#include "mainwin/forms/bladwijzer_balk.h"
#include "mainwin/forms/frm_persoon_bouw.h"
#include "mainwin/grid_anker.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "mainwin/veld_vulling.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/folders.h"
#include "ui/form_translator.h"
#include "ui/idle_scheduler.h"
#include "ui/symbool_beelden.h"

TFrmPersoon* FrmPersoon = nullptr;
// Indexed by symbol number; a picture that failed to load stays a null image.
std::array<QImage, kAantalSymbolen> SymboolBitmaps;
// Starts true and turns false at the first failed load; a later successful load does not set it
// back.
bool SymboolBitmapsGeladen = true;
// Borrowed from the main window, which owns the provider and clears this pointer in its
// destructor.
QFileIconProvider* SysteemIconen = nullptr;

namespace frm_persoon_bouw {

// The part before the bar becomes the tool tip: "Open|Open a file" shows "Open", and the whole
// text goes to HintIcoonNummer. Without a bar, or with nothing after it, no icon number is set.
void ZetHint(QWidget* control, const char* hint) {
  if (hint == nullptr) return;
  const std::string tekst(hint);
  const size_t bar = tekst.find('|');
  control->setToolTip(Cp1252ToQString(tekst.substr(0, bar)));
  if (bar != std::string::npos && bar + 1 < tekst.size()) {
    control->setProperty(kHintIcoonProperty, HintIcoonNummer(tekst));
  }
}

// With no ouder the dock has no parent, and the caller must place it or free it.
QDockWidget* MaakDock(QSplitter* ouder, const char* naam, const char* titel, const char* hint) {
  auto* dock = new QDockWidget(Cp1252ToQString(titel));
  dock->setObjectName(QString::fromLatin1(naam));
  // Panels stay where the window puts them: no floating, no closing.
  dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  ZetHint(dock, hint);
  if (ouder != nullptr) ouder->addWidget(dock);
  return dock;
}

QSplitter* MaakMultiDock(Qt::Orientation richting, const char* naam, QWidget* ouder) {
  auto* md = new QSplitter(richting, ouder);
  md->setObjectName(QString::fromLatin1(naam));
  // Keeps the user from dragging a panel down to nothing.
  md->setChildrenCollapsible(false);
  return md;
}

// Room for 28 average characters, the frame on both sides and 6 spare pixels: with 6 pixels a
// character and a frame of 2 that is 168 + 4 + 6 = 178.
void ZetPlaatsBreedte(QLineEdit* plaats) {
  plaats->setMinimumWidth(plaats->fontMetrics().averageCharWidth() * 28 +
                          2 * plaats->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6);
}

QLabel* MaakLabel(const char* naam, const char* tekst, QWidget* ouder) {
  auto* label = new QLabel(Cp1252ToQString(tekst), ouder);
  if (naam != nullptr) label->setObjectName(QString::fromLatin1(naam));
  return label;
}

}  // namespace frm_persoon_bouw

bool LaadSymboolBitmaps(const std::string& data_map) {
  bool alle = true;
  // Goes on after a missing picture, so that the others are still available.
  for (size_t n = 0; n < SymboolBitmaps.size(); ++n) {
    SymboolBitmaps[n] = LaadSymboolBeeld(data_map, static_cast<int>(n));
    if (SymboolBitmaps[n].isNull()) alle = false;
  }
  if (!alle) SymboolBitmapsGeladen = false;
  return alle;
}

TFrmPersoon::TFrmPersoon(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmPersoon"));
  setWindowTitle(QStringLiteral("Geen stamboom open"));
  QFont lettertype = font();
  lettertype.setFamilies({QStringLiteral("Tahoma"), lettertype.family()});
  setFont(lettertype);

  // The control tree, as the form declares it; the toolbars show actions.
  BouwMenus();
  BouwToolbars();
  auto* centraal = new QWidget(this);
  centraal->setObjectName(QStringLiteral("Centraal"));
  auto* layout = new QVBoxLayout(centraal);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Splitter2 = new QSplitter(Qt::Horizontal, centraal);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter2->setChildrenCollapsible(false);
  Splitter2->setOpaqueResize(true);
  connect(Splitter2, &QSplitter::splitterMoved, this, [this] { SplitLeftRightMoved(); });
  layout->addWidget(Splitter2, 1);
  BouwLinkerPaneel();
  BouwRechterPaneel();
  // Of 3500 parts the left panel gets 1000, or two sevenths: about 200 of 700 pixels, as far as
  // the minimum sizes allow.
  Splitter2->setSizes({1000, 2500});  // weights, as a new window divides its width
  // The bookmark strip lies at the foot, hidden while there is no bookmark.
  auto* bladwijzers = new BladwijzerBalk(centraal);
  pagTabPersoon = bladwijzers;
  pagTabPersoon->setObjectName(QStringLiteral("pagTabPersoon"));
  pagTabPersoon->hide();
  ZetPopup(pagTabPersoon, "pupTabPerson");
  bladwijzers->geklikt = [this](int) { pagTabPersoonChange(); };
  layout->addWidget(pagTabPersoon);
  PnlInvisible = new QWidget(centraal);
  PnlInvisible->setObjectName(QStringLiteral("PnlInvisible"));
  PnlInvisible->hide();
  setCentralWidget(centraal);
  BouwStatusBalk();
  TimerTovan = new QTimer(this);
  TimerTovan->setObjectName(QStringLiteral("TimerTovan"));
  KoppelAchtergrond();
  // Comes after the building steps because it uses the panels, tabs and buttons directly, and
  // restoring a toolbar layout needs the toolbars to exist.
  FormCreate();

  // The log window belongs to the application, which frees it.
  if (FrmLog == nullptr) FrmLog = new TFrmLog();
  VeldTekst.clear();
  VeldWaarde = 0;
  VeldOpgeslagen = true;
  ZoekCriterium = SelectieCriterium::Zoekregel();
  MaakGrids();
  // Marked before the connecting below, since fields without a mark are passed over there.
  DebugMemo->setProperty(kVeldSoortEigenschap, QString::fromLatin1(kVeldSoortMemo));
  KoppelEditVelden();
  KoppelNavigatie();
  KoppelVelden();
}

TFrmPersoon::~TFrmPersoon() {
  // The tree and the current person are freed by the tree's close, before.
  IdleScheduler::Instance().Remove(this);
  // Another window may have put its own provider here; that one is left alone.
  if (SysteemIconen == systeem_iconen_.get()) SysteemIconen = nullptr;
  // The update check writes into NieuwePlugins, which goes before it.
  if (!PluginThread.Gestopt()) PluginThread.Abort(false);
  // An exchange uses the token and the rate limits: it ends before they go.
  TovanThread.Sluit();
}

void TFrmPersoon::FormCreate() {
  // With this as context the connection to the application ends together with the window.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) AppActivate();
  });
  PnlLinks->hide();
  PnlRechts->hide();
  LaadSymboolBitmaps(platform::ProgramDataFolder());
  IdleScheduler::Instance().Clear();

  PageMain->setCurrentIndex(0);
  PageMain->setTabVisible(PageMain->indexOf(TabPersHuwelijk), false);
  PageHuwelijk->setCurrentWidget(TabTHHKHuwelijk);

  systeem_iconen_ = std::make_unique<QFileIconProvider>();
  SysteemIconen = systeem_iconen_.get();

  // Without a register the toolbars keep the layout they were built with.
  if (Register* reg = HuidigRegister()) {
    toolbar_indeling_hersteld_ = HerstelToolbarIndeling(*reg, HrdVersion::Programma().IsBeta());
  }

  if (QMenu* taal = Menu(QStringLiteral("MenuTaal"))) taal->menuAction()->setVisible(false);
  if (QMenu* product = Menu(QStringLiteral("menuHelmrod"))) {
    product->menuAction()->setVisible(DebugModus || GeheugenModus);
  }
  if (QAction* log = Actie(QStringLiteral("mitLog"))) log->setVisible(DebugModus);
  if (QAction* monitor = Actie(QStringLiteral("MitGeheugenMonitor"))) {
    monitor->setVisible(GeheugenModus);
  }
  PageMain->setTabVisible(PageMain->indexOf(TabDebug), DebugModus);
  PageMain->setTabVisible(PageMain->indexOf(TabOnlineInformatie), MatchModus);
  // Hiding tabs can move the selection, so the first tab is chosen again once the visible set is
  // final.
  PageMain->setCurrentIndex(0);

  // The goto buttons go straight to the first person; their lists are in
  // the "Ga naar" menu.
  for (QToolButton* knop :
       {ButGotoMoeder, ButGotoVader, ButGotoGezin, ButGotoPartner, ButGotoKind}) {
    knop->setMenu(nullptr);
    knop->setPopupMode(QToolButton::DelayedPopup);
  }
}

// Returns true only when the stored layout was applied in full. A missing or empty value, text
// that is not valid base64, or a state that Qt refuses gives false and leaves the current layout.
bool TFrmPersoon::HerstelToolbarIndeling(Register& reg, bool beta) {
  const std::optional<std::string> waarde = reg.ReadString(ToolbarSleutel(beta), kToolbarWaarde);
  if (!waarde || waarde->empty()) return false;
  const QByteArray::FromBase64Result staat = QByteArray::fromBase64Encoding(
      QByteArray::fromStdString(*waarde), QByteArray::AbortOnBase64DecodingErrors);
  if (!staat) return false;
  // Taken before the attempt, as restoreState may have moved some bars by the time it fails.
  const QByteArray huidige = saveState();
  if (restoreState(*staat)) return true;
  restoreState(huidige);  // a half-read layout gives way to the one before
  return false;
}

// The counterpart of HerstelToolbarIndeling: the same state, in the base64 text that it decodes.
std::string TFrmPersoon::ToolbarIndelingTekst() const {
  return saveState().toBase64().toStdString();
}

QWidget* TFrmPersoon::DataVeld(const QString& naam) const {
  auto it = data_veld_namen_.find(naam);
  return it == data_veld_namen_.end() ? nullptr : it->second;
}

// The object name must be set beforehand, as it is the key for DataVeld. A second control with the
// same name takes over that key, while data_velden_ keeps both.
void TFrmPersoon::DataVeldToevoegen(QWidget* control) {
  data_velden_.push_back(control);
  const QString naam = control->objectName();
  data_veld_namen_[naam] = control;
  // The rebuild fills a control by this kind, not by its class.
  std::string_view soort = kVulSoortTekst;
  // A control that is neither a label nor a button is filled as text.
  if (qobject_cast<QLabel*>(control) != nullptr) {
    soort = kVulSoortLabel;
  } else if (qobject_cast<QAbstractButton*>(control) != nullptr) {
    soort = kVulSoortVlag;
  }
  control->setProperty(kVulSoortEigenschap, QString::fromLatin1(soort.data(), soort.size()));
  // The material's publish mark and the two kinds of ending act at once;
  // every other field is stored when it loses the focus.
  const bool veld =
      qobject_cast<QLineEdit*>(control) != nullptr ||
      qobject_cast<QPlainTextEdit*>(control) != nullptr ||
      (qobject_cast<QAbstractButton*>(control) != nullptr && naam != QLatin1String("_PHOTPRIV") &&
       naam != QLatin1String("_DIVREG") && naam != QLatin1String("_DIVSPOK"));
  // The controls left out are still registered and filled; they just get no enter and exit
  // handling.
  if (!veld) return;
  // The edit menu works on the one-line and multi-line data fields.
  if (qobject_cast<QLineEdit*>(control) != nullptr) {
    control->setProperty(kVeldSoortEigenschap, QString::fromLatin1(kVeldSoortEdit));
  } else if (qobject_cast<QPlainTextEdit*>(control) != nullptr) {
    control->setProperty(kVeldSoortEigenschap, QString::fromLatin1(kVeldSoortMemo));
  }
  frm_persoon_bouw::OpGebeurtenis(control, QEvent::FocusIn,
                                  [this, control](QEvent*) { VeldEnter(control); });
  // A menu that opens takes the keys, not the field: the field is not left,
  // so that the edit menu works on it and it keeps its selection and undo.
  frm_persoon_bouw::OpGebeurtenis(control, QEvent::FocusOut, [this, control](QEvent* e) {
    if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) VeldExit(control);
  });
}

// An index out of range gives null, so callers must check the result.
QLabel* TFrmPersoon::StatusPanel(int index) const {
  if (index < 0 || index >= static_cast<int>(status_panelen_.size())) return nullptr;
  return status_panelen_[static_cast<size_t>(index)];
}

void TFrmPersoon::ZetPopup(QWidget* control, const char* popup) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  const QString naam = QString::fromLatin1(popup);
  // The menu is looked up by name at each request, so it need not exist yet when the control is
  // set up; an unknown name opens nothing.
  connect(control, &QWidget::customContextMenuRequested, this, [this, control, naam](QPoint p) {
    if (QMenu* menu = Menu(naam)) menu->popup(control->mapToGlobal(p));
  });
}

void TFrmPersoon::SetStandaardKolommen(CONFIGURATIE_REC& rec) {
  SchrijfStandaardKolommen(rec, OnlineMatchStatus == kOnlineMatchUit);
  // The people of an open tree are sorted again after the columns are reset; an empty tree has
  // nothing to sort.
  if (OpenStamboom != nullptr && OpenStamboom->Personen().Aantal() > 0) {
    OpenStamboom->Personen().SortPersonen();
  }
}

// Mind the order: height comes before width. The position is that of the frame, the size that of
// the area inside it.
void TFrmPersoon::PlaatsVenster(int left, int top, int height, int width) {
  move(left, top);
  resize(width, height);
}

void TFrmPersoon::showEvent(QShowEvent* event) {
  // Translated before FormShow, which thus finds the texts in the chosen language. Qt also sends
  // show and hide events when a window is restored or minimised, so this pair can run many times.
  TranslateControl(this);
  QMainWindow::showEvent(event);
  FormShow();
}

void TFrmPersoon::hideEvent(QHideEvent* event) {
  // Puts the built-in texts back, so that the next show translates from those and not from an
  // earlier translation.
  TranslateControlBack(this);
  QMainWindow::hideEvent(event);
}

void TFrmPersoon::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The same event reports both gaining and losing activation; isActiveWindow tells which.
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      FormActivate();
    } else {
      FormDeactivate();
    }
  }
}
