/*
 * Stores cell texts in a map shared with the grid's text callback, so a write changes the map and
 * requests a repaint, while layout and selection calls pass straight to the grid.
 */
#include "ui/html_grid_sink.h"

#include <functional>

#include "ui/html_grid.h"

HtmlGridSink::HtmlGridSink(HtmlGrid& grid) : grid_(&grid), cellen_(std::make_shared<Cellen>()) {
  grid.SetCelTekstBron([cellen = cellen_](int col, int row) {
    const auto it = cellen->find({row, col});
    return it == cellen->end() ? std::string() : it->second;
  });
}

void HtmlGridSink::SetRowCount(int rows) {
  // Keys sort by row first, so the dropped rows form the tail: with 3 rows, (2, 9) stays and (3,
  // 0) onwards goes.
  cellen_->erase(cellen_->lower_bound({rows, 0}), cellen_->end());
  if (grid_) grid_->SetRowCount(rows);
}

void HtmlGridSink::SetCel(int col, int row, const std::string& tekst) {
  if (tekst.empty())
    cellen_->erase({row, col});
  else
    (*cellen_)[{row, col}] = tekst;
  if (grid_) grid_->Repaint();
}

void HtmlGridSink::MergeCells(int col, int row, int cols, int rows) {
  if (grid_) grid_->MergeCells(col, row, cols, rows);
}

void HtmlGridSink::SplitCells(int col, int row) {
  if (grid_) grid_->SplitCells(col, row);
}

void HtmlGridSink::FitRowHeight(int) {
  // The grid measures the rows it paints; unpainted rows cost nothing.
  if (grid_) grid_->SetRowsFitted(true);
}

void HtmlGridSink::SelectRowStil(int row) {
  if (!grid_) return;
  // Taken out while the current row changes, so that this selection does not reach the owner's
  // handler, then put back.
  std::function<void()> handler = std::move(grid_->OnSelectionChanged);
  grid_->OnSelectionChanged = nullptr;
  grid_->SetCurrentRow(row);
  grid_->OnSelectionChanged = std::move(handler);
}

std::string HtmlGridSink::Cel(int col, int row) const {
  const auto it = cellen_->find({row, col});
  return it == cellen_->end() ? std::string() : it->second;
}
