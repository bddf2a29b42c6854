// The matching monitor: the tree whose queue it follows. A stand-in until
// the matching exchange is built: it shows the number of waiting requests.
// Main-thread-only.
#pragma once

#include <QWidget>

class QLabel;
class Stamboom;

class TFrmMyHeritageMonitor : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmMyHeritageMonitor(QWidget* parent = nullptr);

  // The tree whose queue the monitor follows; null when it closes.
  void SetStamboom(Stamboom* boom);
  void Vernieuw();

 private:
  Stamboom* boom_ = nullptr;
  QLabel* wachtrij_ = nullptr;
};

extern TFrmMyHeritageMonitor* FrmMyHeritageMonitor;
