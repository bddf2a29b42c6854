// A modal dialog in which the user edits one text: the caller sets the
// caption, the label and the text, and reads the text after OK. Ctrl+Enter
// confirms, Escape cancels, Enter alone adds a line. Main thread only.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TDlgTekstEdit : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgTekstEdit(QWidget* parent = nullptr);

  // True when the key closed the dialog.
  bool FormKeyDown(QKeyEvent* event);

  QFrame* Bevel1 = nullptr;
  QLabel* lblTekst = nullptr;
  QPlainTextEdit* edtTekst = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TDlgTekstEdit* DlgTekstEdit;
