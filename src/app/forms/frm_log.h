// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmLog : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmLog(QWidget* parent = nullptr);
};

extern TFrmLog* FrmLog;
