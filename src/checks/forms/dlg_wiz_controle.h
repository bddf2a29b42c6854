// The data-check wizard ("Controleren gegevens"). A stand-in until the data
// checks exist: it keeps the options it is given and runs no check.
#pragma once

#include <QDialog>
#include <cstdint>

class Stamboom;

// The check options as the main window hands them over: two bytes of check
// switches, an action word (bit 0 "Markeer als overleden") and an age limit.
struct WizControleInstelling {
  uint8_t controles1 = 0;
  uint8_t controles2 = 0;
  uint32_t acties = 0;
  int32_t leeftijdsgrens = 100;
};

class TdlgWizControle : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgWizControle(QWidget* parent = nullptr);

  void SetStamboom(Stamboom* boom) { boom_ = boom; }
  void SetOpties(const WizControleInstelling& opties) { opties_ = opties; }
  const WizControleInstelling& Opties() const { return opties_; }

 private:
  Stamboom* boom_ = nullptr;
  WizControleInstelling opties_;
};

extern TdlgWizControle* dlgWizControle;
