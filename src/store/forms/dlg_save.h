// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgSave : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgSave(QWidget* parent = nullptr);
};

extern TDlgSave* DlgSave;
