/*
 * Draws the group windows' icons in code, so no image files are needed. GroepenIcoon picks a 16 by
 * 16 drawing by index and builds it from the helpers for pages, locks and overlapping circles;
 * GroepenGridIconen makes the two smaller state icons for a grid. Each picture starts transparent,
 * and all coordinates are pixels within it.
 */
#include "groups/forms/groepen_iconen.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMaat = 16;

// Both circles are 9 wide at the same height. Starting at 1.5 and 5.5 they span 1.5 to 10.5 and
// 5.5 to 14.5, so they overlap between 5.5 and 10.5.
QPainterPath Cirkel(double x) {
  QPainterPath p;
  p.addEllipse(QRectF(x, 3.5, 9, 9));
  return p;
}

// Fills the area a set operation keeps: 5 the union, 6 the intersection, 4 what lies in exactly
// one circle, and any other number (10 here) the box outside both. The outlines are drawn last, so
// the fill does not cover them.
void Venn(QPainter& p, int soort) {
  const QPainterPath a = Cirkel(1.5);
  const QPainterPath b = Cirkel(5.5);
  QPainterPath vulling;
  switch (soort) {
    case 5:
      vulling = a.united(b);
      break;
    case 6:
      vulling = a.intersected(b);
      break;
    case 4:
      vulling = a.united(b).subtracted(a.intersected(b));
      break;
    default: {
      QPainterPath vak;
      vak.addRect(QRectF(0.5, 1.5, 15, 13));
      vulling = vak.subtracted(a.united(b));
      break;
    }
  }
  p.fillPath(vulling, QColor(70, 130, 200));
  p.setPen(QPen(QColor(30, 60, 110), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(a);
  p.drawPath(b);
}

void Blad(QPainter& p, const QRectF& r) {
  p.setPen(QColor(80, 80, 80));
  p.setBrush(Qt::white);
  p.drawRect(r);
}

void Slot(QPainter& p) {
  p.setPen(QPen(QColor(150, 110, 0), 1.2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the ellipse.
  // Its ends come down at y 9.5, where the body of the lock begins.
  p.drawArc(QRectF(10, 7, 4.5, 5), 0, 180 * 16);
  p.setBrush(QColor(230, 180, 40));
  p.drawRect(QRectF(9.5, 9.5, 5.5, 5));
}

}  // namespace

// An index without a drawing, such as 14, gives a fully transparent icon rather than a null one,
// so a button keeps its space.
QIcon GroepenIcoon(int index) {
  QPixmap beeld(kMaat, kMaat);
  beeld.fill(Qt::transparent);
  QPainter p(&beeld);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 0:  // groups overview: a page of lines with a heading
    case 1:  // persons overview: a page with a person
      Blad(p, QRectF(2.5, 1.5, 11, 13));
      p.setPen(QColor(90, 90, 90));
      for (double y : {8.5, 10.5, 12.5}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
      if (index == 0) {
        p.fillRect(QRectF(4, 3, 8, 3), QColor(70, 130, 200));
      } else {
        p.setBrush(QColor(70, 130, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(6.5, 2.5, 3, 3));
      }
      break;
    case 2:  // GEDCOM: a page with a G
    // Same page as 2 with the lock on top; 12 relates to 3 in the same way. The lock is drawn last
    // because it overlaps the picture.
    case 11: {
      Blad(p, QRectF(1.5, 1.5, 11, 13));
      QFont f = p.font();
      f.setPixelSize(9);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(0, 110, 0));
      p.drawText(QRectF(1.5, 1.5, 11, 13), Qt::AlignCenter, QStringLiteral("G"));
      if (index == 11) Slot(p);
      break;
    }
    case 3:  // a new tree
    case 12:
      p.setPen(QPen(QColor(120, 80, 30), 2));
      p.drawLine(QPointF(7, 9), QPointF(7, 15));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 150, 50));
      p.drawEllipse(QRectF(1.5, 1, 11, 9));
      if (index == 12) Slot(p);
      break;
    case 4:
    case 5:
    case 6:
    case 10:
      Venn(p, index);
      break;
    case 7:  // new: a green plus
      p.setPen(QPen(QColor(30, 140, 30), 3));
      p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
      p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
      break;
    case 8:  // properties: a pencil over a page
      Blad(p, QRectF(1.5, 2.5, 10, 12));
      p.setPen(QPen(QColor(200, 120, 0), 2.5));
      p.drawLine(QPointF(6, 12), QPointF(14, 3));
      break;
    case 9:  // delete: a red cross
      p.setPen(QPen(QColor(200, 30, 30), 2.5));
      p.drawLine(QPointF(3, 3), QPointF(13, 13));
      p.drawLine(QPointF(13, 3), QPointF(3, 13));
      break;
    case 13:  // copy: two pages
      Blad(p, QRectF(1.5, 1.5, 9, 10));
      Blad(p, QRectF(5.5, 4.5, 9, 10));
      break;
    case 15: {  // refresh: a round arrow
      p.setPen(QPen(QColor(30, 110, 180), 2));
      p.setBrush(Qt::NoBrush);
      // Starts at 60 degrees and runs 280 degrees counterclockwise to 340, leaving a gap of 80
      // degrees on the right. The arrowhead sits at the starting end and points into that gap.
      p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
      QPainterPath punt;
      punt.moveTo(10, 0.5);
      punt.lineTo(14.5, 3.5);
      punt.lineTo(9.5, 6.5);
      punt.closeSubpath();
      p.fillPath(punt, QColor(30, 110, 180));
      break;
    }
    default:
      break;
  }
  return QIcon(beeld);
}

// The position in the vector is the icon number a cell refers to, so the order is fixed: 0 for a
// group that needs a refresh, 1 for one that is up to date.
std::vector<QPixmap> GroepenGridIconen() {
  std::vector<QPixmap> iconen;
  for (int i = 0; i < 2; ++i) {
    QPixmap beeld(13, 13);
    beeld.fill(Qt::transparent);
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    if (i == 0) {
      // Needs a refresh: an orange disc with a round arrow.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(235, 140, 20));
      p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
      p.setPen(QPen(Qt::white, 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(3.5, 3.5, 6, 6), 60 * 16, 270 * 16);
    } else {
      // Up to date: a green tick.
      p.setPen(QPen(QColor(30, 150, 40), 2));
      p.drawLine(QPointF(2, 7), QPointF(5, 10.5));
      p.drawLine(QPointF(5, 10.5), QPointF(11, 2.5));
    }
    iconen.push_back(beeld);
  }
  return iconen;
}
