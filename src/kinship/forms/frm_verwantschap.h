// The kinship window, as far as it is built: it shows the two persons it
// was opened for, the proband on the left and the relative on the right,
// and takes its place in the window list (kind 17). The computation of the
// kinship between them comes with its own subsystem. Main-thread-only.
#pragma once

#include <QWidget>
#include <cstdint>

#include "records/persoon_rec.h"

class QLabel;
class Stamboom;

class TfrmVerwantschap : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, owned by owner; deleted when closed.
  TfrmVerwantschap(Stamboom* boom, QWidget* owner);
  ~TfrmVerwantschap() override;

  // Selects the person in the proband (left) or relative (right) list.
  void FillProband(const PERSOON_REC& persoon);
  void FillRelatie(const PERSOON_REC& persoon);
  uint32_t ProbandId() const { return proband_; }
  uint32_t RelatieId() const { return relatie_; }
  Stamboom* Boom() const { return boom_; }

  QLabel* LblProband = nullptr;
  QLabel* LblRelatie = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString Naam(const PERSOON_REC& persoon) const;
  Stamboom* boom_;
  uint32_t proband_ = 0;
  uint32_t relatie_ = 0;
  bool geregistreerd_ = false;
};
