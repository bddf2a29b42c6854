// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgGedcom : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGedcom(QWidget* parent = nullptr);
};

extern TDlgGedcom* DlgGedcom;
