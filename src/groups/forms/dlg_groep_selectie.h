// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgGroepSelectie : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgGroepSelectie(QWidget* parent = nullptr);
};

extern TDlgGroepSelectie* DlgGroepSelectie;
