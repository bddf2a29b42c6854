// The plug-in and update windows. Stand-ins until the plug-in subsystem is
// built: nothing is fetched, so the version check finds no new versions and
// the windows show only that. Main-thread-only.
#pragma once

#include <QDialog>
#include <vector>

#include "app/plugin.h"

// The automatic-update window after an update check found new versions.
class TDlgAutoUpdate : public QDialog {
  Q_OBJECT

 public:
  TDlgAutoUpdate(QWidget* owner, bool oudeBonusRapporten, const std::vector<Plugin>& plugins);
  // Shows the window modally when there is something to offer; the result.
  int Uitvoeren();

 private:
  const std::vector<Plugin>& plugins_;
};

// The wait window that runs the version check; its result is not 0 when the
// manager should follow.
class TDlgWaitForPlugin : public QDialog {
  Q_OBJECT

 public:
  TDlgWaitForPlugin(QWidget* owner, std::vector<Plugin>& plugins, int modus);
  // Runs the check; 0 when it could not be done.
  int Uitvoeren();

 private:
  int modus_;
};

// The plug-in manager: mode 1 the program's versions, mode 2 the plug-ins.
class TDlgPluginNieuw : public QDialog {
  Q_OBJECT

 public:
  TDlgPluginNieuw(QWidget* owner, const std::vector<Plugin>& plugins, int modus);
  int Modus() const { return modus_; }

 private:
  int modus_;
};
