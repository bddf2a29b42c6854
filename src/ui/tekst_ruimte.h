// The room a line edit leaves for its text: what decides whether a text or
// a placeholder shows whole.
#pragma once

#include <QLineEdit>
#include <QMargins>
#include <QRect>
#include <QStyle>
#include <QStyleOptionFrame>

inline int TekstRuimte(const QLineEdit& e) {
  QStyleOptionFrame opt;
  opt.initFrom(&e);
  opt.lineWidth = e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e);
  const QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e);
  const QMargins m = e.textMargins();
  return r.width() - m.left() - m.right() - 4;  // the edit's own margin of 2 a side
}
