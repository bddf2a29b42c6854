// The update of the running program in a scratch "installation" that holds
// a copy of a small program: only a complete package from https addresses
// replaces it, and every failure leaves the old program byte for byte.
#include "plugins/zelf_update.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/log_opvang.h"
#include "fixtures/pakket_zip.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_server.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;

// Installs a small shell script as the program in a temporary folder, lets VoerZelfUpdateUit
// replace it with a package from a local server and compares the bytes on disk afterwards. SetUp
// builds the installation and the served packages anew for each test, Programma makes the record
// with the addresses, and ExpectOudOngedeerd checks that a refused or failed update left nothing
// behind. Lees gives an empty text for a file that is missing, so comparing it with either script
// then fails too.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The two scripts differ in their text, so the bytes tell which one is in place.
const char kOud[] = "#!/bin/sh\necho oude versie\n";
const char kNieuw[] = "#!/bin/sh\necho nieuwe versie\n";

class ZelfUpdate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = fixtures::TestServer::Start(startFout_); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(server_, nullptr) << startFout_;
    server_->ClearReplies();
    server_->ClearRequests();
    ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
    fs::create_directories(map_);
    fs::create_directories(tmp_.File("temp"));
    std::ofstream(programma_, std::ios::binary) << kOud;
    ::chmod(programma_.c_str(), 0755);
    std::ofstream(map_ + "/helmrod.hplg", std::ios::binary)
        << "pluginname=Helmrod\r\nversion=4\r\n";
    omgeving_.programmaMap = map_;
    omgeving_.sjablonenMap = map_ + "/Helmrod sjablonen";
    omgeving_.tempMap = tmp_.File("temp");
    omgeving_.http.connect_timeout_ms = 3000;
    omgeving_.http.total_timeout_ms = 3000;
    // Brings a descriptor with version 5 over the installed 4, to show that the other files of the
    // package are replaced too.
    server_->PutFile("helmrod.zip", fixtures::MaakPakket(
                                        {{"helmrod", kNieuw},
                                         {"helmrod.hplg", "pluginname=Helmrod\r\nversion=5\r\n"}}));
    // The third value spoils the stored CRC; the program itself is the same.
    server_->PutFile("crc.zip", fixtures::MaakPakket({{"helmrod", kNieuw, 1}}));
    fixtures::ScriptedReply kort;
    kort.body = fixtures::MaakPakket({{"helmrod", kNieuw}});
    // The package is whole, but its transfer ends early.
    kort.cut = 40;
    server_->Reply("/kort.zip", kort);
  }
  // Also runs after a failed assertion, so that a fault set by one test cannot reach the next.
  void TearDown() override { platform::ClearFaults(); }

  Plugin Programma(const std::string& pakket, bool versieHttps = true) const {
    Plugin p("Helmrod", map_ + "/");
    p.soort = 0;
    // No test serves this file. An update succeeds without it, so here only the address counts.
    p.versie_bestand =
        versieHttps ? server_->HttpsUrl("/versie.txt") : server_->HttpUrl("/versie.txt");
    p.download = pakket;
    return p;
  }

  // The old program in place, no waiting folder and no temporary file.
  void ExpectOudOngedeerd() const {
    EXPECT_EQ(Lees(programma_), kOud);
    EXPECT_FALSE(fs::exists(map_ + "/.helmrod-update"));
    EXPECT_FALSE(fs::exists(programma_ + ".nieuw"));
    EXPECT_FALSE(fs::exists(programma_ + ".old"));
  }

  static fixtures::TestServer* server_;
  static std::string startFout_;
  fixtures::TempDir tmp_;
  // Order matters here: this path needs tmp_, and programma_ below needs this path.
  std::string map_ = tmp_.File("installatie");
  std::string programma_ = map_ + "/helmrod";
  PluginOmgeving omgeving_;
};

fixtures::TestServer* ZelfUpdate::server_ = nullptr;
std::string ZelfUpdate::startFout_;

// The old program stays beside the new one as ".old" until RuimOudProgramma is called, while the
// waiting folder and the ".nieuw" file must be gone as soon as the update returns.
TEST_F(ZelfUpdate, CompletePackageOverHttpsReplacesAndKeepsTheOld) {
  LogOpvang log;
  Plugin p = Programma(server_->HttpsUrl("/helmrod.zip"));
  const ZelfUpdateUitkomst u = VoerZelfUpdateUit(p, programma_, omgeving_);
  std::string regels;
  for (const std::string& r : log.regels) regels += r + "\n";
  ASSERT_TRUE(u.vervangen) << u.melding << "\n" << regels;
  EXPECT_EQ(Lees(programma_), kNieuw);
  EXPECT_EQ(Lees(programma_ + ".old"), kOud);
  struct stat st {};
  ASSERT_EQ(::stat(programma_.c_str(), &st), 0);
  // Without this bit the user could not start the program that was just installed.
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_NE(Lees(map_ + "/helmrod.hplg").find("version=5"), std::string::npos);
  EXPECT_FALSE(fs::exists(map_ + "/.helmrod-update"));
  EXPECT_FALSE(fs::exists(programma_ + ".nieuw"));
  // The next start of the new program removes the old one.
  RuimOudProgramma(programma_);
  EXPECT_FALSE(fs::exists(programma_ + ".old"));
  EXPECT_EQ(Lees(programma_), kNieuw);
}

// One plain address is enough for a refusal: first that of the version file with an https package,
// then the other way round.
TEST_F(ZelfUpdate, PlainHttpIsRefusedNamingTheAddress) {
  const std::string httpPakket = server_->HttpUrl("/helmrod.zip");
  for (Plugin p : {Programma(server_->HttpsUrl("/helmrod.zip"), false), Programma(httpPakket)}) {
    // Picks the address that the message must name. The colon in "http:" keeps an https address
    // from matching.
    const std::string adres =
        p.versie_bestand.rfind("http:", 0) == 0 ? p.versie_bestand : p.download;
    const ZelfUpdateUitkomst u = VoerZelfUpdateUit(p, programma_, omgeving_);
    EXPECT_FALSE(u.vervangen);
    EXPECT_NE(u.melding.find("omdat het adres " + adres + " niet beveiligd is (https)."),
              std::string::npos)
        << u.melding;
    ExpectOudOngedeerd();
  }
  EXPECT_TRUE(server_->Requests().empty());  // nothing was even fetched
}

TEST_F(ZelfUpdate, EveryFailureLeavesTheOldProgram) {
  struct Geval {
    const char* wat;
    std::string pakket;
    // Runs just before the update. It is empty where the served package itself is at fault; the
    // other rows make a file operation on "helmrod.nieuw" fail, the name under which the new
    // program is written before it is renamed.
    std::function<void()> storing;
  };
  const std::vector<Geval> gevallen = {
      {"wrong CRC", server_->HttpsUrl("/crc.zip"), [] {}},
      {"download cut short", server_->HttpsUrl("/kort.zip"), [] {}},
      {"full disk while writing the new program", server_->HttpsUrl("/helmrod.zip"),
       [] { platform::InjectFault(platform::FaultOp::Write, "helmrod.nieuw"); }},
      {"rename into place fails", server_->HttpsUrl("/helmrod.zip"),
       [] { platform::InjectFault(platform::FaultOp::Rename, "helmrod.nieuw"); }},
  };
  for (const Geval& g : gevallen) {
    g.storing();
    Plugin p = Programma(g.pakket);
    const ZelfUpdateUitkomst u = VoerZelfUpdateUit(p, programma_, omgeving_);
    // Cleared at once, so that the fault cannot touch the next row.
    platform::ClearFaults();
    EXPECT_FALSE(u.vervangen) << g.wat;
    // Messages are in Windows-1252, where the i with two dots is the single byte EF; the UTF-8
    // form would not be found.
    EXPECT_NE(u.melding.find("kan niet automatisch ge\xEFnstalleerd worden"), std::string::npos)
        << g.wat;
    EXPECT_NE(u.melding.find("https://www.helmrod.nl"), std::string::npos) << g.wat;
    SCOPED_TRACE(g.wat);
    ExpectOudOngedeerd();
  }
}

// The fault takes the place of real folder rights, which would not stop a test that runs as root.
// The folder is tried before the download, so the server sees no request.
TEST_F(ZelfUpdate, AFolderTheUserCannotWriteReplacesNothing) {
  platform::InjectFault(platform::FaultOp::Open, map_);
  Plugin p = Programma(server_->HttpsUrl("/helmrod.zip"));
  const ZelfUpdateUitkomst u = VoerZelfUpdateUit(p, programma_, omgeving_);
  EXPECT_FALSE(u.vervangen);
  EXPECT_EQ(u.melding, HandmatigInstallerenMelding());
  EXPECT_NE(u.melding.find("Download Helmrod van https://www.helmrod.nl om het handmatig"),
            std::string::npos);
  ExpectOudOngedeerd();
  EXPECT_TRUE(server_->Requests().empty());
}

}  // namespace
