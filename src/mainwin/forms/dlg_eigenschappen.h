// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgEigenschappen : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgEigenschappen(QWidget* parent = nullptr);
};

extern TDlgEigenschappen* DlgEigenschappen;
