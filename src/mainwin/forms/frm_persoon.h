// Placeholder window until its subsystem is built.
#pragma once

#include <QMainWindow>

class TFrmPersoon : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmPersoon(QWidget* parent = nullptr);
};

extern TFrmPersoon* FrmPersoon;
