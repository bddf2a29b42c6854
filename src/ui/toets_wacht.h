// Keeps a question that can come up while the user types from being answered
// by keys meant for the window under it. For a moment after the dialog shows,
// the keys that would answer it (Return, Enter, Space, Escape where it
// answers, and any shortcut such as a button's mnemonic) are dropped. A key
// counts by the moment it was typed, taken from its own time stamp, not by
// the moment the program gets round to it: a key typed before the question
// showed, and queued while the program was busy, never answers it. Clicks
// act at once. Keys the program sends itself (not spontaneous) pass.
// Main-thread-only.
#pragma once

#include <QObject>
#include <QtGlobal>
#include <chrono>

class QDialog;
class QKeyEvent;
class QWidget;

class ToetsWacht final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kWachttijd{500};
  // For every question at once; tests stretch or shorten the moment.
  static void ZetWachttijd(std::chrono::milliseconds wachttijd);

  // Direct: Escape only stops what asked, it chooses nothing, and acts at
  // once.
  enum class Escape { Wacht, Direct };

  // Watches the dialog and its buttons (created already); owned by the
  // dialog.
  explicit ToetsWacht(QDialog* dialoog, Escape escape = Escape::Wacht);

  // Whether a key typed now would reach the question.
  bool NeemtToetsen() const;
  // The same for the question venster is; true for a window without one.
  static bool NeemtToetsen(const QWidget* venster);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // Typed (program clock, ms) before the moment was over.
  bool TeVroeg(qint64 getypt) const;

  QDialog* dialoog_;
  Escape escape_;
  // When it showed (program clock, ms); -1 while hidden.
  qint64 getoond_ = -1;
};
