// Placeholder window until its subsystem is built.
#pragma once

#include <QWidget>

class TfrmConversie333 : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmConversie333(QWidget* parent = nullptr);
};

extern TfrmConversie333* frmConversie333;
