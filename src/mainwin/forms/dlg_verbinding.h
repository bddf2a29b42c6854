// The notice shown while a connection to the program's web site is being
// made. Created at start-up; nothing shows it at present. Main thread only.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;

class TdlgVerbinding : public QDialog {
  Q_OBJECT

 public:
  explicit TdlgVerbinding(QWidget* parent = nullptr);

  QFrame* Bevel2 = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;
};

extern TdlgVerbinding* dlgVerbinding;
