// Placeholder window until its subsystem is built.
#pragma once

#include <QMainWindow>
#include <string>

class TFrmPersoon : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmPersoon(QWidget* parent = nullptr);

  // Start-up with the raw command line (see app/command_line.h); the result
  // is not used by the caller.
  bool Startup(const std::string& commandLine);
};

extern TFrmPersoon* FrmPersoon;
