// The plug-in windows offscreen against the local test server: the
// manager's tree, updates and installations from the location panel, the
// refusals that must touch nothing, the automatic-update text and the wait
// window's cancel, with screenshots to look at.
#include "plugins/forms/dlg_plugins.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/vraag.h"
#include "fixtures/alleen_lezen.h"
#include "fixtures/geweigerde_map.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/lettergrootte.h"
#include "fixtures/pakket_zip.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_server.h"
#include "platform/cp1252.h"
#include "plugins/thread_plugin.h"
#include "settings/configuratie.h"
#include "ui/beperkte_browser.h"
#include "ui/form_translator.h"
#include "ui/qt_dispatcher.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, the same as an empty file, so callers
// compare with text that isn't empty or check with fs::exists. Binary mode keeps the \r\n of
// descriptors as it is.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Missing parent folders are made first, and a file already there is replaced. The stream is a
// temporary, so it is closed and its bytes are written out before the function returns; the
// windows can read the file straight away.
void Schrijf(const std::string& pad, const std::string& tekst) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << tekst;
}

// Every file and folder below root with its bytes.
std::map<std::string, std::string> Beeld(const std::string& root) {
  // Two of these maps compare equal only if the same paths exist with the same bytes, which is how
  // the tests prove that a refused action changed nothing. With the templates folder as root,
  // Kaart/oud.hsj gives the key "Kaart/oud.hsj" with "oud", and the folder itself gives the key
  // "Kaart" with "/". The root has no key, so an empty folder gives an empty map.
  std::map<std::string, std::string> beeld;
  for (const auto& e : fs::recursive_directory_iterator(root))
    beeld[fs::path(e.path()).lexically_relative(root).string()] =
        e.is_regular_file() ? Lees(e.path()) : "/";
  return beeld;
}

QString Map() {
  // The pictures go below the build folder rather than the test's temporary folder, so they are
  // still there after the run. mkpath also succeeds when the folder exists, so each test can call
  // this.
  const QString map = QStringLiteral(HELMROD_BINARY_DIR) + "/screenshots";
  EXPECT_TRUE(QDir().mkpath(map));
  return map;
}

// One server serves the whole suite, while the folders, the question handler and the window
// settings are set up again for each test. The windows take their folders, time limits and program
// version from the shared PluginVensters(), so that has to be filled before a window is built.
class PluginVensters_ : public ::testing::Test {
 protected:
  // startFout_ is handed to the server's start so that SetUp can print it when there is no server.
  static void SetUpTestSuite() { server_ = fixtures::TestServer::Start(startFout_); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test uses a null server.
    ASSERT_NE(server_, nullptr) << startFout_;
    // The server outlives the single test. Without these two calls, scripted replies and recorded
    // requests of an earlier test would count in this one, and checks such as "no requests at all"
    // would depend on the test order.
    server_->ClearReplies();
    server_->ClearRequests();
    ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
    // From here the questions and notices of the windows land in vraag_, which records them and
    // answers by itself, so no test waits for a person. The default answer 1 is enough to let a
    // confirmed removal go ahead.
    SetUserInterface(&vraag_);
    vraag_.standaard.modal_result = 1;
    fs::create_directories(sj_);
    fs::create_directories(tmp_.File("temp"));
    fs::create_directories(tmp_.File("programma"));
    // A copy by value, taken before the changes below, so TearDown can put the shared settings
    // back whole, including fields a test changes itself, such as sjablonenMap.
    oud_ = PluginVensters();
    PluginVensterOmgeving& o = PluginVensters();
    o.thread.programmaMap = tmp_.File("programma");
    o.thread.sjablonenMap = sj_;
    o.thread.tempMap = tmp_.File("temp");
    o.thread.http.connect_timeout_ms = 3000;
    o.thread.http.total_timeout_ms = 5000;
    o.programmaPad = tmp_.File("programma/helmrod");
    // The version against which an add-on's helmrodversion is weighed: with 4.0 here, an entry
    // that asks for 9 can't be updated, while entries that ask for 1 or 3 can.
    o.programmaVersie = HrdVersion(4, 0, 0, 0);
    // Stands in for the real restart, so no test can start another process; it reports false.
    o.herstart = [](const std::string&) { return false; };
    // The installed add-on "Kaart" 1.0 from the server's version file.
    Schrijf(sj_ + "/Kaart/kaart.hplg",
            "pluginname=Kaart\r\nversion=1.0\r\nauthor=Jan\r\nversionfile=" +
                server_->HttpUrl("/kaart.txt") + "\r\n");
    // The 2.0 package below doesn't hold this file. After an update it must be gone, which shows
    // that the folder was replaced and not just written over; after a refusal it must still be
    // there.
    Schrijf(sj_ + "/Kaart/oud.hsj", "oud");
    server_->PutFile("kaart.zip",
                     fixtures::MaakPakket({{"kaart.hplg", "pluginname=Kaart\r\nversion=2.0\r\n"},
                                           {"nieuw.hsj", "nieuw"}}));
    server_->PutFile("info.html", "<html><body><p>Over Kaart</p></body></html>");
  }
  // The settings and the handler are shared by the whole process, and the handler is a member of
  // this fixture, so it is unhooked before it is destroyed. InstallBezig is static and is cleared
  // so that a test which broke off halfway doesn't pass it on.
  void TearDown() override {
    PluginVensters() = oud_;
    SetUserInterface(nullptr);
    TDlgPluginNieuw::InstallBezig = false;
  }

  // The installed add-on as the rescan reads it, with an update on offer.
  Plugin KaartMetUpdate(const std::string& pakket) const {
    // The folder is given as program text and ends in a slash, the form the window gets its
    // entries in. The descriptor lines already hold currentversion, so the update is on offer
    // without a version file being read first.
    Plugin p("Kaart", platform::PathToProgramText(sj_) + "/Kaart/");
    Plugin::Parse(p, {"pluginname=Kaart", "version=1.0", "currentversion=2.0", "author=Jan",
                      "versionfile=" + server_->HttpUrl("/kaart.txt"), "download=" + pakket,
                      "info=" + server_->HttpUrl("/info.html"), "checkautoupdate=true"});
    p.naam = "Kaart";
    // Zero marks the newest version as known. With checkautoupdate on and this left alone, the
    // manager would say that the server couldn't be reached.
    p.versie_onbekend = 0;
    return p;
  }

  // The texts are in the order they were asked, questions and notices together, so a removal gives
  // its question first and a refusal after it.
  std::vector<std::string> Meldingen() const {
    std::vector<std::string> m;
    for (const VraagVerzoek& v : vraag_.gevraagd) m.push_back(v.tekst);
    return m;
  }
  // Looks for a piece of text, not a whole message. The texts are in the program's own encoding,
  // which is why the tests write the ï as the single byte \xEF.
  bool Gemeld(const std::string& stuk) const {
    for (const std::string& m : Meldingen())
      if (m.find(stuk) != std::string::npos) return true;
    return false;
  }

  static fixtures::TestServer* server_;
  static std::string startFout_;
  fixtures::TempDir tmp_;
  // Filled from tmp_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string sj_ = tmp_.File("sjablonen");
  NepVraagHandler vraag_;
  PluginVensterOmgeving oud_;
  QtDispatcher dispatcher_;  // the thread's hand-overs reach the windows' event loops
};

fixtures::TestServer* PluginVensters_::server_ = nullptr;
std::string PluginVensters_::startFout_;

// Makes an entry without a folder, enough for tests that only look at the window. The name goes in
// as the first descriptor line and is set again after Parse, so the entry has this exact name
// whatever Parse made of it.
Plugin Regel(const std::string& naam, const std::vector<std::string>& extra) {
  Plugin p(naam, "");
  std::vector<std::string> r = {"pluginname=" + naam};
  r.insert(r.end(), extra.begin(), extra.end());
  Plugin::Parse(p, r);
  p.naam = naam;
  return p;
}

// Puts what the tree shows into plain values that gtest can compare and print: the name, with "
// (vet)" added when it is bold, and the image number the window stored under UserRole + 1. The
// names become Windows-1252 bytes to match the strings in the tests.
std::vector<std::pair<std::string, int>> Knopen(const QTreeWidget* tree) {
  std::vector<std::pair<std::string, int>> k;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* n = tree->topLevelItem(i);
    k.emplace_back(QStringToCp1252(n->text(0)) + (n->font(0).bold() ? " (vet)" : ""),
                   n->data(0, Qt::UserRole + 1).toInt());
  }
  return k;
}

TEST_F(PluginVensters_, ManagerTreeInBothModesWithImagesAndBoldUpdates) {
  // Mode 1 lists the program's own parts. Helmrod has 4 with 4.1 on offer, so it is bold with
  // image 7; the other two have no newer version and keep their own images, 9 and 10.
  std::vector<Plugin> eigen = {Regel("Helmrod", {"version=4", "currentversion=4.1"}),
                               Regel("Help", {"version=4"}), Regel("Rapporten", {"version=4"})};
  TDlgPluginNieuw m1(nullptr, &eigen, 1);
  m1.show();
  EXPECT_EQ(Knopen(m1.Tree), (std::vector<std::pair<std::string, int>>{
                                 {"Helmrod (vet)", 7}, {"Help", 9}, {"Rapporten", 10}}));
  EXPECT_FALSE(m1.PnlRightClientBottom->isVisible());
  EXPECT_FALSE(m1.ButPluginDelete->isVisible());
  EXPECT_EQ(m1.windowTitle(), "Versiebeheer Helmrod");
  EXPECT_TRUE(m1.ButBijwerken->isEnabled());  // the first entry is selected
  m1.resize(m1.sizeHint().expandedTo(QSize(700, 450)));
  EXPECT_TRUE(m1.grab().save(Map() + "/plugin_beheer_modus1.png"));
  m1.close();

  // Byte order: capitals first, then small letters, then bytes above 127.
  std::vector<Plugin> addOns = {Regel("kaart", {"version=1", "checkautoupdate=true"}),
                                Regel("\xC9\xE9n", {"version=1"}),
                                Regel("Zon", {"version=1", "currentversion=2", "helmrodversion=9"}),
                                Regel("Appel", {"version=1"})};
  TDlgPluginNieuw m2(nullptr, &addOns, 2);
  m2.show();
  // The list order was kaart, Één, Zon, Appel; the tree sorts by first byte: A is 0x41, Z 0x5A, k
  // 0x6B and É 0xC9. Image 7 marks a newer version, 1 an entry with checkautoupdate, and 0
  // neither. Zon gets 7 and bold although this program is too old to install it.
  EXPECT_EQ(Knopen(m2.Tree), (std::vector<std::pair<std::string, int>>{
                                 {"Appel", 0}, {"Zon (vet)", 7}, {"kaart", 1}, {"\xC9\xE9n", 0}}));
  EXPECT_TRUE(m2.PnlRightClientBottom->isVisible());
  EXPECT_TRUE(m2.ButPluginDelete->isVisible());
  // The selection follows the list and not the tree: kaart is entry 0 of addOns but stands in the
  // tree's third row.
  EXPECT_EQ(QStringToCp1252(m2.LblNaam->text()), "kaart");  // the list's first entry
  m2.Tree->setCurrentItem(m2.Tree->topLevelItem(1));
  EXPECT_FALSE(m2.ButBijwerken->isEnabled());  // the program is too old for it
  EXPECT_EQ(m2.LblNieuwsteVersie->text(), "Niet gecontroleerd");
  m2.resize(QSize(700, 550));
  EXPECT_TRUE(m2.grab().save(Map() + "/plugin_beheer_modus2.png"));
  {
    // The font object comes first because the window must be built while the larger size holds.
    // Locals go in reverse order, so the window is also gone before the font object is.
    Lettergrootte groot(1.5);
    TDlgPluginNieuw m150(nullptr, &addOns, 2);
    m150.show();
    m150.resize(m150.sizeHint().expandedTo(QSize(700, 550)));
    QApplication::processEvents();
    EXPECT_TRUE(m150.grab().save(Map() + "/plugin_beheer_modus2_150.png"));
    m150.close();
  }
  m2.close();

  std::vector<Plugin> leeg;
  TDlgPluginNieuw m3(nullptr, &leeg, 2);
  m3.show();
  EXPECT_EQ(m3.Tree->topLevelItemCount(), 0);
  EXPECT_FALSE(m3.LblNaam->isVisible());
  // The handlers are called directly, as nothing is selected to click on. Without a current entry
  // both must return without a question or a message.
  m3.ButBijwerkenClick();
  m3.ButVerwijderen1Click();
  EXPECT_TRUE(vraag_.gevraagd.empty());
}

// An empty list or newest versions that could not be fetched are said in
// the window, not left as empty fields.
TEST_F(PluginVensters_, TheManagerSaysWhyItsListsAreEmpty) {
  struct Geval {
    const char* wat;
    std::vector<Plugin> lijst;
    int modus;
    std::string melding;
  };
  // The same entry as in the failing case below except for versie_onbekend, so the two cases
  // together show that this field decides whether the server message appears.
  Plugin opgehaald = Regel("Kaart", {"version=1", "checkautoupdate=true"});
  opgehaald.versie_onbekend = 0;
  const std::string server =
      "De server kon niet bereikt worden: de nieuwste versies zijn niet bekend.";
  const Geval gevallen[] = {
      {"leeg", {}, 2, "Er zijn geen invoegtoepassingen gevonden."},
      {"leeg, onderdelen", {}, 1, "Er zijn geen onderdelen gevonden."},
      {"versiebestand niet opgehaald",
       {Regel("Kaart", {"version=1", "checkautoupdate=true"})},
       2,
       server},
      {"opgehaald", {opgehaald}, 2, ""},
      {"zonder controle", {Regel("Zon", {"version=1"})}, 2, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // The window works on the list through a pointer and may change it, while the table of cases
    // is const, so each pass gets a copy of its own.
    std::vector<Plugin> lijst = g.lijst;
    TDlgPluginNieuw m(nullptr, &lijst, g.modus);
    m.show();
    QApplication::processEvents();
    EXPECT_EQ(m.LblMelding->isVisible(), !g.melding.empty());
    EXPECT_EQ(QStringToCp1252(m.LblMelding->text()), g.melding);
    if (g.melding == server) {
      m.resize(QSize(700, 550));
      EXPECT_TRUE(m.grab().save(Map() + "/plugin_beheer_server_onbereikbaar.png"));
    }
    m.close();
  }
}

TEST_F(PluginVensters_, UpdateOfAnAddOnOverHttpAndHttps) {
  for (const std::string& pakket :
       {server_->HttpUrl("/kaart.zip"), server_->HttpsUrl("/kaart.zip")}) {
    // The first pass replaces the folder with version 2, so each pass puts version 1 back before
    // its window opens.
    fs::remove_all(sj_ + "/Kaart");
    Schrijf(sj_ + "/Kaart/kaart.hplg", "pluginname=Kaart\r\nversion=1.0\r\n");
    Schrijf(sj_ + "/Kaart/oud.hsj", "oud");
    std::vector<Plugin> lijst = {KaartMetUpdate(pakket)};
    TDlgPluginNieuw m(nullptr, &lijst, 2);
    int gewijzigd = 0;
    m.OnGewijzigd = [&] { ++gewijzigd; };
    m.show();
    EXPECT_NE(m.Browser->toPlainText().toStdString().find("Over Kaart"), std::string::npos);
    ASSERT_TRUE(m.ButBijwerken->isEnabled()) << pakket;
    // The handler returns only when the download, the installation and the rescan are finished, so
    // the results can be checked on the very next line.
    m.ButBijwerkenClick();
    EXPECT_EQ(gewijzigd, 1) << pakket;
    EXPECT_EQ(Lees(sj_ + "/Kaart/nieuw.hsj"), "nieuw") << pakket;
    EXPECT_FALSE(fs::exists(sj_ + "/Kaart/oud.hsj"));
    // gtest evaluates the part after << only when the check fails; there is then at least one
    // text, so index 0 exists.
    EXPECT_TRUE(Meldingen().empty()) << Meldingen()[0];
    // The rescan read the new version from disk.
    ASSERT_EQ(lijst.size(), 1u);
    // Version 2.0 is written without its closing zero.
    EXPECT_EQ(lijst[0].versie.ToTekst(), "2");
    m.close();
  }
}

TEST_F(PluginVensters_, HttpsLocationTypedIntoThePanelIsUsedAsItIs) {
  server_->PutFile("weer.hplg", "pluginname=Weer\r\nversion=1\r\nauthor=Els\r\ndownload=" +
                                    server_->HttpsUrl("/weer.zip") +
                                    "\r\ninfo=" + server_->HttpsUrl("/info.html") + "\r\n");
  server_->PutFile("weer.zip",
                   fixtures::MaakPakket(
                       {{"weer.hplg", "pluginname=Weer\r\nversion=1\r\n"}, {"weer.hsj", "weer"}}));
  std::vector<Plugin> lijst;
  TDlgPluginNieuw m(nullptr, &lijst, 2);
  m.show();
  EXPECT_TRUE(m.LblMelding->isVisible());  // "Er zijn geen invoegtoepassingen gevonden."
  m.URL->setText(QString::fromStdString(server_->HttpsUrl("/weer.hplg")));
  m.ButInformatieClick();
  const std::vector<fixtures::RecordedRequest> r = server_->Requests();
  ASSERT_FALSE(r.empty());
  // The first request tells whether the typed address was followed as it stands: an attempt over
  // plain http first would show up here.
  EXPECT_EQ(r[0].scheme, "https");
  EXPECT_EQ(r[0].path, "/weer.hplg");
  ASSERT_TRUE(m.ButToevoegen->isEnabled()) << (Meldingen().empty() ? "" : Meldingen()[0]);
  EXPECT_FALSE(fs::exists(sj_ + "/Weer"));  // showing installs nothing
  m.ButToevoegenClick();
  EXPECT_EQ(Lees(sj_ + "/Weer/weer.hsj"), "weer");
  EXPECT_TRUE(Gemeld("Weer is ge\xEFnstalleerd."));
  EXPECT_FALSE(m.ButToevoegen->isEnabled());
  ASSERT_NE(m.Tree->currentItem(), nullptr);
  // The new add-on is both in the tree and selected, so the panel shows what was just installed.
  EXPECT_EQ(m.Tree->currentItem()->text(0), "Weer");
  // The list is not empty any more, and the window no longer says it is.
  EXPECT_FALSE(m.LblMelding->isVisible()) << m.LblMelding->text().toStdString() << lijst.size();
  m.close();
}

TEST_F(PluginVensters_, FailedInstallationsSayWhatHappened) {
  server_->PutFile("stuk.hplg", "pluginname=Stuk\r\nversion=1\r\ndownload=" +
                                    server_->HttpUrl("/stuk.zip") + "\r\n");
  server_->PutFile("stuk.zip", fixtures::MaakPakket({{"a.hsj", "a", 1}}));
  // This descriptor is readable but names a package that the server doesn't have. As with the
  // other one, "Installeer" is offered and the failure comes only at the installation.
  server_->PutFile("weg.hplg", "pluginname=Weg\r\nversion=1\r\ndownload=" +
                                   server_->HttpUrl("/bestaat-niet.zip") + "\r\n");
  server_->PutFile("pagina.html", "<p>Gewone pagina</p>");
  std::vector<Plugin> lijst;
  TDlgPluginNieuw m(nullptr, &lijst, 2);
  m.show();
  for (const char* pad : {"/stuk.hplg", "/weg.hplg"}) {
    vraag_.gevraagd.clear();
    m.URL->setText(QString::fromStdString(server_->HttpUrl(pad)));
    m.ButInformatieClick();
    ASSERT_TRUE(m.ButToevoegen->isEnabled()) << pad;
    m.ButToevoegenClick();
    // The two texts can't be mistaken for each other: a refusal has "niet" between "is" and
    // "geïnstalleerd", so this piece doesn't occur in it.
    EXPECT_FALSE(Gemeld("is ge\xEFnstalleerd.")) << pad;
    EXPECT_TRUE(Gemeld("De invoegtoepassing is niet ge\xEFnstalleerd")) << pad;
    EXPECT_TRUE(m.URL->isEnabled());  // ready for another try
  }
  // Looks up the folder's own key, so even an empty folder left by the failed installation would
  // be found.
  EXPECT_EQ(Beeld(sj_).count("Stuk"), 0u);
  EXPECT_EQ(Beeld(sj_).count("Weg"), 0u);

  // An address without a descriptor is only shown; another scheme is refused.
  vraag_.gevraagd.clear();
  m.URL->setText(QString::fromStdString(server_->HttpUrl("/pagina.html")));
  m.ButInformatieClick();
  EXPECT_FALSE(m.ButToevoegen->isEnabled());
  EXPECT_NE(m.Browser->toPlainText().toStdString().find("Gewone pagina"), std::string::npos);
  m.URL->setText("ftp://h/x.hplg");
  m.ButInformatieClick();
  EXPECT_TRUE(Gemeld("ftp://h/x.hplg"));
  EXPECT_FALSE(m.ButToevoegen->isEnabled());
  m.close();
}

TEST_F(PluginVensters_, APlainDescriptorFileIsNoPackage) {
  const std::string beschrijving = tmp_.File("los/Los.hplg");
  Schrijf(beschrijving,
          "pluginname=Los\r\nversion=1\r\ndownload=" + server_->HttpUrl("/kaart.zip") + "\r\n");
  const std::string pakket = tmp_.File("los/Los.zip");
  Schrijf(pakket, fixtures::MaakPakket(
                      {{"los.hplg", "pluginname=Los\r\nversion=1\r\n"}, {"los.hsj", "los"}}));
  std::vector<Plugin> lijst;
  TDlgPluginNieuw m(nullptr, &lijst, 2);
  m.show();
  m.KiesBestand = [&] { return beschrijving; };
  m.ButOpenDialoogClick();
  ASSERT_TRUE(m.ButToevoegen->isEnabled());
  const auto voor = Beeld(sj_);
  m.ButToevoegenClick();
  EXPECT_TRUE(Gemeld("Het gekozen bestand is geen pakket"));
  EXPECT_EQ(Beeld(sj_), voor);
  // The descriptor has a download line, yet nothing is fetched: a file chosen from disk must be
  // the package itself.
  EXPECT_TRUE(server_->Requests().empty());

  // The package itself installs under its own file name.
  m.KiesBestand = [&] { return pakket; };
  m.ButOpenDialoogClick();
  ASSERT_TRUE(m.ButToevoegen->isEnabled());
  m.ButToevoegenClick();
  EXPECT_EQ(Lees(sj_ + "/Los/los.hsj"), "los");
  m.close();
}

TEST_F(PluginVensters_, RemovalOfANodeWithoutEntryTouchesNothing) {
  Schrijf(sj_ + "/Ander/ander.hplg", "pluginname=Ander\r\nversion=1\r\n");
  Schrijf(sj_ + "/los.txt", "blijft");
  std::vector<Plugin> lijst = {KaartMetUpdate(server_->HttpUrl("/kaart.zip"))};
  TDlgPluginNieuw m(nullptr, &lijst, 2);
  int gewijzigd = 0;
  m.OnGewijzigd = [&] { ++gewijzigd; };
  m.show();
  const auto voor = Beeld(sj_);
  // The tree owns the new item, so nothing here deletes it. It has no entry in lijst, which is the
  // case under test.
  auto* vreemd = new QTreeWidgetItem(m.Tree, QStringList{"Vreemd"});
  m.Tree->setCurrentItem(vreemd);
  m.ButVerwijderen1Click();
  EXPECT_EQ(Beeld(sj_), voor);
  // An entry with an empty name would make the templates folder its own.
  lijst.push_back(Regel("", {"version=1"}));
  lijst.back().naam.clear();
  lijst.back().bestand = platform::PathToProgramText(sj_) + "/";
  auto* leeg = new QTreeWidgetItem(m.Tree, QStringList{""});
  m.Tree->setCurrentItem(leeg);
  m.ButVerwijderen1Click();
  EXPECT_EQ(Beeld(sj_), voor);
  EXPECT_EQ(gewijzigd, 0) << "nothing removed, nothing to rebuild";
  // Each refusal is said, naming what stays.
  const std::string geweigerd =
      "De invoegtoepassing is niet verwijderd, omdat zij geen eigen map heeft in de map voor "
      "sjablonen en invoegtoepassingen:\r\n";
  EXPECT_TRUE(Gemeld(geweigerd + "Vreemd"));
  EXPECT_TRUE(Gemeld(geweigerd + " (" + platform::PathToProgramText(sj_) + "/)"));

  // The real entry goes, with its folder only.
  lijst.pop_back();
  // Rebuilding the tree from the list drops both made-up nodes and selects the real entry again,
  // so the next call removes Kaart without a new selection.
  m.FillTree();
  m.ButVerwijderen1Click();
  EXPECT_EQ(gewijzigd, 1);
  EXPECT_FALSE(fs::exists(sj_ + "/Kaart"));
  EXPECT_TRUE(fs::exists(sj_ + "/Ander/ander.hplg"));
  EXPECT_EQ(Lees(sj_ + "/los.txt"), "blijft");
  m.close();
}

using fixtures::AlleenLezen;

// "Ja" at the removal with the templates folder read-only: nothing is
// deleted, the user is told why with the folder as it is on disk, and the
// list still holds the add-on. With the folder writable again it goes.
TEST_F(PluginVensters_, ARemovalThatCannotChangeTheTemplatesFolderDeletesNothingAndSaysWhy) {
  Schrijf(sj_ + "/Kaart/sub/diep.hsj", "diep");
  std::vector<Plugin> lijst = {KaartMetUpdate(server_->HttpUrl("/kaart.zip"))};
  TDlgPluginNieuw m(nullptr, &lijst, 2);
  int gewijzigd = 0;
  m.OnGewijzigd = [&] { ++gewijzigd; };
  m.show();
  ASSERT_TRUE(fixtures::Tot([&] { return m.isVisible() && m.ButPluginDelete->isVisible(); }));
  ASSERT_NE(m.Tree->currentItem(), nullptr);
  const auto voor = Beeld(sj_);
  {
    // The block limits how long the folder is read-only. The second attempt comes after it, with
    // the same window and the same list.
    AlleenLezen slot(sj_);
    std::printf("Read-only templates folder: %s\n", slot.Reden());
    fixtures::SysteemKlik(m.ButPluginDelete);
    EXPECT_EQ(Beeld(sj_), voor);
    const std::vector<std::string> meldingen = Meldingen();
    ASSERT_EQ(meldingen.size(), 2u) << meldingen[0];
    EXPECT_EQ(meldingen[0], "Invoegtoepassing verwijderen?");
    EXPECT_EQ(meldingen[1],
              "De invoegtoepassing is niet verwijderd, omdat deze map niet kan worden "
              "gewijzigd:\r\n" +
                  sj_ + " (" + slot.Reden() + ")");
  }
  EXPECT_EQ(gewijzigd, 0);
  ASSERT_EQ(m.Tree->topLevelItemCount(), 1);
  EXPECT_EQ(m.Tree->topLevelItem(0)->text(0), "Kaart");
  EXPECT_FALSE(m.LblMelding->isVisible());

  // A read-only folder of the add-on's own is opened for the removal.
  fs::permissions(sj_ + "/Kaart/sub", fs::perms::owner_read | fs::perms::owner_exec);
  vraag_.gevraagd.clear();
  fixtures::SysteemKlik(m.ButPluginDelete);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Invoegtoepassing verwijderen?"});
  EXPECT_FALSE(fs::exists(sj_ + "/Kaart"));
  EXPECT_EQ(Beeld(sj_).size(), 0u) << "nothing set aside is left behind";
  EXPECT_EQ(gewijzigd, 1);
  EXPECT_EQ(m.Tree->topLevelItemCount(), 0);
  EXPECT_EQ(QStringToCp1252(m.LblMelding->text()), "Er zijn geen invoegtoepassingen gevonden.");
  m.close();
}

// A version file that names its package by a path in another script: the
// update takes that file as it is on disk; a path that names no file is
// refused with that path, and no host is looked up for it.
TEST_F(PluginVensters_, AVersionFileNamesItsPackageByAPathInAnotherScript) {
  // "Документы" in UTF-8, as a version file written on this system holds it.
  const std::string map = tmp_.File(
      "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD"
      "\xD1\x82\xD1\x8B");
  Schrijf(map + "/kaart.zip",
          fixtures::MaakPakket(
              {{"kaart.hplg", "pluginname=Kaart\r\nversion=2.0\r\n"}, {"nieuw.hsj", "nieuw"}}));
  struct Geval {
    std::string pakket;
    bool bestaat;
  };
  for (const Geval& g : {Geval{map + "/kaart.zip", true}, Geval{map + "/weg.zip", false}}) {
    SCOPED_TRACE(g.pakket);
    fs::remove_all(sj_ + "/Kaart");
    Schrijf(sj_ + "/Kaart/kaart.hplg",
            "pluginname=Kaart\r\nversion=1.0\r\ncheckautoupdate=true\r\nversionfile=" +
                server_->HttpUrl("/kaart.txt") + "\r\n");
    Schrijf(sj_ + "/Kaart/oud.hsj", "oud");
    // The version file holds the path as raw UTF-8 bytes, as a file on disk would.
    // helmrodversion=1 is below the program's 4.0, so the update button is enabled in both cases;
    // only the existence of the package differs.
    server_->PutFile("kaart.txt",
                     "pluginname=Kaart\r\ncurrentversion=2.0\r\nhelmrodversion=1\r\n"
                     "download=" +
                         g.pakket + "\r\n");
    vraag_.gevraagd.clear();
    std::vector<Plugin> lijst;
    TDlgPluginNieuw m(nullptr, &lijst, 2);
    m.show();
    m.RefreshPlugins();  // reads the version file from the server
    ASSERT_EQ(lijst.size(), 1u);
    ASSERT_TRUE(m.ButBijwerken->isEnabled());
    // RefreshPlugins has already asked for the version file. Clearing here leaves only the
    // requests that the update itself causes.
    server_->ClearRequests();
    m.ButBijwerkenClick();
    for (const fixtures::RecordedRequest& r : server_->Requests())
      EXPECT_EQ(r.path, "/kaart.txt");  // the rescan's version file, nothing more
    if (g.bestaat) {
      EXPECT_TRUE(Meldingen().empty()) << Meldingen()[0];
      EXPECT_EQ(Lees(sj_ + "/Kaart/nieuw.hsj"), "nieuw");
      EXPECT_TRUE(fs::exists(g.pakket)) << "a local package stays where it is";
    } else {
      ASSERT_EQ(Meldingen().size(), 1u);
      // Messages are kept as program text, so this one is turned into UTF-8 before it is compared
      // with the Cyrillic path.
      EXPECT_EQ(platform::MessageTextToUtf8(Meldingen()[0]),
                "De invoegtoepassing is niet ge\xC3\xAFnstalleerd, omdat dit pakket niet "
                "bestaat:\r\n" +
                    g.pakket);
      EXPECT_EQ(Lees(sj_ + "/Kaart/oud.hsj"), "oud");
    }
    m.close();
  }
}

// Every file and folder below root but the filling of a full disk.
std::map<std::string, std::string> BeeldZonderVulling(const std::string& root) {
  // The file that fills the disk belongs to the test and may be there or not; erasing a key that
  // isn't there does nothing. Only a file of that name directly below root is left out.
  std::map<std::string, std::string> beeld = Beeld(root);
  beeld.erase("vulling");
  return beeld;
}

// An install from a package file and an update from the server, clicked in
// the manager while the templates folder (named in Cyrillic) is read-only or
// its disk is full: the user is told that folder and the system's reason,
// the folder holds what it held (the old version whole, no new folder), the
// list its one row; with the folder writable again the same click works.
TEST_F(PluginVensters_, AnInstallOrUpdateTheTemplatesFolderCannotTakeChangesNothingAndSaysWhy) {
  // "Документы"
  const std::string documenten =
      "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B";
  const std::string sj = tmp_.File(documenten + "/sjablonen");
  // A local of the test, so it is destroyed before tmp_, the fixture member whose folder it lies
  // in.
  fixtures::KleineSchijf schijf(sj);
  std::printf("Templates folder on a small disk of its own: %s\n", schijf.Gemount() ? "yes" : "no");
  // Replaces the folder from SetUp and must come before the first window is built; TearDown
  // restores the old settings.
  PluginVensters().thread.sjablonenMap = sj;
  const std::string pakket = tmp_.File("pakketten/Weer.zip");
  Schrijf(pakket, fixtures::MaakPakket(
                      {{"weer.hplg", "pluginname=Weer\r\nversion=1\r\n"}, {"weer.hsj", "weer"}}));
  server_->PutFile("kaart.txt",
                   "pluginname=Kaart\r\ncurrentversion=2.0\r\nhelmrodversion=1\r\n"
                   "download=" +
                       server_->HttpUrl("/kaart.zip") + "\r\n");
  for (const fixtures::Weigering weigering :
       {fixtures::Weigering::AlleenLezen, fixtures::Weigering::Vol}) {
    for (const bool bijwerken : {false, true}) {
      SCOPED_TRACE(std::string(fixtures::WeigeringNaam(weigering)) +
                   (bijwerken ? ", update" : ", install"));
      // Each of the four passes ends with a click that works, so the next one starts by removing
      // its results and putting version 1.0 back.
      fs::remove_all(sj + "/Kaart");
      fs::remove_all(sj + "/Weer");
      Schrijf(sj + "/Kaart/kaart.hplg",
              "pluginname=Kaart\r\nversion=1.0\r\ncheckautoupdate=true\r\nversionfile=" +
                  server_->HttpUrl("/kaart.txt") + "\r\n");
      Schrijf(sj + "/Kaart/oud.hsj", "oud");
      std::vector<Plugin> lijst;
      TDlgPluginNieuw m(nullptr, &lijst, 2);
      m.show();
      m.RefreshPlugins();
      ASSERT_TRUE(fixtures::Tot([&] { return m.isVisible() && m.Tree->topLevelItemCount() == 1; }));
      ASSERT_TRUE(m.ButBijwerken->isEnabled());
      m.KiesBestand = [&] { return pakket; };
      // An ASSERT inside a lambda only leaves the lambda, and it needs one that returns void. If
      // "Installeer" is disabled, the failure is recorded and the checks after klik() still run.
      const auto klik = [&] {
        if (bijwerken) {
          fixtures::SysteemKlik(m.ButBijwerken);
          return;
        }
        fixtures::SysteemKlik(m.ButOpenDialoog);
        ASSERT_TRUE(m.ButToevoegen->isEnabled());
        fixtures::SysteemKlik(m.ButToevoegen);
      };
      vraag_.gevraagd.clear();
      {
        fixtures::GeweigerdeMap geweigerd(weigering, sj, schijf, {documenten.c_str()});
        const auto voor = BeeldZonderVulling(sj);
        klik();
        EXPECT_EQ(BeeldZonderVulling(sj), voor);
        ASSERT_FALSE(Meldingen().empty());
        // Only the last text is compared, as that is the one that must give the reason. The folder
        // appears in it as it is on disk, with its Cyrillic letters.
        EXPECT_EQ(platform::MessageTextToUtf8(Meldingen().back()),
                  "De invoegtoepassing is niet ge\xC3\xAFnstalleerd, omdat deze map haar "
                  "bestanden niet kon opnemen:\r\n" +
                      sj + " (" + geweigerd.Reden() + ")");
        ASSERT_EQ(m.Tree->topLevelItemCount(), 1);
        EXPECT_EQ(m.Tree->topLevelItem(0)->text(0), "Kaart");
        ASSERT_EQ(lijst.size(), 1u);
        EXPECT_EQ(lijst[0].versie.ToTekst(), "1");
      }
      // The folder takes files again: the same click does its work.
      vraag_.gevraagd.clear();
      // The same window is used, not a new one, so a refused attempt must also leave its buttons
      // and list fit for another try.
      klik();
      if (bijwerken) {
        EXPECT_TRUE(Meldingen().empty()) << Meldingen()[0];
        EXPECT_EQ(Lees(sj + "/Kaart/nieuw.hsj"), "nieuw");
      } else {
        EXPECT_TRUE(Gemeld("Weer is ge\xEFnstalleerd."));
        EXPECT_EQ(Lees(sj + "/Weer/weer.hsj"), "weer");
        EXPECT_EQ(m.Tree->topLevelItemCount(), 2);
      }
      m.close();
    }
  }
}

// An add-on whose descriptor gives its name and author in UTF-8 shows them
// in the manager with their letters, in any script; a descriptor in
// Windows-1252 reads as before.
TEST_F(PluginVensters_, ANameAndAuthorWrittenInUtf8KeepTheirLetters) {
  // "Плагин Ковача" by "Kovács János", in UTF-8.
  const std::string naam =
      "\xD0\x9F\xD0\xBB\xD0\xB0\xD0\xB3\xD0\xB8\xD0\xBD \xD0\x9A\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x87"
      "\xD0\xB0";
  Schrijf(sj_ + "/" + naam + "/plugin.hplg", "pluginname=" + naam +
                                                 "\r\nversion=1.0\r\nauthor=Kov\xC3\xA1"
                                                 "cs J\xC3\xA1nos\r\n");
  // The byte \xE1 followed by "cs" isn't valid UTF-8, so this descriptor can only be read as
  // Windows-1252. The literal is split because a hex escape would take in the c that follows it.
  Schrijf(sj_ + "/Oud/oud.hplg",
          "pluginname=Kov\xE1"
          "cs\r\nversion=1\r\nauthor=J\xE1nos\r\n");
  std::vector<Plugin> lijst;
  TDlgPluginNieuw m(nullptr, &lijst, 2);
  m.show();
  m.RefreshPlugins();
  std::map<QString, QString> auteurs;
  // The entries hold program text. Turning both fields into QString makes names from either
  // encoding comparable, and the map frees the check from the order of the list.
  for (const Plugin& p : lijst) auteurs[Cp1252ToQString(p.naam)] = Cp1252ToQString(p.auteur);
  const QString cyrillisch = QString::fromUtf8(naam);
  EXPECT_EQ(auteurs[cyrillisch], QString::fromUtf8("Kov\xC3\xA1"
                                                   "cs J\xC3\xA1nos"));
  EXPECT_EQ(auteurs[QString::fromUtf8("Kov\xC3\xA1"
                                      "cs")],
            QString::fromUtf8("J\xC3\xA1nos"));
  QTreeWidgetItem* rij = nullptr;
  // The row is looked up by its text, as the sorting decides where it stands.
  for (int i = 0; i < m.Tree->topLevelItemCount(); ++i) {
    if (m.Tree->topLevelItem(i)->text(0) == cyrillisch) rij = m.Tree->topLevelItem(i);
  }
  ASSERT_NE(rij, nullptr);
  ASSERT_TRUE(fixtures::Tot([&] { return m.isVisible(); }));
  // The view's mouse events go to its viewport, and visualItemRect gives its rectangle in the
  // viewport's coordinates, so the click must be aimed there.
  fixtures::SysteemKlik(m.Tree->viewport(), m.Tree->visualItemRect(rij).center());
  EXPECT_EQ(m.Tree->currentItem(), rij);
  EXPECT_EQ(m.LblNaam->text(), cyrillisch);
  // Its folder is the one on disk: the removal finds it.
  fixtures::SysteemKlik(m.ButPluginDelete);
  EXPECT_FALSE(fs::exists(sj_ + "/" + naam));
  m.close();
}

TEST_F(PluginVensters_, PluginLinksOfAPageOnlyShowWebDescriptors) {
  const std::string lokaal = tmp_.File("lokaal.hplg");
  Schrijf(lokaal, "pluginname=Lokaal\r\nversion=1\r\n");
  server_->PutFile("link.hplg", "pluginname=Link\r\nversion=1\r\ndownload=" +
                                    server_->HttpUrl("/kaart.zip") + "\r\n");
  std::vector<Plugin> lijst;
  TDlgPluginNieuw m(nullptr, &lijst, 2);
  m.show();
  m.BrowserLink("[PLUGIN]" + lokaal);
  m.BrowserLink("[PLUGIN]file://" + lokaal);
  EXPECT_FALSE(m.ButToevoegen->isEnabled());
  EXPECT_TRUE(vraag_.gevraagd.empty());
  EXPECT_TRUE(server_->Requests().empty());

  m.BrowserLink("[PLUGIN]" + server_->HttpUrl("/link.hplg"));
  EXPECT_TRUE(m.ButToevoegen->isEnabled());
  EXPECT_FALSE(fs::exists(sj_ + "/Link"));  // nothing installs before "Installeer"

  // A link clicked on the page, to a descriptor named in another script
  // ("Карта"): its address goes out whole, percent-encoded.
  const std::string kaart = "/%D0%9A%D0%B0%D1%80%D1%82%D0%B0.hplg";
  server_->PutFile(kaart, "pluginname=Kaart2\r\nversion=1\r\ndownload=" +
                              server_->HttpUrl("/kaart.zip") + "\r\n");
  m.URL->setText("x");  // a change of the field disables "Installeer" again
  m.URL->clear();
  ASSERT_FALSE(m.ButToevoegen->isEnabled());
  server_->ClearRequests();
  // The link comes in as text with its Cyrillic letters still raw, next to an empty QUrl, so the
  // address in the request must have been made from the text.
  m.Browser->OnLink(QUrl(), QStringLiteral("[PLUGIN]") +
                                QString::fromStdString(server_->HttpUrl("/")) +
                                QString::fromUtf8("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.hplg"));
  ASSERT_FALSE(server_->Requests().empty());
  EXPECT_EQ(server_->Requests()[0].path, kaart);
  EXPECT_TRUE(m.ButToevoegen->isEnabled());
  m.close();
}

TEST_F(PluginVensters_, AutoUpdateTextsForOneAndFourEntries) {
  // An entry with an update that this program can take: 2 is newer than 1, and 3 is below the
  // program's 4.0.
  const auto entry = [](const std::string& naam) {
    return Regel(naam, {"version=1", "currentversion=2", "helmrodversion=3"});
  };
  std::vector<Plugin> een = {Regel("Helmrod", {"version=4"}), Regel("Help", {"version=1"}),
                             Regel("Rapporten", {"version=1"}), entry("Kaart")};
  std::vector<Plugin> vier = {entry("Helmrod"), entry("Help"), entry("Rapporten"), entry("Kaart")};
  for (auto* lijst : {&een, &vier}) {
    TDlgAutoUpdate w(nullptr, false, *lijst);
    const bool meer = lijst == &vier;
    // Uitvoeren blocks until the window closes, so the checks are queued beforehand and run once
    // its event loop turns. The click at the end closes the window; without it the test would
    // hang.
    QTimer::singleShot(0, &w, [&] {
      const std::string tekst = QStringToCp1252(w.Memo->toPlainText());
      EXPECT_NE(tekst.find(meer ? "Nieuwe versies beschikbaar" : "Nieuwe versie beschikbaar"),
                std::string::npos);
      EXPECT_NE(tekst.find("Kaart: 2"), std::string::npos);
      // Helmrod has an update only in the list of four, so its line, the plural heading and the
      // red warning must all go along with meer.
      EXPECT_EQ(tekst.find("Helmrod: 2") != std::string::npos, meer);
      EXPECT_EQ(w.Memo->toHtml().contains("#ff0000"), meer);  // the red warning
      EXPECT_EQ(w.TeInstalleren().size(), meer ? 4u : 1u);
      EXPECT_TRUE(w.grab().save(Map() + (meer ? "/auto_update_vier.png" : "/auto_update_een.png")));
      w.ButAnnuleer->click();
    });
    EXPECT_EQ(w.Uitvoeren(), 2);
  }
  EXPECT_TRUE(server_->Requests().empty());  // "Annuleer" fetched nothing
}

TEST_F(PluginVensters_, WaitWindowCancelStopsTheScan) {
  std::vector<Plugin> lijst;
  ThreadPlugin thread;
  thread.SetOmgeving(PluginVensters().thread);
  {
    // exec runs the scan and returns Accepted by itself when the thread is done. The block
    // destroys this window before the same thread object is handed to the second one.
    TDlgWaitForPlugin w(nullptr, &thread, 2, &lijst);
    EXPECT_EQ(w.exec(), QDialog::Accepted);
  }
  ASSERT_EQ(lijst.size(), 1u);
  EXPECT_EQ(lijst[0].naam, "Kaart");

  // A version file that answers late: "Annuleren" stops the thread.
  Schrijf(sj_ + "/Traag/traag.hplg",
          "pluginname=Traag\r\nversion=1\r\ncheckautoupdate=true\r\nversionfile=" +
              server_->HttpUrl("/traag.txt") + "\r\n");
  fixtures::ScriptedReply traag;
  traag.body = "currentversion=2\r\n";
  traag.delay = 3;
  server_->Reply("/traag.txt", traag);
  TDlgWaitForPlugin w(nullptr, &thread, 2, &lijst);
  // The timer fires while the late reply is still being held back. If the scan had finished first,
  // exec would have returned Accepted. Gestopt then shows that the cancel reached the thread and
  // didn't only close the window.
  QTimer::singleShot(300, &w, [&] {
    EXPECT_TRUE(w.grab().save(Map() + "/wacht_venster.png"));
    w.ButAnnuleer->click();
  });
  EXPECT_EQ(w.exec(), QDialog::Rejected);
  EXPECT_TRUE(thread.Gestopt());
}

}  // namespace
