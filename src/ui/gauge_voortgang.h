// The engine's progress interface (app/progress.h) over a gauge, an optional
// text label and an optional stop button: between steps it keeps the windows
// alive by processing pending events and reports whether stop was pressed.
// Main-thread-only.
#pragma once

#include <QElapsedTimer>
#include <QMetaObject>

#include "app/progress.h"

class QAbstractButton;
class QLabel;
class TCGauge;

class GaugeVoortgang final : public Voortgang {
 public:
  // Borrows the widgets; they must outlive this object.
  explicit GaugeVoortgang(TCGauge& gauge, QLabel* tekst = nullptr, QAbstractButton* stop = nullptr);
  ~GaugeVoortgang() override;
  GaugeVoortgang(const GaugeVoortgang&) = delete;
  GaugeVoortgang& operator=(const GaugeVoortgang&) = delete;

  void SetMax(int max) override;
  void SetPos(int pos) override;
  void SetTekst(const std::string& text) override;
  bool Gestopt() override;

  // Forgets an earlier stop, for the next operation.
  void Herstel() { gestopt_ = false; }

 private:
  TCGauge& gauge_;
  QLabel* tekst_;
  QMetaObject::Connection stop_verbinding_;
  bool gestopt_ = false;
  QElapsedTimer sinds_events_;
};
