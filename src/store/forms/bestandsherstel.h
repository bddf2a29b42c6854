// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TBestandsherstel : public QWidget {
  Q_OBJECT

 public:
  explicit TBestandsherstel(QWidget* parent = nullptr);
};

extern TBestandsherstel* Bestandsherstel;
