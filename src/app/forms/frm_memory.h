// The memory monitor `TFrmMemory`: physical memory, the heap of the program
// and the bytes in the small-block pool's free lists, refreshed four times a
// second while it is shown; dumps of these figures and of the open tree's
// tables; and, in memory-log mode, a line of heap figures beside every log
// line. The figures and texts are app/geheugen.h. Created first of all
// windows and kept to the end. Main-thread-only.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

class GeheugenLog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Stamboom;
class TCGauge;
struct BoomGeheugen;

class TFrmMemory : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmMemory(QWidget* parent = nullptr);
  ~TFrmMemory() override;

  // The tree the dump describes; the open and close commands set it.
  Stamboom* stamboom = nullptr;

  void TimerTimer();
  void ButGealloceerdClick();
  void ButLogClick();
  void ButLogWisClick();
  // One memory-log line; the program's log calls it in memory-log mode.
  void LogGeheugen(const std::string& text);
  bool OpenGeheugenLog();
  GeheugenLog& LogBestand() { return *logBestand; }

  // The thousands separator of the user's locale, as one Windows-1252 byte.
  static char Scheiding();
  // The figures of a tree as the dump counts them.
  static BoomGeheugen BoomCijfers(const Stamboom& boom);

  QTimer* Timer = nullptr;
  QLabel* TotalFysical = nullptr;
  QLabel* UsedFysical = nullptr;
  QLabel* AvailableFysical = nullptr;
  QLabel* Overhead = nullptr;
  TCGauge* MemorySystem = nullptr;
  QLabel* TotalAddrSpace = nullptr;
  QLabel* TotalAllocated = nullptr;
  QLabel* TotalFree = nullptr;
  QLabel* HelmrodReserved = nullptr;
  TCGauge* Memory = nullptr;
  QPlainTextEdit* MemoLog = nullptr;
  QPushButton* ButGealloceerd = nullptr;
  QPushButton* ButLog = nullptr;
  QPushButton* ButLogWis = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ZetHeap();

  std::unique_ptr<GeheugenLog> logBestand;
};

extern TFrmMemory* FrmMemory;
