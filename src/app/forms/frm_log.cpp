/*
 * Builds the log window, a green-on-black memo in a tab with an edit menu, and ties it to
 * ProgrammaLog(). The commands for logging and log files pass straight on to ProgrammaLog(). Text
 * comes back through LogTekst, which may be called on another thread and ends in AddLine on the
 * window's own thread. Showing the window translates it and enters it in FrmVensters, and hiding
 * it undoes both.
 */
#include "app/forms/frm_log.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include "app/forms/frm_vensters.h"
#include "app/vensters.h"
#include "ui/form_translator.h"
#include "ui/memo_veld.h"

TFrmLog* FrmLog = nullptr;

namespace {

// One row of the edit menu's table. field points to the member that receives the action,
// UnknownKey stands for no shortcut, and a null handler leaves the action unconnected in the loop.
struct MenuItem {
  QAction* TFrmLog::*field;
  const char* name;
  const char* caption;
  QKeySequence::StandardKey shortcut;
  void (QPlainTextEdit::*handler)();
};

// QPlainTextEdit has no slot for this. textCursor() returns a copy, but an edit through it changes
// the document itself; without a selection nothing happens.
void DeleteSelection(QPlainTextEdit* memo) { memo->textCursor().removeSelectedText(); }

}  // namespace

TFrmLog::TFrmLog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmLog"));
  setWindowTitle(QStringLiteral("Log"));
  resize(640, 420);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabLog = new QWidget();
  TabLog->setObjectName(QStringLiteral("TabLog"));
  PageControl->addTab(TabLog, QStringLiteral("Log"));

  MemoLog = new MemoVeld(TabLog);
  MemoLog->setObjectName(QStringLiteral("MemoLog"));
  SetControlTag(MemoLog, 1);  // lines of the program itself: never translated
  MemoLog->setFrameShape(QFrame::NoFrame);
  MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Courier New"), 12);
  font.setStyleHint(QFont::Monospace);
  MemoLog->setFont(font);
  QPalette palette = MemoLog->palette();
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::Text, QColor(0, 255, 0));
  MemoLog->setPalette(palette);

  auto* tab_layout = new QVBoxLayout(TabLog);
  tab_layout->setContentsMargins(0, 0, 0, 0);
  tab_layout->addWidget(MemoLog);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl);

  EditMenu = new QMenu(this);
  EditMenu->setObjectName(QStringLiteral("EditMenu"));
  const MenuItem items[] = {
      {&TFrmLog::MitKnippen, "MitKnippen", "Knippen", QKeySequence::Cut, &QPlainTextEdit::cut},
      {&TFrmLog::MitKopieren, "MitKopieren", "Kopi\xEBren", QKeySequence::Copy,
       &QPlainTextEdit::copy},
      {&TFrmLog::MitPlakken, "MitPlakken", "Plakken", QKeySequence::Paste, &QPlainTextEdit::paste},
      {&TFrmLog::MitVerwijderen, "MitVerwijderen", "Verwijderen", QKeySequence::UnknownKey,
       nullptr},
      {&TFrmLog::N1, "N1", "-", QKeySequence::UnknownKey, nullptr},
      {&TFrmLog::MitSelecteren, "MitSelecteren", "Alles selecteren", QKeySequence::SelectAll,
       &QPlainTextEdit::selectAll},
  };
  for (const MenuItem& item : items) {
    // The caption is wrapped in a std::string because == on two char pointers would compare
    // addresses. Captions are Windows-1252, as the \xEB in "Kopi\xEBren" shows, and so need
    // converting.
    QAction* action = std::string(item.caption) == "-"
                          ? EditMenu->addSeparator()
                          : EditMenu->addAction(Cp1252ToQString(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    if (item.shortcut != QKeySequence::UnknownKey) action->setShortcut(item.shortcut);
    if (item.handler != nullptr) {
      connect(action, &QAction::triggered, MemoLog, item.handler);
    }
    // Fills the member the row names; the connect after the loop relies on MitVerwijderen being
    // set here.
    this->*item.field = action;
  }
  connect(MitVerwijderen, &QAction::triggered, this, [this] { DeleteSelection(MemoLog); });

  MemoLog->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoLog, &QWidget::customContextMenuRequested, this, &TFrmLog::MemoLogContextMenu);

  // Comes last, because LogTekst may be called from here on and needs MemoLog to exist.
  ProgrammaLog().SetVensterSink(this);
}

TFrmLog::~TFrmLog() {
  // After this no thread is inside LogTekst any more.
  ProgrammaLog().SetVensterSink(nullptr);
}

void TFrmLog::Log(const std::string& text, bool noFile, bool noVersion) {
  ProgrammaLog().Log(text, noFile, noVersion);
}

void TFrmLog::OpenLogFile(const std::string& path) { ProgrammaLog().OpenLogFile(path); }

void TFrmLog::CloseLogFile() { ProgrammaLog().CloseLogFile(); }

void TFrmLog::ClearLogFile() { ProgrammaLog().ClearLogFile(); }

void TFrmLog::FlushLogFiles() { ProgrammaLog().FlushLogFiles(); }

void TFrmLog::ShowLog() {
  show();
  raise();
  activateWindow();
}

void TFrmLog::LogTekst(const std::string& text) {
  const QString line = Cp1252ToQString(text);
  if (QThread::currentThread() == thread()) {
    AddLine(line);
  } else {
    // The lambda holds its own copy of line, since the caller's text may be gone by the time it
    // runs. With this as the context object, Qt drops a waiting call when the window is destroyed.
    QMetaObject::invokeMethod(
        this, [this, line] { AddLine(line); }, Qt::QueuedConnection);
  }
}

void TFrmLog::AddLine(const QString& line) { MemoLog->appendPlainText(line); }

void TFrmLog::MemoLogContextMenu(const QPoint& pos) {
  // For a scroll area Qt gives pos in coordinates of the viewport, not of the widget, so the
  // viewport does the mapping.
  EditMenu->popup(MemoLog->viewport()->mapToGlobal(pos));
}

void TFrmLog::showEvent(QShowEvent* event) {
  // Translation goes first: AddVenster rebuilds the window menu from the window titles.
  TranslateControl(this);
  if (FrmVensters != nullptr) FrmVensters->AddVenster(this, kVensterLog);
  QWidget::showEvent(event);
}

void TFrmLog::hideEvent(QHideEvent* event) {
  if (FrmVensters != nullptr) FrmVensters->RemoveVenster(this);
  TranslateControlBack(this);
  QWidget::hideEvent(event);
}
