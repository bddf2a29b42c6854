// The pictures of the person lists: the symbols from their files, the tool
// buttons drawn.
#include "frames/forms/personenlijst_iconen.h"

#include <QPainter>

#include "describe/symbool_tabel.h"
#include "ui/symbool_beelden.h"

// The pictures come in the order of kPersonenlijstSymbolen, the table that the kIcoon numbers
// index as well, so number and picture stay in step.
std::vector<QPixmap> PersonenlijstIconen() { return SymboolIconen(kPersonenlijstSymbolen); }

QIcon PersonenlijstToolIcoon(int soort) {
  QPixmap beeld(16, 16);
  beeld.fill(Qt::transparent);
  QPainter p(&beeld);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(50, 50, 50), 1.2));
  if (soort == 1) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    for (double y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
  } else if (soort == 2 || soort == 3) {
    p.setBrush(Qt::NoBrush);
    // The open lock has its shackle 3 to the right: it spans x 7.5 to 14.5 instead of 4.5 to 11.5,
    // past the body's edge at 12.5.
    const double open = soort == 2 ? 3 : 0;
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse.
    p.drawArc(QRectF(4.5 + open, 1.5, 7, 9), 0, 180 * 16);
    p.setBrush(soort == 3 ? QColor(220, 170, 40) : QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 7.5, 9, 7));
  } else {
    p.setBrush(QColor(120, 170, 230));
    p.drawEllipse(QRectF(1.5, 4.5, 6, 6));
    p.drawEllipse(QRectF(8.5, 4.5, 6, 6));
    p.drawEllipse(QRectF(5, 8.5, 6, 6));
  }
  return QIcon(beeld);
}
