// The program's QApplication: the boundary where an exception that an event
// handler or slot let through is caught, logged and shown, instead of
// unwinding through the event loop and ending the program. Main thread only.
#pragma once

#include <QApplication>
#include <QString>
#include <string>

class HelmrodApplication : public QApplication {
  Q_OBJECT

 public:
  HelmrodApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // The message box of an exception (text in Windows-1252 bytes), under
  // the program's title.
  static void ShowException(const std::string& message);
  static void SetProgramTitle(const QString& title);
};
