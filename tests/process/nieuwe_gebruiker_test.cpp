// The real program driven as a new user through its automation switch:
// a tree made from the menus, three generations entered in the add-or-link
// dialog and the person panel, saved, closed and found again after a
// restart; and the same entries after a kill before the save. What the
// window shows is checked by the scenario itself (data/nieuwe_gebruiker.
// scenario); what the container and the settings file hold is read back
// here through the engine. Screenshots go to build/screenshots/offscreen.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "describe/person_complete.h"
#include "mainwin/bladwijzer_bestand.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/folders.h"
#include "records/codes.h"
#include "records/koppeling.h"
#include "settings/configuratie.h"

namespace {

// Marks of scenario steps to leave out; none.
const QString kZonder;
constexpr int kRunMs = 120000;
const char* const kEersteRun = "eerste start,nieuwe boom,drie generaties,bewaren,afsluiten";

struct Uitkomst {
  int code = -1;
  QString uitvoer;
};

class NieuweGebruiker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* sub : {"home", "runtime", "config", "data", "docs", "bomen"}) {
      ASSERT_TRUE(QDir(root_.path()).mkpath(sub));
    }
    QFile::setPermissions(Pad("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    env_.insert("HOME", Pad("home"));
    env_.insert("XDG_RUNTIME_DIR", Pad("runtime"));
    env_.insert("XDG_CONFIG_HOME", Pad("config"));
    env_.insert("XDG_DATA_HOME", Pad("data"));
    env_.insert("XDG_DOCUMENTS_DIR", Pad("docs"));
    schermen_ =
        QStringLiteral(HELMROD_BINARY_DIR "/screenshots/offscreen/") +
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir(schermen_).removeRecursively();
  }
  void TearDown() override {
    if (proces_ && proces_->state() != QProcess::NotRunning) {
      proces_->kill();
      proces_->waitForFinished(5000);
    }
  }

  QString Pad(const char* sub) const { return QDir(root_.path()).filePath(sub); }
  std::string Boom() const { return Pad("bomen").toStdString() + "/Familie Jansen.hrdf"; }

  void Start(const QString& delen, const QStringList& erbij = {}) {
    proces_ = std::make_unique<QProcess>();
    proces_->setProcessEnvironment(env_);
    proces_->setWorkingDirectory(Pad("home"));
    proces_->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{QStringLiteral("--automatisering=" TEST_DATA_DIR "/nieuwe_gebruiker.scenario"),
                     QStringLiteral("--automatisering-deel=") + delen,
                     QStringLiteral("--automatisering-map=") + Pad("bomen"),
                     QStringLiteral("--automatisering-schermen=") + schermen_};
    if (!kZonder.isEmpty()) args << QStringLiteral("--automatisering-zonder=") + kZonder;
    args << erbij;
    proces_->start(QStringLiteral(HELMROD_BINARY_DIR "/helmrod"), args);
    ASSERT_TRUE(proces_->waitForStarted(10000)) << proces_->errorString().toStdString();
  }

  // Runs the parts to the program's end.
  Uitkomst Run(const QString& delen, const QStringList& erbij = {}) {
    Start(delen, erbij);
    Uitkomst u;
    if (!proces_->waitForFinished(kRunMs)) {
      proces_->kill();
      proces_->waitForFinished(5000);
    }
    u.uitvoer = QString::fromUtf8(proces_->readAllStandardOutput());
    u.code = proces_->exitStatus() == QProcess::NormalExit ? proces_->exitCode() : -1;
    return u;
  }

  // Runs the parts, then kills the program once they are through.
  Uitkomst RunEnKill(const QString& delen) {
    Start(delen);
    Uitkomst u;
    QDeadlineTimer deadline(kRunMs);
    while (!deadline.hasExpired() && proces_->state() == QProcess::Running &&
           !u.uitvoer.contains(QLatin1String("GESLAAGD"))) {
      proces_->waitForReadyRead(100);
      u.uitvoer += QString::fromUtf8(proces_->readAllStandardOutput());
    }
    if (proces_->state() == QProcess::Running) {
      ::kill(static_cast<pid_t>(proces_->processId()), SIGKILL);
      proces_->waitForFinished(5000);
      u.code = 0;
    }
    return u;
  }

  // The settings file as the program left it.
  CONFIGURATIE_REC Instellingen() const {
    CONFIGURATIE_REC rec{};
    const QString pad = Pad("config") + "/" + platform::kProgramFolderName + "/" +
                        platform::kProgramFolderName + ".cfg";
    QFile f(pad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pad.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_GE(static_cast<size_t>(bytes.size()), kConfigBestandGrootte);
    if (static_cast<size_t>(bytes.size()) >= kConfigBestandGrootte) {
      std::memcpy(&rec, bytes.constData() + kConfigHeaderGrootte, sizeof(rec));
    }
    return rec;
  }

  QTemporaryDir root_;
  QProcessEnvironment env_;
  QString schermen_;
  std::unique_ptr<QProcess> proces_;
};

// Takes its argument once: a run given here is not started twice.
#define ASSERT_GESLAAGD(u)                                                             \
  do {                                                                                 \
    const Uitkomst& uitkomst_ = (u);                                                   \
    EXPECT_EQ(uitkomst_.code, 0);                                                      \
    ASSERT_TRUE(uitkomst_.uitvoer.contains(QLatin1String("automatisering: GESLAAGD"))) \
        << uitkomst_.uitvoer.toStdString();                                            \
  } while (false)

std::string Naam(PersonComplete& p) {
  return p.AccessTekst(false, "_NAMEFIRS", "") + " " + p.AccessTekst(false, "_SURN", "");
}

// What was entered, person by person: sex, birth, death.
struct Verwacht {
  const char* naam;
  uint8_t geslacht;
  const char* geboren;
  const char* plaats;
  const char* overleden;
};
constexpr Verwacht kPersonen[] = {
    {"Hendrik Jansen", kMan, "12-03-1920", "Utrecht", "05-06-1990"},
    {"Grietje de Boer", kVrouw, "02-11-1922", "Amersfoort", ""},
    {"Pieter Jansen", kMan, "20-07-1948", "Utrecht", ""},
    {"Anna Jansen", kVrouw, "09-12-1950", "Utrecht", ""},
    {"Maria Visser", kVrouw, "30-01-1951", "Zwolle", ""},
    {"Jan Jansen", kMan, "04-04-1975", "Zwolle", ""},
    {"Lotte Jansen", kVrouw, "18-09-1978", "Zwolle", ""},
};

// Reads the container back and checks every entry, each link with its
// mirror; gives the ids by name.
std::map<std::string, uint32_t> ControleerBoom(const std::string& pad) {
  std::map<std::string, uint32_t> id;
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(pad)) << pad;
  if (!boom.IsOpen()) return id;
  for (const auto* p : boom.Personen().Alle()) {
    PersonComplete pc(&boom, p->id, true);
    id[Naam(pc)] = p->id;
  }
  EXPECT_EQ(id.size(), std::size(kPersonen));
  for (const Verwacht& v : kPersonen) {
    SCOPED_TRACE(v.naam);
    if (!id.count(v.naam)) {
      ADD_FAILURE() << "not in the tree";
      continue;
    }
    PersonComplete p(&boom, id[v.naam], true);
    EXPECT_EQ(p.persoon.persoon.sex, v.geslacht);
    EXPECT_EQ(p.AccessTekst(false, "_BIRTDATE", ""), v.geboren);
    EXPECT_EQ(p.AccessTekst(false, "_BIRTPLAC", ""), v.plaats);
    EXPECT_EQ(p.AccessTekst(false, "_DEATDATE", ""), v.overleden);
  }
  const auto partners = [&](const char* a, const char* b) {
    SCOPED_TRACE(std::string(a) + " x " + b);
    const Koppeling k = boom.GetKoppelingTussen(id[a], id[b], kPartner);
    const Koppeling m = boom.GetKoppelingTussen(id[b], id[a], kPartner);
    EXPECT_EQ(k.personA, id[a]);
    EXPECT_EQ(m.personA, id[b]);
    EXPECT_NE(k.relationId, 0u);
    EXPECT_EQ(k.relationId, m.relationId);
  };
  partners("Hendrik Jansen", "Grietje de Boer");
  partners("Pieter Jansen", "Maria Visser");
  const auto kind = [&](const char* vader, const char* moeder, const char* kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(boom.GetVader(id[kind]), id[vader]);
    EXPECT_EQ(boom.GetMoeder(id[kind]), id[moeder]);
    for (const char* ouder : {vader, moeder}) {
      EXPECT_EQ(boom.GetKoppelingTussen(id[ouder], id[kind], kKind).personB, id[kind]);
      EXPECT_EQ(boom.GetKoppelingTussen(id[kind], id[ouder], kOuder).personB, id[ouder]);
    }
  };
  kind("Hendrik Jansen", "Grietje de Boer", "Pieter Jansen");
  kind("Hendrik Jansen", "Grietje de Boer", "Anna Jansen");
  kind("Pieter Jansen", "Maria Visser", "Jan Jansen");
  kind("Pieter Jansen", "Maria Visser", "Lotte Jansen");
  // The marriage typed on the relation's tab.
  PersonComplete hendrik(&boom, id["Hendrik Jansen"], true);
  EXPECT_EQ(hendrik.AccessTekst(false, "_RELASTAR", ""), "14-05-1946");
  EXPECT_EQ(hendrik.AccessTekst(false, "_RELAPLAC", ""), "Utrecht");
  if (kZonder.isEmpty()) {
    // The occupation went to the son and, copied, to his sister.
    for (const char* naam : {"Pieter Jansen", "Anna Jansen"}) {
      PersonComplete p(&boom, id[naam], true);
      EXPECT_EQ(p.feiten.size(), 1u) << naam;
    }
    EXPECT_EQ(hendrik.feiten.size(), 1u);
  }
  const Bladwijzers tabs = LeesBladwijzers(BladwijzerPad(boom.BasisPad()));
  EXPECT_TRUE(tabs.gevonden);
  EXPECT_EQ(tabs.ids, std::vector<uint32_t>{id["Hendrik Jansen"]});
  boom.Close();
  return id;
}

TEST_F(NieuweGebruiker, BuildsThreeGenerationsSavesAndFindsThemAfterARestart) {
  const Uitkomst eerste = Run(QString::fromLatin1(kEersteRun));
  ASSERT_GESLAAGD(eerste);
  const auto id = ControleerBoom(Boom());
  // The recent files remember the tree at the person shown last.
  const CONFIGURATIE_REC rec = Instellingen();
  EXPECT_EQ(rec.LaatsteBestand.Pad(), Boom());
  EXPECT_EQ(rec.Voorkeur.RecenteBestanden[0].Pad.Pad(), Boom());
  EXPECT_EQ(rec.Voorkeur.RecenteBestanden[0].PersoonId(), id.at("Pieter Jansen"));

  // The second start opens it there; the scenario checks the window and
  // walks the family, then ends without a question.
  const Uitkomst tweede = Run(QStringLiteral("tweede start,wandelen,stoppen"));
  ASSERT_GESLAAGD(tweede);
  ControleerBoom(Boom());
}

// The walk alone, as the benchmark runs it on a large tree: a first start
// with the tree named on the command line, whose news goes first.
TEST_F(NieuweGebruiker, TheWalkAloneIsAFirstStartWithTheTreeNamed) {
  ASSERT_GESLAAGD(Run(QString::fromLatin1(kEersteRun)));
  ASSERT_TRUE(QDir(Pad("config")).removeRecursively());
  ASSERT_TRUE(QDir(root_.path()).mkpath("config"));
  ASSERT_GESLAAGD(Run(QStringLiteral("wandelen,stoppen"), {QString::fromStdString(Boom())}));
}

TEST_F(NieuweGebruiker, AKillBeforeTheSaveLosesNoEntry) {
  const Uitkomst invoer = RunEnKill(QStringLiteral("eerste start,nieuwe boom,drie generaties"));
  ASSERT_TRUE(invoer.uitvoer.contains(QLatin1String("automatisering: GESLAAGD")))
      << invoer.uitvoer.toStdString();
  // The next start takes up the work folder; the scenario checks the
  // window, sets a bookmark as the first run did, saves and ends.
  const Uitkomst herstel = Run(QStringLiteral("herstel"));
  ASSERT_GESLAAGD(herstel);
  ControleerBoom(Boom());
}

// A first start in an empty home offers the languages the program ships;
// the choice is remembered for the next start.
TEST_F(NieuweGebruiker, ChoosesEnglishAndDutchAgainFromAFreshHome) {
  ASSERT_GESLAAGD(Run(QStringLiteral("eerste start,taal")));
  QFile ini(Pad("config") + "/" + platform::kProgramFolderName + "/registry.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(ini.readAll()).contains(QLatin1String("nederlands")));
}

// The first person of a new tree once lost the birth date typed before its
// place: the keys reached the field before the window was active again.
TEST_F(NieuweGebruiker, TheFirstPersonKeepsABirthDateTypedBeforeThePlace) {
  ASSERT_GESLAAGD(Run(QString::fromLatin1(kEersteRun)));
  ControleerBoom(Boom());
}

// A scenario that cannot run ends at once with a line that names the fault;
// each first closes the news of the first start.
TEST_F(NieuweGebruiker, ABadScenarioEndsWithALineNamingIt) {
  struct Geval {
    const char* inhoud;
    const char* deel;
    const char* regel;
  };
  const Geval gevallen[] = {
      {"[a]\nsluit-dialogen 1500\ntijdslimiet 300\nwacht-venster FrmPersoon\nklik GeenKnop\n", "a",
       "MISLUKT stap 4 (regel 5: klik GeenKnop): na 300 ms niet gelukt: geen zichtbare widget "
       "'GeenKnop'"},
      {"[a]\nsluit-dialogen 1500\nspring FrmPersoon\n", "a",
       "MISLUKT regel 3: onbekend commando 'spring'"},
      {"[a]\nsluit-dialogen 1500\nklik\n", "a",
       "MISLUKT regel 3: 'klik' neemt 1 argument(en), niet 0"},
      {"[a]\nsluit-dialogen 1500\nwacht-venster FrmPersoon\nactie GeenActie\n", "a",
       "MISLUKT stap 3 (regel 4: actie GeenActie): geen actie 'GeenActie'"},
      {"[a]\nsluit-dialogen 1500\ntoets Ctrl+Nergens+X\n", "a",
       "MISLUKT regel 3: onbekende toets 'Ctrl+Nergens+X'"},
      {"[a]\nsluit-dialogen 1500\nklik \"open\n", "a",
       "MISLUKT regel 3: aanhalingsteken zonder einde"},
      {"[a]\nklik X\n", "b", "MISLUKT deel 'b' staat niet in het scenario"},
      // Keys for the window named last do not go to a dialog that opened
      // over it unnamed.
      {"[a]\nsluit-dialogen 1500\ntijdslimiet 3000\nwacht-venster FrmPersoon\n"
       "actie ActBestandNieuw\ntyp x\n",
       "a",
       "MISLUKT stap 5 (regel 6: typ x): na 3000 ms niet gelukt: het actieve venster is "
       "'DlgRestore'"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.inhoud);
    const QString pad = Pad("home") + "/fout.scenario";
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(g.inhoud);
    f.close();
    proces_ = std::make_unique<QProcess>();
    proces_->setProcessEnvironment(env_);
    proces_->setWorkingDirectory(Pad("home"));
    proces_->start(QStringLiteral(HELMROD_BINARY_DIR "/helmrod"),
                   {QStringLiteral("--automatisering=") + pad,
                    QStringLiteral("--automatisering-deel=") + QString::fromLatin1(g.deel)});
    ASSERT_TRUE(proces_->waitForFinished(30000)) << "the run did not end";
    EXPECT_EQ(proces_->exitCode(), 3);
    const QString uit = QString::fromUtf8(proces_->readAllStandardOutput());
    EXPECT_TRUE(uit.contains(QLatin1String("automatisering: ") + QString::fromLatin1(g.regel)))
        << uit.toStdString();
  }
}

}  // namespace
