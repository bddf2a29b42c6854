// Painting of HtmlGrid: cells, header row, check boxes and fitted rows.
#include <QApplication>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

#include "ui/html_cell.h"
#include "ui/html_cell_painter.h"
#include "ui/html_grid.h"
#include "ui/html_grid_parts.h"

namespace {

constexpr int kVinkjeRuimte = 2;  // between the check box and the text

HtmlCelKleuren Kleuren(const QWidget* widget, const QString& hover) {
  HtmlCelKleuren kleuren;
  kleuren.tekst = widget->palette().color(QPalette::Text);
  kleuren.hover_href = hover;
  return kleuren;
}

}  // namespace

// Builds the layout and positions for one cell, in the coordinates of rect. Painting and mouse hit
// tests both come through here, so a change in placement moves the drawing and the clickable areas
// together. The text is fetched and parsed on every call.
HtmlGrid::Cel HtmlGrid::MaakCel(int col, int row, const QRect& rect, bool vet) const {
  Cel cel;
  QRect tekst_rect = rect;
  if (HasCheckBox(col, row)) {
    // The box shrinks with a low row: at height 20 it is 13 with 3 pixels above it, at height 12
    // it is 10 with 1 above.
    const int maat = std::min(13, rect.height() - 2);
    cel.vinkje = QRect(rect.left() + 2, rect.top() + (rect.height() - maat) / 2, maat, maat);
    // QRect::right() is the last pixel inside the box, hence the extra 1: in a cell starting at 0
    // the box covers 2 to 14 and the text area starts at 17.
    tekst_rect.setLeft(cel.vinkje.right() + 1 + kVinkjeRuimte);
  }
  QFont font = this->font();
  if (vet) font.setBold(true);
  // A width of 0 stands for no wrapping, so a wrapping column too narrow for its margins gets 1
  // instead.
  const qreal breedte = word_wrap_ ? std::max<qreal>(1, tekst_rect.width() - 2 * kHtmlCelMarge) : 0;
  cel.layout = std::make_unique<HtmlCellLayout>(ParseHtmlCell(CelTekst(col, row)), font, breedte,
                                                IcoonMaat());
  cel.oorsprong = cel.layout->Oorsprong(tekst_rect);
  return cel;
}

// Stacks the fixed rows at the given column width and rounds up once, after adding: two rows of
// 15.4 make 31, not 32.
int HtmlGrid::KopHoogte(int col, int width) const {
  qreal hoogte = 0;
  const qreal breedte = word_wrap_ ? std::max<qreal>(1, width - 2 * kHtmlCelMarge) : 0;
  for (int row = 0; row < fixed_rows_; ++row)
    hoogte += HtmlCellLayout(ParseHtmlCell(CelTekst(col, row)), font(), breedte, IcoonMaat())
                  .Size()
                  .height();
  return static_cast<int>(std::ceil(hoogte));
}

// The first icon's size stands for all of them, in device-independent units: a 26 pixel image at
// ratio 2 counts as 13.
QSizeF HtmlGrid::IcoonMaat() const {
  if (icons_.empty()) return {13, 13};
  return icons_.front().deviceIndependentSize();
}

// Measures the fixed rows when met_kop is set, plus at most max_rows data rows after skip, which
// bounds the cost in a long grid. The read_chars limit goes to the meter and plays no part in
// widest-word mode.
int HtmlGrid::ContentWidth(int col, bool widest_word, int skip, int max_rows, int read_chars,
                           bool met_kop) const {
  qreal breedste = 0;
  // Whichever row becomes current shows bold in a grid that does so: each
  // row gets that room.
  QFont letter = font();
  if (active_cell_bold_) letter.setBold(true);
  // The meter is kept between calls and replaced when the font or icon size differs, since its
  // widths hold for one combination.
  if (meter_ == nullptr || meter_->Basis() != letter || meter_->IcoonMaat() != IcoonMaat())
    meter_ = std::make_shared<HtmlBreedteMeter>(letter, IcoonMaat());
  HtmlBreedteMeter& meter = *meter_;
  auto meet = [&](int row) {
    const std::vector<HtmlRun> runs = ParseHtmlCell(CelTekst(col, row));
    qreal breedte = 0;
    if (widest_word) {
      // A width of 1 puts every word on a line of its own.
      breedte = HtmlCellLayout(runs, letter, 1, IcoonMaat()).Size().width();
    } else {
      breedte = meter.Breedte(runs, read_chars);
    }
    breedste = std::max(breedste, breedte);
  };
  if (met_kop) {
    for (int row = 0; row < fixed_rows_; ++row) meet(row);
  }
  // With 1 fixed row, skip 10 and max_rows 50 this measures grid rows 11 to 60, or fewer when the
  // grid ends sooner.
  const int eerste = fixed_rows_ + std::max(0, skip);
  const int tot = std::min(RowCount(), eerste + std::max(0, max_rows));
  for (int row = eerste; row < tot; ++row) meet(row);
  // The grid line takes a pixel of the column.
  int extra = static_cast<int>(std::ceil(2 * kHtmlCelMarge)) + (showGrid() ? 1 : 0);
  // One check box anywhere in the column makes room, even in a row that was not measured. The 15
  // is the left gap of 2 plus a full box of 13.
  for (const auto& [cel, staat] : check_boxes_) {
    if (cel.second == col) {
      extra += 15 + kVinkjeRuimte;  // the box and its room, as MaakCel places them
      break;
    }
  }
  return static_cast<int>(std::ceil(breedste)) + extra;
}

QColor HtmlGrid::RowBackground(int row, bool selected) const {
  // The active row's colour, when set, wins over the selection colour.
  if (row == CurrentRow() && active_row_color_.isValid()) return active_row_color_;
  if (selected) return selection_color_;
  return palette().color(QPalette::Base);
}

void HtmlGrid::NoteFittedHeight(int row, int height) {
  int& h = fitted_[row];
  // Called per painted cell, so the row ends up with the height of its tallest one.
  h = std::max(h, height);
}

QString HtmlGrid::HoverHref(int col, int row) const {
  return hover_.col == col && hover_.row == row ? hover_.href : QString();
}

void HtmlGrid::paintEvent(QPaintEvent* event) {
  // Starts empty so that it holds just the rows this paint touches; the delegate fills it during
  // the base call.
  fitted_.clear();
  QTableView::paintEvent(event);
  if (!rows_fitted_ || fitted_.empty()) return;
  // Resized after the paint: a resize inside it would paint half a grid.
  QMetaObject::invokeMethod(
      this,
      [this, hoogtes = fitted_] {
        for (const auto& [row, hoogte] : hoogtes)
          SetRowHeight(row, std::max(hoogte, DefaultRowHeight()));
      },
      Qt::QueuedConnection);
}

HtmlCelDelegate::HtmlCelDelegate(HtmlGrid* grid) : QAbstractItemDelegate(grid), grid_(grid) {}

void HtmlCelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const int col = index.column();
  const int row = index.row() + grid_->FixedRows();
  painter->save();
  // Keeps text wider or taller than the cell out of its neighbours; restore() lifts the clip
  // again.
  painter->setClipRect(option.rect);
  painter->fillRect(option.rect, grid_->RowBackground(row, option.state & QStyle::State_Selected));
  const bool actief = grid_->ActiveCellBold() && grid_->currentIndex() == index;
  const HtmlGrid::Cel cel = grid_->MaakCel(col, row, option.rect, actief);
  if (!cel.vinkje.isEmpty()) {
    QStyleOptionButton knop;
    knop.rect = cel.vinkje;
    knop.state = QStyle::State_Enabled |
                 (grid_->GetCheckBoxState(col, row) ? QStyle::State_On : QStyle::State_Off);
    grid_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &knop, painter, grid_);
  }
  PaintHtmlCell(*painter, *cel.layout, cel.oorsprong, grid_->Icons(),
                Kleuren(grid_, grid_->HoverHref(col, row)));
  painter->restore();
  // A cell spanning several rows is left out: its whole height would otherwise be charged to its
  // first row.
  if (grid_->rowSpan(index.row(), col) == 1)
    grid_->NoteFittedHeight(
        row, static_cast<int>(std::ceil(cel.layout->Size().height() + 2 * kHtmlCelMarge)));
}

QSize HtmlCelDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  return {grid_->ColWidth(index.column()), grid_->DefaultRowHeight()};
}

HtmlGridHeader::HtmlGridHeader(HtmlGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {}

void HtmlGridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  if (!rect.isValid()) return;
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logical;
  opt.text.clear();
  style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
  // Without fixed rows there is no header text, and row 0 would be a data row.
  if (grid_->FixedRows() == 0) return;
  const HtmlGrid::Cel cel = grid_->MaakCel(logical, 0, rect, false);
  painter->setClipRect(rect);
  PaintHtmlCell(*painter, *cel.layout, cel.oorsprong, grid_->Icons(), Kleuren(this, {}));
}
