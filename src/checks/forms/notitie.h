// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TNotitie : public QWidget {
  Q_OBJECT

 public:
  explicit TNotitie(QWidget* parent = nullptr);
};

extern TNotitie* Notitie;
