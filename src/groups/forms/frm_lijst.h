// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmLijst : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmLijst(QWidget* parent = nullptr);
};

extern TFrmLijst* FrmLijst;
