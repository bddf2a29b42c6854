// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmGeneric : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmGeneric(QWidget* parent = nullptr);
};

extern TFrmGeneric* FrmGeneric;
