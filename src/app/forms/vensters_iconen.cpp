/*
 * Draws a small picture for the window kinds of app/vensters.h with QPainter, so no image files
 * are involved. The first call of VensterIconen has MaakIconen run Pictogram for the kinds from 0
 * up, and the resulting vector serves later calls. The helpers draw shapes that several kinds
 * share; they change the painter's pen or brush without putting the old one back, so a step after
 * a helper has to choose its own. Later shapes cover earlier ones, which makes the drawing order
 * part of the picture.
 */
#include "app/forms/vensters_iconen.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>

#include "app/vensters.h"

namespace {

// A person: head and shoulders, centred on x, the head's top at y.
void Persoon(QPainter& p, qreal x, qreal y, qreal maat, const QColor& kleur) {
  p.setPen(Qt::NoPen);
  p.setBrush(kleur);
  p.drawEllipse(QRectF(x - maat / 2, y, maat, maat));
  // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 * 16
  // fills just the upper half of the box. With y 1 and maat 4 the head ends at 5 and the shoulders
  // run from 5.5 to 9.5.
  p.drawPie(QRectF(x - maat, y + maat + 0.5, 2 * maat, 2 * maat), 0, 180 * 16);
}

// With antialiasing, a height ending in .5 puts the line on exactly one pixel row; a whole number
// spreads it over two rows, fainter.
void Regels(QPainter& p, qreal links, qreal rechts, std::initializer_list<qreal> hoogten) {
  p.setPen(QPen(QColor(110, 110, 110), 1));
  for (qreal y : hoogten) p.drawLine(QPointF(links, y), QPointF(rechts, y));
}

void Blad(QPainter& p, const QRectF& r) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
}

void Loep(QPainter& p, qreal x, qreal y, qreal straal) {
  // The handle goes first so that the glass covers its inner end. With centre 6 and straal 4.5 its
  // middle line runs from 9.15 to 15 in both directions.
  p.setPen(QPen(QColor(120, 80, 40), 2.5));
  p.drawLine(QPointF(x + straal * 0.7, y + straal * 0.7), QPointF(x + straal * 2, y + straal * 2));
  p.setPen(QPen(QColor(40, 40, 40), 1.2));
  p.setBrush(QColor(190, 225, 250));
  p.drawEllipse(QPointF(x, y), straal, straal);
}

// The picture of a window kind, as a small drawing of what the window shows;
// kinds nobody uses keep an empty one.
QPixmap Pictogram(int soort) {
  QPixmap pm(16, 16);
  // A new QPixmap holds undefined pixels, so it is cleared before anything is painted.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blauw(40, 90, 180), rood(190, 50, 50), groen(40, 140, 60), bruin(120, 80, 40);
  switch (soort) {
    case kVensterHoofd:  // the program's tree
      p.setPen(Qt::NoPen);
      p.setBrush(bruin);
      p.drawRect(QRectF(6.5, 9, 3, 6.5));
      p.setBrush(groen);
      p.drawEllipse(QRectF(1.5, 0.5, 13, 10.5));
      break;
    case kVensterPersonen:  // a list of persons
      for (qreal y : {1.0, 6.0, 11.0}) {
        // Set again in each round, because Regels leaves its grey pen behind.
        p.setPen(Qt::NoPen);
        p.setBrush(blauw);
        p.drawEllipse(QRectF(0.5, y, 4, 4));
        Regels(p, 6.5, 15, {y + 2});
      }
      break;
    case kVensterInfo:  // a person's card
      Blad(p, QRectF(0.5, 2.5, 15, 11));
      Persoon(p, 5, 4, 3.5, blauw);
      Regels(p, 9, 14, {5.5, 8.5, 11.5});
      break;
    case kVensterKalender:
      Blad(p, QRectF(1.5, 2.5, 13, 12));
      p.setPen(Qt::NoPen);
      p.setBrush(rood);
      p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
      p.setBrush(QColor(90, 90, 90));
      // Columns start at 3, 5.7, 8.4 and 11.1 and rows at 7.5, 9.8 and 12.1, so the last mark ends
      // at 12.6 by 13.4, inside the page.
      for (int rij = 0; rij < 3; ++rij) {
        for (int kol = 0; kol < 4; ++kol)
          p.drawRect(QRectF(3 + kol * 2.7, 7.5 + rij * 2.3, 1.5, 1.3));
      }
      break;
    case kVensterTeksten:  // a page of short texts
      Blad(p, QRectF(2.5, 0.5, 11, 15));
      p.setPen(QPen(blauw, 1.5));
      p.drawLine(QPointF(4.5, 3.5), QPointF(11.5, 3.5));
      Regels(p, 4.5, 11.5, {6.5, 9.5, 12.5});
      break;
    case kVensterFotoViewer:  // a landscape photo
      p.setPen(QPen(QColor(90, 90, 90), 1));
      p.setBrush(QColor(170, 210, 245));
      p.drawRect(QRectF(0.5, 2.5, 15, 11));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(240, 200, 40));
      p.drawEllipse(QRectF(10, 4, 3.5, 3.5));
      p.setBrush(groen);
      p.drawPolygon(QPolygonF({QPointF(1, 13), QPointF(6, 6.5), QPointF(11, 13)}));
      break;
    case kVensterLog:  // lines on a black screen
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawRect(QRectF(0.5, 1.5, 15, 13));
      p.setPen(QPen(QColor(0, 220, 0), 1));
      for (qreal y : {4.5, 7.5, 10.5}) p.drawLine(QPointF(2.5, y), QPointF(y < 8 ? 12.5 : 8.5, y));
      break;
    case kVensterControleWizard:  // a tick on a page
      Blad(p, QRectF(1.5, 0.5, 12, 15));
      p.setPen(QPen(groen, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11.5), QPointF(12.5, 3.5)}));
      break;
    case kVensterNotitie:  // a note with a turned corner
      p.setPen(QPen(QColor(150, 130, 40), 1));
      p.setBrush(QColor(255, 235, 120));
      p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(14.5, 1.5), QPointF(14.5, 10.5),
                               QPointF(10.5, 14.5), QPointF(1.5, 14.5)}));
      Regels(p, 4, 12, {5, 8, 11});
      break;
    case kVensterPreview:  // a web page
      Blad(p, QRectF(1.5, 0.5, 13, 15));
      p.setPen(Qt::NoPen);
      p.setBrush(blauw);
      p.drawRect(QRectF(1.5, 0.5, 13, 3.5));
      Regels(p, 3.5, 12.5, {7, 10, 13});
      break;
    case kVensterZoeker:
      Loep(p, 6, 6, 4.5);
      break;
    case kVensterVerwantschap:  // two persons and their link
      p.setPen(QPen(QColor(230, 140, 20), 2));
      p.drawLine(QPointF(4, 11), QPointF(12, 11));
      Persoon(p, 4, 1, 4, blauw);
      Persoon(p, 12, 1, 4, rood);
      break;
    case kVensterGroepen:  // three persons
      Persoon(p, 3.5, 2, 3.5, QColor(120, 150, 210));
      Persoon(p, 12.5, 2, 3.5, QColor(120, 150, 210));
      // Drawn last to stand in front: its shoulders span 3.5 to 12.5 and overlap the other two,
      // which end at 7 and start at 9.
      Persoon(p, 8, 4, 4.5, blauw);
      break;
    case kVensterRapporten:  // a stack of pages
      Blad(p, QRectF(4.5, 0.5, 10, 12));
      Blad(p, QRectF(1.5, 3.5, 10, 12));
      Regels(p, 3.5, 9.5, {7, 10, 13});
      break;
    case kVensterZoekLijst:  // a list that was searched
      Regels(p, 1, 15, {2.5, 5.5});
      Regels(p, 1, 6, {8.5, 11.5, 14.5});
      Loep(p, 10, 10, 3);
      break;
    case kVensterPlugins:  // a puzzle piece
      p.setPen(QPen(QColor(30, 100, 40), 1));
      p.setBrush(QColor(90, 180, 90));
      {
        QPainterPath stuk;
        stuk.addRect(QRectF(1.5, 4.5, 10, 10));
        stuk.addEllipse(QRectF(4.5, 1, 4, 4));
        stuk.addEllipse(QRectF(10, 7.5, 4.5, 4));
        // A painter path fills by the odd-even rule by default, which would leave the overlaps of
        // knobs and square empty; simplified merges them into one outline.
        p.drawPath(stuk.simplified());
      }
      break;
    case kVensterGeheugen:  // a memory chip
      p.setPen(QPen(QColor(150, 150, 150), 1));
      for (qreal y : {4.0, 7.0, 10.0, 13.0}) {
        p.drawLine(QPointF(0.5, y), QPointF(15.5, y));
      }
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 40, 40));
      // The body covers the middle of the four lines, leaving pins of 2.5 on both sides.
      p.drawRect(QRectF(3, 2, 10, 13));
      p.setBrush(QColor(200, 170, 60));
      p.drawEllipse(QRectF(4.5, 3.5, 2, 2));
      break;
    case kVensterMatchMonitor:  // two trees compared
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 90, 180, 170));
      p.drawEllipse(QRectF(0.5, 3, 10, 10));
      p.setBrush(QColor(230, 140, 20, 170));
      p.drawEllipse(QRectF(5.5, 3, 10, 10));
      break;
    default:
      break;
  }
  return pm;
}

std::vector<QPixmap> MaakIconen() {
  std::vector<QPixmap> iconen;
  // Pushed in order of kind, so that position equals kind; a kind without a drawing still takes
  // its place.
  for (int soort = 0; soort < kAantalVensterIconen; ++soort) iconen.push_back(Pictogram(soort));
  return iconen;
}

}  // namespace

const std::vector<QPixmap>& VensterIconen() {
  // Built on the first call, which must come after the Qt application object exists, since QPixmap
  // needs it.
  static const std::vector<QPixmap> iconen = MaakIconen();
  return iconen;
}
