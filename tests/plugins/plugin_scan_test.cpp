// The descriptor scan, the version check against the local test server and
// the controller of the plug-in thread.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fixtures/log_opvang.h"
#include "fixtures/pump_until.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_server.h"
#include "plugins/thread_plugin.h"

namespace {

namespace fs = std::filesystem;

// Builds a program folder with a templates folder inside it, runs ThreadPlugin over them to the
// end and checks the records that come back. A test first writes its descriptors with Schrijf and
// then calls Scan, which makes a new controller each time, so that successive scans share only the
// disk and the settings. PluginVersieCheck adds a local server that is started once for its suite,
// while its replies and recorded requests are cleared before each test. The last test leaves these
// fixtures aside and drives the start, stop and completion of a controller itself.
class PluginScan : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(programma_);
    fs::create_directories(sjablonen_);
    omgeving_.programmaMap = programma_;
    omgeving_.sjablonenMap = sjablonen_;
    omgeving_.tempMap = tmp_.File("temp");
    fs::create_directories(omgeving_.tempMap);
    omgeving_.http.connect_timeout_ms = 3000;
    // Kept short, because the slow reply in the fault test has to run into it.
    omgeving_.http.total_timeout_ms = 1500;
    // The limit for a version file; the fault test serves one of 3000 to go over it.
    omgeving_.versieBestandMax = 2000;
  }

  // Makes the folders first, since opening a stream for writing does not create them. Binary mode
  // keeps the line ends as they are given.
  static void Schrijf(const std::string& pad, const std::string& tekst) {
    fs::create_directories(fs::path(pad).parent_path());
    std::ofstream(pad, std::ios::binary) << tekst;
  }

  // Mode 0 gives the program's parts and the add-ons, 1 only the parts and 2 only the add-ons. The
  // list starts with a record that is on no disk, so a scan that fails to empty it shows up in
  // every result. WaitFor must come before the return, because the thread works on this local
  // list.
  std::vector<Plugin> Scan(int modus) {
    std::vector<Plugin> lijst = {Plugin("weg", "/weg/")};
    ThreadPlugin controller;
    controller.SetOmgeving(omgeving_);
    controller.Start(&lijst, modus, {});
    controller.WaitFor();
    return lijst;
  }

  // Puts name and kind together, so that one comparison covers both and the order. The kinds in
  // these tests are 0 for the program, 1 for its help, 2 for another part and 3 for an add-on.
  static std::vector<std::string> Namen(const std::vector<Plugin>& lijst) {
    std::vector<std::string> namen;
    for (const Plugin& p : lijst) namen.push_back(p.naam + ":" + std::to_string(p.soort));
    return namen;
  }

  // Records the mode of every path in the temporary folder. Since the paths are the keys, a
  // comparison also shows files that were added or removed. With lstat a link would be recorded
  // itself, not its target.
  std::map<std::string, unsigned> Modi() const {
    std::map<std::string, unsigned> modi;
    for (const auto& e : fs::recursive_directory_iterator(tmp_.Path())) {
      struct stat st {};
      ::lstat(e.path().c_str(), &st);
      modi[e.path().string()] = st.st_mode;
    }
    return modi;
  }

  // Has to stay above the paths, which are initialised from it; members are initialised in the
  // order of their declaration.
  fixtures::TempDir tmp_;
  const std::string programma_ = tmp_.File("programma");
  const std::string sjablonen_ = tmp_.File("programma/Helmrod sjablonen");
  PluginOmgeving omgeving_;
};

// The parts of the program come first, then the add-ons in the order of their folders: Kaart,
// Twee, Zonder. A descriptor without a pluginname is named after its file, which gives "rapporten"
// and "MijnRapport".
TEST_F(PluginScan, FindsTheProgramsPartsAndAddOnFolders) {
  Schrijf(programma_ + "/helmrod.hplg", "pluginname=Helmrod\r\nversion=4.0\r\n");
  Schrijf(programma_ + "/rapporten.hplg", "version=4.0.1\r\n");
  // Directly in the templates folder: never an add-on, whatever it says.
  Schrijf(sjablonen_ + "/los.hplg", "pluginname=Los\r\n");
  Schrijf(sjablonen_ + "/Kaart/kaart.hplg", "pluginname=Kaarten\r\nauthor=A\r\n");
  Schrijf(sjablonen_ + "/Kaart/sub/diep.hplg", "pluginname=Diep\r\n");
  // Two descriptors: the first by name counts.
  Schrijf(sjablonen_ + "/Twee/b.hplg", "pluginname=B\r\n");
  Schrijf(sjablonen_ + "/Twee/a.hplg", "pluginname=A\r\n");
  // Only a reserved name: no add-on, and nothing deeper is one either.
  Schrijf(sjablonen_ + "/Hulp/help.hplg", "pluginname=Hulp\r\n");
  Schrijf(sjablonen_ + "/Hulp/Binnen/binnen.hplg", "pluginname=Binnen\r\n");
  // The program's own template folders, in any case.
  Schrijf(sjablonen_ + "/Lib User/lib.hplg", "pluginname=Lib\r\n");
  Schrijf(sjablonen_ + "/zuv RAPPORTEN/zuv.hplg", "pluginname=Zuv\r\n");
  Schrijf(sjablonen_ + "/Zonder/MijnRapport.hplg", "author=B\r\n");
  Schrijf(sjablonen_ + "/.verborgen/v.hplg", "pluginname=Verborgen\r\n");
  ::chmod(sjablonen_.c_str(), 0750);
  ::chmod((sjablonen_ + "/Kaart").c_str(), 0500);
  // Taken after the rights were changed, so that a scan that makes the read-only folder Kaart
  // writable would be noticed.
  const auto voor = Modi();

  LogOpvang log;
  EXPECT_EQ(Namen(Scan(0)), (std::vector<std::string>{"Helmrod:0", "rapporten:2", "Kaarten:3",
                                                      "A:3", "MijnRapport:3"}));
  EXPECT_EQ(Namen(Scan(1)), (std::vector<std::string>{"Helmrod:0", "rapporten:2"}));
  const auto addOns = Scan(2);
  EXPECT_EQ(Namen(addOns), (std::vector<std::string>{"Kaarten:3", "A:3", "MijnRapport:3"}));
  EXPECT_EQ(addOns[0].bestand, sjablonen_ + "/Kaart/");
  EXPECT_EQ(addOns[0].auteur, "A");
  // Its descriptor names no version file, so the current version stays unknown.
  EXPECT_EQ(addOns[0].versie_onbekend, 1);
  EXPECT_TRUE(
      log.Bevat("Invoegtoepassing los.hplg ligt niet in een eigen map en wordt "
                "overgeslagen"));
  // The scan only reads.
  EXPECT_EQ(Modi(), voor);
  ::chmod((sjablonen_ + "/Kaart").c_str(), 0755);
}

// The name help.hplg is accepted in the program folder, as kind 1, though it makes no add-on in a
// folder of its own. A templates folder that is missing gives an empty result and no failure.
TEST_F(PluginScan, MissingFoldersAndOnlyHelp) {
  Schrijf(programma_ + "/help.hplg", "version=4\r\n");
  // SetUp has made this folder, so it has to go again.
  fs::remove_all(sjablonen_);
  EXPECT_EQ(Namen(Scan(1)), (std::vector<std::string>{"help:1"}));
  EXPECT_TRUE(Scan(2).empty());
  EXPECT_EQ(Namen(Scan(0)), (std::vector<std::string>{"help:1"}));
}

// The record of A stays in the list although "1.x" throws: it keeps the name read before that
// line, lacks the author after it and gets mark 2. Bom begins with a byte order mark, so nothing
// in it is applied; its name comes from the file and its version stays 0.
TEST_F(PluginScan, AnUnreadableDescriptorEndsOnlyItsOwnRecord) {
  Schrijf(sjablonen_ + "/A/a.hplg", "pluginname=A\r\nversion=1.x\r\nauthor=niet\r\n");
  Schrijf(sjablonen_ + "/B/b.hplg", "pluginname=B\r\nversion=2\r\n");
  Schrijf(sjablonen_ + "/C/Bom.hplg", "\xEF\xBB\xBFpluginname=C\r\nversion=3\r\n");
  LogOpvang log("FOUT: ");
  const auto lijst = Scan(2);
  ASSERT_EQ(Namen(lijst), (std::vector<std::string>{"A:3", "B:3", "Bom:3"}));
  EXPECT_EQ(lijst[0].versie_onbekend, 2);
  EXPECT_EQ(lijst[0].auteur, "");
  EXPECT_EQ(lijst[1].versie.GetMajor(), 2u);
  EXPECT_EQ(lijst[2].versie.GetMajor(), 0u);
  ASSERT_EQ(log.regels.size(), 2u);
  EXPECT_NE(log.regels[1].find("Het gekozen bestand bevat geen invoegtoepassing."),
            std::string::npos);
}

class PluginVersieCheck : public PluginScan {
 protected:
  // Runs without a fixture object, which is why the server and its error text are static. When the
  // start fails the pointer is null and the text holds the reason.
  static void SetUpTestSuite() { server_ = fixtures::TestServer::Start(startFout_); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    PluginScan::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // server.
    ASSERT_NE(server_, nullptr) << startFout_;
    server_->ClearReplies();
    server_->ClearRequests();
    ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
  }
  // One add-on per version-file address, in name order.
  void AddOn(const std::string& naam, const std::string& versiebestand, bool auto_ = true) {
    // Installed and current version both start at 1.0. A current version that is still 1.0 after a
    // scan shows that no version file was applied.
    Schrijf(sjablonen_ + "/" + naam + "/" + naam + ".hplg",
            "pluginname=" + naam + "\r\nversion=1.0\r\ncurrentversion=1.0\r\nversionfile=" +
                versiebestand + "\r\ncheckautoupdate=" + (auto_ ? "true" : "false") + "\r\n");
  }

  static fixtures::TestServer* server_;
  static std::string startFout_;
};

fixtures::TestServer* PluginVersieCheck::server_ = nullptr;
std::string PluginVersieCheck::startFout_;

// A and B read the same file over the two schemes and go from current version 1.0 to 1.2. C has
// its automatic check off, so its address is not asked for and its version stays unknown.
TEST_F(PluginVersieCheck, OverHttpAndHttps) {
  server_->PutFile("v/kaart.txt", "currentversion=1.2\r\ndownload=https://h/k.zip\r\n");
  AddOn("A", server_->HttpUrl("/v/kaart.txt"));
  AddOn("B", server_->HttpsUrl("/v/kaart.txt"));
  AddOn("C", server_->HttpUrl("/v/niet-gevraagd.txt"), false);
  const auto lijst = Scan(2);
  ASSERT_EQ(lijst.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lijst[i].versie_onbekend, 0) << i;
    EXPECT_EQ(lijst[i].huidige_versie.GetMinor(), 2u) << i;
    EXPECT_EQ(lijst[i].download, "https://h/k.zip");
    EXPECT_TRUE(lijst[i].versie.IsOlderThan(lijst[i].huidige_versie));
  }
  EXPECT_EQ(lijst[2].versie_onbekend, 1);
  EXPECT_EQ(lijst[2].huidige_versie.GetMinor(), 0u);
  // The server saw the two version files and nothing else.
  const auto requests = server_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].scheme, "http");
  EXPECT_EQ(requests[1].scheme, "https");
  for (const auto& r : requests) EXPECT_EQ(r.path, "/v/kaart.txt");
}

// Only a version file that was read and parsed clears the unknown mark; a
// broken one marks its record unreadable and the check goes on.
TEST_F(PluginVersieCheck, EveryFaultKeepsTheVersionUnknown) {
  struct Fout {
    const char* pad;
    fixtures::ScriptedReply antwoord;
    uint8_t mark;
  };
  // The eight faults become add-ons A to H. As the scan goes by name, X, Y and Z follow at the
  // indexes 8, 9 and 10.
  std::vector<Fout> fouten(8);
  fouten[0] = {"/404", {}, 1};
  fouten[0].antwoord.status = 404;
  fouten[1] = {"/html", {}, 1};
  // Holds a usable line, but inside HTML, so the first-line rule of Parse refuses the whole text.
  fouten[1].antwoord.body = "<html><body>currentversion=9</body></html>";
  fouten[2] = {"/bom", {}, 1};
  fouten[2].antwoord.body =
      "\xEF\xBB\xBF"
      "currentversion=9\r\n";
  fouten[3] = {"/leeg", {}, 1};
  fouten[4] = {"/kort", {}, 1};
  fouten[4].antwoord.body = "currentversion=9\r\n" + std::string(100, 'x');
  fouten[4].antwoord.cut = 10;
  fouten[5] = {"/groot", {}, 1};
  fouten[5].antwoord.fill = "currentversion=9\r\n";
  // Above the limit of 2000 from SetUp, so the text is refused although it starts with a valid
  // line.
  fouten[5].antwoord.size = 3000;
  fouten[6] = {"/traag", {}, 1};
  fouten[6].antwoord.body = "currentversion=9\r\n";
  // Longer than the total timeout of 1500 ms.
  fouten[6].antwoord.delay = 3;
  // The one fault with mark 2: the file arrives whole, but "9.x" makes the parse throw.
  fouten[7] = {"/getal", {}, 2};
  fouten[7].antwoord.body = "currentversion=9.x\r\n";
  char naam = 'A';
  for (const Fout& f : fouten) {
    server_->Reply(f.pad, f.antwoord);
    AddOn(std::string(1, naam++), server_->HttpUrl(f.pad));
  }
  // An https address may not lead on to plain http, even on the same server.
  fixtures::ScriptedReply naarHttp;
  naarHttp.redirect = server_->HttpUrl("/goed.txt-via-http");
  server_->Reply("/naar-http", naarHttp);
  AddOn("X", server_->HttpsUrl("/naar-http"));
  AddOn("Y", server_->OtherNameUrl("/goed.txt"));
  AddOn("Z", server_->HttpUrl("/goed.txt"));  // after every fault, still read
  server_->PutFile("goed.txt", "currentversion=3\r\n");

  LogOpvang log("FOUT: ");
  const auto lijst = Scan(2);
  ASSERT_EQ(lijst.size(), fouten.size() + 3);
  for (size_t i = 0; i < fouten.size(); ++i) {
    EXPECT_EQ(lijst[i].versie_onbekend, fouten[i].mark) << fouten[i].pad;
    // Still the 1 from the descriptor; a 9 would mean that a refused text had reached the record.
    EXPECT_EQ(lijst[i].huidige_versie.GetMajor(), 1u) << fouten[i].pad;
  }
  EXPECT_EQ(lijst[8].versie_onbekend, 1);
  EXPECT_EQ(lijst[9].versie_onbekend, 1);
  EXPECT_EQ(lijst[10].versie_onbekend, 0);
  EXPECT_EQ(lijst[10].huidige_versie.GetMajor(), 3u);
  // One error for each of the eight faults, plus one each for X and Y, makes 10; Z adds none.
  EXPECT_EQ(log.regels.size(), fouten.size() + 2);
  // The refused redirect target and the refused certificate's server were
  // not asked for anything.
  for (const auto& r : server_->Requests()) EXPECT_NE(r.path, "/goed.txt-via-http") << r.path;
}

// The scheme is refused before any connection is made. The record stays in the list with its
// version unknown, and the log names the address.
TEST_F(PluginVersieCheck, RefusedLocationFetchesNothing) {
  AddOn("A", "ftp://127.0.0.1/v.txt");
  LogOpvang log("FOUT: ");
  const auto lijst = Scan(2);
  ASSERT_EQ(lijst.size(), 1u);
  EXPECT_EQ(lijst[0].versie_onbekend, 1);
  ASSERT_EQ(log.regels.size(), 1u);
  EXPECT_NE(log.regels[0].find("ftp://127.0.0.1/v.txt"), std::string::npos);
  EXPECT_TRUE(server_->Requests().empty());
}

// The client cannot verify the server without this variable, so the connection ends in the
// handshake and no request is recorded.
TEST_F(PluginVersieCheck, WithoutTheTestCertificateHttpsIsRefused) {
  server_->PutFile("goed.txt", "currentversion=3\r\n");
  AddOn("A", server_->HttpsUrl("/goed.txt"));
  ::unsetenv("HELMROD_TEST_CA_FILE");
  const auto lijst = Scan(2);
  ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
  ASSERT_EQ(lijst.size(), 1u);
  EXPECT_EQ(lijst[0].versie_onbekend, 1);
  EXPECT_TRUE(server_->Requests().empty());
}

// The two folders do not exist, so each scan finds nothing and the test is about the controller
// alone. The handler stops the controller from inside the completion of its own thread, the case
// in which the thread object is still in use.
TEST(ThreadPluginController, StartStopAndCompletion) {
  fixtures::TempDir tmp;
  PluginOmgeving o;
  o.programmaMap = tmp.File("p");
  o.sjablonenMap = tmp.File("s");
  o.tempMap = tmp.Path().string();
  std::vector<Plugin> lijst;
  LogOpvang log;

  ThreadPlugin c;
  c.SetOmgeving(o);
  c.Abort(false);  // nothing runs: nothing happens
  EXPECT_TRUE(c.Gestopt());
  int klaar = 0;
  c.Start(&lijst, 2, [&](thrPlugin&) {
    ++klaar;
    c.Abort(true);
  });
  // Holds even if the scan is already done, because the completion is only handled once the main
  // thread pumps.
  EXPECT_FALSE(c.Gestopt());
  c.Start(&lijst, 2, {});  // a second start while it runs starts nothing
  ASSERT_TRUE(fixtures::PumpUntil([&] { return klaar == 1; }));
  EXPECT_TRUE(c.Gestopt());
  // The thread let go of in its handler is freed by the next start.
  c.Start(&lijst, 2, [&](thrPlugin&) { ++klaar; });
  c.Abort(false);  // stopped: its handler does not run
  EXPECT_TRUE(c.Gestopt());
  // Gives a completion that was still waiting the chance to run; klaar staying 1 shows that Abort
  // dropped it.
  platform::PumpMainThread();
  EXPECT_EQ(klaar, 1);
  // The second start has to log that a thread still runs, and stopping without a thread that none
  // was started. Only the ends of the lines are compared, as their beginnings vary.
  bool loopt = false, nietGestart = false;
  for (const std::string& r : log.regels) {
    loopt = loopt || r.ends_with("]: [FOUT] thread loopt nog");
    nietGestart = nietGestart || r.ends_with("]: thread was niet gestart");
  }
  EXPECT_TRUE(loopt);
  EXPECT_TRUE(nietGestart);
}

}  // namespace
