// The search-result window: the rule of a search and the persons found.
// A stand-in until the selection subsystem brings the full window: it
// keeps what it is given and shows the count. Main-thread-only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "groups/selectie_criterium.h"

class QLabel;

class TFrmLijst : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmLijst(QWidget* parent = nullptr);

  void SetCriterium(const SelectieCriterium& regel) { criterium_ = regel; }
  void SetPersonen(std::vector<uint32_t> personen);
  const SelectieCriterium& Criterium() const { return criterium_; }
  const std::vector<uint32_t>& Personen() const { return personen_; }

 private:
  SelectieCriterium criterium_;
  std::vector<uint32_t> personen_;
  QLabel* aantal_ = nullptr;
};

extern TFrmLijst* FrmLijst;
