// The pictures of the person lists, drawn: no picture files to find.
#include "frames/forms/personenlijst_iconen.h"

#include <QPainter>

#include "frames/personenlijst_cel.h"

namespace {

constexpr int kIcoonMaat = 13;

}  // namespace

std::vector<QPixmap> PersonenlijstIconen() {
  std::vector<QPixmap> iconen;
  for (int i = 0; i < kAantalPersonenlijstIconen; ++i) {
    QPixmap beeld(kIcoonMaat, kIcoonMaat);
    beeld.fill(Qt::transparent);
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF vak(1.5, 1.5, 10, 10);
    switch (i) {
      case kIcoonUitzoeken:
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(QPointF(6.5, 1.5), QPointF(6.5, 8));
        p.drawPoint(QPointF(6.5, 11));
        break;
      case kIcoonNotities:
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(255, 250, 190));
        p.drawRect(QRectF(2.5, 1.5, 8, 10));
        for (double y : {4.5, 6.5, 8.5}) p.drawLine(QPointF(4, y), QPointF(9, y));
        break;
      case kIcoonMateriaal:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(150, 200, 240));
        p.drawRect(QRectF(1.5, 3.5, 10, 7));
        p.setBrush(QColor(60, 120, 60));
        p.drawEllipse(QRectF(4.5, 5, 4, 4));
        break;
      case kIcoonFeiten:
        p.setPen(QColor(40, 40, 140));
        for (double y : {3.5, 6.5, 9.5}) {
          p.drawPoint(QPointF(2.5, y));
          p.drawLine(QPointF(4.5, y), QPointF(11, y));
        }
        break;
      case kIcoonMan:
        p.setPen(QPen(QColor(30, 80, 200), 1.5));
        p.drawEllipse(QRectF(1.5, 4.5, 6.5, 6.5));
        p.drawLine(QPointF(7, 5.5), QPointF(11, 1.5));
        p.drawLine(QPointF(8, 1.5), QPointF(11, 1.5));
        p.drawLine(QPointF(11, 1.5), QPointF(11, 4.5));
        break;
      case kIcoonVrouw:
        p.setPen(QPen(QColor(200, 40, 90), 1.5));
        p.drawEllipse(QRectF(3, 1, 7, 7));
        p.drawLine(QPointF(6.5, 8), QPointF(6.5, 12));
        p.drawLine(QPointF(4.5, 10), QPointF(8.5, 10));
        break;
      case kIcoonUitgesloten:
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        p.drawEllipse(vak);
        p.drawLine(QPointF(3, 10), QPointF(10, 3));
        break;
      case kIcoonToestemming:
        p.setPen(QPen(QColor(0, 140, 0), 2));
        p.drawLine(QPointF(2, 7), QPointF(5, 10));
        p.drawLine(QPointF(5, 10), QPointF(11, 3));
        break;
      default:  // the blank that keeps the symbol slots in line
        break;
    }
    iconen.push_back(beeld);
  }
  return iconen;
}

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
    const double open = soort == 2 ? 3 : 0;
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
