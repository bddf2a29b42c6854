// The matching monitor: the state of the matching service, its rate limits,
// the lifetime of the access token, the request queue and a running log of
// every request and answer. Created once and hidden, never destroyed before
// the end; while active it advances the matching of its tree. Every line it
// shows went through the redactor. Main-thread-only.
#pragma once

#include <QWidget>
#include <string>

#include "app/tijd.h"
#include "online/tovan_antwoord.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class Stamboom;

// What ShowStatus is given.
struct MyHeritageMonitorStatus {
  MyHeritageRateLimiting limieten;
  uint8_t serverStatus = 0;  // 0 ok, 1 wait, 2 offline, 3 not used, 4 bad token
  bool wachtrijOpen = false;
  DatumTijd tokenVerval;
  uint32_t wachtrij = 0;
};

class TFrmMyHeritageMonitor : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmMyHeritageMonitor(QWidget* parent = nullptr);
  ~TFrmMyHeritageMonitor() override;

  // The tree whose matching the idle handler advances; null when it closes.
  void SetStamboom(Stamboom* boom);
  Stamboom* GetStamboom() const { return boom_; }
  // Appends one line (nothing for an empty text), with the time when asked.
  void AddLog(const std::string& tekst, bool metTijd);
  void ShowStatus(const MyHeritageMonitorStatus& status);
  bool IdleHandler();

  QLabel* LblStatus = nullptr;
  QLabel* LblStatusTovan = nullptr;
  QLabel* LblStatusRequestQueue = nullptr;
  QLabel* LblWindowsSeconds = nullptr;
  QLabel* LblMaxPerWindow = nullptr;
  QLabel* LblLeftWindow = nullptr;
  QLabel* LblAccessToken = nullptr;
  QLabel* LblQueued = nullptr;
  QPlainTextEdit* MemoLog = nullptr;
  QMenu* EditMenu = nullptr;
  QAction* MitKnippen = nullptr;
  QAction* MitKopieren = nullptr;
  QAction* MitPlakken = nullptr;
  QAction* MitVerwijderen = nullptr;
  QAction* N1 = nullptr;
  QAction* MitSelecteren = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormActivate();
  void FormDeactivate();

  Stamboom* boom_ = nullptr;
};

extern TFrmMyHeritageMonitor* FrmMyHeritageMonitor;
