// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgWijzigGroepnaam : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgWijzigGroepnaam(QWidget* parent = nullptr);
};

extern TDlgWijzigGroepnaam* DlgWijzigGroepnaam;
