// Online matching through the real program against the local test server,
// which plays the broker and the matching service over https. The program
// starts with empty settings folders, then runs with its settings pointed at
// the server, matching switched off and then on as the defaults have it; the
// scenario walks every person of the family and presses "Get matches", and
// a last run meets a service that is down. What the server logged is checked
// here, and afterwards every file the program wrote is searched for the
// token and the client key.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/registry.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/test_server.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "online/match_verzoek.h"
#include "online/md5.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "settings/configuratie.h"
#include "ui/registry.h"

namespace fs = std::filesystem;

namespace {

using fixtures::Familie;

constexpr char kToken[] = "TOKENproc0123456789QRSTUVW";
constexpr char kSleutel[] = "5eed0123456789abcdef0123456789ab";
constexpr int kRunMs = 90000;
constexpr uint32_t kAantal = 17;  // persons of the family; id 12 is a deleted slot

std::string Envelop(int type, const std::string& json) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Message><MessageType>" + std::to_string(type) +
         "</MessageType><JSON>" + json + "</JSON></Message>";
}

// Room for every request at once: no spacing between them.
const std::map<std::string, std::string> kGeenWacht = {{"X-Rate-Limit-Window", "1"},
                                                       {"X-Rate-Limit-Limit", "1000"},
                                                       {"X-Rate-Limit-Remaining", "1000"}};

const char kMatches[] = R"({"request_id" : "0123456789abcdef0123456789abcdef",
  "link" : "https:\/\/matches.example.test\/r\/0123456789abcdef0123456789abcdef",
  "match_confidence" : 40, "count" : 3,
  "record_matches" : {"pending" : 2, "confirmed" : 1, "rejected" : 0},
  "smart_matches" : {"pending" : 0, "confirmed" : 0, "rejected" : 0},
  "all" : {"pending" : 2, "confirmed" : 1, "rejected" : 0}})";

// The scenario: the tree opens, every person is walked to (with the press
// on "Get matches" where the online page shows), and the program ends.
QString Scenario() {
  QString s = QStringLiteral(
      "[open]\n"
      "tijdslimiet 20000\n"
      "sluit-dialogen 1500\n"
      "wacht-venster FrmPersoon\n"
      "verwacht FrmPersoon \"Smit (\"\n"
      "tijdslimiet 10000\n");
  QString terug, lopen, vragen;
  for (uint32_t i = 0; i < kAantal; ++i) {
    terug += QStringLiteral("toets Ctrl+Up\n");
    lopen += QStringLiteral("toets Ctrl+Down\n");
    vragen += QStringLiteral("toets Ctrl+Down\nklik ButTovanMatch\n");
  }
  s += QStringLiteral("[lopen]\n") + terug + lopen;
  s += QStringLiteral("[vragen]\ntabblad TabOnlineInformatie\n") + terug + vragen;
  // The badge of the last person walked to turns green with its count;
  // the monitor shows the traffic.
  s += QStringLiteral(
      "[uitslag]\n"
      "tijdslimiet 30000\n"
      "verwacht-precies LblMatchCount 3\n"
      "scherm badge\n"
      "# A pause while the rest of the queue goes out, no spacing asked.\n"
      "sluit-dialogen 2000\n"
      "actie MitMyHeritageMonitor\n"
      "wacht-venster FrmMyHeritageMonitor\n"
      "verwacht FrmMyHeritageMonitor.MemoLog \"Finished request for matches\"\n"
      "verwacht-niet FrmMyHeritageMonitor.MemoLog %1\n"
      "verwacht-niet FrmMyHeritageMonitor.MemoLog %2\n"
      "scherm monitor\n"
      "tijdslimiet 10000\n"
      "[offline]\n"
      "tabblad TabOnlineInformatie\n"
      "klik ButTovanMatch\n"
      "# A pause for the exchange; the monitor shows the state it left.\n"
      "sluit-dialogen 3000\n"
      "actie MitMyHeritageMonitor\n"
      "wacht-venster FrmMyHeritageMonitor\n"
      "verwacht-precies FrmMyHeritageMonitor.LblStatus Offline\n"
      "verwacht FrmMyHeritageMonitor.MemoLog \"HTTP 503\"\n"
      "verwacht-niet FrmMyHeritageMonitor.MemoLog %1\n"
      "verwacht-niet FrmMyHeritageMonitor.MemoLog %2\n"
      "scherm monitor-offline\n"
      "[tekstlijsten]\n"
      "actie Code1\n"
      "wacht-venster FrmString\n"
      "kies FrmString.cmbBestand Match\n"
      "verwacht-precies FrmString.cmbBestand \"Match URL prefix\"\n"
      "scherm tekstlijst-match\n"
      "[stoppen]\n"
      "klik FrmPersoon.StatusBar\n"
      "toets Ctrl+Q\n"
      "wacht-weg FrmPersoon\n"
      "[bewaren]\n"
      "klik FrmPersoon.StatusBar\n"
      "toets Ctrl+Q\n"
      "wacht-venster dlgQuestion\n"
      "verwacht dlgQuestion.memContent \"Wijzigingen opslaan?\"\n"
      "klik butYes\n"
      "wacht-venster dlgQuestion\n"
      "verwacht dlgQuestion.memContent \"Veiligheidskopie maken?\"\n"
      "klik butNo\n"
      "wacht-weg FrmPersoon\n");
  return s.arg(QLatin1String(kToken), QLatin1String(kSleutel));
}

class OnlineMatchingProces : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.reset(fixtures::TestServer::Start(fout_));
    ASSERT_NE(server_, nullptr) << fout_;
    fixtures::ScriptedReply token;
    token.body =
        Envelop(5, std::string("{\"bearer_token\" : \"") + kToken + "\", \"life_time\" : 120}");
    token.headers = kGeenWacht;
    server_->ReplyByType("/tovan", 5, token);
    fixtures::ScriptedReply matches;
    matches.body = kMatches;
    matches.headers = kGeenWacht;
    server_->Reply("/matchingrequest-*", matches);

    ASSERT_TRUE(root_.isValid());
    for (const char* sub : {"home", "runtime", "config", "data", "docs", "bomen"}) {
      ASSERT_TRUE(QDir(root_.path()).mkpath(sub));
    }
    QFile::setPermissions(Pad("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Taken after the server started: it names the server's certificates.
    env_ = QProcessEnvironment::systemEnvironment();
    ASSERT_TRUE(env_.contains("HELMROD_TEST_CA_FILE"));
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    env_.insert("HOME", Pad("home"));
    env_.insert("XDG_RUNTIME_DIR", Pad("runtime"));
    env_.insert("XDG_CONFIG_HOME", Pad("config"));
    env_.insert("XDG_DATA_HOME", Pad("data"));
    env_.insert("XDG_DOCUMENTS_DIR", Pad("docs"));
    schermen_ = QStringLiteral(HELMROD_BINARY_DIR "/screenshots/offscreen/OnlineMatching");
    QDir(schermen_).removeRecursively();
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    QFile f(ScenarioPad());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Scenario().toUtf8());
  }
  void TearDown() override {
    Configuratie = *vorige_;
    if (proces_ && proces_->state() != QProcess::NotRunning) {
      proces_->kill();
      proces_->waitForFinished(5000);
    }
  }

  QString Pad(const char* sub) const { return QDir(root_.path()).filePath(sub); }
  std::string Boom() const { return Pad("bomen").toStdString() + "/Smit.hrdf"; }
  std::string Map() const {
    return Pad("config").toStdString() + "/" + platform::kProgramFolderName;
  }
  std::string InstellingenPad() const {
    return Map() + "/" + platform::kProgramFolderName + ".cfg";
  }
  QString ScenarioPad() const { return Pad("home") + "/online.scenario"; }
  QString RegisterPad() const { return QString::fromStdString(Map() + "/registry.ini"); }

  // Runs the parts; the program's output with the success line, or the
  // failure as the scenario wrote it.
  void Run(const QString& delen, const QStringList& extra) {
    proces_ = std::make_unique<QProcess>();
    proces_->setProcessEnvironment(env_);
    proces_->setWorkingDirectory(Pad("home"));
    QStringList args{QStringLiteral("--automatisering=") + ScenarioPad(),
                     QStringLiteral("--automatisering-deel=") + delen,
                     QStringLiteral("--automatisering-schermen=") + schermen_};
    args << extra;
    proces_->start(QStringLiteral(HELMROD_BINARY_DIR "/helmrod"), args);
    ASSERT_TRUE(proces_->waitForStarted(10000)) << proces_->errorString().toStdString();
    if (!proces_->waitForFinished(kRunMs)) {
      proces_->kill();
      proces_->waitForFinished(5000);
    }
    const QString uit = QString::fromUtf8(proces_->readAllStandardOutput());
    EXPECT_EQ(proces_->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces_->exitCode(), 0);
    ASSERT_TRUE(uit.contains(QLatin1String("automatisering: GESLAAGD"))) << uit.toStdString();
  }

  // The settings file as the program left it, changed and written back.
  template <class F>
  void WijzigInstellingen(F wijzig) {
    auto rec = std::make_unique<CONFIGURATIE_REC>();
    QFile f(QString::fromStdString(InstellingenPad()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << InstellingenPad();
    const QByteArray bytes = f.readAll();
    ASSERT_GE(static_cast<size_t>(bytes.size()), kConfigBestandGrootte);
    std::memcpy(rec.get(), bytes.constData() + kConfigHeaderGrootte, sizeof(CONFIGURATIE_REC));
    wijzig(*rec);
    SchrijfConfiguratie(*rec, InstellingenPad());
    // The bodies below are built with the program's settings.
    Configuratie = *rec;
  }

  // The tree's log file.
  std::string Log() const {
    QFile f(Pad("bomen") + "/Smit.log");
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }

  std::string fout_;
  std::unique_ptr<fixtures::TestServer> server_;
  QTemporaryDir root_;
  QProcessEnvironment env_;
  QString schermen_;
  Familie familie_;
  std::unique_ptr<QProcess> proces_;
  std::unique_ptr<CONFIGURATIE_REC> vorige_ = std::make_unique<CONFIGURATIE_REC>(Configuratie);
};

// The switch of the hidden matching settings also offers the text list of
// match URL prefixes.
TEST_F(OnlineMatchingProces, TheMatchSwitchOffersTheMatchUrlPrefixList) {
  // The first start opens the tree; the next one with the switch opens it
  // again as the last tree.
  ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("open,stoppen"), {QString::fromStdString(Boom())}));
  ASSERT_NO_FATAL_FAILURE(
      Run(QStringLiteral("open,tekstlijsten,stoppen"), {QStringLiteral("--match")}));
}

TEST_F(OnlineMatchingProces, OnlyMatchingSwitchedOnSendsAndNoSecretReachesAFile) {
  // A first start with empty settings folders: matching is on by default,
  // but without a client key nothing leaves, and the log says why.
  ASSERT_FALSE(fs::exists(InstellingenPad()));
  ASSERT_NO_FATAL_FAILURE(
      Run(QStringLiteral("open,lopen,stoppen"), {QString::fromStdString(Boom())}));
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_NE(Log().find("Tovan: er wordt niets verzonden: er is geen client key ingesteld"),
            std::string::npos)
      << Log();

  // Pointed at the server with a client key, but matching switched off.
  {
    IniRegister reg(RegisterPad());
    ASSERT_TRUE(reg.WriteString(kHelmrodKey, "MatchClientSleutel", kSleutel));
    ASSERT_TRUE(reg.WriteString(kHelmrodKey, "MatchDienstAdres", server_->HttpsUrl("")));
  }
  ASSERT_NO_FATAL_FAILURE(WijzigInstellingen([&](CONFIGURATIE_REC& rec) {
    ZetVeldTekst(rec.Voorkeur.TovanUrl, server_->HttpsUrl("/tovan"));
    rec.Voorkeur.SetMyHeritageAan(false);
    // A filter that hides the young and living of the family.
    rec.Voorkeur.PrivacyfilterAan = 1;
    rec.Voorkeur.PrivacyJaren[0] = 100;
    rec.Voorkeur.PrivacyJaren[1] = 75;
    rec.Voorkeur.PrivacyJaren[2] = 0;
    rec.Voorkeur.PrivacyUitsluiten = 1;
  }));
  ASSERT_TRUE(Configuratie.Voorkeur.OnlinePrivacyfilterAan()) << "on by default";
  ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("open,lopen,stoppen"),
                              {QStringLiteral("--match"), QStringLiteral("--monitor")}));
  EXPECT_TRUE(server_->Requests().empty());

  // Switched on as the defaults have it; with the debug and memory logs on,
  // the most the program ever writes to its log files.
  ASSERT_NO_FATAL_FAILURE(
      WijzigInstellingen([](CONFIGURATIE_REC& rec) { rec.Voorkeur.SetMyHeritageAan(true); }));
  ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("open,vragen,uitslag,bewaren"),
                              {QStringLiteral("--match"), QStringLiteral("--monitor"),
                               QStringLiteral("--debug"), QStringLiteral("--geheugen")}));

  // What the builder makes of each person now, by digest; the persons the
  // filter hides.
  std::map<std::string, std::string> bodies;
  std::map<std::string, uint32_t> wie;
  std::vector<uint32_t> verborgen;
  {
    IniRegister reg(RegisterPad());
    Register* vorig = HuidigRegister();
    SetRegister(&reg);
    for (uint32_t id = Familie::kJan; id <= Familie::kTruus; ++id) {
      if (id == 12) continue;
      const PersonComplete pc(&familie_.Boom(), id, true);
      const std::string body = platform::Cp1252ToUtf8(BouwMatchVerzoek(familie_.Boom(), pc));
      if (!body.empty()) {
        bodies[Md5Hex(body)] = body;
        wie[Md5Hex(body)] = id;
      }
      PERSOON_REC p;
      {
        const PrivacycontroleScope ruw(1);
        p = familie_.Boom().Personen().GetPersoon(id);
      }
      const PrivacycontroleScope aan(0);
      if (!familie_.Boom().EvaluatePrivacyfilter(p, false)) verborgen.push_back(id);
    }
    SetRegister(vorig);
  }
  ASSERT_FALSE(verborgen.empty());
  ASSERT_FALSE(bodies.empty());

  const auto verzoeken = server_->Requests();
  ASSERT_GE(verzoeken.size(), 2u);
  EXPECT_EQ(verzoeken[0].path, "/tovan");
  EXPECT_NE(verzoeken[0].body.find("<MessageType>5</MessageType>"), std::string::npos);
  const std::string guid = GuidTekst(familie_.Boom().Header().treeGuid);
  std::set<std::string> gezien;
  for (size_t i = 1; i < verzoeken.size(); ++i) {
    const auto& v = verzoeken[i];
    ASSERT_EQ(v.path.rfind("/matchingrequest-", 0), 0u) << v.path;
    EXPECT_NE(v.path.find("?bearer_token=" + std::string(kToken) + "&match_status=pending"),
              std::string::npos)
        << v.path;
    const std::string digest = v.path.substr(17, 32);
    EXPECT_EQ(Md5Hex(v.body), digest);
    // Byte for byte what the builder makes of the person.
    ASSERT_TRUE(bodies.count(digest)) << v.body;
    EXPECT_EQ(v.body, bodies[digest]);
    gezien.insert(digest);
    for (const uint32_t weg : verborgen)
      EXPECT_EQ(v.body.find("\"" + guid + "-" + std::to_string(weg) + "\""), std::string::npos)
          << weg << " in " << v.body;
  }
  // Every person walked to whom the filter does not hide; a press after
  // the answer came asks again.
  EXPECT_EQ(gezien.size(), bodies.size());
  // The answers were stored with the persons and saved with the tree.
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(Boom()));
    for (const auto& [digest, id] : wie) EXPECT_EQ(boom.GetMatchVanPersoon(id, 1).count, 3) << id;
    boom.Close();
  }

  // A service that is down: the monitor says so, and nothing is stored.
  fixtures::ScriptedReply weg;
  weg.status = 503;
  weg.body = "{\"error\" : 503}";
  weg.headers = kGeenWacht;
  server_->Reply("/matchingrequest-*", weg);
  server_->ClearRequests();
  ASSERT_NO_FATAL_FAILURE(Run(QStringLiteral("open,offline,stoppen"),
                              {QStringLiteral("--match"), QStringLiteral("--monitor")}));
  const auto later = server_->Requests();
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.back().path.rfind("/matchingrequest-", 0), 0u);

  // No token and no client key in any file the program wrote; the test's
  // own files (the scenario, the registry with the key) are left out.
  int logs = 0;
  QDirIterator it(root_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pad = it.next();
    if (pad == ScenarioPad()) continue;
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pad.toStdString();
    const QByteArray inhoud = f.readAll();
    if (pad.endsWith(QLatin1String(".log"))) ++logs;
    EXPECT_FALSE(inhoud.contains(kToken)) << pad.toStdString();
    if (pad != RegisterPad()) {
      EXPECT_FALSE(inhoud.contains(kSleutel)) << pad.toStdString();
    }
  }
  EXPECT_GE(logs, 1);
  EXPECT_NE(Log().find("Tovan"), std::string::npos);
}

}  // namespace
