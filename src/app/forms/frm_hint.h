// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmHint : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmHint(QWidget* parent = nullptr);
};

extern TFrmHint* FrmHint;
