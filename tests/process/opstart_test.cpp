// Starts the real program offscreen and looks at what its start-up opened:
// the tree on the command line with its remembered person (also on a path
// with blanks, and among switches), nothing at all for a file that is not there, the settings
// file it makes on a first start, and the language it was left in.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/familie.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "settings/veld_pad.h"
#include "ui/registry.h"
#include "ui/single_instance.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;

constexpr int kStartMs = 20000;
const QByteArray kGeenBoom = "Geen stamboom open";

class Opstart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* sub : {"home", "runtime", "config", "data", "bomen/met spatie"}) {
      ASSERT_TRUE(QDir(root_.path()).mkpath(sub));
    }
    QFile::setPermissions(Pad("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    env_.insert("HOME", Pad("home"));
    env_.insert("XDG_RUNTIME_DIR", Pad("runtime"));
    env_.insert("XDG_CONFIG_HOME", Pad("config"));
    env_.insert("XDG_DATA_HOME", Pad("data"));
    server_ = SingleInstance::ServerNameIn(Pad("runtime"));
    // The family as a saved tree, twice.
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    fs::copy_file(familie_.Map() / "Smit.hrdf", Pad("bomen/met spatie/Smit.hrdf").toStdString());
  }
  void TearDown() override {
    if (proces_ && proces_->state() != QProcess::NotRunning) {
      proces_->kill();
      proces_->waitForFinished(5000);
    }
  }

  QString Pad(const char* sub) const { return QDir(root_.path()).filePath(sub); }
  std::string Boom() const { return Pad("bomen/Smit.hrdf").toStdString(); }
  std::string Instellingen() const {
    return Pad("config").toStdString() + "/" + platform::kProgramFolderName + "/" +
           platform::kProgramFolderName + ".cfg";
  }

  // A settings file with the last tree and the first recent file.
  void SchrijfInstellingen(const std::string& laatste, const std::string& recent,
                           uint32_t persoon) {
    auto rec = std::make_unique<CONFIGURATIE_REC>();
    std::memset(rec.get(), 0, sizeof(CONFIGURATIE_REC));
    ZetVeldPad(rec->LaatsteBestand, laatste);
    ZetVeldPad(rec->Voorkeur.RecenteBestanden[0].Pad, recent);
    rec->Voorkeur.RecenteBestanden[0].SetPersoonId(persoon);
    rec->Voorkeur.SetNieuweVersieGetoond(true);
    fs::create_directories(fs::path(Instellingen()).parent_path());
    SchrijfConfiguratie(*rec, Instellingen());
  }

  // The caption once the main window shows, started from werkmap (the home
  // folder unless given).
  std::optional<QByteArray> Start(const QStringList& args, const QString& werkmap = {}) {
    proces_ = std::make_unique<QProcess>();
    proces_->setProcessEnvironment(env_);
    proces_->setWorkingDirectory(werkmap.isEmpty() ? Pad("home") : werkmap);
    proces_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces_->start(QStringLiteral(HELMROD_BINARY_DIR "/helmrod"), args);
    EXPECT_TRUE(proces_->waitForStarted(kStartMs));
    QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired() && proces_->state() == QProcess::Running) {
      const auto antwoord = SingleInstance::Request(server_, "status", 2000);
      if (antwoord) {
        const QList<QByteArray> delen = antwoord->split('\t');
        if (delen.size() == 3 && delen[1] == "normal") return delen[2];
      }
      QThread::msleep(50);
    }
    return std::nullopt;
  }

  // Home, documents, data, config and temporary folders named in Cyrillic;
  // the documents folder.
  QString CyrillischeThuis() {
    dom_ = Pad("\xD0\x94\xD0\xBE\xD0\xBC");
    const QString documenten =
        dom_ + QString::fromUtf8(
                   "/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B");
    for (const QString& map :
         {documenten, dom_ + "/.config", dom_ + "/.local/share", dom_ + "/tmp"})
      EXPECT_TRUE(QDir().mkpath(map));
    env_.insert("HOME", dom_);
    env_.insert("XDG_DOCUMENTS_DIR", documenten);
    env_.insert("XDG_CONFIG_HOME", dom_ + "/.config");
    env_.insert("XDG_DATA_HOME", dom_ + "/.local/share");
    env_.insert("TMPDIR", dom_ + "/tmp");
    return documenten;
  }
  static std::string TaalMap(const QString& documenten) {
    return documenten.toStdString() + "/Helmrod/Invoegtoepassingen/Language Helmrod";
  }
  void Stop() {
    proces_->kill();
    proces_->waitForFinished(kStartMs);
  }

  QTemporaryDir root_;
  QString dom_;
  QProcessEnvironment env_;
  QString server_;
  Familie familie_;
  std::unique_ptr<QProcess> proces_;
};

TEST_F(Opstart, TheTreeOnTheCommandLineShowsItsRememberedPerson) {
  SchrijfInstellingen("", Boom(), Familie::kTom);
  const auto titel = Start({QString::fromStdString(Boom())});
  ASSERT_TRUE(titel.has_value());
  EXPECT_TRUE(titel->startsWith(Pad("bomen/Smit (").toUtf8())) << titel->toStdString();
  EXPECT_TRUE(titel->endsWith(" - Tom Smit")) << titel->toStdString();
}

TEST_F(Opstart, APathWithBlanksOpensThatTreeAndNotTheLastOne) {
  SchrijfInstellingen(Boom(), "", 0);
  const auto titel = Start({Pad("bomen/met spatie/Smit.hrdf")});
  ASSERT_TRUE(titel.has_value());
  EXPECT_TRUE(titel->startsWith(Pad("bomen/met spatie/Smit (").toUtf8())) << titel->toStdString();
}

TEST_F(Opstart, ASwitchBeforeAPathWithBlanksOpensThatTree) {
  SchrijfInstellingen(Boom(), "", 0);
  const auto titel = Start({"--match", Pad("bomen/met spatie/Smit.hrdf"), "--slot"});
  ASSERT_TRUE(titel.has_value());
  EXPECT_TRUE(titel->startsWith(Pad("bomen/met spatie/Smit (").toUtf8())) << titel->toStdString();
}

TEST_F(Opstart, AMissingFileAndNoLastTreeOpenNothing) {
  SchrijfInstellingen("", "", 0);
  const auto titel = Start({Pad("bomen/weg.hrdf")});
  ASSERT_TRUE(titel.has_value());
  EXPECT_EQ(*titel, kGeenBoom);
}

TEST_F(Opstart, AFirstStartMakesTheSettingsFileAndOpensNothing) {
  ASSERT_FALSE(fs::exists(Instellingen()));
  const auto titel = Start({});
  ASSERT_TRUE(titel.has_value());
  EXPECT_EQ(*titel, kGeenBoom);
  EXPECT_EQ(fs::file_size(Instellingen()), kConfigBestandGrootte);
}

// A first start on a desktop whose home, documents, data, config and
// temporary folders are named in Cyrillic, from a folder of its own: the
// language files go into the templates folder below "Документы", where the
// language menu looks, and the folder it started from stays empty.
TEST_F(Opstart, AFirstStartUnderFoldersNamedInCyrillicLeavesItsOwnFolderEmpty) {
  const QString werk = Pad("werk");
  ASSERT_TRUE(QDir().mkpath(werk));
  const QString documenten = CyrillischeThuis();
  const auto titel = Start({}, werk);
  ASSERT_TRUE(titel.has_value());
  EXPECT_EQ(*titel, kGeenBoom);
  std::vector<std::string> gemaakt;
  for (const auto& e : fs::recursive_directory_iterator(werk.toStdString()))
    gemaakt.push_back(e.path().string());
  EXPECT_TRUE(gemaakt.empty()) << gemaakt.front();
  for (const char* naam : {"english.atr", "nederlands.atr"})
    EXPECT_TRUE(fs::is_regular_file(TaalMap(documenten) + "/" + naam)) << naam;
}

// A language chosen from a file of the language menu holds at every next
// start, whatever the script or the case of the file's name: the choice
// writes the name as the menu shows it (marked where Windows-1252 lacks its
// letters), and the start reads it back to that same file.
TEST_F(Opstart, ALanguageChosenFromAFileNamedInAnotherScriptHoldsAtTheNextStart) {
  const QString documenten = CyrillischeThuis();
  ASSERT_EQ(Start({}), kGeenBoom);  // the first start installs the language files
  Stop();
  const std::string taal = TaalMap(documenten);
  const std::string register_ =
      dom_.toStdString() + "/.config/" + platform::kProgramFolderName + "/registry.ini";
  for (const char* bestand :
       {"\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",          // русский
        "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",  // Ελληνικά
        "Engels"}) {
    SCOPED_TRACE(bestand);
    fs::copy_file(taal + "/english.atr", taal + "/" + bestand + ".atr");
    {
      IniRegister reg(QString::fromStdString(register_));
      ASSERT_TRUE(reg.WriteString(kHelmrodKey, "Language", platform::PathToMessageText(bestand)));
    }
    EXPECT_EQ(Start({}), "No family tree open");
    Stop();
    // Once more: the start has left the choice as it was.
    EXPECT_EQ(Start({}), "No family tree open");
    Stop();
    fs::remove(taal + "/" + bestand + ".atr");
  }
}

}  // namespace
