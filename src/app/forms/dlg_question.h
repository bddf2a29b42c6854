// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TdlgQuestion : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgQuestion(QWidget* parent = nullptr);
};

extern TdlgQuestion* dlgQuestion;
