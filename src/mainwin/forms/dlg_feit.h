// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgFeit : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgFeit(QWidget* parent = nullptr);
};

extern TDlgFeit* DlgFeit;
