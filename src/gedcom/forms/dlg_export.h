// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgExport : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgExport(QWidget* parent = nullptr);
};

extern TDlgExport* DlgExport;
