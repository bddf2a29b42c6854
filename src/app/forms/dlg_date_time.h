// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TdlgDateTime : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgDateTime(QWidget* parent = nullptr);
};

extern TdlgDateTime* dlgDateTime;
