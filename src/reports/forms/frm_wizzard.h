// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmWizzard : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmWizzard(QWidget* parent = nullptr);
};

extern TFrmWizzard* FrmWizzard;
