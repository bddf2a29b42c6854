// One running instance per user, through a local socket in the user's runtime
// folder named after the user id.
//
// A start that finds a running instance asks it to restore its main window and
// ends; it hands over nothing else (no file name). An instance serves the
// socket only when no running instance answers on it, so an extra instance
// started in diagnostics mode never takes the name from the first; a socket
// left behind by a crashed instance is removed and served anew.
//
// Protocol: the client connects and sends one request line; the server
// answers one line and closes the connection. Lines end in "\n"; requests are
// at most 64 bytes and must arrive within two seconds.
//   "restore" -> the main window is shown normal, raised and activated;
//                answer "ok".
//   "status"  -> "<restores>\t<state>\t<title>": the number of restore requests
//                served so far, the main window's state (none, hidden,
//                minimized, maximized or normal) and its title in UTF-8.
//   other     -> "?".
//
// Main-thread-only, except the static Request.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // The socket path for this user: in $XDG_RUNTIME_DIR, else in the
  // temporary folder; ServerNameIn puts it in the given folder.
  static QString ServerName();
  static QString ServerNameIn(const QString& runtime_folder);

  // Sends one request line and returns the answer without its line end;
  // nothing when no instance answered in time. connected tells whether an
  // instance accepted the connection at all. Blocking; safe on any thread.
  static std::optional<QByteArray> Request(const QString& server_name, const QByteArray& request,
                                           int timeout_ms, bool* connected = nullptr);

  // Asks a running instance to restore its window. True when an instance
  // accepted the connection (even if it did not answer in time).
  static bool AskRunningInstanceToRestore(const QString& server_name);

  // Starts serving server_name unless a running instance answers on it.
  // False when it does not serve.
  bool Listen(const QString& server_name);
  bool IsListening() const;

  // The window that restore and status act on.
  void SetMainWindow(QWidget* window) { main_window_ = window; }
  int Restores() const { return restores_; }

 private:
  void Accept();
  void Answer(QLocalSocket* socket);
  QByteArray Status() const;
  void Restore();

  QLocalServer* server_ = nullptr;  // owned through the QObject tree
  QPointer<QWidget> main_window_;
  int restores_ = 0;
};
