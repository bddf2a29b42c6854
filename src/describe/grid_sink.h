// What the person view writes into a grid of the person window: rows,
// cell texts in the small HTML subset of the grids, merged cells, fitted
// row heights and a selected row. The window implements it on its grid
// widget; tests implement it on a table of texts. Rows are numbered as the
// grid shows them, row 0 included (the header row of a grid that has one).
// Main thread only.
#pragma once

#include <string>

class GridSink {
 public:
  virtual ~GridSink() = default;

  // Rows beyond the new count are dropped with their texts; new rows are
  // empty.
  virtual void SetRowCount(int rows) = 0;
  virtual void SetCel(int col, int row, const std::string& tekst) = 0;
  // One cell of cols by rows whose text is that of (col, row).
  virtual void MergeCells(int col, int row, int cols, int rows) = 0;
  // Undoes a merge that starts at (col, row); nothing when there is none.
  virtual void SplitCells(int col, int row) = 0;
  // The row's height follows its content.
  virtual void FitRowHeight(int row) = 0;
  // Makes the row the selected one without running the grid's selection
  // handler, so that filling a grid never acts as a user's choice.
  virtual void SelectRowStil(int row) = 0;
};
