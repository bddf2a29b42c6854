// The multi-line text field of every editable memo of the program. Inline,
// so that the batches of the unity build stay as they are. Main thread only.
#pragma once

#include <QMimeData>
#include <QPlainTextEdit>

class MemoVeld : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // Qt 6.4 takes the first format of what is pasted without looking: an X
  // clipboard that nobody owns offers none, and a paste with nothing copied
  // ended the program.
  void insertFromMimeData(const QMimeData* bron) override {
    if (bron == nullptr || bron->formats().isEmpty()) return;
    QPlainTextEdit::insertFromMimeData(bron);
  }
};
