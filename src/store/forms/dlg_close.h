// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgClose : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgClose(QWidget* parent = nullptr);
};

extern TDlgClose* DlgClose;
