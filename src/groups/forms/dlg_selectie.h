// The dialog that edits one selection rule. A stand-in until the rule
// vocabulary is built: it edits the rule's value text and keeps the
// tokens and flags it was given. Main-thread-only.
#pragma once

#include <QDialog>

#include "groups/selectie_criterium.h"

class QLineEdit;
class Stamboom;

class TDlgSelectie : public QDialog {
  Q_OBJECT

 public:
  TDlgSelectie(QWidget* owner, const SelectieCriterium& regel, Stamboom* boom);

  // The rule as edited; read after OK.
  SelectieCriterium Criterium() const;

  QLineEdit* EdtWaarde = nullptr;

 private:
  SelectieCriterium regel_;
};
