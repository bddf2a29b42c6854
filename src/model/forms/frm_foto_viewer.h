// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmFotoViewer : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmFotoViewer(QWidget* parent = nullptr);
};

extern TFrmFotoViewer* FrmFotoViewer;
