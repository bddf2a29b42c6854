// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgBackup : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgBackup(QWidget* parent = nullptr);
};

extern TDlgBackup* DlgBackup;
