// The dialog that edits one selection rule: a heading, the rule editor
// frame, OK and "Annuleer". OK is enabled only while the frame holds a
// complete rule whose value can be read, so the rule read back on OK is
// always the one shown. Main-thread-only.
#pragma once

#include <QDialog>

#include "groups/selectie_criterium.h"

class QLabel;
class QPushButton;
class Stamboom;
class TcmpSelectie;

class TDlgSelectie : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 11512000;

  TDlgSelectie(QWidget* owner, const SelectieCriterium& regel, Stamboom* boom);
  ~TDlgSelectie() override;

  // The rule the dialog was opened with; after OK the rule read back.
  SelectieCriterium Criterium() const { return criterium_; }

  QLabel* Label1 = nullptr;
  TcmpSelectie* cmpSelectie = nullptr;
  QPushButton* ButOK = nullptr;
  QPushButton* ButAnnuleer = nullptr;
  // Set where the rule is stored in a group, not only searched with: its
  // value is then asked about as a stored text is.
  bool RegelWordtBewaard = false;

  void ButOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  SelectieCriterium criterium_;
};
