/*
 * Both ends of the local socket through which instances find each other. The client side is static
 * and blocking: AskRunningInstanceToRestore goes through Request, which touches no object state.
 * The serving side runs on the event loop once Listen has succeeded: Accept ties each connection
 * to Answer, which calls Restore or Status, replies and hangs up. The main window may be set
 * before or after Listen, as requests are answered without one too.
 */
#include "ui/single_instance.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

constexpr int kMaxRequest = 64;
constexpr int kRequestTimeoutMs = 2000;
// How long a starting instance waits for a running one.
constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 3000;

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
  if (server_ != nullptr) server_->close();  // removes the socket file
}

QString SingleInstance::ServerNameIn(const QString& runtime_folder) {
  return QDir(runtime_folder).filePath(QStringLiteral("helmrod-%1.socket").arg(getuid()));
}

QString SingleInstance::ServerName() {
  // $XDG_RUNTIME_DIR is private to the user; the temporary folder is shared,
  // the user id in the name keeps users apart there.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists()) {
    return ServerNameIn(runtime);
  }
  return ServerNameIn(QDir::tempPath());
}

std::optional<QByteArray> SingleInstance::Request(const QString& server_name,
                                                  const QByteArray& request, int timeout_ms,
                                                  bool* connected) {
  if (connected != nullptr) *connected = false;
  // One deadline for connecting, writing and reading together: of 4000 ms, a connection that takes
  // 1000 leaves 3000 for the rest.
  QDeadlineTimer deadline(timeout_ms);
  QLocalSocket socket;
  socket.connectToServer(server_name);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return std::nullopt;
  if (connected != nullptr) *connected = true;
  socket.write(request + '\n');
  if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return std::nullopt;
  QByteArray answer;
  while (!answer.contains('\n')) {
    // Bytes already buffered are read first, since waitForReadyRead waits for new ones. A server
    // that closes before its line end gives nothing, not half an answer.
    if (socket.bytesAvailable() == 0 &&
        !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      return std::nullopt;
    }
    answer += socket.readAll();
  }
  answer.truncate(answer.indexOf('\n'));
  return answer;
}

bool SingleInstance::AskRunningInstanceToRestore(const QString& server_name) {
  bool connected = false;
  Request(server_name, QByteArrayLiteral("restore"), kConnectTimeoutMs + kAnswerTimeoutMs,
          &connected);
  return connected;
}

bool SingleInstance::Listen(const QString& server_name) {
  // A second call keeps the first server and its name, whatever server_name says.
  if (server_ != nullptr) return server_->isListening();
  {
    // Must come before removeServer below, which would take the socket file from a live instance
    // as well.
    QLocalSocket probe;
    probe.connectToServer(server_name);
    if (probe.waitForConnected(kConnectTimeoutMs)) return false;  // an instance runs
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
  if (server_->listen(server_name)) return true;
  // Nobody answered, so the socket file is left from a crash.
  QLocalServer::removeServer(server_name);
  return server_->listen(server_name);
}

bool SingleInstance::IsListening() const { return server_ != nullptr && server_->isListening(); }

void SingleInstance::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(socket); });
    // A client that says nothing is dropped.
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    // What arrived before readyRead was connected may raise no further signal.
    if (socket->bytesAvailable() > 0) Answer(socket);
  }
}

void SingleInstance::Answer(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    // Part of a line waits for the next readyRead, unless it is already over the limit.
    if (socket->bytesAvailable() > kMaxRequest) socket->abort();
    return;
  }
  const QByteArray line = socket->readLine();  // the whole line is in the buffer
  // The line end counts in size(): 64 bytes plus "\n" is 65 and passes, 66 becomes an empty
  // request and gets "?".
  const QByteArray request = line.size() > kMaxRequest + 1 ? QByteArray() : line.trimmed();
  QByteArray answer;
  if (request == "restore") {
    Restore();
    answer = "ok";
  } else if (request == "status") {
    answer = Status();
  } else {
    answer = "?";
  }
  socket->write(answer + '\n');
  socket->disconnectFromServer();  // after the answer is written
}

void SingleInstance::Restore() {
  ++restores_;
  // Counted above even without a window; the QPointer turns null when the window is deleted.
  if (main_window_.isNull()) return;
  main_window_->showNormal();
  main_window_->raise();
  main_window_->activateWindow();
}

QByteArray SingleInstance::Status() const {
  QByteArray state = "none";
  QString title;
  if (!main_window_.isNull()) {
    title = main_window_->windowTitle();
    // The order matters: a minimized window still counts as visible, and one minimized from
    // maximized has both states and reports "minimized".
    if (!main_window_->isVisible()) {
      state = "hidden";
    } else if (main_window_->isMinimized()) {
      state = "minimized";
    } else if (main_window_->isMaximized()) {
      state = "maximized";
    } else {
      state = "normal";
    }
  }
  return QByteArray::number(restores_) + '\t' + state + '\t' + title.toUtf8();
}
