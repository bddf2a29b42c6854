// The program's list grid: a virtual grid whose cells hold the small HTML
// subset of ui/html_cell.h. The owner sets the number of rows and columns and
// supplies each cell's text on request; the grid asks only for the cells it
// paints, so a list of a million rows opens at once. Rows and columns are
// numbered as the owner sees them: row 0 is the header row when there is one
// (FixedRows 1), data rows follow; a column is its display position (a
// column moved by the user is reported, and the owner then supplies the texts
// in the new order).
//
// Texts crossing this interface (cell texts, anchors, hints) are Windows-1252
// bytes. Main-thread-only.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QTableView>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HtmlCellLayout;
class HtmlBreedteMeter;
class HtmlGridModel;

class HtmlGrid : public QTableView {
  Q_OBJECT

 public:
  using CelTekstBron = std::function<std::string(int col, int row)>;
  enum class SelectieModus { Enkel, Bereik, Los };

  explicit HtmlGrid(QWidget* parent = nullptr);
  ~HtmlGrid() override;
  HtmlGrid(const HtmlGrid&) = delete;
  HtmlGrid& operator=(const HtmlGrid&) = delete;

  // --- Cells ---
  void SetCelTekstBron(CelTekstBron bron);
  // Rows including the header row.
  void SetRowCount(int rows);
  int RowCount() const;
  void SetColCount(int cols);
  int ColCount() const;
  // 0: no header row; 1: row 0 is the header.
  void SetFixedRows(int rows);
  int FixedRows() const { return fixed_rows_; }
  // Asks the visible cells again.
  void Repaint();
  void SetIcons(std::vector<QPixmap> icons);
  const std::vector<QPixmap>& Icons() const { return icons_; }

  // --- Sizes ---
  void SetDefaultRowHeight(int height);
  int DefaultRowHeight() const;
  void SetRowHeight(int row, int height);
  int RowHeight(int row) const;
  // Rows grow to fit the texts of their painted cells (and shrink back to the
  // default height); only rows that are painted are measured.
  void SetRowsFitted(bool on) { rows_fitted_ = on; }
  void SetColWidth(int col, int width);
  int ColWidth(int col) const;
  void SetCellWordWrap(bool on);
  bool CellWordWrap() const { return word_wrap_; }
  // The width a column needs for the texts of its header and of max_rows
  // data rows from the skip-th on (bounded, so that a long list is not
  // read): each text on one line, or, with widest_word, only its widest
  // word; read_chars > 0 measures no more of a text than its first
  // read_chars characters; without met_kop the header rows do not count.
  int ContentWidth(int col, bool widest_word, int skip = 0, int max_rows = 500, int read_chars = 0,
                   bool met_kop = true) const;
  // The height a column's header rows need at a width, their lines wrapped
  // as the cells wrap.
  int KopHoogte(int col, int width) const;
  void SetColumnsSizable(bool on);
  void SetColumnsMovable(bool on);

  // --- Check boxes; they belong to cells and keep their state while the
  // cell exists ---
  void AddCheckBox(int col, int row, bool state);
  void RemoveCheckBox(int col, int row);
  bool HasCheckBox(int col, int row) const;
  bool GetCheckBoxState(int col, int row) const;
  void SetCheckBoxState(int col, int row, bool state);

  // --- Merged cells (data rows only) ---
  void MergeCells(int col, int row, int cols, int rows);
  void SplitCells(int col, int row);

  // --- Selection ---
  void SetSelectieModus(SelectieModus modus);
  void SetActiveRowColor(QColor color) { active_row_color_ = color; }
  void SetSelectionColor(QColor color) { selection_color_ = color; }
  void SetActiveCellBold(bool on) { active_cell_bold_ = on; }
  // Home and End go to the first and last row instead of column.
  void SetHomeEndRows(bool on) { home_end_rows_ = on; }
  int CurrentRow() const;
  void SetCurrentRow(int row);
  bool IsRowSelected(int row) const;
  int SelectedRowCount() const;
  std::vector<int> SelectedRows() const;
  void SelectRows(int first, int last);
  int TopRow() const;
  void SetTopRow(int row);
  int VisibleRowCount() const;
  // The cell under a point of the viewport; false when none.
  bool CellAt(QPoint pos, int& col, int& row) const;
  // The rectangle of a data cell in the viewport; empty when it is not shown.
  QRect CellRect(int col, int row) const;

  // --- Events; all optional ---
  // zelf_openen starts true: the grid then opens http/https anchors itself
  // through the safe opener; other anchors are the owner's.
  std::function<void(int col, int row, const std::string& href, bool& zelf_openen)> OnAnchorClick;
  std::function<void(int col, int row, const std::string& href)> OnAnchorEnter;
  std::function<void(int col, int row, const std::string& href)> OnAnchorExit;
  std::function<void(int col, int row, const std::string& href, std::string& hint)> OnAnchorHint;
  std::function<void(int col, int row, std::string& hint)> OnCellHint;
  std::function<void(int col, int row, bool state)> OnCheckBoxClick;
  std::function<void(int from, int to)> OnColumnMoved;
  std::function<void(int col, int width)> OnColumnSized;
  std::function<void(int col, int row)> OnCellClick;
  std::function<void(int col, int row)> OnDblClick;
  std::function<void()> OnSelectionChanged;
  // Return true when the key was handled.
  std::function<bool(QKeyEvent* event)> OnKeyDown;
  std::function<void(QKeyEvent* event)> OnKeyUp;

  // --- For the painting parts ---
  QString CelTekst(int col, int row) const;
  // A cell's text laid out in a cell rectangle (viewport coordinates).
  struct Cel {
    std::unique_ptr<HtmlCellLayout> layout;
    QPointF oorsprong;  // where the layout's (0,0) lands
    QRect vinkje;       // the check box; empty when the cell has none
  };
  Cel MaakCel(int col, int row, const QRect& rect, bool vet) const;
  QColor RowBackground(int row, bool selected) const;
  bool ActiveCellBold() const { return active_cell_bold_; }
  void NoteFittedHeight(int row, int height);
  QString HoverHref(int col, int row) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 public:
  // No type-ahead search: it would ask every row for its text.
  void keyboardSearch(const QString&) override {}

 private:
  struct Anchor {
    int col = -1;
    int row = -1;
    QString href;
    bool operator==(const Anchor&) const = default;
  };

  Anchor AnchorOnder(QPoint pos) const;
  void ZetHover(const Anchor& anchor);
  void KolomVerplaatst(int van, int naar);
  void PasHoogtesAan();
  QSizeF IcoonMaat() const;
  void VolgLettertype();

  HtmlGridModel* model_ = nullptr;
  CelTekstBron bron_;
  int fixed_rows_ = 1;
  std::vector<QPixmap> icons_;
  bool rows_fitted_ = false;
  bool row_height_set_ = false;  // by the owner; else it follows the font
  bool word_wrap_ = false;
  bool home_end_rows_ = true;
  bool active_cell_bold_ = false;
  QColor active_row_color_;
  QColor selection_color_ = QColor(0xCC, 0xE8, 0xFF);
  std::map<std::pair<int, int>, bool> check_boxes_;  // (row, col) -> ticked
  std::map<int, int> fitted_;                        // row -> height measured in this paint
  Anchor hover_;
  Anchor pressed_;
  bool restoring_columns_ = false;
  mutable std::string laatste_fout_;
  // Measures ContentWidth's texts; made again when the font or icons change.
  mutable std::shared_ptr<HtmlBreedteMeter> meter_;
};
