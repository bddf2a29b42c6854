// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TDlgTekstEdit : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgTekstEdit(QWidget* parent = nullptr);
};

extern TDlgTekstEdit* DlgTekstEdit;
