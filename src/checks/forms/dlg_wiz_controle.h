// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TdlgWizControle : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgWizControle(QWidget* parent = nullptr);
};

extern TdlgWizControle* dlgWizControle;
