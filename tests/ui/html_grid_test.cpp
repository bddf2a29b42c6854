/*
 * Checks HtmlGrid, which asks its owner for the HTML of a cell by column and row at the moment it
 * needs it. TelGrid joins a grid to a source that logs each request before it answers, so a test
 * can count what one paint asked. The mouse helpers send made-up events straight to the viewport,
 * at points worked out from the grid's own cell layout. Painting measures fitted rows and the
 * event loop then applies the heights, so those tests paint, process events and only then read the
 * grid. Row 0 is the header, except where SetFixedRows(0) makes it data.
 */
#include "ui/html_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/html_cell.h"

namespace {

// A grid over a source that records which cells it was asked for.
struct TelGrid {
  HtmlGrid grid;
  std::vector<std::pair<int, int>> gevraagd;  // (col, row)
  std::map<std::pair<int, int>, std::string> teksten;

  explicit TelGrid(int rijen, int kolommen = 3) {
    grid.SetColCount(kolommen);
    grid.SetRowCount(rijen);
    // Logs before it looks up, so cells without a text of their own count as requests too. Without
    // an entry, cell (1, 4) reads "rij 4" followed by "kolom 1" in colour, and cell (1, 0) a bold
    // "Kolom 1".
    grid.SetCelTekstBron([this](int col, int row) {
      gevraagd.emplace_back(col, row);
      const auto it = teksten.find({col, row});
      if (it != teksten.end()) return it->second;
      return row == 0 ? "<b>Kolom " + std::to_string(col) + "</b>"
                      : "rij " + std::to_string(row) + " <FONT color=\"#800000\">kolom " +
                            std::to_string(col) + "</FONT>";
    });
    // The number of visible rows follows from this size, so the grid is shown and its pending
    // layout handled before a test counts anything.
    grid.resize(400, 300);
    grid.show();
    QApplication::processEvents();
  }

  // Paints the grid once and returns the cells it asked for.
  std::vector<std::pair<int, int>> Teken() {
    // Drops what earlier layout or sizing asked for, so that the result holds the requests of this
    // paint alone. The result is a copy, which later requests leave as it is.
    gevraagd.clear();
    grid.grab();
    return gevraagd;
  }
};

void Muis(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton knop = Qt::LeftButton) {
  // Qt gives the buttons still held after the event: the pressed one for a press, none for a
  // release. A move has none either, which makes it a hover and not a drag.
  const Qt::MouseButtons knoppen =
      type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : knop;
  QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)),
                    type == QEvent::MouseMove ? Qt::NoButton : knop, knoppen, Qt::NoModifier);
  // sendEvent returns after the widget has handled the event, so a test can check the outcome on
  // its next line.
  QApplication::sendEvent(widget, &event);
}

void Klik(QWidget* widget, QPoint pos) {
  // The move comes first, as with a real mouse, so that the grid knows what lies under the pointer
  // before the button goes down. It is this move that reports the entering of an anchor.
  Muis(widget, QEvent::MouseMove, pos);
  Muis(widget, QEvent::MouseButtonPress, pos);
  Muis(widget, QEvent::MouseButtonRelease, pos);
}

// Viewport point of the centre of the anchor with this href in a cell.
QPoint AnchorPunt(HtmlGrid& grid, int col, int row, const QString& href) {
  // The boxes of a layout are relative to the cell's origin, hence the addition of oorsprong to
  // get a viewport point. The href must match exactly and the first box of a matching run wins.
  // Without a match the test is marked failed but goes on with the point (0, 0).
  const QRect rect = grid.CellRect(col, row);
  const HtmlGrid::Cel cel = grid.MaakCel(col, row, rect, false);
  for (const auto& box : cel.layout->Boxes())
    if (cel.layout->Runs()[box.run].href == href)
      return (box.rect.center() + cel.oorsprong).toPoint();
  ADD_FAILURE() << "anchor not laid out";
  return {};
}

TEST(HtmlGrid, AHundredThousandRowsAskOnlyForTheVisibleCells) {
  TelGrid t(100001);
  // The count includes the header: rows 1 to 100000 are data.
  ASSERT_EQ(t.grid.RowCount(), 100001);
  for (int top : {1, 50000, 99990}) {
    SCOPED_TRACE(top);
    t.grid.SetTopRow(top);
    QApplication::processEvents();
    // Read back instead of taken from top: near the end the grid may be unable to scroll that far,
    // as only 11 rows are left from 99990 on.
    const int eerste = t.grid.TopRow();
    const int zichtbaar = t.grid.VisibleRowCount();
    ASSERT_GT(zichtbaar, 5);
    ASSERT_LT(zichtbaar, 30);
    const auto gevraagd = t.Teken();
    for (const auto& [col, row] : gevraagd) {
      ASSERT_TRUE(row == 0 || (row >= eerste && row < eerste + zichtbaar)) << row;
      ASSERT_LT(col, 3);
    }
    // One paint asks each visible cell and header cell about once.
    EXPECT_LE(gevraagd.size(), static_cast<size_t>((zichtbaar + 1) * 3));
    // With 12 visible rows of 3 columns a paint must ask between 36 and 39 cells; the 3 of
    // difference are the header's, which may go unasked.
    EXPECT_GE(gevraagd.size(), static_cast<size_t>(zichtbaar * 3));
  }
  // Growing to a million rows asks nothing by itself.
  t.gevraagd.clear();
  // Rows are numbered from 0, so the last one is now 1000000, the row made current next. The paint
  // after that may ask only for the header and rows near the end, which shows that the grid
  // scrolled there without passing through the rows between.
  t.grid.SetRowCount(1000001);
  EXPECT_TRUE(t.gevraagd.empty());
  t.grid.SetCurrentRow(1000000);
  QApplication::processEvents();
  const auto gevraagd = t.Teken();
  for (const auto& [col, row] : gevraagd) ASSERT_TRUE(row == 0 || row > 999000) << row;
}

TEST(HtmlGrid, FittedRowsGrowForTheirPaintedTextOnly) {
  TelGrid t(100001);
  t.grid.SetRowsFitted(true);
  // Rows 3 and 90000 get the same three lines, so that being painted is the only difference
  // between them.
  t.teksten[{1, 3}] = "een<br>twee<br>drie";
  t.teksten[{1, 90000}] = "een<br>twee<br>drie";
  t.Teken();
  QApplication::processEvents();
  const int standaard = t.grid.DefaultRowHeight();
  EXPECT_GT(t.grid.RowHeight(3), 2 * standaard);
  EXPECT_EQ(t.grid.RowHeight(2), standaard);
  EXPECT_EQ(t.grid.RowHeight(90000), standaard);  // never painted, never measured
  // The text gets shorter: the row shrinks back on the next paint.
  t.teksten.erase({1, 3});
  // Erasing the entry tells the grid nothing. It finds the shorter text when it paints the row
  // again, and the new height is in place after the events are handled.
  t.Teken();
  QApplication::processEvents();
  EXPECT_EQ(t.grid.RowHeight(3), standaard);
}

TEST(HtmlGrid, WrappedTextFitsItsRowAndOwnerHeightsHoldWhilePainting) {
  TelGrid t(100);
  // Narrow enough to break the long text of row 2 over more than two lines, while the short
  // default text of row 1 keeps the default height.
  t.grid.SetColWidth(1, 80);
  t.grid.SetCellWordWrap(true);
  t.grid.SetRowsFitted(true);
  t.teksten[{1, 2}] = "een lange tekst die over meerdere regels loopt";
  t.Teken();
  QApplication::processEvents();
  EXPECT_GT(t.grid.RowHeight(2), 2 * t.grid.DefaultRowHeight());
  EXPECT_EQ(t.grid.RowHeight(1), t.grid.DefaultRowHeight());

  // An owner that sets a row's height from its cell source, as the person
  // list does for partner lines, gets that height without a paint loop.
  TelGrid eigen(100);
  // Replaces the logging source of TelGrid, so it has to log for itself. It sets a height in the
  // middle of a paint: 3 * 18 = 54 for row 4 and 18 for the other data rows. The same row gets the
  // same value each time, so the heights can settle.
  eigen.grid.SetCelTekstBron([&](int, int row) {
    eigen.gevraagd.emplace_back(0, row);
    if (row > 0) eigen.grid.SetRowHeight(row, row == 4 ? 3 * 18 : 18);
    return std::string("x");
  });
  eigen.Teken();
  QApplication::processEvents();
  EXPECT_EQ(eigen.grid.RowHeight(4), 54);
  EXPECT_EQ(eigen.grid.RowHeight(5), 18);
  eigen.gevraagd.clear();
  QApplication::processEvents();
  // A height change that led to a new paint each time would keep adding requests here; the limit
  // leaves room for a few ordinary repaints of the visible cells.
  EXPECT_LT(eigen.gevraagd.size(), 200u);
}

TEST(HtmlGrid, ACellSourceThatFailsLeavesTheCellEmpty) {
  TelGrid t(10);
  // Qt does not support exceptions that leave an event handler, so the grid has to stop this one
  // while it paints. The failure costs one cell its text: (0, 2), in the same row, still gives
  // "x".
  t.grid.SetCelTekstBron([](int col, int row) -> std::string {
    if (col == 1 && row == 2) throw std::runtime_error("record 2 beschadigd");
    return "x";
  });
  EXPECT_NO_THROW(t.grid.grab());
  EXPECT_TRUE(t.grid.CelTekst(1, 2).isEmpty());
  EXPECT_EQ(t.grid.CelTekst(0, 2), "x");
}

TEST(HtmlGrid, AnchorsReportHoverClickAndExit) {
  TelGrid t(20);
  t.teksten[{1, 2}] = "zie <a href=\"27\">badge</a>";
  t.grid.SetColWidth(1, 200);
  std::vector<std::string> gebeurd;
  t.grid.OnAnchorEnter = [&](int col, int row, const std::string& href) {
    gebeurd.push_back("enter " + std::to_string(col) + "," + std::to_string(row) + " " + href);
  };
  t.grid.OnAnchorExit = [&](int, int, const std::string& href) {
    gebeurd.push_back("exit " + href);
  };
  t.grid.OnAnchorClick = [&](int col, int row, const std::string& href, bool& zelf) {
    gebeurd.push_back("click " + std::to_string(col) + "," + std::to_string(row) + " " + href);
    // The flag is passed by reference and arrives as true; this handler leaves it so.
    EXPECT_TRUE(zelf);
  };
  QWidget* vp = t.grid.viewport();
  const QPoint badge = AnchorPunt(t.grid, 1, 2, "27");
  Klik(vp, badge);
  EXPECT_EQ(t.grid.viewport()->cursor().shape(), Qt::PointingHandCursor);
  // 60 pixels lower lies outside the anchor, which gives the exit. The enter came from the move
  // inside Klik, so the order is enter, click, exit.
  Muis(vp, QEvent::MouseMove, badge + QPoint(0, 60));
  EXPECT_EQ(gebeurd, (std::vector<std::string>{"enter 1,2 27", "click 1,2 27", "exit 27"}));
  // A press on the anchor that is released elsewhere is no click.
  gebeurd.clear();
  Muis(vp, QEvent::MouseMove, badge);
  Muis(vp, QEvent::MouseButtonPress, badge);
  Muis(vp, QEvent::MouseButtonRelease, badge + QPoint(0, 60));
  // The pointer had left the anchor, so this move enters it anew. The release elsewhere reports
  // neither a click nor an exit.
  EXPECT_EQ(gebeurd, (std::vector<std::string>{"enter 1,2 27"}));
}

TEST(HtmlGrid, CheckBoxesToggleAndBelongToRowsThatExist) {
  TelGrid t(10);
  t.grid.AddCheckBox(0, 2, false);
  t.grid.AddCheckBox(0, 8, true);
  std::vector<std::pair<int, bool>> geklikt;
  t.grid.OnCheckBoxClick = [&](int, int row, bool staat) { geklikt.emplace_back(row, staat); };
  const QRect rect = t.grid.CellRect(0, 2);
  // MaakCel gives the place of the tick box in viewport coordinates, so its centre can be clicked
  // as it is. An empty rectangle would mean a cell without a box.
  const HtmlGrid::Cel cel = t.grid.MaakCel(0, 2, rect, false);
  ASSERT_FALSE(cel.vinkje.isEmpty());
  Klik(t.grid.viewport(), cel.vinkje.center());
  EXPECT_TRUE(t.grid.GetCheckBoxState(0, 2));
  Klik(t.grid.viewport(), cel.vinkje.center() + QPoint(40, 0));  // beside the box: no toggle
  EXPECT_TRUE(t.grid.GetCheckBoxState(0, 2));
  // One call for two clicks, and the state handed over is the one after the toggle: the box began
  // as false and true is reported.
  EXPECT_EQ(geklikt, (std::vector<std::pair<int, bool>>{{2, true}}));
  // A refill with fewer rows keeps the ticks of the rows that remain.
  t.grid.SetRowCount(5);
  // Five rows are 0 to 4, so the box of row 2 stays and that of row 8 goes. Growing back to ten
  // rows does not bring it back.
  t.grid.SetRowCount(10);
  EXPECT_TRUE(t.grid.GetCheckBoxState(0, 2));
  EXPECT_FALSE(t.grid.HasCheckBox(0, 8));
}

TEST(HtmlGrid, MovedColumnIsReportedAndTheOrderStaysPlain) {
  TelGrid t(10);
  t.grid.SetColumnsMovable(true);
  t.grid.SetColWidth(0, 50);
  t.grid.SetColWidth(1, 60);
  t.grid.SetColWidth(2, 70);
  t.grid.AddCheckBox(0, 1, true);
  std::vector<std::pair<int, int>> verplaatst;
  t.grid.OnColumnMoved = [&](int van, int naar) { verplaatst.emplace_back(van, naar); };
  // Moves the section the way a user's drag does. The grid reports the move, puts the header back
  // in plain order and moves the column's properties instead: widths 50, 60, 70 become 60, 70, 50
  // and the tick box of column 0 ends up in column 2. Column numbers thus keep matching positions
  // on the screen.
  t.grid.horizontalHeader()->moveSection(0, 2);
  QApplication::processEvents();
  EXPECT_EQ(verplaatst, (std::vector<std::pair<int, int>>{{0, 2}}));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(t.grid.horizontalHeader()->logicalIndex(c), c);
  EXPECT_EQ(t.grid.ColWidth(0), 60);
  EXPECT_EQ(t.grid.ColWidth(1), 70);
  EXPECT_EQ(t.grid.ColWidth(2), 50);
  EXPECT_TRUE(t.grid.GetCheckBoxState(2, 1));
  EXPECT_FALSE(t.grid.HasCheckBox(0, 1));
}

TEST(HtmlGrid, RowSelectionCountsRangesAndHomeEndGoToRows) {
  TelGrid t(100001);
  t.grid.SetSelectieModus(HtmlGrid::SelectieModus::Bereik);
  t.grid.SelectRows(5, 9);
  t.grid.SelectRows(8, 12);
  // The ranges 5 to 9 and 8 to 12 share rows 8 and 9, which count once: 5 + 5 - 2 = 8.
  EXPECT_EQ(t.grid.SelectedRowCount(), 8);
  EXPECT_EQ(t.grid.SelectedRows(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(t.grid.IsRowSelected(12));
  EXPECT_FALSE(t.grid.IsRowSelected(13));
  t.grid.clearSelection();
  t.grid.SelectRows(1, 100000);
  EXPECT_EQ(t.grid.SelectedRowCount(), 100000);

  t.grid.SetCurrentRow(10);
  t.grid.setFocus();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(&t.grid, &end);
  EXPECT_EQ(t.grid.CurrentRow(), 100000);
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QApplication::sendEvent(&t.grid, &home);
  // Home stops at 1, the first data row, because row 0 is the header.
  EXPECT_EQ(t.grid.CurrentRow(), 1);
  // Typing a letter searches nothing (it would ask every row).
  t.gevraagd.clear();
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&t.grid, &letter);
  EXPECT_TRUE(t.gevraagd.size() < 100u);
}

TEST(HtmlGrid, MergedCellIsAskedOnceForItsFirstCell) {
  TelGrid t(10);
  // Starts at column 0 of row 3 and covers three columns and one row, so columns 1 and 2 of that
  // row have nothing of their own to paint.
  t.grid.MergeCells(0, 3, 3, 1);
  const auto gevraagd = t.Teken();
  int eerste = 0, andere = 0;
  for (const auto& [col, row] : gevraagd) {
    if (row != 3) continue;
    (col == 0 ? eerste : andere)++;
  }
  EXPECT_EQ(eerste, 1);
  EXPECT_EQ(andere, 0);
  // Splitting warns Qt about nothing, also a cell that was never merged.
  static std::vector<std::string> meldingen;
  meldingen.clear();
  // Qt takes a plain function pointer here, so the lambda can capture nothing and writes to the
  // static list. The handler holds for the whole process, which is why the previous one goes back
  // before the checks.
  const QtMessageHandler vorige =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& tekst) {
        meldingen.push_back(tekst.toStdString());
      });
  t.grid.SplitCells(0, 3);
  t.grid.SplitCells(1, 5);
  qInstallMessageHandler(vorige);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(meldingen.empty()) << meldingen.front();
  int na = 0;
  for (const auto& [col, row] : t.Teken()) na += row == 3;
  // After the split the row asks for its three cells one by one again.
  EXPECT_EQ(na, 3);
}

TEST(HtmlGrid, WithoutHeaderRowRowZeroIsData) {
  TelGrid t(10);
  t.grid.SetFixedRows(0);
  EXPECT_EQ(t.grid.RowCount(), 10);
  EXPECT_FALSE(t.grid.horizontalHeader()->isVisible());
  std::set<int> rijen;
  for (const auto& [col, row] : t.Teken()) rijen.insert(row);
  EXPECT_EQ(*rijen.begin(), 0);
  // All ten rows fit in the height of 300, so one paint asks for rows 0 to 9 and the set shows
  // both ends.
  EXPECT_EQ(*rijen.rbegin(), 9);
  t.grid.SetCurrentRow(0);
  EXPECT_EQ(t.grid.CurrentRow(), 0);
  EXPECT_FALSE(t.grid.CellRect(0, 0).isEmpty());
  int col = -1, row = -1;
  // CellAt is the inverse of CellRect and returns its answer through col and row, which start at
  // -1 so that a call that sets nothing is noticed.
  ASSERT_TRUE(t.grid.CellAt(t.grid.CellRect(2, 3).center(), col, row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 3);
}

std::vector<QPixmap> TestIconen() {
  std::vector<QPixmap> iconen;
  const QColor kleuren[] = {Qt::red, QColor(0, 128, 255), QColor(255, 160, 0), Qt::darkGreen};
  for (const QColor& kleur : kleuren) {
    QPixmap pixmap(13, 13);
    // A new pixmap has undefined contents; filled like this, the cell's background shows around
    // the circle.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kleur);
    p.setPen(Qt::black);
    p.drawEllipse(QRectF(1, 1, 11, 11));
    iconen.push_back(pixmap);
  }
  return iconen;
}

// A column that shows long texts only as far as one reads them by: each
// line of a cell gets the room of its first characters, whatever its
// other lines hold; a short line its own width; icons always count.
TEST(HtmlGrid, AReadableWidthGivesEveryLineOfACellItsFirstCharacters) {
  TelGrid t(2, 1);
  const QFont letter = t.grid.font();
  const QSizeF icoon = QSizeF(13, 13);
  // The width expected of a column: the laid-out text rounded up, the margin on both sides rounded
  // up, and one pixel for the grid line if there is one. The icon size must equal that of the real
  // icons for texts that hold one.
  const auto breedte = [&](const QString& html) {
    return static_cast<int>(
               std::ceil(HtmlCellLayout(ParseHtmlCell(html), letter, 0, icoon).Size().width())) +
           static_cast<int>(std::ceil(2 * kHtmlCelMarge)) + (t.grid.showGrid() ? 1 : 0);
  };
  struct Geval {
    const char* cel;
    const char* leesbaar;  // what the column must show whole
  };
  const Geval gevallen[] = {
      {"Jansen", "Jansen"},
      {"Vandenbroucke-Waterschoot Vermeulen, Johannes", "Vandenbroucke-Waterschoot"},
      {"<b>Jansen</b>, Jan Pieter Hendrik Willem", "<b>Jansen</b>, Jan Pieter Hendri"},
      // Two partners, each on a line longer than the limit.
      {"12-05-1950 Pietje Puk (1921-1999)<br>03-03-1961 Klaasje Vaak (1930-2001)",
       "03-03-1961 Klaasje Vaak ("},
      {"kort<br>Vandenbroucke-Waterschoot Vermeulen", "Vandenbroucke-Waterschoot"},
  };
  for (const Geval& g : gevallen) {
    t.teksten[{0, 1}] = g.cel;
    // The limit is 25 characters a line, without tags. "Vandenbroucke-Waterschoot" is exactly 25,
    // and "Jansen, Jan Pieter Hendri" is too once its bold tags are left out. With two partners
    // both lines are cut at 25 and the wider piece sets the width.
    EXPECT_EQ(t.grid.ContentWidth(0, false, 0, 1, 25, false), breedte(g.leesbaar)) << g.cel;
  }
}

TEST(HtmlGrid, ScreenshotOfHtmlCells) {
  TelGrid t(9, 4);
  t.grid.resize(620, 260);
  t.grid.SetIcons(TestIconen());
  t.grid.SetRowsFitted(true);
  t.grid.SetActiveRowColor(QColor(0xC0, 0xDC, 0xC0));
  t.grid.SetColWidth(0, 30);
  t.grid.SetColWidth(1, 200);
  t.grid.SetColWidth(2, 110);
  t.grid.SetColWidth(3, 240);
  const std::vector<std::string> koppen = {"", "<b>Achternaam (1)</b>", "Geboren",
                                           "<b>Relatie</b>"};
  for (int c = 0; c < 4; ++c) t.teksten[{c, 0}] = koppen[c];
  const std::vector<std::vector<std::string>> rijen = {
      {"<IMG src=\"idx:0\">", "<b>Jansen</b>, Pieter", "*12-03-1901",
       "<FONT color=\"#008000\">12-05-1925 </FONT>Marie de Vries"},
      {"<IMG src=\"idx:1\">", "<i>Vries</i>, Marie de", "~04-07-1903",
       "<FONT color=\"#C00000\">Ongehuwd</FONT>"},
      {"<IMG src=\"idx:2\">", "<u>Bakker</u>, Klaas [6]", "*01-01-1850",
       "Anna Smit<br>Grietje Kok"},
      {"", "<FONT size=\"12\">Groot</FONT> en <FONT size=\"6\">klein</FONT>", "+1944",
       "&nbsp;<FONT bgcolor=\"#FFCC00\" color=\"#000000\">&nbsp;<a href=\"27\">3</a>&nbsp;</FONT> "
       "zie <a href=\"https://example.org\">site</a>"},
      {"", "<FONT color=\"#808080\">G</FONT>R<FONT color=\"#808080\">K</FONT>O !", "",
       "&lt;escaped&gt; &amp; veilig"},
      {"", "samengevoegde cel over drie kolommen", "", ""},
      {"", "Kok, Grietje", "*1880", "<IMG src=\"idx:3\"> <IMG src=\"idx:0\"> iconen"},
      {"", "<s>doorgehaald</s> <b><i>vet cursief</i></b>", "", ""},
  };
  // Row 0 holds the headings, so entry r of the list is grid row r + 1: the tick boxes of rows 5
  // and 8 go with entries 4 and 7, the merged cell of row 6 with entry 5.
  for (int r = 0; r < static_cast<int>(rijen.size()); ++r)
    for (int c = 0; c < 4; ++c) t.teksten[{c, r + 1}] = rijen[r][c];
  t.grid.AddCheckBox(0, 5, true);
  t.grid.AddCheckBox(0, 8, false);
  t.grid.MergeCells(1, 6, 3, 1);
  t.grid.SetCurrentRow(2);
  t.Teken();
  QApplication::processEvents();  // fitted heights
  // The first paint measured the rows and the events applied the heights; this second one is the
  // picture that is kept. Row 3, with two lines in its last column, shows that the fitting took
  // place.
  const QPixmap beeld = t.grid.grab();
  EXPECT_GT(t.grid.RowHeight(3), t.grid.DefaultRowHeight());
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  // Also succeeds when the directory is already there. The test checks that the picture can be
  // written and compares it with nothing.
  ASSERT_TRUE(QDir().mkpath(map));
  ASSERT_TRUE(beeld.save(map + "/html_grid.png"));
}

}  // namespace
