// The person view's grid sink on an HtmlGrid: the texts written into it are
// kept here and handed to the grid when it paints a cell. The grid is the
// owner's; the sink may be destroyed before or after it. Main thread only.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "describe/grid_sink.h"

class HtmlGrid;

class HtmlGridSink : public GridSink {
 public:
  // Becomes the grid's cell text source.
  explicit HtmlGridSink(HtmlGrid& grid);
  HtmlGridSink(const HtmlGridSink&) = delete;
  HtmlGridSink& operator=(const HtmlGridSink&) = delete;

  void SetRowCount(int rows) override;
  void SetCel(int col, int row, const std::string& tekst) override;
  void MergeCells(int col, int row, int cols, int rows) override;
  void SplitCells(int col, int row) override;
  void FitRowHeight(int row) override;
  void SelectRowStil(int row) override;

  // The text written into the cell; empty when none was.
  std::string Cel(int col, int row) const;

 private:
  using Cellen = std::map<std::pair<int, int>, std::string>;  // (row, col)

  QPointer<HtmlGrid> grid_;
  // Shared with the grid's text source, which may outlive the sink.
  std::shared_ptr<Cellen> cellen_;
};
