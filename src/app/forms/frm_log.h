// The log window: shows the text of every log line in diagnostics mode. The
// log file itself belongs to the program's log (app/log.h); the file commands
// here hand over to it. Main thread only, apart from LogTekst.
#pragma once

#include <QWidget>
#include <string>

#include "app/log.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

class TFrmLog : public QWidget, public LogSink {
  Q_OBJECT

 public:
  // Attaches itself to the program's log as its window.
  explicit TFrmLog(QWidget* parent = nullptr);
  ~TFrmLog() override;

  void Log(const std::string& text, bool noFile = false, bool noVersion = false);
  void OpenLogFile(const std::string& path);
  void CloseLogFile();
  void ClearLogFile();
  void FlushLogFiles();
  void ShowLog();

  // Adds the text as a line of MemoLog; from another thread it is handed to
  // the main thread.
  void LogTekst(const std::string& text) override;

  QTabWidget* PageControl = nullptr;
  QWidget* TabLog = nullptr;
  QPlainTextEdit* MemoLog = nullptr;
  QMenu* EditMenu = nullptr;
  QAction* MitKnippen = nullptr;
  QAction* MitKopieren = nullptr;
  QAction* MitPlakken = nullptr;
  QAction* MitVerwijderen = nullptr;
  QAction* N1 = nullptr;
  QAction* MitSelecteren = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void AddLine(const QString& line);
  void MemoLogContextMenu(const QPoint& pos);
};

extern TFrmLog* FrmLog;
