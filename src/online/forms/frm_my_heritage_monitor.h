// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmMyHeritageMonitor : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmMyHeritageMonitor(QWidget* parent = nullptr);
};

extern TFrmMyHeritageMonitor* FrmMyHeritageMonitor;
