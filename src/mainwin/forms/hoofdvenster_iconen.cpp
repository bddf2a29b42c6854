/*
 * Draws the icons of the main window's buttons in code and gets the grid icons from the shared
 * symbols. KnopIcoon looks up a button's object name in a table of drawing functions and has Teken
 * run the one it finds on four pixmap sizes. The drawings are put together from small helpers for
 * a sheet, a person, an arrow and the like. These share one painter and leave their pen and brush
 * behind in it, so each step must set what it needs, and later steps paint over earlier ones.
 */
#include "mainwin/forms/hoofdvenster_iconen.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>
#include <string>

#include "ui/symbool_beelden.h"

namespace {

// Every picture is drawn on a grid of 16 by 16 units, so that it is sharp
// at any size.
using Tekening = std::function<void(QPainter&)>;

const QColor kInkt(0x30, 0x30, 0x30);
const QColor kBlauw(0x2A, 0x5C, 0xB8);
const QColor kRood(0xC0, 0x30, 0x30);
const QColor kGroen(0x2C, 0x8C, 0x3C);
const QColor kGeel(0xE8, 0xB8, 0x30);
const QColor kPapier(0xFF, 0xFF, 0xFF);

// Sets the pen only; the brush stays as the previous step left it. The width is in grid units and
// grows with the picture: a width of 1 is 2 pixels in an icon of 32.
void Pen(QPainter& p, const QColor& kleur, double dikte = 1.0) {
  p.setPen(QPen(kleur, dikte, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The sheet fills x from 3 to 13 and y from 1 to 15, with the top right corner cut off. The two
// lines at the end draw the fold there. It paints an opaque area, so it has to come before the
// lines or signs that go on top.
void Blad(QPainter& p) {
  QPainterPath pad;
  pad.moveTo(3, 1);
  pad.lineTo(10, 1);
  pad.lineTo(13, 4);
  pad.lineTo(13, 15);
  pad.lineTo(3, 15);
  pad.closeSubpath();
  Pen(p, kInkt);
  p.setBrush(kPapier);
  p.drawPath(pad);
  p.drawLine(QPointF(10, 1), QPointF(10, 4));
  p.drawLine(QPointF(10, 4), QPointF(13, 4));
}

// Lines at a distance of 2 from van up to and including tot: 6 and 13 give lines at 6, 8, 10 and
// 12.
void Regels(QPainter& p, double van, double tot) {
  Pen(p, kBlauw);
  for (double y = van; y <= tot; y += 2) p.drawLine(QPointF(5, y), QPointF(11, y));
}

// A person: head and shoulders, centred on x, with its feet at y.
void Persoon(QPainter& p, double x, double y, double maat, const QColor& kleur) {
  Pen(p, kleur.darker(140));
  p.setBrush(kleur);
  // All measures are fractions of maat. The head runs from 0.94 to 0.5 of maat above y, and the
  // curve of the shoulders reaches 0.375, which leaves a small gap as a neck. With maat 13 and y
  // 15 the head ends at 8.5 and the shoulders begin at about 10.1.
  p.drawEllipse(QPointF(x, y - maat * 0.72), maat * 0.22, maat * 0.22);
  QPainterPath romp;
  romp.moveTo(x - maat * 0.42, y);
  romp.cubicTo(x - maat * 0.42, y - maat * 0.5, x + maat * 0.42, y - maat * 0.5, x + maat * 0.42,
               y);
  romp.closeSubpath();
  p.drawPath(romp);
}

// The two points must differ, because the direction is divided by the distance between them. The
// head has a fixed size whatever the width of the line, and its tip lies 1.5 beyond naar, so naar
// needs that much room to the edge.
void Pijl(QPainter& p, QPointF van, QPointF naar, const QColor& kleur, double dikte = 2.0) {
  Pen(p, kleur, dikte);
  p.drawLine(van, naar);
  const QPointF r = naar - van;
  const double lengte = std::hypot(r.x(), r.y());
  const QPointF e(r.x() / lengte, r.y() / lengte);
  // The direction turned by a quarter, used to spread the base of the head 3 to each side. For the
  // arrow from (14, 8) to (3, 8) the tip comes at x 1.5 and the base at x 5.5, from y 5 to y 11.
  const QPointF n(-e.y(), e.x());
  QPolygonF punt;
  punt << naar + e * 1.5 << naar - e * 2.5 + n * 3 << naar - e * 2.5 - n * 3;
  p.setPen(Qt::NoPen);
  p.setBrush(kleur);
  p.drawPolygon(punt);
}

// Takes the bottom right corner, as Kruis does, and is meant to be drawn last, over a finished
// sheet or person.
void Plus(QPainter& p, const QColor& kleur) {
  Pen(p, kleur, 2.2);
  p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
  p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
}

void Kruis(QPainter& p) {
  Pen(p, kRood, 2.2);
  p.drawLine(QPointF(10, 9.5), QPointF(15, 14.5));
  p.drawLine(QPointF(15, 9.5), QPointF(10, 14.5));
}

void Vakjes(QPainter& p, bool omhoog) {
  // One box below and two above it (or the other way round), joined.
  const double onder = omhoog ? 11 : 2;
  const double boven = omhoog ? 2 : 11;
  // The joining lines start halfway inside the boxes. The boxes are drawn after them and cover
  // those ends, so the lines appear to stop at the edge. With omhoog the yellow box lies at y 11
  // to 15 and the two white ones at y 2 to 6.
  Pen(p, kInkt);
  p.drawLine(QPointF(8, onder + 2), QPointF(8, 8));
  p.drawLine(QPointF(4, 8), QPointF(12, 8));
  p.drawLine(QPointF(4, 8), QPointF(4, boven + 2));
  p.drawLine(QPointF(12, 8), QPointF(12, boven + 2));
  p.setBrush(kGeel);
  p.drawRect(QRectF(5, onder, 6, 4));
  p.setBrush(kPapier);
  p.drawRect(QRectF(1, boven, 6, 4));
  p.drawRect(QRectF(9, boven, 6, 4));
}

const std::map<std::string, Tekening>& Tekeningen() {
  // Filled once, at the first lookup. The keys must equal the object names of the buttons
  // including the case, which is not uniform: butBestandBewaren and Butkalender differ from the
  // rest.
  static const std::map<std::string, Tekening> tekeningen = {
      {"ButNew",
       [](QPainter& p) {
         Blad(p);
         Plus(p, kGroen);
       }},
      {"ButOpen",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(kGeel.darker(115));
         p.drawRect(QRectF(1, 3, 13, 11));
         QPolygonF klep;
         klep << QPointF(3, 7) << QPointF(15.5, 7) << QPointF(13, 14) << QPointF(1, 14);
         p.setBrush(kGeel);
         p.drawPolygon(klep);
       }},
      {"butBestandBewaren",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(kBlauw);
         p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
         p.setBrush(kPapier);
         p.drawRect(QRectF(4, 1.5, 8, 5));
         p.setBrush(QColor(0xD0, 0xD0, 0xD0));
         p.drawRect(QRectF(4, 9, 8, 5.5));
       }},
      {"ButNieuwPersoon",
       [](QPainter& p) {
         Persoon(p, 6.5, 15, 13, kBlauw);
         Plus(p, kGroen);
       }},
      {"ButVerwijderPersoon",
       [](QPainter& p) {
         Persoon(p, 6.5, 15, 13, kBlauw);
         Kruis(p);
       }},
      {"ButPrev", [](QPainter& p) { Pijl(p, QPointF(14, 8), QPointF(3, 8), kGroen, 2.5); }},
      {"ButNext", [](QPainter& p) { Pijl(p, QPointF(2, 8), QPointF(13, 8), kGroen, 2.5); }},
      {"ButHome",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(kRood);
         QPolygonF dak;
         dak << QPointF(8, 1.5) << QPointF(15, 8) << QPointF(1, 8);
         p.drawPolygon(dak);
         p.setBrush(kPapier);
         p.drawRect(QRectF(3, 8, 10, 7));
         p.setBrush(kBlauw);
         p.drawRect(QRectF(7, 10.5, 3, 4.5));
       }},
      {"ButGotoVader",
       [](QPainter& p) {
         Persoon(p, 8, 15.5, 11, kBlauw);
         Pijl(p, QPointF(8, 6), QPointF(8, 1.5), kInkt, 1.5);
       }},
      {"ButGotoMoeder",
       [](QPainter& p) {
         Persoon(p, 8, 15.5, 11, kRood);
         Pijl(p, QPointF(8, 6), QPointF(8, 1.5), kInkt, 1.5);
       }},
      {"ButGotoGezin",
       [](QPainter& p) {
         Persoon(p, 4.5, 15, 10, kBlauw);
         Persoon(p, 11.5, 15, 10, kRood);
         Pen(p, kInkt, 1.2);
         p.drawLine(QPointF(4.5, 2), QPointF(11.5, 2));
       }},
      {"ButGotoPartner",
       [](QPainter& p) {
         // No fill, so that the first ring stays visible where the second one crosses it.
         p.setBrush(Qt::NoBrush);
         Pen(p, kGeel.darker(130), 2);
         p.drawEllipse(QPointF(6, 9), 4, 4);
         p.drawEllipse(QPointF(10, 7), 4, 4);
       }},
      {"ButGotoKind",
       [](QPainter& p) {
         Persoon(p, 8, 15.5, 9, kGroen);
         Pijl(p, QPointF(8, 1), QPointF(8, 5.5), kInkt, 1.5);
       }},
      {"ButZoek",
       [](QPainter& p) {
         Pen(p, kInkt, 1.6);
         p.setBrush(QColor(0xD8, 0xE8, 0xFF));
         p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
         Pen(p, kInkt, 2.6);
         p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
       }},
      {"ButRapporten",
       [](QPainter& p) {
         Blad(p);
         Regels(p, 6, 13);
       }},
      {"ButPrnKwartier",
       [](QPainter& p) {
         Blad(p);
         Regels(p, 10, 13);
         Pijl(p, QPointF(8, 8), QPointF(8, 3.5), kGroen, 1.5);
       }},
      {"ButPrnGKwartier", [](QPainter& p) { Vakjes(p, true); }},
      {"ButPrnPersoon",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(kPapier);
         p.drawRect(QRectF(1, 3, 14, 10));
         Persoon(p, 5, 11.5, 7, kBlauw);
         Pen(p, kBlauw);
         p.drawLine(QPointF(9, 6), QPointF(13, 6));
         p.drawLine(QPointF(9, 8.5), QPointF(13, 8.5));
         p.drawLine(QPointF(9, 11), QPointF(13, 11));
       }},
      {"ButPreview",
       [](QPainter& p) {
         Blad(p);
         Regels(p, 4, 7);
         Pijl(p, QPointF(8, 9), QPointF(8, 13.5), kGroen, 1.5);
       }},
      {"ButPrnGGenealogie", [](QPainter& p) { Vakjes(p, false); }},
      {"ButIndex",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(kPapier);
         p.drawRect(QRectF(1.5, 1.5, 13, 13));
         // Gives four rows, at 4.5, 7.5, 10.5 and 13.5. The dot has no outline and the line needs
         // one, so the pen changes twice in each row.
         for (double y = 4.5; y < 14; y += 3) {
           p.setBrush(kBlauw);
           p.setPen(Qt::NoPen);
           p.drawEllipse(QPointF(4, y), 1, 1);
           Pen(p, kInkt);
           p.drawLine(QPointF(6, y), QPointF(12.5, y));
         }
       }},
      {"ButGroep",
       [](QPainter& p) {
         Persoon(p, 4, 12, 8, kGroen);
         Persoon(p, 12, 12, 8, kRood);
         Persoon(p, 8, 15.5, 9, kBlauw);
       }},
      {"Butkalender",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(kPapier);
         p.drawRect(QRectF(1.5, 2.5, 13, 12));
         p.setBrush(kRood);
         p.drawRect(QRectF(1.5, 2.5, 13, 3));
         Pen(p, kInkt, 0.8);
         // Vertical lines at 4.5, 7.5, 10.5 and 13.5, starting below the red bar; the next line
         // draws the horizontal ones at 8.5 and 11.5.
         for (double x = 4.5; x < 14; x += 3) p.drawLine(QPointF(x, 6), QPointF(x, 14.5));
         for (double y = 8.5; y < 14; y += 3) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
       }},
      {"ButVerwantschap",
       [](QPainter& p) {
         Persoon(p, 3.5, 15.5, 7, kBlauw);
         Persoon(p, 12.5, 15.5, 7, kRood);
         Pen(p, kInkt, 1.2);
         p.setBrush(Qt::NoBrush);
         QPainterPath boog;
         boog.moveTo(3.5, 8);
         boog.cubicTo(3.5, 1, 12.5, 1, 12.5, 8);
         p.drawPath(boog);
       }},
      {"ButVeiligheidskopie",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(kGeel.darker(120));
         p.drawRect(QRectF(1.5, 6, 13, 8.5));
         p.setBrush(kGeel);
         p.drawRect(QRectF(1, 4, 14, 3));
         Pijl(p, QPointF(8, 0.5), QPointF(8, 11), kGroen, 1.8);
       }},
      {"ButInstellingen",
       [](QPainter& p) {
         Pen(p, kInkt);
         p.setBrush(QColor(0xA0, 0xA8, 0xB0));
         QPainterPath wiel;
         // Sixteen points in steps of 22.5 degrees, alternately 7.2 and 5.2 from the centre, make
         // a wheel with eight teeth. The first point lies at (15.2, 8) and opens the path; the
         // others join on.
         for (int i = 0; i < 16; ++i) {
           const double hoek = i * M_PI / 8;
           const double straal = i % 2 == 0 ? 7.2 : 5.2;
           const QPointF punt(8 + straal * std::cos(hoek), 8 + straal * std::sin(hoek));
           if (i == 0) {
             wiel.moveTo(punt);
           } else {
             wiel.lineTo(punt);
           }
         }
         wiel.closeSubpath();
         // The circle belongs to the same path as the wheel. A painter path fills by the odd-even
         // rule unless told otherwise, so the circle becomes a hole through which the background
         // shows.
         wiel.addEllipse(QPointF(8, 8), 2.2, 2.2);
         p.drawPath(wiel);
       }},
      {"ButHelp",
       [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kBlauw);
         p.drawEllipse(QPointF(8, 8), 7, 7);
         Pen(p, kPapier, 2);
         p.setBrush(Qt::NoBrush);
         QPainterPath vraag;
         vraag.moveTo(5.5, 6);
         vraag.cubicTo(5.5, 2.5, 10.5, 2.5, 10.5, 6);
         vraag.cubicTo(10.5, 8, 8, 8, 8, 10);
         p.drawPath(vraag);
         p.setPen(Qt::NoPen);
         p.setBrush(kPapier);
         p.drawEllipse(QPointF(8, 12.5), 1.2, 1.2);
       }},
  };
  return tekeningen;
}

// Runs one drawing on a square pixmap of maat pixels a side. The scale turns the 16 grid units
// into that size: at 24 pixels each unit is 1.5 pixels.
QPixmap Teken(const Tekening& tekening, int maat) {
  QPixmap beeld(maat, maat);
  // A new pixmap has undefined content, so it is cleared first; the parts a drawing leaves open
  // then stay transparent.
  beeld.fill(Qt::transparent);
  QPainter p(&beeld);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(maat / 16.0, maat / 16.0);
  tekening(p);
  return beeld;
}

}  // namespace

std::vector<QPixmap> GridIconen() { return SymboolIconen(kGridSymbolen); }

// An unknown name gives an empty icon, which the caller can test with isNull. The pixmaps are
// drawn anew at each call, as only the table of drawings is kept.
QIcon KnopIcoon(const QString& naam) {
  const auto& tekeningen = Tekeningen();
  const auto it = tekeningen.find(naam.toStdString());
  if (it == tekeningen.end()) return {};
  QIcon icoon;
  // Each size is drawn separately instead of being scaled from one picture, so Qt can pick a
  // pixmap that fits the button.
  for (int maat : {16, 24, 32, 48}) icoon.addPixmap(Teken(it->second, maat));
  return icoon;
}
