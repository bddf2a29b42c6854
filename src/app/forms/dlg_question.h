// The program's question, error and information dialog. The engine's
// ShowVraag, ShowFout and ShowInformatie (app/vraag.h) reach it through the
// program's user interface (startup/qt_user_interface.h). Main thread only.
#pragma once

#include <QDialog>
#include <cstdint>

#include "app/vraag.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TdlgQuestion : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgQuestion(QWidget* parent = nullptr);

  // 0 question ("Ja" and "Nee"), 1 information, 2 error (one "OK" button).
  int32_t soort = 0;
  // -1 no remember box, 0 remember the answer, 1 always "Ja", 2 always "Nee".
  int32_t onthoudModus = kGeenOnthouden;
  bool focusNee = false;
  // A third button "Annuleren"; "Nee" then answers kModalNee.
  bool annuleren = false;
  // Without the third button: Escape and the close box answer kModalTerug.
  bool escapeTerug = false;

  QLabel* imgQuestion = nullptr;
  QLabel* imgInfo = nullptr;
  QLabel* imgError = nullptr;
  QPlainTextEdit* memContent = nullptr;
  QCheckBox* chkRememberAnswer = nullptr;
  QPushButton* butYes = nullptr;     // modal result 1
  QPushButton* butNo = nullptr;      // modal result 2, also for Escape and the close box
                                     // (kModalTerug with escapeTerug)
  QPushButton* butCancel = nullptr;  // shown with annuleren; modal result 2

  void chkRememberAnswerClick();
  void memContentClick();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void PasGrootteAan();
};

extern TdlgQuestion* dlgQuestion;

// Shows one question or message of the engine in a TdlgQuestion; off the
// main thread it only logs the text and answers "Nee".
VraagAntwoord ToonVraagDialoog(const VraagVerzoek& verzoek);
