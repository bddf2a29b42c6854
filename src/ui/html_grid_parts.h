// The delegate and header that paint HtmlGrid's cells; used by the grid only.
// Main-thread-only.
#pragma once

#include <QAbstractItemDelegate>
#include <QHeaderView>

class HtmlGrid;

class HtmlCelDelegate : public QAbstractItemDelegate {
  Q_OBJECT

 public:
  explicit HtmlCelDelegate(HtmlGrid* grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // Never asks for the text: sizes come from the grid's row heights.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  HtmlGrid* grid_;
};

// The header row: row 0 of the grid, drawn from the same cell source.
class HtmlGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit HtmlGridHeader(HtmlGrid* grid);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

 private:
  HtmlGrid* grid_;
};
