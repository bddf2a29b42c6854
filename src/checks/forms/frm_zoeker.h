// The tree finder ("Zoek Helmrod-bestanden"): searches the drives for family
// trees, backups and program files. A stand-in until the finder exists; each
// use makes a new window. Main thread only.
#pragma once

#include <QWidget>

class Stamboom;

class TFrmZoeker : public QWidget {
  Q_OBJECT

 public:
  TFrmZoeker(QWidget* owner, Stamboom* boom);

 private:
  Stamboom* boom_;
};
