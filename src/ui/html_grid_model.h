// The model behind HtmlGrid: only counts. Cell texts are asked from the
// grid's source when a cell is painted, never stored, so the model costs the
// same for ten rows or a million. Main-thread-only.
#pragma once

#include <QAbstractTableModel>
#include <functional>

class HtmlGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // tekst gives the plain text of a data cell (model row and column), for
  // the rare callers that ask the model itself (accessibility).
  explicit HtmlGridModel(std::function<QString(int row, int col)> tekst, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  void SetRows(int rows);
  void SetCols(int cols);

 private:
  std::function<QString(int, int)> tekst_;
  int rows_ = 0;
  int cols_ = 0;
};
