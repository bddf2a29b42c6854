// Set-up and the owner's interface of the grid; painting is in
// html_grid_paint.cpp, mouse and keys in html_grid_mouse.cpp.
#include "ui/html_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QScrollBar>
#include <algorithm>
#include <exception>

#include "app/log.h"
#include "ui/form_translator.h"
#include "ui/html_cell.h"
#include "ui/html_grid_model.h"
#include "ui/html_grid_parts.h"

HtmlGrid::HtmlGrid(QWidget* parent) : QTableView(parent) {
  // The model counts data rows from 0, CelTekst counts as the owner does, so the header is added
  // back here. fixed_rows_ is read at each call and thus follows a later SetFixedRows.
  model_ = new HtmlGridModel(
      [this](int row, int col) {
        return HtmlCellPlainText(ParseHtmlCell(CelTekst(col, row + fixed_rows_)));
      },
      this);
  setModel(model_);
  setItemDelegate(new HtmlCelDelegate(this));
  setHorizontalHeader(new HtmlGridHeader(this));

  // Uniform, fixed row heights: nothing measures rows that are not painted.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Qt holds resizeSection at or above this minimum; 1 lets SetRowHeight go down to the single
  // pixel it accepts.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setMinimumSectionSize(4);
  VolgLettertype();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);

  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  setMouseTracking(true);
  setTabKeyNavigation(false);

  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int van, int naar) {
    // KolomVerplaatst moves sections back itself, which emits this signal again; without the guard
    // each restoring move would be queued as another move by the user.
    if (restoring_columns_) return;
    // Restore the plain order after the event: the owner supplies the
    // texts for the new order.
    QMetaObject::invokeMethod(
        this, [this, van, naar] { KolomVerplaatst(van, naar); }, Qt::QueuedConnection);
  });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int col, int, int breedte) {
            // Widths put back by KolomVerplaatst are not reported; the owner hears of that change
            // through OnColumnMoved alone.
            if (!restoring_columns_ && OnColumnSized) OnColumnSized(col, breedte);
          });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (OnSelectionChanged) OnSelectionChanged();
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { viewport()->update(); });
}

HtmlGrid::~HtmlGrid() = default;

void HtmlGrid::SetCelTekstBron(CelTekstBron bron) {
  bron_ = std::move(bron);
  Repaint();
}

// Takes the owner's row number, so with a header row 0 asks for the header text. Without a source
// every cell is empty.
QString HtmlGrid::CelTekst(int col, int row) const {
  if (!bron_) return {};
  try {
    return Cp1252ToQString(bron_(col, row));
  } catch (const std::exception& fout) {
    // Asked while painting: the cell stays empty and the log says why, once
    // for a run of the same failure rather than for every cell.
    if (fout.what() != laatste_fout_) {
      laatste_fout_ = fout.what();
      WriteLog("HtmlGrid: [FOUT] " + laatste_fout_);
    }
    return {};
  }
}

void HtmlGrid::SetRowCount(int rows) {
  // The total includes the header, so it cannot drop below fixed_rows_: with a header, 0 becomes 1
  // and the model gets 0 data rows.
  rows = std::max(rows, fixed_rows_);
  model_->SetRows(rows - fixed_rows_);
  // Keys hold the owner's row number, header included, so the test uses the total: with 5 rows, a
  // box in row 4 stays and one in row 5 goes.
  std::erase_if(check_boxes_, [rows](const auto& entry) { return entry.first.first >= rows; });
}

int HtmlGrid::RowCount() const { return model_->rowCount() + fixed_rows_; }

void HtmlGrid::SetColCount(int cols) {
  model_->SetCols(cols);
  std::erase_if(check_boxes_, [cols](const auto& entry) { return entry.first.second >= cols; });
}

int HtmlGrid::ColCount() const { return model_->columnCount(); }

void HtmlGrid::SetFixedRows(int rows) {
  rows = std::clamp(rows, 0, 1);
  if (rows == fixed_rows_) return;
  // Read before fixed_rows_ changes, because RowCount adds it. The total stays the same: 10 rows
  // with a header are 9 model rows, and without one 10.
  const int totaal = RowCount();
  fixed_rows_ = rows;
  horizontalHeader()->setVisible(rows > 0);
  model_->SetRows(std::max(0, totaal - fixed_rows_));
}

void HtmlGrid::Repaint() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

void HtmlGrid::SetIcons(std::vector<QPixmap> icons) {
  icons_ = std::move(icons);
  Repaint();
}

void HtmlGrid::VolgLettertype() {
  // Until the owner sets a height, a row holds a line of the grid's font.
  if (row_height_set_) return;
  // Two pixels above the font height, with a floor of 18: a font height of 20 gives 22, one of 12
  // gives 18.
  const int height = std::max(18, fontMetrics().height() + 2);
  verticalHeader()->setDefaultSectionSize(height);
  horizontalHeader()->setFixedHeight(height);
}

void HtmlGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) VolgLettertype();
}

void HtmlGrid::SetDefaultRowHeight(int height) {
  // From here on VolgLettertype does nothing, so a later font change no longer overrides the
  // owner's height.
  row_height_set_ = true;
  height = std::max(1, height);
  verticalHeader()->setDefaultSectionSize(height);
  horizontalHeader()->setFixedHeight(height);
}

int HtmlGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void HtmlGrid::SetRowHeight(int row, int height) {
  // The header is not a section of the vertical header; its height is that of the horizontal
  // header widget.
  if (row < fixed_rows_) {
    horizontalHeader()->setFixedHeight(std::max(1, height));
    return;
  }
  const int r = row - fixed_rows_;
  if (r >= model_->rowCount()) return;
  height = std::max(1, height);
  if (verticalHeader()->sectionSize(r) != height) verticalHeader()->resizeSection(r, height);
}

int HtmlGrid::RowHeight(int row) const {
  if (row < fixed_rows_) return horizontalHeader()->height();
  return verticalHeader()->sectionSize(row - fixed_rows_);
}

void HtmlGrid::SetColWidth(int col, int width) { horizontalHeader()->resizeSection(col, width); }

int HtmlGrid::ColWidth(int col) const { return horizontalHeader()->sectionSize(col); }

void HtmlGrid::SetCellWordWrap(bool on) {
  word_wrap_ = on;
  Repaint();
}

void HtmlGrid::SetColumnsSizable(bool on) {
  horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void HtmlGrid::SetColumnsMovable(bool on) { horizontalHeader()->setSectionsMovable(on); }

void HtmlGrid::AddCheckBox(int col, int row, bool state) {
  check_boxes_[{row, col}] = state;
  Repaint();
}

void HtmlGrid::RemoveCheckBox(int col, int row) {
  check_boxes_.erase({row, col});
  Repaint();
}

bool HtmlGrid::HasCheckBox(int col, int row) const { return check_boxes_.count({row, col}) > 0; }

// False for an unticked box as well as for a cell without one; HasCheckBox tells them apart.
bool HtmlGrid::GetCheckBoxState(int col, int row) const {
  const auto it = check_boxes_.find({row, col});
  return it != check_boxes_.end() && it->second;
}

void HtmlGrid::SetCheckBoxState(int col, int row, bool state) {
  const auto it = check_boxes_.find({row, col});
  // Changes an existing box only; AddCheckBox is the one that creates them.
  if (it == check_boxes_.end()) return;
  it->second = state;
  Repaint();
}

void HtmlGrid::MergeCells(int col, int row, int cols, int rows) {
  if (row < fixed_rows_ || cols < 1 || rows < 1) return;
  // setSpan wants the row first and the row span before the column span, the reverse of this
  // method's parameters.
  setSpan(row - fixed_rows_, col, rows, cols);
}

void HtmlGrid::SplitCells(int col, int row) {
  if (row < fixed_rows_) return;
  // Qt warns about every split of a cell that was never merged.
  const int r = row - fixed_rows_;
  if (rowSpan(r, col) > 1 || columnSpan(r, col) > 1) setSpan(r, col, 1, 1);
}

// Enkel holds one row, Bereik extends with Shift and Ctrl, and in Los a click toggles a row and
// leaves the others as they are.
void HtmlGrid::SetSelectieModus(SelectieModus modus) {
  switch (modus) {
    case SelectieModus::Enkel:
      setSelectionMode(QAbstractItemView::SingleSelection);
      break;
    case SelectieModus::Bereik:
      setSelectionMode(QAbstractItemView::ExtendedSelection);
      break;
    case SelectieModus::Los:
      setSelectionMode(QAbstractItemView::MultiSelection);
      break;
  }
}

int HtmlGrid::CurrentRow() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.row() + fixed_rows_ : -1;
}

void HtmlGrid::SetCurrentRow(int row) {
  const int r = row - fixed_rows_;
  if (r < 0 || r >= model_->rowCount()) return;
  // Keeps the current column, so only the row changes; without a current cell column() is -1 and
  // column 0 is taken.
  const int col = std::max(0, currentIndex().column());
  const QModelIndex index = model_->index(r, col);
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

bool HtmlGrid::IsRowSelected(int row) const {
  const int r = row - fixed_rows_;
  return r >= 0 && r < model_->rowCount() && selectionModel()->isRowSelected(r, QModelIndex());
}

int HtmlGrid::SelectedRowCount() const {
  // Counted from the ranges, so that a whole selected list costs nothing.
  std::vector<std::pair<int, int>> rijen;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    rijen.emplace_back(range.top(), range.bottom());
  std::sort(rijen.begin(), rijen.end());
  int aantal = 0;
  int tot = -1;
  for (auto [van, naar] : rijen) {
    // Ranges may overlap, so each counts only from past the highest row already counted. For 2..5
    // and 4..8 the first adds 4 and sets tot to 5; the second then starts at 6 and adds 3, making
    // 7. A range wholly inside an earlier one adds nothing. This relies on the sort by first row.
    van = std::max(van, tot + 1);
    if (naar >= van) aantal += naar - van + 1;
    tot = std::max(tot, naar);
  }
  return aantal;
}

// Lists each selected row once, ascending, in the owner's numbering. The cost grows with the
// selection, so SelectedRowCount is the cheaper call when only the number matters.
std::vector<int> HtmlGrid::SelectedRows() const {
  std::vector<int> rijen;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    for (int r = range.top(); r <= range.bottom(); ++r) rijen.push_back(r + fixed_rows_);
  std::sort(rijen.begin(), rijen.end());
  rijen.erase(std::unique(rijen.begin(), rijen.end()), rijen.end());
  return rijen;
}

void HtmlGrid::SelectRows(int first, int last) {
  // Clamped to the data rows: with a header and 10 data rows, SelectRows(0, 99) covers model rows
  // 0 to 9. The range is added to what is already selected, and the current row does not move.
  first = std::max(first - fixed_rows_, 0);
  last = std::min(last - fixed_rows_, model_->rowCount() - 1);
  if (first > last || model_->columnCount() == 0) return;
  const QItemSelection selectie(model_->index(first, 0),
                                model_->index(last, model_->columnCount() - 1));
  selectionModel()->select(selectie, QItemSelectionModel::Select);
}

int HtmlGrid::TopRow() const {
  const int r = rowAt(0);
  // With no row at the top edge, as in an empty grid, this is the number the first data row would
  // have.
  return r < 0 ? fixed_rows_ : r + fixed_rows_;
}

void HtmlGrid::SetTopRow(int row) {
  const int r = row - fixed_rows_;
  if (r < 0 || r >= model_->rowCount()) return;
  // Aims at the column at the left edge, so that scrolling to a row does not jump back to column
  // 0.
  scrollTo(model_->index(r, std::max(0, columnAt(0))), QAbstractItemView::PositionAtTop);
}

int HtmlGrid::VisibleRowCount() const {
  const int eerste = rowAt(0);
  if (eerste < 0) return 0;
  int laatste = rowAt(viewport()->height() - 1);
  // No row at the bottom edge means the list ends above it, so the last row counts as the bottom
  // one. A partly shown row counts too: top 3 and bottom 9 give 7.
  if (laatste < 0) laatste = model_->rowCount() - 1;
  return laatste - eerste + 1;
}

bool HtmlGrid::CellAt(QPoint pos, int& col, int& row) const {
  const QModelIndex index = indexAt(pos);
  // On false, col and row keep the values the caller gave them.
  if (!index.isValid()) return false;
  col = index.column();
  row = index.row() + fixed_rows_;
  return true;
}

QRect HtmlGrid::CellRect(int col, int row) const {
  if (row < fixed_rows_) return {};
  return visualRect(model_->index(row - fixed_rows_, col));
}

void HtmlGrid::KolomVerplaatst(int van, int naar) {
  QHeaderView* kop = horizontalHeader();
  const int n = kop->count();
  std::vector<int> breedtes(n);
  // Taken by display position and before any move, since a section carries its width along. Widths
  // 10, 20, 30 with column 0 dragged to 2 read as 20, 30, 10, which columns 0, 1 and 2 get below.
  for (int v = 0; v < n; ++v) breedtes[v] = kop->sectionSize(kop->logicalIndex(v));
  restoring_columns_ = true;
  for (int v = 0; v < n; ++v) {
    const int logisch = kop->logicalIndex(v);
    // Positions left of v are already in order, so section v can only come from the right and does
    // not disturb them. Afterwards logical and display index agree again, which lets the model
    // column serve as the display position.
    if (logisch != v) kop->moveSection(kop->visualIndex(v), v);
  }
  for (int v = 0; v < n; ++v) kop->resizeSection(v, breedtes[v]);
  restoring_columns_ = false;
  // Check boxes travel with their column.
  std::map<std::pair<int, int>, bool> verplaatst;
  // Built in a second map, because renumbering in place could overwrite a box not yet handled. A
  // move from 0 to 2 turns columns 0, 1, 2 into 2, 0, 1; one from 3 to 1 turns 1, 2, 3 into 2, 3,
  // 1.
  for (const auto& [cel, staat] : check_boxes_) {
    int col = cel.second;
    if (col == van)
      col = naar;
    else if (van < naar && col > van && col <= naar)
      --col;
    else if (van > naar && col >= naar && col < van)
      ++col;
    verplaatst[{cel.first, col}] = staat;
  }
  check_boxes_ = std::move(verplaatst);
  // Called once order, widths and boxes are settled, and before the repaint, so that the cells are
  // asked again after the owner has switched to the new order.
  if (OnColumnMoved) OnColumnMoved(van, naar);
  Repaint();
}
