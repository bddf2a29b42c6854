#include "ui/html_grid_sink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "records/tag_tabel.h"
#include "ui/html_grid.h"

namespace {

using fixtures::Familie;

// A shown grid of four columns, as the person window has them.
struct Venster {
  HtmlGrid grid;

  explicit Venster(int vasteRijen) {
    grid.SetFixedRows(vasteRijen);
    grid.SetColCount(4);
    grid.resize(500, 300);
    grid.show();
    QApplication::processEvents();
  }
};

TEST(HtmlGridSink, TextsReachTheGridAndDropWithTheirRows) {
  Venster v(0);
  HtmlGridSink sink(v.grid);
  sink.SetRowCount(3);
  sink.SetCel(0, 0, "<FONT>een</FONT>");
  sink.SetCel(0, 2, "<b>drie</b>");
  sink.SetCel(1, 2, "vier");
  EXPECT_EQ(v.grid.RowCount(), 3);
  EXPECT_EQ(v.grid.CelTekst(0, 0), "<FONT>een</FONT>");
  EXPECT_EQ(v.grid.CelTekst(0, 2), "<b>drie</b>");
  EXPECT_EQ(sink.Cel(1, 2), "vier");
  EXPECT_EQ(v.grid.CelTekst(0, 1), "");

  // A smaller list leaves no text of the rows it dropped behind.
  sink.SetRowCount(2);
  sink.SetRowCount(3);
  EXPECT_EQ(v.grid.CelTekst(0, 2), "");
  EXPECT_EQ(v.grid.CelTekst(1, 2), "");
  EXPECT_EQ(v.grid.CelTekst(0, 0), "<FONT>een</FONT>");
  sink.SetCel(0, 0, "");
  EXPECT_EQ(v.grid.CelTekst(0, 0), "");

  // Windows-1252 bytes arrive as their characters.
  sink.SetCel(0, 1,
              "caf\xE9 \xB1"
              "50");
  EXPECT_EQ(v.grid.CelTekst(0, 1), QString::fromUtf16(u"caf\u00E9 \u00B1"
                                                      u"50"));
}

TEST(HtmlGridSink, MergesAndSplitsDataRowsUnderAHeader) {
  Venster v(1);
  HtmlGridSink sink(v.grid);
  sink.SetRowCount(3);
  sink.SetCel(0, 0, "<FONT>Feit</FONT>");
  sink.MergeCells(2, 1, 2, 1);
  sink.SetCel(2, 1, "<FONT>een notitie</FONT>");
  // Rows of the view count without the header row.
  EXPECT_EQ(v.grid.columnSpan(0, 2), 2);
  EXPECT_EQ(v.grid.rowSpan(0, 2), 1);
  EXPECT_EQ(v.grid.columnSpan(1, 2), 1);
  EXPECT_EQ(v.grid.CelTekst(0, 0), "<FONT>Feit</FONT>");
  sink.SplitCells(2, 1);
  EXPECT_EQ(v.grid.columnSpan(0, 2), 1);
  // The header row cannot be merged.
  sink.MergeCells(2, 0, 2, 1);
  EXPECT_EQ(v.grid.columnSpan(0, 2), 1);
  // A merge goes with its row.
  sink.MergeCells(2, 2, 2, 1);
  sink.SetRowCount(2);
  sink.SetRowCount(3);
  EXPECT_EQ(v.grid.columnSpan(1, 2), 1);
}

TEST(HtmlGridSink, AFittedRowGrowsToItsText) {
  Venster v(1);
  HtmlGridSink sink(v.grid);
  sink.SetRowCount(3);
  sink.SetCel(2, 1, "een<br />twee<br />drie");
  sink.SetCel(2, 2, "een");
  sink.FitRowHeight(1);
  sink.FitRowHeight(2);
  v.grid.grab();
  QApplication::processEvents();
  EXPECT_GT(v.grid.RowHeight(1), 2 * v.grid.DefaultRowHeight());
  EXPECT_EQ(v.grid.RowHeight(2), v.grid.DefaultRowHeight());
}

TEST(HtmlGridSink, ASelectedRowRunsNoSelectionHandler) {
  Venster v(0);
  HtmlGridSink sink(v.grid);
  sink.SetRowCount(4);
  int gekozen = 0;
  v.grid.OnSelectionChanged = [&] { ++gekozen; };
  sink.SelectRowStil(2);
  EXPECT_EQ(v.grid.CurrentRow(), 2);
  EXPECT_TRUE(v.grid.IsRowSelected(2));
  EXPECT_EQ(v.grid.SelectedRowCount(), 1);
  EXPECT_EQ(gekozen, 0);
  // The handler is back for the user's own choice.
  v.grid.SetCurrentRow(3);
  EXPECT_EQ(gekozen, 1);
  // A row outside the grid selects nothing.
  sink.SelectRowStil(7);
  EXPECT_EQ(v.grid.CurrentRow(), 3);
  EXPECT_EQ(gekozen, 1);
}

TEST(HtmlGridSink, GridAndSinkMayEndInEitherOrder) {
  // The sink first: the grid keeps showing what was written.
  Venster v(0);
  {
    HtmlGridSink sink(v.grid);
    sink.SetRowCount(1);
    sink.SetCel(0, 0, "blijft");
  }
  EXPECT_EQ(v.grid.CelTekst(0, 0), "blijft");
  EXPECT_NO_THROW(v.grid.grab());

  // The grid first: the sink still takes texts, and shows them nowhere.
  auto grid = std::make_unique<HtmlGrid>();
  HtmlGridSink sink(*grid);
  grid.reset();
  sink.SetRowCount(2);
  sink.SetCel(0, 1, "nergens");
  sink.MergeCells(0, 1, 2, 1);
  sink.SplitCells(0, 1);
  sink.FitRowHeight(1);
  sink.SelectRowStil(1);
  EXPECT_EQ(sink.Cel(0, 1), "nergens");
}

// The person view writes the window's grids through the sink: Els's fact of
// an own category as one merged cell, Pieter's children with the first
// child of his current relation selected and no handler run.
TEST(HtmlGridSink, ThePersonViewFillsRealGrids) {
  Familie f;
  Venster feiten(1);
  HtmlGridSink feitenSink(feiten.grid);
  PersonComplete els(&f.Boom(), Familie::kEls, true);
  els.FillGrid(Tag("_FACT"), feitenSink);
  ASSERT_EQ(feiten.grid.RowCount(), 2);
  EXPECT_EQ(feiten.grid.CelTekst(1, 0), "<FONT>Periode</FONT>");
  EXPECT_EQ(feiten.grid.CelTekst(0, 1), "<FONT><b>Hobby</b></FONT>");
  EXPECT_EQ(feiten.grid.CelTekst(2, 1), "<FONT>zingen</FONT>");
  EXPECT_EQ(feiten.grid.columnSpan(0, 2), 2);
  EXPECT_NO_THROW(feiten.grid.grab());

  Venster kinderen(0);
  HtmlGridSink kinderenSink(kinderen.grid);
  int gekozen = 0;
  kinderen.grid.OnSelectionChanged = [&] { ++gekozen; };
  PersonComplete pieter(&f.Boom(), Familie::kPieter, true);
  ASSERT_TRUE(pieter.SelectHuidige(Tag("_RELA"), 1));
  pieter.FillGrid(Tag("_CHIL"), kinderenSink);
  ASSERT_EQ(kinderen.grid.RowCount(), 6);
  EXPECT_TRUE(kinderen.grid.CelTekst(0, 4).contains("(2) Bram Smit"));
  EXPECT_EQ(kinderen.grid.CurrentRow(), 4);
  EXPECT_EQ(gekozen, 0);
}

}  // namespace
