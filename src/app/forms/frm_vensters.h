// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmVensters : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmVensters(QWidget* parent = nullptr);
};

extern TFrmVensters* FrmVensters;
