// The check-result window: one row per finding. A stand-in until the check
// subsystem brings the full window. Main-thread-only.
#pragma once

#include <QWidget>
#include <vector>

#include "checks/controle.h"

class QListWidget;
class Stamboom;

class TfrmControle : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmControle(QWidget* parent = nullptr, Stamboom* boom = nullptr);

  std::vector<CONTROLE_REGEL> Regels;
  QListWidget* List = nullptr;
};

extern TfrmControle* frmControle;
