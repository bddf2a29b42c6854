/*
 * Follows the markup of a list cell through its stages: parsing into runs of text, icons and line
 * breaks, laying those runs out as boxes on lines, and finding the link under a point. A table
 * fixes the runs expected for each kind of markup, and later tests measure the layout against the
 * metrics of the same font. Two tests feed random input, one of escaped text that must come back
 * unchanged and one of broken markup that must still give a usable layout. The last test holds the
 * separate width meter to the width the layout gives.
 */
#include "ui/html_cell.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/tekst_escapes.h"
#include "ui/form_translator.h"

namespace {

// One expected run, written compactly: kind, text or icon, style, link.
struct Verwacht {
  HtmlRun::Soort soort;
  QString tekst;
  // The index of the icon, or -1 for a run that is text or a line break.
  int icoon;
  bool vet, cursief, onderstreept;
  QString kleur;        // "#rrggbb" or "" for the cell's colour
  QString achtergrond;  // likewise
  // 0 when the markup sets no size, so that the cell's own size holds.
  qreal punten;
  // Empty when the run is not inside a link.
  QString href;
};

constexpr auto T = HtmlRun::Soort::Tekst;
constexpr auto I = HtmlRun::Soort::Icoon;
constexpr auto R = HtmlRun::Soort::Regeleinde;
// The parser keeps a non-breaking space as this character and does not turn it into a blank; the
// layout does not break a line at it.
const QString kNbsp = QString(QChar(0x00A0));

struct Geval {
  const char* naam;
  QString html;
  std::vector<Verwacht> runs;
};

// Writes a valid colour as lower case #rrggbb, so the table expects #ffcc00 for #FFCC00 and
// #ff0000 for red.
QString Kleur(const QColor& c) { return c.isValid() ? c.name() : QString(); }

// A run ends where style or link changes, not at each tag. The match badge has one FONT but gives
// three runs in it, since only the 3 carries the link 27, while the unknown tags before the
// exclamation mark leave a single run. A closing FONT brings back what held before its opening
// tag: in the nested case z is red again without the size 10 of y.
TEST(HtmlCell, RunsCarryTheFontColourSizeAndLinkOfTheirMarkup) {
  const std::vector<Geval> gevallen = {
      {"bold header",
       "<b>Achternaam (1)</b>",
       {{T, "Achternaam (1)", -1, true, false, false, "", "", 0, ""}}},
      {"colour per letter",
       "<FONT color=\"#808080\">G</FONT><FONT color=\"#000000\">R</FONT>",
       {{T, "G", -1, false, false, false, "#808080", "", 0, ""},
        {T, "R", -1, false, false, false, "#000000", "", 0, ""}}},
      {"match badge",
       "&nbsp;<FONT size=\"8\" bgcolor=\"#FFCC00\" color=\"#000000\">&nbsp;<a "
       "href=\"27\">3</a>&nbsp;</FONT>",
       {{T, kNbsp, -1, false, false, false, "", "", 0, ""},
        {T, kNbsp, -1, false, false, false, "#000000", "#ffcc00", 8, ""},
        {T, "3", -1, false, false, false, "#000000", "#ffcc00", 8, "27"},
        {T, kNbsp, -1, false, false, false, "#000000", "#ffcc00", 8, ""}}},
      {"icons by index, any case",
       "<IMG src=\"idx:5\"><img SRC='IDX:17'>",
       {{I, "", 5, false, false, false, "", "", 0, ""},
        {I, "", 17, false, false, false, "", "", 0, ""}}},
      {"line breaks",
       "a<br />b<BR>c",
       {{T, "a", -1, false, false, false, "", "", 0, ""},
        {R, "", -1, false, false, false, "", "", 0, ""},
        {T, "b", -1, false, false, false, "", "", 0, ""},
        {R, "", -1, false, false, false, "", "", 0, ""},
        {T, "c", -1, false, false, false, "", "", 0, ""}}},
      {"nested fonts inherit and restore",
       "<FONT color=\"red\">x<FONT size=\"10\">y</FONT>z</FONT>w",
       {{T, "x", -1, false, false, false, "#ff0000", "", 0, ""},
        {T, "y", -1, false, false, false, "#ff0000", "", 10, ""},
        {T, "z", -1, false, false, false, "#ff0000", "", 0, ""},
        {T, "w", -1, false, false, false, "", "", 0, ""}}},
      {"person flags",
       "<b><i><u>Jan</u></i></b>",
       {{T, "Jan", -1, true, true, true, "", "", 0, ""}}},
      {"closing tags without opening are ignored",
       "</b></FONT></a>x",
       {{T, "x", -1, false, false, false, "", "", 0, ""}}},
      {"blink and unknown tags change nothing",
       "&nbsp;?&nbsp;</blink><BLINK><zz>!",
       {{T, kNbsp + "?" + kNbsp + "!", -1, false, false, false, "", "", 0, ""}}},
      {"escaped markup stays text",
       "&lt;b&gt;x&amp;y",
       {{T, "<b>x&y", -1, false, false, false, "", "", 0, ""}}},
      {"loose and unterminated brackets are text",
       "a < b <b",
       {{T, "a < b <b", -1, false, false, false, "", "", 0, ""}}},
      {"unknown entity stays, numeric resolves",
       "&foo; &#65;&#x42;&#0;",
       {{T, QString("&foo; AB") + QChar(0xFFFD), -1, false, false, false, "", "", 0, ""}}},
      {"images that are not icons are never loaded",
       "<IMG src=\"http://x/y.png\"><IMG src=\"idx:-3\">a",
       {{T, "a", -1, false, false, false, "", "", 0, ""}}},
      {"bad colour and size keep what is in force",
       "<FONT color=\"nokleur\" size=\"+2\">a</FONT>",
       {{T, "a", -1, false, false, false, "", "", 0, ""}}},
      {"icon inside an anchor links",
       "<a href=\"x.jpg\"><IMG src=\"idx:2\"></a>",
       {{I, "", 2, false, false, false, "", "", 0, "x.jpg"}}},
  };
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    const auto runs = ParseHtmlCell(geval.html);
    // Stops this test on a different count, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(runs.size(), geval.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      const HtmlRun& run = runs[i];
      const Verwacht& v = geval.runs[i];
      EXPECT_EQ(run.soort, v.soort);
      EXPECT_EQ(run.tekst, v.tekst);
      EXPECT_EQ(run.icoon, v.icoon);
      EXPECT_EQ(run.stijl.vet, v.vet);
      EXPECT_EQ(run.stijl.cursief, v.cursief);
      EXPECT_EQ(run.stijl.onderstreept, v.onderstreept);
      EXPECT_EQ(Kleur(run.stijl.kleur), v.kleur);
      EXPECT_EQ(Kleur(run.stijl.achtergrond), v.achtergrond);
      EXPECT_EQ(run.stijl.punten, v.punten);
      EXPECT_EQ(run.href, v.href);
    }
  }
}

// A style only adds to the base font: its size replaces the 8 points by 12 and its flags switch
// bold and underline on, while an empty style gives back the base font itself.
TEST(HtmlCell, RunFontFollowsTheStyle) {
  QFont basis("DejaVu Sans");
  basis.setPointSizeF(8);
  HtmlStijl stijl;
  stijl.vet = true;
  stijl.punten = 12;
  stijl.onderstreept = true;
  const QFont font = HtmlRunFont(stijl, basis);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.underline());
  EXPECT_FALSE(font.italic());
  EXPECT_EQ(font.pointSizeF(), 12);
  EXPECT_EQ(HtmlRunFont(HtmlStijl{}, basis), basis);
}

// Layouts and the metrics they are compared with must use this same font, or the expected widths
// and heights no longer fit.
QFont TestFont() {
  QFont font("DejaVu Sans");
  font.setPointSizeF(9);
  return font;
}

// The centre of the first box of the run with this href.
QPointF MiddenVan(const HtmlCellLayout& layout, const QString& href) {
  // A box knows its run only by index, so the link is looked up in the list of runs.
  for (const auto& box : layout.Boxes())
    if (layout.Runs()[box.run].href == href) return box.rect.center();
  // Marks the test as failed without stopping it; the caller goes on with the point (0, 0).
  ADD_FAILURE() << "no box for " << href.toStdString();
  return {};
}

// The number of different baselines stands for the number of lines that hold a box. The set
// compares exactly, so it relies on the boxes of one line sharing the very same value.
std::set<qreal> Basislijnen(const HtmlCellLayout& layout) {
  std::set<qreal> lijnen;
  for (const auto& box : layout.Boxes()) lijnen.insert(box.basislijn);
  return lijnen;
}

TEST(HtmlCell, AnchorAtFindsTheLinkUnderThePoint) {
  // Width 0 means no wrapping, hence the single baseline expected below. The last argument is the
  // size of an icon.
  const HtmlCellLayout layout(
      ParseHtmlCell("Zie <a href=\"27\">badge</a> en <a href=\"http://x.nl\">site</a>"), TestFont(),
      0, QSizeF(13, 13));
  const QPointF badge = MiddenVan(layout, "27");
  const QPointF site = MiddenVan(layout, "http://x.nl");
  EXPECT_EQ(layout.AnchorAt(badge), "27");
  EXPECT_EQ(layout.AnchorAt(site), "http://x.nl");
  EXPECT_EQ(layout.AnchorAt(QPointF(1, badge.y())), "");                // on "Zie"
  EXPECT_EQ(layout.AnchorAt(QPointF(badge.x(), badge.y() + 100)), "");  // below the text
  EXPECT_EQ(Basislijnen(layout).size(), 1u);

  // Wrapped into a narrow cell the second link moves to a line of its own and
  // is still found there.
  const qreal breed = QFontMetricsF(TestFont()).horizontalAdvance("Zie badge en");
  // The first three words fit with one pixel to spare, so "site" is the word that has to move
  // down.
  const HtmlCellLayout smal(
      ParseHtmlCell("Zie <a href=\"27\">badge</a> en <a href=\"http://x.nl\">site</a>"), TestFont(),
      breed + 1, QSizeF(13, 13));
  ASSERT_EQ(Basislijnen(smal).size(), 2u);
  const QPointF site2 = MiddenVan(smal, "http://x.nl");
  EXPECT_GT(site2.y(), MiddenVan(smal, "27").y());
  EXPECT_EQ(smal.AnchorAt(site2), "http://x.nl");
}

// The width fits two words of three letters, so "aaa bbb ccc" breaks before ccc. Non-breaking
// spaces and nobr leave no place to break, and the line then runs past the cell. The empty line
// between two br tags counts at full height, which makes three lines of the last case.
TEST(HtmlCell, LinesBreakAtBlanksOnlyAndGrowTheCell) {
  const QFontMetricsF maten(TestFont());
  const qreal breedte = maten.horizontalAdvance("aaa bbb") + 1;
  struct {
    const char* html;
    size_t regels;
  } gevallen[] = {
      {"aaa bbb ccc", 2},
      {"aaa&nbsp;bbb&nbsp;ccc", 1},  // a word wider than the cell stays whole
      {"<nobr>aaa bbb ccc</nobr>", 1},
      {"aaa<br>bbb", 2},
      {"a<br><br>b", 3},
  };
  for (const auto& geval : gevallen) {
    SCOPED_TRACE(geval.html);
    const HtmlCellLayout layout(ParseHtmlCell(geval.html), TestFont(), breedte, QSizeF(13, 13));
    qreal regelhoogte = maten.ascent() + maten.descent();
    EXPECT_NEAR(layout.Size().height(), regelhoogte * geval.regels, 0.01);
  }
  // An icon taller than the text sets the line's height.
  const HtmlCellLayout icoon(ParseHtmlCell("x<IMG src=\"idx:0\">"), TestFont(), 0, QSizeF(13, 40));
  EXPECT_GE(icoon.Size().height(), 40);
  // The content is centred vertically in a taller cell, after the offset.
  const HtmlCellLayout een(ParseHtmlCell("x"), TestFont(), 0, QSizeF(13, 13));
  // For a text 14 high the top becomes 20 + (60 - 14) / 2 = 43.
  const QPointF o = een.Oorsprong(QRectF(10, 20, 100, 60));
  EXPECT_EQ(o.x(), 11);
  EXPECT_NEAR(o.y(), 20 + (60 - een.Size().height()) / 2, 0.01);
  // In a cell only 2 high, centring would put the text above the cell's edge; the margin is the
  // least offset.
  EXPECT_EQ(een.Oorsprong(QRectF(0, 0, 100, 2)).y(), kHtmlCelMarge);
}

TEST(HtmlCell, EscapedTreeTextComesBackAsPlainText) {
  // What the caller escapes is shown exactly, whatever bytes a tree holds.
  std::mt19937 random(1234);
  // Starts at 1, so no text holds a zero byte. The fixed seed makes a failure come back on the
  // next run with the same standard library.
  std::uniform_int_distribution<int> byte(1, 255);
  for (int n = 0; n < 500; ++n) {
    std::string tekst;
    // Lengths run from 0 to 39, so the empty text is tried as well.
    const int lengte = n % 40;
    for (int i = 0; i < lengte; ++i) {
      const int b = byte(random);
      // Tab, carriage return and the non-breaking space are left out, so this test says nothing
      // about how they come back. A newline does take part.
      if (b == '\r' || b == '\t' || b == 0xA0) continue;
      tekst += static_cast<char>(b);
    }
    const auto runs = ParseHtmlCell(Cp1252ToQString(HtmlEscape(tekst)));
    // Escaped text that happens to look like an anchor must not become a link.
    for (const auto& run : runs) ASSERT_TRUE(run.href.isEmpty());
    ASSERT_EQ(HtmlCellPlainText(runs), Cp1252ToQString(tekst)) << tekst;
  }
}

TEST(HtmlCell, MalformedMarkupNeverBreaksParsingOrLayout) {
  // Pieces that go wrong when joined at random: tags and entities cut off halfway, quotes without
  // a partner, half a surrogate pair and an icon index too large for an int.
  const std::vector<QString> stukken = {"<",
                                        ">",
                                        "&",
                                        ";",
                                        "#",
                                        "\"",
                                        "'",
                                        "=",
                                        "/",
                                        " ",
                                        "a",
                                        "7",
                                        "<a href=",
                                        "</a>",
                                        "<FONT color=",
                                        "<FONT size=",
                                        "</FONT>",
                                        "<IMG src=\"idx:",
                                        "<b>",
                                        "</b>",
                                        "<br>",
                                        "&nbsp;",
                                        "&#",
                                        "&#x",
                                        "<nobr>",
                                        "bgcolor=",
                                        "\n",
                                        QString(QChar(0xD800)),
                                        "<!--",
                                        "idx:99999999999"};
  std::mt19937 random(42);
  std::uniform_int_distribution<size_t> kies(0, stukken.size() - 1);
  std::uniform_int_distribution<int> lengte(0, 60);
  for (int n = 0; n < 3000; ++n) {
    QString html;
    for (int i = lengte(random); i > 0; --i) html += stukken[kies(random)];
    // The width goes through 0, 20 and 40, so the same kind of input is laid out both unwrapped
    // and in very narrow cells.
    const HtmlCellLayout layout(ParseHtmlCell(html), TestFont(), (n % 3) * 20, QSizeF(13, 13));
    ASSERT_GE(layout.Size().height(), 0);
    for (const auto& box : layout.Boxes()) {
      // Users of the layout look up the run by this index, so it must stay within the list even
      // for nonsense input.
      ASSERT_GE(box.run, 0);
      ASSERT_LT(box.run, static_cast<int>(layout.Runs().size()));
      // The answer is not compared; the call makes the lookup run on each box.
      layout.AnchorAt(box.rect.center());
    }
  }
}

}  // namespace

TEST(HtmlCell, MeterMeasuresCellsAsTheLayoutDoes) {
  // Texts as the person lists make them: names plain, bold or italic,
  // escaped tree text, icons, links, colours and long names; pairs that
  // kern ("AV", "To", "Wa") show a measure that adds letters on its own.
  const std::vector<QString> teksten = {
      "",
      "Jansen, Jan",
      "Jansen, Jan",
      "<b>Jansen</b>, Jan",
      "<i>Avé Wouters, Tonnie</i>",
      "AVATAR Tol, Wanda &amp; Yvonne",
      "&lt;onbekend&gt; &quot;Piet&quot; &nbsp;de&nbsp;Vries",
      "<IMG src=\"idx:3\">",
      "<IMG src=\"idx:5\"><IMG src=\"idx:1\"> Vos",
      "<A href=\"123\">Tavenier, Willem</A> <FONT color=\"#808080\">(12)</FONT>",
      "12 mrt 1890<BR>Leeuwarden",
      "x<BR><b>veel langer dan de eerste regel</b><BR>",
      "<SMALL>klein</SMALL> <FONT size=\"14\">groot</FONT> <U>onder</U> <S>door</S>",
      "<b><i>Van der Heijden-Overbeek Wolterbeek, Anna Wilhelmina Theodora Maria</i></b>",
      "Vandenbroucke-Waterschoot Vermeulen, Johannes Petrus Adrianus Hubertus",
      "t\xC3\xA9st \xE2\x80\x94 \xC3\x96sterberg, \xC3\x85sa",
  };
  // The second size has a broken width, so a meter that rounds an icon to whole pixels is caught.
  for (const QSizeF icoon : {QSizeF(13, 13), QSizeF(16.5, 16)}) {
    for (const bool vet : {false, true}) {
      QFont basis = TestFont();
      basis.setBold(vet);
      // Font and icon size are fixed when the meter is made, so the widths it keeps hold for this
      // pair only and each pair gets its own meter.
      HtmlBreedteMeter meter(basis, icoon);
      // Twice: the second round reads what the first kept.
      for (int ronde = 0; ronde < 2; ++ronde) {
        for (const QString& html : teksten) {
          const HtmlCellLayout layout(ParseHtmlCell(html), basis, 0, icoon);
          // Compared exactly and without a tolerance: the meter has to reach the very number the
          // layout does, and for text with line breaks that is the width of the widest line.
          EXPECT_EQ(meter.Breedte(ParseHtmlCell(html)), layout.Size().width())
              << html.toStdString() << " vet " << vet << " ronde " << ronde;
        }
      }
      // Lines cut short measure as the layout of what is left.
      const std::pair<QString, QString> kort[] = {
          {"Vandenbroucke-Waterschoot Vermeulen, Johannes", "Vandenbroucke-Waterschoot"},
          {"<IMG src=\"idx:3\"><i>Avé Wouters</i>, Tonnie Willemijn",
           "<IMG src=\"idx:3\"><i>Avé Wouters</i>, Tonnie Wille"},
          {"x<BR><b>veel langer dan de eerste regel</b><BR>", "<b>veel langer dan de eerste</b>"},
      };
      // The limit of 25 counts characters per line and skips icons. "Vandenbroucke-Waterschoot" is
      // exactly 25 long; in the second case the icon is free and the text stops after "Wille". In
      // the third the x on the first line takes nothing from the second, which keeps all 25
      // characters up to "eerste" and, being the widest, sets the result.
      for (const auto& [html, leesbaar] : kort) {
        const HtmlCellLayout layout(ParseHtmlCell(leesbaar), basis, 0, icoon);
        EXPECT_EQ(meter.Breedte(ParseHtmlCell(html), 25), layout.Size().width())
            << html.toStdString();
      }
    }
  }
}
