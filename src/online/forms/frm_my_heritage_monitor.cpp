/*
 * Builds a window with status boxes above a log, and advances the matching of its tree while it is
 * the active window. The constructor makes the widgets and registers AddLog as the receiver of the
 * match lines; the destructor withdraws it. ShowStatus fills the labels from one status value. A
 * change of activation installs or clears the idle handler, which calls StepOnlineMatching on the
 * tree. Showing and hiding the window enter it in FrmVensters and take it out again.
 */
#include "online/forms/frm_my_heritage_monitor.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/datum_tekst.h"
#include "app/forms/frm_vensters.h"
#include "app/tijd_tekst.h"
#include "app/vensters.h"
#include "model/stamboom.h"
#include "online/match_opslag.h"
#include "ui/form_translator.h"
#include "ui/idle_scheduler.h"
#include "ui/memo_veld.h"

TFrmMyHeritageMonitor* FrmMyHeritageMonitor = nullptr;

namespace {

// The label is made without a parent; it gets one, and with it an owner, when Kader or Waarde adds
// it to a layout that sits on a widget. The text is read as Cp1252.
QLabel* Label(const char* naam, const char* tekst, bool vet = false, bool eigen = false) {
  auto* l = new QLabel(Cp1252ToQString(tekst));
  l->setObjectName(QString::fromLatin1(naam));
  if (vet) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // Values are the program's own words and numbers, never translated.
  if (eigen) SetControlTag(l, 1);
  return l;
}

// The title fills both columns of row 0, which leaves the rows below for Waarde.
QFrame* Kader(QLabel* titel) {
  auto* kader = new QFrame();
  kader->setFrameShape(QFrame::StyledPanel);
  auto* laag = new QGridLayout(kader);
  laag->addWidget(titel, 0, 0, 1, 2);
  return kader;
}

// Adds one row below those in use. The title makes rowCount 1, so the first value lands in row 1
// and the next in row 2. With a text, the value goes in column 1 beside it; without one, it spans
// both columns. The cast needs a frame made by Kader, whose layout is a QGridLayout.
void Waarde(QFrame* kader, QLabel* tekst, QLabel* waarde) {
  auto* laag = static_cast<QGridLayout*>(kader->layout());
  const int rij = laag->rowCount();
  if (tekst != nullptr) laag->addWidget(tekst, rij, 0);
  laag->addWidget(waarde, rij, tekst != nullptr ? 1 : 0, 1, tekst != nullptr ? 1 : 2);
}

QString Getal(int64_t waarde) { return QString::number(waarde); }

}  // namespace

TFrmMyHeritageMonitor::TFrmMyHeritageMonitor(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmMyHeritageMonitor"));
  setWindowTitle(QStringLiteral("MyHeritage Monitor"));

  LblStatus = Label("LblStatus", "Status", false, true);
  LblStatusTovan = Label("LblStatusTovan", "Status", false, true);
  LblStatusRequestQueue = Label("LblStatusRequestQueue", "Status", false, true);
  LblWindowsSeconds = Label("LblWindowsSeconds", "0", false, true);
  LblMaxPerWindow = Label("LblMaxPerWindow", "0", false, true);
  LblLeftWindow = Label("LblLeftWindow", "0", false, true);
  LblAccessToken = Label("LblAccessToken", "00:00:00", false, true);
  LblQueued = Label("LblQueued", "0", false, true);

  auto* Panel1 = new QWidget();
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* boven = new QGridLayout(Panel1);
  QFrame* mh = Kader(Label("LblLblStatusMyHeritage", "Status MyHeritage", true));
  Waarde(mh, nullptr, LblStatus);
  QFrame* tovan = Kader(Label("LblLbl", "Status Tovan", true));
  Waarde(tovan, nullptr, LblStatusTovan);
  QFrame* queue = Kader(Label("LblLblStatusRequestQueue", "Status request queue", true));
  Waarde(queue, nullptr, LblStatusRequestQueue);
  QFrame* rate = Kader(Label("LblRateLimiting", "Rate limiting", true));
  Waarde(rate, Label("LblLblWIndowsSeconds", "Time window (sec):"), LblWindowsSeconds);
  Waarde(rate, Label("LblLblMaxPerWindow", "Max requests per window:"), LblMaxPerWindow);
  Waarde(rate, Label("LblLblLeftWindow", "Max requests left in window:"), LblLeftWindow);
  QFrame* token = Kader(Label("LblLblAccessToken", "Lifetime access token", true));
  Waarde(token, nullptr, LblAccessToken);
  QFrame* wachtend = Kader(Label("LblLblQueuedRequests", "Queued requests", true));
  Waarde(wachtend, nullptr, LblQueued);
  boven->addWidget(mh, 0, 0);
  boven->addWidget(tovan, 0, 1);
  boven->addWidget(queue, 0, 2);
  boven->addWidget(rate, 1, 0);
  boven->addWidget(token, 1, 1);
  boven->addWidget(wachtend, 1, 2);
  for (int k = 0; k < 3; ++k) boven->setColumnStretch(k, 1);

  auto* Panel2 = new QWidget();
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* onder = new QVBoxLayout(Panel2);
  onder->addWidget(Label("Label2", "Log", true));
  MemoLog = new MemoVeld();
  MemoLog->setObjectName(QStringLiteral("MemoLog"));
  SetControlTag(MemoLog, 1);  // the traffic itself: never translated
  MemoLog->setFrameShape(QFrame::NoFrame);
  MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont vast(QStringLiteral("Courier New"));
  vast.setStyleHint(QFont::Monospace);
  MemoLog->setFont(vast);
  onder->addWidget(MemoLog, 1);

  auto* laag = new QVBoxLayout(this);
  laag->addWidget(Panel1);
  laag->addWidget(Panel2, 1);

  EditMenu = new QMenu(this);
  EditMenu->setObjectName(QStringLiteral("EditMenu"));
  // Each row ties a menu item to the member that will hold it. A null actie means that the loop
  // connects nothing: the separator does nothing, and MitVerwijderen is connected after the loop.
  const struct {
    QAction* TFrmMyHeritageMonitor::*veld;
    const char* naam;
    const char* tekst;
    QKeySequence::StandardKey toets;
    void (QPlainTextEdit::*actie)();
  } items[] = {
      {&TFrmMyHeritageMonitor::MitKnippen, "MitKnippen", "Knippen", QKeySequence::Cut,
       &QPlainTextEdit::cut},
      {&TFrmMyHeritageMonitor::MitKopieren, "MitKopieren", "Kopi\xEBren", QKeySequence::Copy,
       &QPlainTextEdit::copy},
      {&TFrmMyHeritageMonitor::MitPlakken, "MitPlakken", "Plakken", QKeySequence::Paste,
       &QPlainTextEdit::paste},
      {&TFrmMyHeritageMonitor::MitVerwijderen, "MitVerwijderen", "Verwijderen",
       QKeySequence::UnknownKey, nullptr},
      {&TFrmMyHeritageMonitor::N1, "N1", "-", QKeySequence::UnknownKey, nullptr},
      {&TFrmMyHeritageMonitor::MitSelecteren, "MitSelecteren", "Alles selecteren",
       QKeySequence::SelectAll, &QPlainTextEdit::selectAll},
  };
  for (const auto& item : items) {
    // The std::string makes this a comparison of characters; comparing the two pointers would say
    // nothing about the text.
    QAction* actie = std::string(item.tekst) == "-"
                         ? EditMenu->addSeparator()
                         : EditMenu->addAction(Cp1252ToQString(item.tekst));
    actie->setObjectName(QString::fromLatin1(item.naam));
    if (item.toets != QKeySequence::UnknownKey) {
      actie->setShortcut(item.toets);
      // With this context a key works only while the focus is in a widget that has the action, or
      // in a child of it. The action is therefore added to MemoLog too, not just to the menu.
      actie->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      MemoLog->addAction(actie);
    }
    if (item.actie != nullptr) connect(actie, &QAction::triggered, MemoLog, item.actie);
    this->*item.veld = actie;
  }
  // QPlainTextEdit has no slot that deletes the selection. textCursor returns a copy, but an edit
  // through it changes the document itself; without a selection nothing happens.
  connect(MitVerwijderen, &QAction::triggered, this,
          [this] { MemoLog->textCursor().removeSelectedText(); });
  // This policy makes Qt emit the signal instead of opening the editor's own menu. The position
  // comes in coordinates of the viewport, so the viewport has to map it to the screen.
  MemoLog->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoLog, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { EditMenu->popup(MemoLog->viewport()->mapToGlobal(p)); });

  // The workflow's and the exchanges' lines come here, already redacted.
  SetMatchMonitorRegel([this](const std::string& regel) { AddLog(regel, true); });
}

// The registered function captures this, so it must be gone before the window is.
TFrmMyHeritageMonitor::~TFrmMyHeritageMonitor() { SetMatchMonitorRegel(nullptr); }

// The pointer is kept but not owned: it must be replaced or set to null before the tree is
// destroyed.
void TFrmMyHeritageMonitor::SetStamboom(Stamboom* boom) { boom_ = boom; }

// Only tekst passes through the redactor; the time is put in front of the result. appendPlainText
// starts a new paragraph itself, so tekst needs no line end.
void TFrmMyHeritageMonitor::AddLog(const std::string& tekst, bool metTijd) {
  if (tekst.empty()) return;
  std::string regel;
  if (metTijd) regel = TijdToTekst(DatumTijdNu().tijd, 3) + " -> ";
  // Whatever a caller hands in, no secret reaches the screen.
  MemoLog->appendPlainText(Cp1252ToQString(regel + RedigeerMatchRegel(tekst)));
}

void TFrmMyHeritageMonitor::ShowStatus(const MyHeritageMonitorStatus& s) {
  switch (s.serverStatus) {
    case 0:
      LblStatus->setText(QStringLiteral("Online"));
      break;
    case 1:
      // A wacht of 30 shows as "Wait 30 sec".
      LblStatus->setText(QStringLiteral("Wait ") + Getal(s.limieten.wacht) +
                         QStringLiteral(" sec"));
      break;
    case 2:
    // A bad token reads as offline here; LblStatusTovan below tells code 4 from code 2.
    case 4:
      LblStatus->setText(QStringLiteral("Offline"));
      break;
    case 3:
      LblStatus->setText(QStringLiteral("Switched off"));
      break;
    // An unknown code leaves the earlier text in LblStatus, while the other labels are still
    // updated.
    default:
      break;
  }
  LblStatusTovan->setText(s.serverStatus == 4 ? QStringLiteral("Bad token")
                                              : QStringLiteral("Online"));
  LblStatusRequestQueue->setText(s.wachtrijOpen ? QStringLiteral("Opened")
                                                : QStringLiteral("Closed"));
  LblQueued->setText(Getal(s.wachtrij));
  // Only codes 0 and 1 show the limits. For any other code the three labels show 0, whatever
  // s.limieten holds.
  const bool limieten = s.serverStatus == 0 || s.serverStatus == 1;
  LblWindowsSeconds->setText(limieten ? Getal(s.limieten.venster) : QStringLiteral("0"));
  LblMaxPerWindow->setText(limieten ? Getal(s.limieten.limiet) : QStringLiteral("0"));
  LblLeftWindow->setText(limieten ? Getal(s.limieten.resterend) : QStringLiteral("0"));
  LblAccessToken->setText(Cp1252ToQString(DatumTijdToTekst(s.tokenVerval)));
}

bool TFrmMyHeritageMonitor::IdleHandler() {
  // Checked on each call, since SetStamboom may have set null after the handler was installed.
  if (boom_ != nullptr) boom_->StepOnlineMatching();
  return false;
}

void TFrmMyHeritageMonitor::FormActivate() {
  if (boom_ != nullptr) IdleScheduler::Instance().Install(this, [this] { return IdleHandler(); });
}

// Also runs when FormActivate installed nothing for want of a tree.
void TFrmMyHeritageMonitor::FormDeactivate() { IdleScheduler::Instance().Clear(); }

void TFrmMyHeritageMonitor::changeEvent(QEvent* event) {
  // Qt sends this event both when the window becomes active and when it stops being so;
  // isActiveWindow tells which.
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      FormActivate();
    } else {
      FormDeactivate();
    }
  }
  QWidget::changeEvent(event);
}

void TFrmMyHeritageMonitor::showEvent(QShowEvent* event) {
  TranslateControl(this);
  // Room for the boxes and about a hundred characters of log, whatever
  // the font.
  const QFontMetrics maat(MemoLog->font());
  resize(size()
             .expandedTo(sizeHint())
             .expandedTo(QSize(maat.averageCharWidth() * 100, maat.height() * 40)));
  // FrmVensters may be null, here and in hideEvent; the window then shows and hides without being
  // entered there.
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterMatchMonitor);
  QWidget::showEvent(event);
}

// Mirrors showEvent: each step there has its counterpart here, and a new step in one needs its
// opposite in the other.
void TFrmMyHeritageMonitor::hideEvent(QHideEvent* event) {
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  TranslateControlBack(this);
  QWidget::hideEvent(event);
}
