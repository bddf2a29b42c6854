/*
 * Keeps a tab bar that can show no tab as active, by holding actief_ beside Qt's own current
 * index. Changes made by the program block the bar's signals; a left press goes through ZetActief
 * and then calls geklikt.
 */
#include "mainwin/forms/bladwijzer_balk.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

BladwijzerBalk::BladwijzerBalk(QWidget* parent) : QTabBar(parent) {
  setShape(QTabBar::RoundedSouth);
  setExpanding(false);
  setDocumentMode(true);
  setUsesScrollButtons(true);
  setAttribute(Qt::WA_Hover);  // hot-tracking
}

void BladwijzerBalk::ZetActief(int tab) {
  actief_ = tab >= 0 && tab < count() ? tab : -1;
  if (actief_ >= 0) {
    const QSignalBlocker stil(this);
    setCurrentIndex(actief_);
  }
  update();
}

void BladwijzerBalk::VerwijderTab(int tab) {
  if (tab < 0 || tab >= count()) return;
  const QSignalBlocker stil(this);
  removeTab(tab);
  if (actief_ == tab) {
    actief_ = -1;
  } else if (actief_ > tab) {
    // Later tabs move down one: with tab 4 active, removing tab 2 makes it 3.
    --actief_;
  }
  update();
}

void BladwijzerBalk::mousePressEvent(QMouseEvent* event) {
  // Looked up before the base class handles the press, while the tabs still lie where the user
  // clicked.
  const int tab = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
  QTabBar::mousePressEvent(event);
  if (tab < 0) return;
  ZetActief(tab);
  if (geklikt) geklikt(tab);
}

void BladwijzerBalk::paintEvent(QPaintEvent* event) {
  if (actief_ >= 0) {
    QTabBar::paintEvent(event);
    return;
  }
  // No tab is the active one: every tab is drawn as not selected.
  QStylePainter p(this);
  for (int i = 0; i < count(); ++i) {
    if (!isTabVisible(i)) continue;
    QStyleOptionTab tab;
    initStyleOption(&tab, i);
    tab.state &= ~QStyle::State_Selected;
    p.drawControl(QStyle::CE_TabBarTab, tab);
  }
}
