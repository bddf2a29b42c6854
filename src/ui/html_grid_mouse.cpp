// Mouse and keys of HtmlGrid: anchors (hover, click, hints), check boxes,
// double clicks and the owner's key handlers.
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "ui/form_translator.h"
#include "ui/html_cell.h"
#include "ui/html_grid.h"
#include "ui/html_grid_model.h"
#include "ui/open_document.h"

namespace {

// Decides which clicked links may open by themselves; other schemes and relative links are left to
// the click handler.
bool IsWebAdres(const QString& href) {
  return href.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         href.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

}  // namespace

// Finds the link under a viewport position by laying the cell out again. The bold flag must match
// the one used in painting: bold words are wider, so with another weight the hit areas would shift
// away from the drawn links. Callers read a negative row as no link.
HtmlGrid::Anchor HtmlGrid::AnchorOnder(QPoint pos) const {
  int col = 0, row = 0;
  if (!CellAt(pos, col, row)) return {};
  const QModelIndex index = indexAt(pos);
  const Cel cel = MaakCel(col, row, visualRect(index), ActiveCellBold() && currentIndex() == index);
  const QString href = cel.layout->AnchorAt(QPointF(pos) - cel.oorsprong);
  if (href.isEmpty()) return {};
  return {col, row, href};
}

void HtmlGrid::ZetHover(const Anchor& anchor) {
  // Moving within one link stops here, so enter and exit fire once per visit.
  if (anchor == hover_) return;
  const Anchor oud = hover_;
  // Set before the handlers and repaints, because painting reads it through HoverHref.
  hover_ = anchor;
  if (oud.row >= 0) {
    if (OnAnchorExit) OnAnchorExit(oud.col, oud.row, QStringToCp1252(oud.href));
    // Anchors count grid rows, the model counts from the first data row: with one fixed row, grid
    // row 4 is model row 3.
    viewport()->update(visualRect(model()->index(oud.row - fixed_rows_, oud.col)));
  }
  if (hover_.row >= 0) {
    viewport()->setCursor(Qt::PointingHandCursor);
    if (OnAnchorEnter) OnAnchorEnter(hover_.col, hover_.row, QStringToCp1252(hover_.href));
    viewport()->update(visualRect(model()->index(hover_.row - fixed_rows_, hover_.col)));
  } else {
    viewport()->unsetCursor();
  }
}

void HtmlGrid::mouseMoveEvent(QMouseEvent* event) {
  QTableView::mouseMoveEvent(event);
  ZetHover(AnchorOnder(event->position().toPoint()));
}

void HtmlGrid::leaveEvent(QEvent* event) {
  ZetHover({});
  QTableView::leaveEvent(event);
}

void HtmlGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // Remembered for the release, which counts as a link click when it lands on the same link.
  // Another button clears it.
  pressed_ = event->button() == Qt::LeftButton ? AnchorOnder(pos) : Anchor{};
  int col = 0, row = 0;
  if (event->button() == Qt::LeftButton && CellAt(pos, col, row) && HasCheckBox(col, row)) {
    const Cel cel = MaakCel(col, row, visualRect(indexAt(pos)), false);
    // One pixel of slack on every side: a box of 13 pixels takes clicks over 15.
    if (cel.vinkje.adjusted(-1, -1, 1, 1).contains(pos)) {
      const bool staat = !GetCheckBoxState(col, row);
      // Stored before the handler runs, so that a handler asking for the state gets the new one.
      SetCheckBoxState(col, row, staat);
      if (OnCheckBoxClick) OnCheckBoxClick(col, row, staat);
    }
  }
  QTableView::mousePressEvent(event);
}

void HtmlGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  const QPoint pos = event->position().toPoint();
  const Anchor anchor = event->button() == Qt::LeftButton ? AnchorOnder(pos) : Anchor{};
  const Anchor gedrukt = pressed_;
  pressed_ = {};
  int col = 0, row = 0;
  if (anchor.row >= 0 && anchor == gedrukt) {
    bool zelf_openen = true;
    if (OnAnchorClick)
      OnAnchorClick(anchor.col, anchor.row, QStringToCp1252(anchor.href), zelf_openen);
    // Without a click handler the flag stays true, so a web address still opens.
    if (zelf_openen && IsWebAdres(anchor.href)) OpenVeilig(anchor.href.toStdString(), this);
  } else if (event->button() == Qt::LeftButton && CellAt(pos, col, row) && OnCellClick) {
    OnCellClick(col, row);
  }
}

void HtmlGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  int col = 0, row = 0;
  if (CellAt(event->position().toPoint(), col, row) && OnDblClick) OnDblClick(col, row);
}

// Takes over tooltips and leaves other events to the table. A link goes before its cell: on a link
// the cell's hint is not asked for, even when the link yields none. An empty hint hides a tooltip
// still showing.
bool HtmlGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  std::string hint;
  int col = 0, row = 0;
  const Anchor anchor = AnchorOnder(help->pos());
  if (anchor.row >= 0) {
    if (OnAnchorHint) OnAnchorHint(anchor.col, anchor.row, QStringToCp1252(anchor.href), hint);
  } else if (CellAt(help->pos(), col, row) && OnCellHint) {
    OnCellHint(col, row, hint);
  }
  if (hint.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), Cp1252ToQString(hint), viewport());
  return true;
}

void HtmlGrid::keyPressEvent(QKeyEvent* event) {
  // A handler that returns true consumes the key, and the table does not see it.
  if (OnKeyDown && OnKeyDown(event)) return;
  QTableView::keyPressEvent(event);
}

void HtmlGrid::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  if (OnKeyUp) OnKeyUp(event);
}

QModelIndex HtmlGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // Home and End go to the first and last row in the same column. Without a current cell the
  // column is -1, which becomes 0.
  if (home_end_rows_ && (action == MoveHome || action == MoveEnd) && model_->rowCount() > 0) {
    const int col = std::max(0, currentIndex().column());
    return model_->index(action == MoveHome ? 0 : model_->rowCount() - 1, col);
  }
  return QTableView::moveCursor(action, modifiers);
}
