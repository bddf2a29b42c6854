// Placeholder window until its subsystem is built.
#pragma once

#include <QDialog>

class TFrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAbout(QWidget* parent = nullptr);
};

extern TFrmAbout* FrmAbout;
