// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgRelatie : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgRelatie(QWidget* parent = nullptr);
};

extern TDlgRelatie* DlgRelatie;
