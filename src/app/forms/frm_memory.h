// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmMemory : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmMemory(QWidget* parent = nullptr);
};

extern TFrmMemory* FrmMemory;
