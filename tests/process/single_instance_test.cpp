// Starts the real program and talks to it through its single-instance socket.
#include "ui/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// The main window's caption while no tree is open.
const QByteArray kTitle = "Geen stamboom open";
constexpr int kStartMs = 15000;

// A "status" answer split at its tabs: "0\tnormal\tGeen stamboom open" gives 0, "normal" and the
// title. The count stays -1 when an answer did not have three parts, a value that no expected
// count equals.
struct Status {
  int restores = -1;
  QByteArray state;
  QByteArray title;
};

// Runs the program in child processes inside a throwaway set of folders. The children of one test
// share those folders and so meet at one socket, while the children of another test get a
// different one.
class ProgramProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* sub : {"home", "runtime", "config", "data"}) {
      ASSERT_TRUE(QDir(root_.path()).mkpath(sub));
    }
    QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    env_.insert("HOME", Path("home"));
    env_.insert("XDG_RUNTIME_DIR", Path("runtime"));
    env_.insert("XDG_CONFIG_HOME", Path("config"));
    env_.insert("XDG_DATA_HOME", Path("data"));
    // Worked out from the same folder that the children get as XDG_RUNTIME_DIR; with another
    // folder the requests would look for the socket elsewhere.
    server_ = SingleInstance::ServerNameIn(Path("runtime"));
  }

  // Every child goes, whatever the test did.
  void TearDown() override {
    for (auto& p : children_) {
      if (p->state() != QProcess::NotRunning) {
        // kill() returns at once, so the wait is what keeps a child from outliving the test and
        // writing into folders that are being removed.
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  QString Path(const char* sub) const { return QDir(root_.path()).filePath(sub); }

  QProcess* Start(const QStringList& args) {
    // Held by pointer: the QProcess returned to the test stays where it is when a later Start
    // makes the vector grow.
    children_.push_back(std::make_unique<QProcess>());
    QProcess* p = children_.back().get();
    p->setProcessEnvironment(env_);
    p->setWorkingDirectory(Path("home"));
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(HELMROD_BINARY_DIR "/helmrod"), args);
    EXPECT_TRUE(p->waitForStarted(kStartMs)) << p->errorString().toStdString();
    return p;
  }

  // No value means that nobody answered; a Status with -1 means that somebody answered in another
  // form than count, state and title.
  std::optional<Status> AskStatus() const {
    const auto answer = SingleInstance::Request(server_, "status", 2000);
    if (!answer) return std::nullopt;
    const QList<QByteArray> parts = answer->split('\t');
    if (parts.size() != 3) return Status{};
    return Status{parts[0].toInt(), parts[1], parts[2]};
  }

  // The status once the running instance shows its main window.
  std::optional<Status> WaitForMainWindow(QProcess* p) const {
    QDeadlineTimer deadline(kStartMs);
    // Stops early when the child has ended, so a crash at start-up fails the test at once instead
    // of using up the whole limit.
    while (!deadline.hasExpired() && p->state() == QProcess::Running) {
      auto status = AskStatus();
      // Another state, such as "none" before a main window is set, keeps the loop asking.
      if (status && status->state == "normal") return status;
      QThread::msleep(50);
    }
    return std::nullopt;
  }

  QTemporaryDir root_;
  QProcessEnvironment env_;
  QString server_;
  std::vector<std::unique_ptr<QProcess>> children_;
};

TEST_F(ProgramProcess, SecondStartRestoresTheFirstAndEndsWithZero) {
  QProcess* first = Start({});
  auto status = WaitForMainWindow(first);
  ASSERT_TRUE(status.has_value()) << "the first instance never showed its main window";
  EXPECT_EQ(status->title, kTitle);
  EXPECT_EQ(status->restores, 0);

  // The file named on the second command line goes nowhere.
  QProcess* second = Start({Path("home") + "/boom.hrdf"});
  ASSERT_TRUE(second->waitForFinished(kStartMs));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);

  // Asked only after the second process has ended, so that its request is already counted:
  // restores goes from 0 to 1.
  status = AskStatus();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->restores, 1);
  EXPECT_EQ(status->state, "normal");
  EXPECT_EQ(status->title, kTitle);
  EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(ProgramProcess, DiagnosticSwitchStartsAnotherInstanceThatLeavesTheFirstItsSocket) {
  QProcess* first = Start({});
  ASSERT_TRUE(WaitForMainWindow(first).has_value());

  QProcess* third = Start({QString::fromLatin1(SwitchText(DiagnosticSwitch::Debug))});
  // False is the wanted result: the process was still running when the wait ran out. A passing run
  // therefore spends the full two seconds here.
  EXPECT_FALSE(third->waitForFinished(2000)) << "the instance with the switch ended";
  EXPECT_EQ(third->state(), QProcess::Running);

  // The first still answers, and nothing was restored.
  auto status = AskStatus();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->restores, 0);

  third->kill();
  third->waitForFinished(5000);
  status = AskStatus();
  ASSERT_TRUE(status.has_value()) << "the extra instance took the socket with it";
  EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(ProgramProcess, SocketLeftByACrashDoesNotStopTheNextStart) {
  // A bound socket file that nobody listens on, as a killed instance leaves.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(server_);
  // Strictly smaller, so that at least one byte of the zeroed sun_path remains behind the copied
  // path to end it.
  ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  // bind creates the socket file. With no listen call and the descriptor closed, the file stays
  // behind but connections to it are refused.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(QFile::exists(server_));

  QProcess* p = Start({});
  // The wait itself goes through the socket, so a main window without a served socket would also
  // end here as no value.
  auto status = WaitForMainWindow(p);
  ASSERT_TRUE(status.has_value()) << "the start after a crash did not serve its socket";
  EXPECT_EQ(status->title, kTitle);
}

// The server side in this process; the client runs on a thread of its own so
// that the server's events keep flowing here.
std::optional<QByteArray> AskHere(const QString& server, const QByteArray& request) {
  // The lambda may capture by reference: get() below waits for the client, so server and request
  // outlive it.
  auto answer = std::async(std::launch::async,
                           [&] { return SingleInstance::Request(server, request, 3000); });
  // Longer than the 3000 given to the client, so that the client can give up first. Past this
  // deadline get() still waits, but events no longer flow.
  QDeadlineTimer deadline(5000);
  while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
         !deadline.hasExpired()) {
    QCoreApplication::processEvents();
  }
  return answer.get();
}

class SingleInstanceServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    server = SingleInstance::ServerNameIn(dir.path());
    ASSERT_TRUE(instance.Listen(server));
  }

  QTemporaryDir dir;
  QString server;
  SingleInstance instance;
};

TEST_F(SingleInstanceServer, RestoreShowsTheMainWindowNormalFromEveryState) {
  // Without a main window the state is "none" and the title empty, yet both tabs are there, so the
  // answer still splits into three.
  EXPECT_EQ(AskHere(server, "status"), QByteArray("0\tnone\t"));

  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Stamboom \xc3\xa9\xc3\xa9n"));
  instance.SetMainWindow(&window);

  // put brings the window into a state; before is the word the status must give for it ahead of
  // the restore.
  struct Case {
    const char* name;
    void (*put)(QWidget&);
    QByteArray before;
  };
  const Case cases[] = {
      {"hidden", [](QWidget& w) { w.hide(); }, "hidden"},
      {"minimized", [](QWidget& w) { w.showMinimized(); }, "minimized"},
      {"maximized", [](QWidget& w) { w.showMaximized(); }, "maximized"},
      {"normal", [](QWidget& w) { w.showNormal(); }, "normal"},
  };
  // Runs on across the cases: the third one, maximized, expects "2\tmaximized\t" and the title.
  // Asking for the status does not raise it.
  int restores = 0;
  for (const Case& c : cases) {
    c.put(window);
    const QByteArray count = QByteArray::number(restores);
    EXPECT_EQ(AskHere(server, "status"), count + "\t" + c.before + "\tStamboom \xc3\xa9\xc3\xa9n")
        << c.name;
    EXPECT_EQ(AskHere(server, "restore"), QByteArray("ok")) << c.name;
    ++restores;
    EXPECT_TRUE(window.isVisible()) << c.name;
    EXPECT_FALSE(window.isMinimized()) << c.name;
    EXPECT_FALSE(window.isMaximized()) << c.name;
  }
  EXPECT_EQ(instance.Restores(), restores);
}

// Requests are matched whole and by case. "?" answers each refused one, and the restore count is
// still 0 after all three.
TEST_F(SingleInstanceServer, AnswersNothingButItsOwnRequests) {
  EXPECT_EQ(AskHere(server, "Restore"), QByteArray("?"));
  EXPECT_EQ(AskHere(server, "restore now"), QByteArray("?"));
  // An overlong line is refused as a whole, not served by its first bytes.
  EXPECT_EQ(AskHere(server, "restore" + QByteArray(100, ' ')), QByteArray("?"));
  EXPECT_EQ(instance.Restores(), 0);

  // A second server on the same name stays out of the way.
  SingleInstance other;
  EXPECT_FALSE(other.Listen(server));
  EXPECT_TRUE(instance.IsListening());
}

TEST(ProgramBinary, HoldsNoReadableSwitchText) {
  QFile binary(QStringLiteral(HELMROD_BINARY_DIR "/helmrod"));
  ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
  const QByteArray bytes = binary.readAll();
  // Fails when one of these texts stands in the binary as consecutive bytes, as a plain string
  // literal in the program would make it.
  for (DiagnosticSwitch s :
       {DiagnosticSwitch::Debug, DiagnosticSwitch::Geheugen, DiagnosticSwitch::Slot,
        DiagnosticSwitch::Match, DiagnosticSwitch::Monitor}) {
    EXPECT_FALSE(bytes.contains(SwitchText(s))) << SwitchText(s);
  }
}

}  // namespace
