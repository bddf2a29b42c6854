// The hint popup: a few lines of text at the mouse, sized to them. The caller
// passes its idle work, which the popup runs while it is active, so that the
// caller can hide it when the mouse leaves the place that showed it.
// Main-thread-only.
#pragma once

#include <QWidget>
#include <string>

#include "ui/idle_scheduler.h"

class QPlainTextEdit;

class TFrmHint : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmHint(QWidget* parent = nullptr);

  // Shows text (Windows-1252, lines split by line ends) at left, top:
  // 16 pixels per line high, the widest line plus 10 pixels wide.
  void ShowAt(int left, int top, IdleScheduler::Handler idle, const std::string& text);

  QPlainTextEdit* Memo = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  IdleScheduler::Handler idle_;
};

extern TFrmHint* FrmHint;
