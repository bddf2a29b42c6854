// The groups window ("Groepen"), made on demand and kept for the rest of the
// run. A stand-in until the groups window exists: it remembers the group it
// was asked to select and logs the refreshes it cannot do yet. Main thread
// only.
#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class Stamboom;

class TFrmGroep : public QWidget {
  Q_OBJECT

 public:
  TFrmGroep(QWidget* owner, Stamboom* boom);
  ~TFrmGroep() override;

  // Fills the list with that group selected.
  void FillGroepen(uint32_t groepId);
  // Evaluates the group's membership again.
  void RefreshGroep(uint32_t groepId);
  // Follows the settings' colours and fonts.
  void UpdateAppearance() {}

  uint32_t GekozenGroep() const { return gekozen_; }
  Stamboom* OpenStamboom() const { return boom_; }

 private:
  Stamboom* boom_;
  uint32_t gekozen_ = 0;
  QLabel* label_ = nullptr;
};

// The program's one groups window; null until first made.
extern TFrmGroep* FrmGroep;
