// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TfrmControle : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmControle(QWidget* parent = nullptr);
};

extern TfrmControle* frmControle;
