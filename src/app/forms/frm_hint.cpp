/*
 * Shows a borderless, read-only text popup that ShowAt sizes from the text itself. ShowAt keeps
 * the caller's idle handler, fills Memo, then moves, resizes and shows the window. Once the window
 * becomes active, changeEvent passes that handler to the IdleScheduler, so it has to be stored
 * before show().
 */
#include "app/forms/frm_hint.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/form_translator.h"

TFrmHint* FrmHint = nullptr;

TFrmHint::TFrmHint(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FrmHint"));
  setAutoFillBackground(true);
  // The layout leaves a margin of 1 pixel around Memo, where this black background stays visible
  // as a border.
  QPalette zwart = palette();
  zwart.setColor(QPalette::Window, Qt::black);
  setPalette(zwart);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  SetControlTag(Memo, 1);  // the caller's text, translated by the caller
  Memo->setReadOnly(true);
  Memo->setFrameShape(QFrame::NoFrame);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->document()->setDocumentMargin(1);
  QPalette tip = Memo->palette();
  tip.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
  tip.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
  Memo->setPalette(tip);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  // The popup takes the size of its text, however small.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  Memo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  Memo->setMinimumSize(0, 0);
  layout->addWidget(Memo);
}

void TFrmHint::ShowAt(int left, int top, IdleScheduler::Handler idle, const std::string& text) {
  idle_ = std::move(idle);
  const QString tekst = Cp1252ToQString(text);
  Memo->setPlainText(tekst);
  QStringList regels = tekst.split(QLatin1Char('\n'));
  // "a\nb\n" splits into three parts; dropping the empty last one leaves 2 lines, so a height of
  // 32. An empty text keeps its single empty part and gives a popup of 10 by 16.
  if (regels.size() > 1 && regels.back().isEmpty()) regels.removeLast();  // a closing line end
  int breedste = 0;
  const QFontMetrics fm(font());
  for (QString& regel : regels) {
    if (regel.endsWith(QLatin1Char('\r'))) regel.chop(1);
    breedste = std::max(breedste, fm.horizontalAdvance(regel));
  }
  move(left, top);
  resize(breedste + 10, 16 * static_cast<int>(regels.size()));
  show();
}

void TFrmHint::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    setFocus();
    // idle_ is kept, so a later activation installs it again.
    if (idle_) IdleScheduler::Instance().Install(this, idle_);
  }
  QWidget::changeEvent(event);
}
