// The small HTML subset of grid cells: what a cell text says (runs of text
// with their font, colours and link, icons, line breaks) and where each piece
// lands in a cell (layout with word wrap, anchor hit-testing). No painting
// here, so the rules are tested without a window.
//
// Tags (case-insensitive): B, I, U, S, FONT (color, bgcolor, size in points,
// face), BR, IMG src="idx:N" (icon N of the grid's image list), A href, NOBR
// and SMALL. BLINK, P and any unknown tag are ignored; a closing tag without
// its opening tag is ignored. Entities: &nbsp; &lt; &gt; &amp; &quot; &apos;
// &tilde; &copy; and numeric ones; an unknown entity stays as written. A "<"
// without a closing ">" is text. Texts from a tree must be escaped by the
// caller before they go into a cell. Main-thread-only (fonts).
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

struct HtmlStijl {
  bool vet = false;
  bool cursief = false;
  bool onderstreept = false;
  bool doorgehaald = false;
  QColor kleur;        // invalid: the cell's own text colour
  QColor achtergrond;  // invalid: none
  qreal punten = 0;    // font size in points; 0: the cell's font size
  QString lettertype;  // empty: the cell's font family
  bool klein = false;  // SMALL: one step smaller than the size in force
  bool nobr = false;   // no line breaks inside

  bool operator==(const HtmlStijl&) const = default;
};

struct HtmlRun {
  enum class Soort { Tekst, Icoon, Regeleinde };
  Soort soort = Soort::Tekst;
  QString tekst;   // Tekst: the characters, entities resolved
  int icoon = -1;  // Icoon: index into the image list
  HtmlStijl stijl;
  QString href;  // non-empty inside an anchor
};

// The runs of a cell text, in order; adjacent text of the same style and
// link is one run. Never fails, whatever the markup.
std::vector<HtmlRun> ParseHtmlCell(const QString& html);

// The cell text without markup (for hints and copying).
QString HtmlCellPlainText(const std::vector<HtmlRun>& runs);

// The font a run is drawn in, given the cell's font.
QFont HtmlRunFont(const HtmlStijl& stijl, const QFont& basis);

// Where the runs of a cell are placed: lines from the top-left corner (0,0),
// boxes on a line share a baseline. With a width > 0 lines wrap at blanks
// (not at &nbsp; nor inside NOBR); a word wider than the cell stays whole.
class HtmlCellLayout {
 public:
  struct Box {
    QRectF rect;          // in layout coordinates
    int run = -1;         // index into Runs()
    QString tekst;        // the piece of the run's text in this box (empty for an icon)
    qreal basislijn = 0;  // y of the baseline
  };

  HtmlCellLayout(std::vector<HtmlRun> runs, const QFont& basis, qreal breedte, QSizeF icoon_maat);

  const std::vector<HtmlRun>& Runs() const { return runs_; }
  const std::vector<Box>& Boxes() const { return boxes_; }
  QSizeF Size() const { return size_; }
  const QFont& Basis() const { return basis_; }

  // The top-left corner of the layout in a cell: the cell's text offset
  // (1, 1) and the content centred vertically.
  QPointF Oorsprong(const QRectF& cel) const;
  // The href of the anchor under a point in layout coordinates, empty when
  // none.
  QString AnchorAt(const QPointF& punt) const;

 private:
  void Plaats(qreal breedte, QSizeF icoon_maat);

  std::vector<HtmlRun> runs_;
  QFont basis_;
  std::vector<Box> boxes_;
  QSizeF size_;
};

// The width of cells on one line, the same as HtmlCellLayout's width
// without wrapping, but cheap to ask again and again: the font of each
// style is made once and the advance of each text is kept, so that a list
// of many rows pays the text shaping once per distinct text.
class HtmlBreedteMeter {
 public:
  HtmlBreedteMeter(const QFont& basis, QSizeF icoon_maat);

  const QFont& Basis() const { return basis_; }
  QSizeF IcoonMaat() const { return icoon_maat_; }
  // With tekens > 0 each line counts no more of its text than its first
  // tekens characters; its icons all count.
  qreal Breedte(const std::vector<HtmlRun>& runs, int tekens = 0);

 private:
  struct Stijlmaat {
    HtmlStijl stijl;
    QFontMetricsF maten;
    QHash<QString, qreal> teksten;
  };
  qreal TekstBreedte(const HtmlStijl& stijl, const QString& tekst);

  QFont basis_;
  QSizeF icoon_maat_;
  std::vector<Stijlmaat> stijlen_;
};

// The offset of the text from the cell's top-left corner.
inline constexpr qreal kHtmlCelMarge = 1.0;
