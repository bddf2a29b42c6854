// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TdlgVerbinding : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgVerbinding(QWidget* parent = nullptr);
};

extern TdlgVerbinding* dlgVerbinding;
