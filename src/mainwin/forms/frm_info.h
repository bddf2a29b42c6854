// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TFrmInfo : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmInfo(QWidget* parent = nullptr);
};

extern TFrmInfo* FrmInfo;
