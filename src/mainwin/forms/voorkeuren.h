// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TVoorkeuren : public QDialog {
  Q_OBJECT

 public:
  explicit TVoorkeuren(QWidget* parent = nullptr);
};

extern TVoorkeuren* Voorkeuren;
