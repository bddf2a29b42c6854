// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TfrmProgressbar : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmProgressbar(QWidget* parent = nullptr);
};

extern TfrmProgressbar* frmProgressbar;
