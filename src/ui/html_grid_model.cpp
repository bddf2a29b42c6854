/*
 * Answers a table view's questions about size from two counters and its questions about text
 * through a callback, and reports size changes in the begin and end pairs Qt demands.
 */
#include "ui/html_grid_model.h"

#include <algorithm>

HtmlGridModel::HtmlGridModel(std::function<QString(int, int)> tekst, QObject* parent)
    : QAbstractTableModel(parent), tekst_(std::move(tekst)) {}

int HtmlGridModel::rowCount(const QModelIndex& parent) const {
  // A table is flat: a valid parent asks for the children of a cell, and there are none.
  return parent.isValid() ? 0 : rows_;
}

int HtmlGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant HtmlGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || !tekst_) return {};
  return tekst_(index.row(), index.column());
}

void HtmlGridModel::SetRows(int rows) {
  rows = std::max(0, rows);
  if (rows > rows_) {
    // The bounds are inclusive: growing from 3 to 5 rows announces rows 3 to 4, before the count
    // changes.
    beginInsertRows(QModelIndex(), rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows(QModelIndex(), rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
}

void HtmlGridModel::SetCols(int cols) {
  cols = std::max(0, cols);
  if (cols > cols_) {
    beginInsertColumns(QModelIndex(), cols_, cols - 1);
    cols_ = cols;
    endInsertColumns();
  } else if (cols < cols_) {
    beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
    cols_ = cols;
    endRemoveColumns();
  }
}
