// The installer: packages built here, fetched from a local file or the
// local test server, and every refusal leaving the old files byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_server.h"
#include "platform/file_io.h"
#include "plugins/thread_plugin.h"

namespace {

namespace fs = std::filesystem;

// One entry of a hand-made zip archive (stored, not compressed), so that a
// test can write what no archiver would: bad names, links, wrong checksums
// and false sizes.
struct ZipDeel {
  std::string naam;
  std::string data;
  // File type and permission bits together, in octal: 0100644 is a regular file, 040755 a folder,
  // 0120777 a symbolic link and 010644 a FIFO.
  uint32_t unixMode = 0100644;
  int64_t crcFout = 0;  // added to the real CRC
  uint64_t groot = 0;   // a declared size (zip64) instead of the real one
};

// Appends the low 16 bits with the least significant byte first, the byte order of the zip format;
// higher bits are dropped without a word.
void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
// Low half first, so 0x04034b50 comes out as the bytes 50 4b 03 04, which begin with the letters
// PK.
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}
// The first cast keeps the low 32 bits. 10ull << 30 is 0x280000000, so 0x80000000 is written first
// and then 2.
void Put64(std::string& s, uint64_t v) {
  Put32(s, static_cast<uint32_t>(v));
  Put32(s, static_cast<uint32_t>(v >> 32));
}

// Writes a local header and the data of every part into uit while gathering the matching directory
// records in centraal, then appends that directory and the end record. Names are copied as given
// and duplicates are kept, since the reader under test has to judge them. Offsets are 32 bits and
// the count 16, which is ample for these small archives.
std::string MaakZip(const std::vector<ZipDeel>& delen) {
  std::string uit, centraal;
  for (const ZipDeel& d : delen) {
    // The checksum is taken over the real data and shifted before the cast to 32 bits: a crcFout
    // of 0 gives a valid entry, 1 gives a checksum that is one too high.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(d.data.data()), static_cast<uInt>(d.data.size())) +
        d.crcFout);
    const bool zip64 = d.groot != 0;
    std::string extra;
    // The zip64 extra field has id 1 and 16 bytes of content: the uncompressed size, which is the
    // false one, and then the compressed size, which stays true so that the data still has its
    // right length in the archive.
    if (zip64) {
      Put16(extra, 1);
      Put16(extra, 16);
      Put64(extra, d.groot);
      Put64(extra, d.data.size());
    }
    // Taken before the local header is appended, because the directory record must point at the
    // first byte of that header.
    const uint32_t offset = static_cast<uint32_t>(uit.size());
    // In a 32-bit size field 0xffffffff sends the reader to the zip64 field for the value.
    const uint32_t grootte = zip64 ? 0xffffffffu : static_cast<uint32_t>(d.data.size());
    Put32(uit, 0x04034b50);
    Put16(uit, zip64 ? 45 : 20);
    Put16(uit, 0);
    Put16(uit, 0);  // stored
    Put16(uit, 0);
    // A DOS date with the day in the low five bits and the month above them: 0x21 is 1 + (1 << 5),
    // so 1 January, and year 0 counts as 1980. A valid date is needed because day 0 or month 0
    // does not exist.
    Put16(uit, 0x21);
    Put32(uit, crc);
    Put32(uit, grootte);
    Put32(uit, grootte);
    Put16(uit, static_cast<uint32_t>(d.naam.size()));
    Put16(uit, static_cast<uint32_t>(extra.size()));
    uit += d.naam + extra + d.data;
    // The directory record repeats the checksum, sizes and name of the local header. The two must
    // agree, so a refusal comes from the fault that a test planted and not from a mismatch made
    // here.
    Put32(centraal, 0x02014b50);
    Put16(centraal, (3u << 8) | 45);  // made on Unix: the mode counts
    Put16(centraal, zip64 ? 45 : 20);
    Put16(centraal, 0);
    Put16(centraal, 0);
    Put16(centraal, 0);
    Put16(centraal, 0x21);
    Put32(centraal, crc);
    Put32(centraal, grootte);
    Put32(centraal, grootte);
    Put16(centraal, static_cast<uint32_t>(d.naam.size()));
    Put16(centraal, static_cast<uint32_t>(extra.size()));
    // Three empty fields: comment length, disk number and internal attributes.
    Put16(centraal, 0);
    Put16(centraal, 0);
    Put16(centraal, 0);
    // The Unix mode sits in the upper 16 bits of the external attributes; this is where a reader
    // sees that an entry is a link or a FIFO.
    Put32(centraal, d.unixMode << 16);
    Put32(centraal, offset);
    centraal += d.naam + extra;
  }
  // The start of the directory must be noted before centraal is appended, since the end record
  // stores it.
  const uint32_t begin = static_cast<uint32_t>(uit.size());
  uit += centraal;
  Put32(uit, 0x06054b50);
  Put16(uit, 0);
  Put16(uit, 0);
  // The count is written twice, for this disk and for the whole archive; with a single disk both
  // are the same.
  Put16(uit, static_cast<uint32_t>(delen.size()));
  Put16(uit, static_cast<uint32_t>(delen.size()));
  Put32(uit, static_cast<uint32_t>(centraal.size()));
  Put32(uit, begin);
  Put16(uit, 0);
  return uit;
}

// Reads the whole file in binary, so \r\n and NUL bytes survive. A file that cannot be opened
// gives an empty string instead of an error, which is why tests check with fs::exists when a file
// should be gone.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Remembers the last progress report and can act at one chosen position. The fields are updated
// before bijPositie is called, and max and pos stay -1 until the first report.
class TotaalMeter : public PluginCallback {
 public:
  void ToonVoortgang(int maximum, int positie) override {
    max = maximum;
    pos = positie;
    if (bijPositie && positie == stopBij) bijPositie();
  }
  int max = -1, pos = -1;
  int stopBij = -1;
  std::function<void()> bijPositie;
};

// Gives every test a new temporary tree holding a program folder, the templates folder inside it
// and one installed add-on, Kaart, while a single server serves the whole suite. Installeer runs
// the real installer over a list of records; Beeld compares the folders before and after, and
// ExpectGeenResten looks for leftovers.
class PluginInstall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = fixtures::TestServer::Start(startFout_); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(server_, nullptr) << startFout_;
    // The server outlives a single test, so its replies and its request list are emptied here;
    // otherwise a count of requests would include those of an earlier test.
    server_->ClearReplies();
    server_->ClearRequests();
    ::setenv("HELMROD_TEST_CA_FILE", server_->CaFile().c_str(), 1);
    fs::create_directories(programma_);
    fs::create_directories(sjablonen_);
    fs::create_directories(temp_);
    omgeving_.programmaMap = programma_;
    omgeving_.sjablonenMap = sjablonen_;
    omgeving_.tempMap = temp_;
    // The limits are low so that tests can cross them cheaply: 41 entries against 40, an entry of
    // 60000 bytes against 50000 and a download of 200000 against 100000.
    omgeving_.http.connect_timeout_ms = 3000;
    omgeving_.http.total_timeout_ms = 3000;
    omgeving_.http.max_bytes = 100000;
    omgeving_.zip.max_entries = 40;
    omgeving_.zip.max_entry_bytes = 50000;
    omgeving_.zip.max_total_bytes = 200000;
    ZetAddOn();
  }
  // A fault that is still armed would otherwise strike in the next test.
  void TearDown() override { platform::ClearFaults(); }

  // The installed add-on that every refusal must leave as it is.
  void ZetAddOn() const {
    // The folder goes first, so files that an earlier installation added do not survive into the
    // next round.
    fs::remove_all(addOn_);
    Schrijf(addOn_ + "/kaart.hplg", "pluginname=Kaart\r\nversion=1\r\n");
    // The two configuration files, one with an upper-case extension and one in a subfolder, must
    // survive an update; oud.hsj and sub/weg.txt must not.
    Schrijf(addOn_ + "/instellingen.CFG", "oud=1");
    Schrijf(addOn_ + "/oud.hsj", "oude sjabloon");
    Schrijf(addOn_ + "/sub/diep.cfg", "diep");
    Schrijf(addOn_ + "/sub/weg.txt", "weg");
  }

  // Creates missing parent folders and replaces an existing file. The temporary stream closes at
  // the end of its statement, so the bytes are written out before the caller goes on.
  static void Schrijf(const std::string& pad, const std::string& tekst) {
    fs::create_directories(fs::path(pad).parent_path());
    std::ofstream(pad, std::ios::binary) << tekst;
  }

  // Every file and folder below root with its bytes and mode.
  static std::map<std::string, std::string> Beeld(const std::string& root) {
    std::map<std::string, std::string> beeld;
    if (!fs::exists(root)) return beeld;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      // lstat describes a link itself and not the file it points to, so a link that took the place
      // of a file would show up in the mode.
      struct stat st {};
      ::lstat(e.path().c_str(), &st);
      const std::string rel = fs::path(e.path()).lexically_relative(root).string();
      // st_mode holds the file type too, so a folder and an empty file differ although both have
      // no bytes here. Times are left out: rewriting a file with the same bytes and mode counts as
      // unchanged.
      beeld[rel] = std::to_string(st.st_mode) + ":" + (e.is_regular_file() ? Lees(e.path()) : "");
    }
    return beeld;
  }

  // The folder ends in a slash here, while ANewAddOnGetsItsFolder passes one without, so both
  // forms are covered.
  Plugin AddOnRecord(const std::string& download) const {
    Plugin p("Kaart", addOn_ + "/");
    p.download = download;
    return p;
  }

  // The list is taken by value and returned with the outcomes filled in, so the caller's records
  // stay as they were. The installer works through the address of lijst, hence WaitFor must come
  // before the return.
  std::vector<Plugin> Installeer(std::vector<Plugin> lijst, TotaalMeter* totaal = nullptr) {
    ThreadPlugin c;
    c.SetOmgeving(omgeving_);
    c.Start(&lijst, 3, {}, nullptr, nullptr, totaal);
    c.WaitFor();
    return lijst;
  }

  // No staging, aside or download folder is left anywhere.
  void ExpectGeenResten() const {
    // The whole temporary tree is walked and not just the templates folder, because some packages
    // replace files elsewhere in the program folder.
    for (const auto& e : fs::recursive_directory_iterator(tmp_.Path())) {
      const std::string naam = e.path().filename().string();
      // Searching backwards from position 0 can match at the very start alone, so a result of 0
      // means that the name begins with the prefix.
      EXPECT_NE(naam.rfind(".helmrod-nieuw-", 0), 0u) << e.path();
      EXPECT_NE(naam.rfind(".helmrod-oud-", 0), 0u) << e.path();
    }
    EXPECT_TRUE(fs::is_empty(temp_));
  }

  // A package that must install: a newer descriptor, a new template, a folder entry without data
  // and a binary file. The length 6 is given because the data contains a NUL, at which a plain
  // literal would be cut off.
  std::string GoedPakket() const {
    return MaakZip({{"kaart.hplg", "pluginname=Kaart\r\nversion=2\r\n"},
                    {"nieuw.hsj", "nieuwe sjabloon"},
                    {"plaatjes/", "", 040755},
                    {"plaatjes/a.png", std::string("\x89PNG\0\1", 6)}});
  }

  static fixtures::TestServer* server_;
  static std::string startFout_;
  // tmp_ must stay above the paths: members are initialised in the order of declaration, and the
  // paths below call tmp_.File or build on one another.
  fixtures::TempDir tmp_;
  const std::string programma_ = tmp_.File("programma");
  const std::string sjablonen_ = tmp_.File("programma/Helmrod sjablonen");
  const std::string addOn_ = sjablonen_ + "/Kaart";
  const std::string temp_ = tmp_.File("temp");
  PluginOmgeving omgeving_;
};

fixtures::TestServer* PluginInstall::server_ = nullptr;
std::string PluginInstall::startFout_;

TEST_F(PluginInstall, GoodPackageOverEverySourceKeepsTheKeepList) {
  server_->PutFile("k.zip", GoedPakket());
  const std::string lokaal = tmp_.File("k.zip");
  Schrijf(lokaal, GoedPakket());
  for (const std::string& bron :
       {server_->HttpUrl("/k.zip"), server_->HttpsUrl("/k.zip"), lokaal}) {
    // Each round starts from the old add-on again, with its folder at mode 0700, so the 0755
    // expected below cannot be left over from before.
    ZetAddOn();
    ::chmod(addOn_.c_str(), 0700);
    LogOpvang log;
    const auto lijst = Installeer({AddOnRecord(bron)});
    EXPECT_EQ(lijst[0].uitkomst, PluginUitkomst::Geinstalleerd) << bron;
    EXPECT_EQ(lijst[0].in_gebruik, 0);
    EXPECT_EQ(Lees(addOn_ + "/kaart.hplg"), "pluginname=Kaart\r\nversion=2\r\n");  // the package's
    EXPECT_EQ(Lees(addOn_ + "/instellingen.CFG"), "oud=1");
    EXPECT_EQ(Lees(addOn_ + "/sub/diep.cfg"), "diep");
    EXPECT_EQ(Lees(addOn_ + "/nieuw.hsj"), "nieuwe sjabloon");
    EXPECT_EQ(Lees(addOn_ + "/plaatjes/a.png"), std::string("\x89PNG\0\1", 6));
    EXPECT_FALSE(fs::exists(addOn_ + "/oud.hsj"));
    EXPECT_FALSE(fs::exists(addOn_ + "/sub/weg.txt"));
    struct stat st {};
    ::stat(addOn_.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ::stat((addOn_ + "/nieuw.hsj").c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // \xEF is the single Latin-1 byte for i with a diaeresis; the same word in UTF-8 would not
    // match.
    EXPECT_TRUE(log.Bevat("Invoegtoepassing Kaart ge\xEFnstalleerd")) << bron;
    ExpectGeenResten();
  }
  EXPECT_TRUE(fs::exists(lokaal));  // a local package stays
  const auto requests = server_->Requests();
  // One request for each of the two web sources; the local package must not reach the server.
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) EXPECT_EQ(r.path, "/k.zip");
}

TEST_F(PluginInstall, ANewAddOnGetsItsFolder) {
  const std::string lokaal = tmp_.File("k.zip");
  Schrijf(lokaal, GoedPakket());
  Plugin p("Nieuw", sjablonen_ + "/Nieuw");
  p.download = lokaal;
  EXPECT_EQ(Installeer({p})[0].uitkomst, PluginUitkomst::Geinstalleerd);
  EXPECT_EQ(Lees(sjablonen_ + "/Nieuw/nieuw.hsj"), "nieuwe sjabloon");
  ExpectGeenResten();
}

// Every bad package ends only its own record and leaves the add-on as it was.
TEST_F(PluginInstall, BadPackagesAreRefusedWhole) {
  const std::string goed = GoedPakket();
  // The end record stands at the very end of an archive, so half a file has lost it even if its
  // first entries are whole.
  std::string afgekapt = goed.substr(0, goed.size() / 2);
  std::vector<ZipDeel> veel;
  for (int i = 0; i < 41; ++i) veel.push_back({"f" + std::to_string(i), "x"});
  struct Geval {
    const char* naam;
    std::string bytes;
    const char* reden;  // in the log line after the error
  };
  // Several cases put a good entry before the bad one, so that a refusal after the first file must
  // still leave nothing behind. In "tien-gb" five bytes of data claim to be 10 GiB, which tests
  // the declared size, whereas "te-groot" really holds 60000 bytes.
  const std::vector<Geval> gevallen = {
      {"corrupt", "PK\x03\x04 dit is geen zip", "not a readable zip"},
      {"afgekapt", afgekapt, "not a readable zip"},
      {"crc", MaakZip({{"a.hsj", "aaaa"}, {"b.hsj", "bbbb", 0100644, 1}}), "CRC"},
      {"terug", MaakZip({{"a.hsj", "a"}, {"../x", "x"}}), "name refused"},
      {"absoluut", MaakZip({{"a.hsj", "a"}, {"/x", "x"}}), "name refused"},
      {"diep-terug", MaakZip({{"a.hsj", "a"}, {"a/../../x", "x"}}), "name refused"},
      {"backslash", MaakZip({{"a\\b.hsj", "a"}}), "name refused"},
      {"link", MaakZip({{"a.hsj", "a"}, {"l", "/etc/passwd", 0120777}}), "link"},
      {"fifo", MaakZip({{"p", "", 010644}}), "special"},
      {"dubbel", MaakZip({{"a.hsj", "a"}, {"a.hsj", "b"}}), ""},
      {"te-veel", MaakZip(veel), "more than 40 entries"},
      {"tien-gb", MaakZip({{"a.hsj", "klein", 0100644, 0, 10ull << 30}}), "larger than"},
      {"te-groot", MaakZip({{"a.hsj", std::string(60000, 'g')}}), "larger than"},
      {"descriptor", "pluginname=Kaart\r\nversion=9\r\n", "not a readable zip"},
  };
  for (const Geval& g : gevallen) {
    const std::string pakket = tmp_.File(std::string(g.naam) + ".zip");
    Schrijf(pakket, g.bytes);
    // Taken for each case just before the installation; the package itself lies outside this
    // folder and does not show in the comparison.
    const auto voor = Beeld(sjablonen_);
    LogOpvang log;
    const auto lijst = Installeer({AddOnRecord(pakket)});
    EXPECT_EQ(lijst[0].uitkomst, PluginUitkomst::Beschadigd) << g.naam;
    EXPECT_EQ(lijst[0].in_gebruik, 0) << g.naam;
    EXPECT_TRUE(log.Bevat("   FOUT: invoegtoepassing corrupt.")) << g.naam;
    bool reden = false;
    for (const std::string& r : log.regels) reden = reden || r.find(g.reden) != std::string::npos;
    EXPECT_TRUE(reden) << g.naam;
    EXPECT_EQ(Beeld(sjablonen_), voor) << g.naam;
    // The comparison above covers the templates folder; this looks one level higher, where a name
    // with ../ could end up.
    EXPECT_FALSE(fs::exists(programma_ + "/x")) << g.naam;
    ExpectGeenResten();
  }
}

// A damaged download ends its own record only, and goes.
TEST_F(PluginInstall, ADamagedDownloadEndsOnlyItsRecord) {
  server_->PutFile("stuk.zip", "PK\x03\x04 stuk");
  const std::string lokaal = tmp_.File("k.zip");
  Schrijf(lokaal, GoedPakket());
  Plugin nieuw("Nieuw", sjablonen_ + "/Nieuw/");
  nieuw.download = lokaal;
  const auto voor = Beeld(addOn_);
  // The damaged record comes first, so the success of the second proves that the run goes on after
  // a refusal.
  const auto lijst = Installeer({AddOnRecord(server_->HttpsUrl("/stuk.zip")), nieuw});
  EXPECT_EQ(lijst[0].uitkomst, PluginUitkomst::Beschadigd);
  EXPECT_EQ(lijst[1].uitkomst, PluginUitkomst::Geinstalleerd);
  EXPECT_EQ(Beeld(addOn_), voor);
  EXPECT_EQ(Lees(sjablonen_ + "/Nieuw/nieuw.hsj"), "nieuwe sjabloon");
  ExpectGeenResten();
}

TEST_F(PluginInstall, FailedDownloadsLeaveNothing) {
  fixtures::ScriptedReply kort;
  kort.body = GoedPakket();
  kort.cut = 40;
  server_->Reply("/kort.zip", kort);
  fixtures::ScriptedReply groot;
  groot.fill = "PK";
  groot.size = 200000;
  server_->Reply("/groot.zip", groot);
  fixtures::ScriptedReply naarHttp;
  naarHttp.redirect = server_->HttpUrl("/k.zip");
  server_->Reply("/naar-http.zip", naarHttp);
  // This package exists and is good, so the redirect and the URL with the other name cannot fail
  // merely because there is nothing to fetch.
  server_->PutFile("k.zip", GoedPakket());
  const auto voor = Beeld(sjablonen_);
  struct Geval {
    std::string bron;
    PluginUitkomst uitkomst;
  };
  // The ftp address has an outcome of its own, Geweigerd, but shares the log text of the failed
  // downloads.
  const std::vector<Geval> gevallen = {
      {server_->HttpUrl("/kort.zip"), PluginUitkomst::DownloadMislukt},
      {server_->HttpUrl("/groot.zip"), PluginUitkomst::DownloadMislukt},
      {server_->HttpUrl("/nergens.zip"), PluginUitkomst::DownloadMislukt},
      {server_->HttpsUrl("/naar-http.zip"), PluginUitkomst::DownloadMislukt},
      {server_->OtherNameUrl("/k.zip"), PluginUitkomst::DownloadMislukt},
      {"ftp://127.0.0.1/k.zip", PluginUitkomst::Geweigerd},
  };
  for (const Geval& g : gevallen) {
    LogOpvang log;
    const auto lijst = Installeer({AddOnRecord(g.bron)});
    EXPECT_EQ(lijst[0].uitkomst, g.uitkomst) << g.bron;
    EXPECT_TRUE(log.Bevat("FOUT: Downloaden is niet gelukt")) << g.bron;
    EXPECT_EQ(Beeld(sjablonen_), voor) << g.bron;
    ExpectGeenResten();
  }
  // Neither the step from HTTPS down to HTTP nor the URL with the other name may get as far as a
  // request for this package.
  for (const auto& r : server_->Requests()) EXPECT_NE(r.path, "/k.zip") << r.scheme;
}

TEST_F(PluginInstall, FilesInUseLeaveTheOldFolder) {
  const std::string lokaal = tmp_.File("k.zip");
  Schrijf(lokaal, GoedPakket());
  const auto voor = Beeld(sjablonen_);
  // Moving the old folder aside fails, as with a file that is open.
  platform::InjectFault(platform::FaultOp::Rename, "/Kaart");
  LogOpvang log;
  const auto lijst = Installeer({AddOnRecord(lokaal)});
  EXPECT_EQ(lijst[0].uitkomst, PluginUitkomst::InGebruik) << lijst[0].fout;
  // The folder could not be moved, so the record carries the in-use mark that the refusals of bad
  // packages leave at 0.
  EXPECT_EQ(lijst[0].in_gebruik, 1);
  EXPECT_TRUE(
      log.Bevat("[FOUT] Invoegtoepassing Kaart kan niet worden ge\xEFnstalleerd (er zijn "
                "nog \xE9\xE9n of meer bestanden in gebruik)"));
  EXPECT_EQ(Beeld(sjablonen_), voor);
  ExpectGeenResten();

  // The second rename (the new folder into place) fails: the old one goes back.
  platform::InjectFault(platform::FaultOp::Rename, "/Kaart", 2);
  // At this failure the old folder has already been moved aside, so the unchanged picture below
  // proves that it was put back and not just that nothing had begun.
  EXPECT_EQ(Installeer({AddOnRecord(lokaal)})[0].uitkomst, PluginUitkomst::InGebruik);
  EXPECT_EQ(Beeld(sjablonen_), voor);
  ExpectGeenResten();
}

TEST_F(PluginInstall, FoldersOutsideTheRuleAreRefused) {
  const std::string lokaal = tmp_.File("k.zip");
  Schrijf(lokaal, GoedPakket());
  const auto voor = Beeld(tmp_.File("programma"));
  // The templates folder itself with and without a slash, a folder one level too deep, a path that
  // climbs out with .. and the program folder: none lies directly below the templates folder.
  for (const std::string& map : {sjablonen_ + "/", sjablonen_, sjablonen_ + "/Kaart/sub/",
                                 sjablonen_ + "/../Kaart", programma_ + "/"}) {
    Plugin p("Kaart", map);
    p.download = lokaal;
    EXPECT_EQ(Installeer({p})[0].uitkomst, PluginUitkomst::Geweigerd) << map;
  }
  // The whole program folder is compared, because two of these paths lie outside the templates
  // folder.
  EXPECT_EQ(Beeld(tmp_.File("programma")), voor);
  ExpectGeenResten();
}

TEST_F(PluginInstall, TwoRecordsWithoutConnectionFillTheTotalGauge) {
  TotaalMeter totaal;
  LogOpvang log("FOUT: Downloaden");
  const auto lijst = Installeer(
      {AddOnRecord("http://127.0.0.1:1/a.zip"), AddOnRecord("http://127.0.0.1:1/b.zip")}, &totaal);
  // Every record counts for two steps, so two records make 4. A failed download must still account
  // for both of its steps, or the gauge would never reach its end.
  EXPECT_EQ(totaal.max, 4);
  EXPECT_EQ(totaal.pos, 4);
  EXPECT_EQ(log.regels.size(), 2u);
  for (const Plugin& p : lijst) {
    EXPECT_EQ(p.uitkomst, PluginUitkomst::DownloadMislukt);
    EXPECT_EQ(p.in_gebruik, 0);
  }
}

TEST_F(PluginInstall, AStopIsHonouredBetweenRecords) {
  const std::string lokaal = tmp_.File("k.zip");
  Schrijf(lokaal, GoedPakket());
  std::vector<Plugin> lijst = {AddOnRecord(lokaal), AddOnRecord(lokaal), AddOnRecord(lokaal)};
  TotaalMeter totaal;
  // The thread is built directly here because the test needs the object itself to call Terminate
  // on it. totaal is declared earlier and so outlives t, which reports to it.
  thrPlugin t(&lijst, 3, nullptr, nullptr, &totaal, omgeving_);
  totaal.stopBij = 2;  // the first record is done
  // Set before Resume, as the thread could otherwise pass position 2 before there is anything to
  // call.
  totaal.bijPositie = [&t] { t.Terminate(); };
  t.Resume();
  t.WaitFor();
  EXPECT_EQ(lijst[0].uitkomst, PluginUitkomst::Geinstalleerd);
  EXPECT_EQ(lijst[1].uitkomst, PluginUitkomst::NietGedaan);
  // The stop comes from within the report at position 2, so the first record keeps its result, and
  // the gauge stays at 2 of the 6 steps.
  EXPECT_EQ(lijst[2].uitkomst, PluginUitkomst::NietGedaan);
  EXPECT_EQ(totaal.pos, 2);
}

TEST_F(PluginInstall, ReportTemplatesAreReplacedAsOneAndTheProgramWaits) {
  const std::string s = programma_ + "/Helmrod sjablonen/";
  Schrijf(programma_ + "/rapporten.hplg", "version=1");
  // The old state mixes files that must be replaced, files that must go because the package lacks
  // them, and the user's own eigen.cfg and eigen.txt, which must stay.
  Schrijf(s + "helmrod.css", "oud css");
  Schrijf(s + "Hooks.html", "oude hooks");
  Schrijf(s + "Helmrod rapporten/a.hsj", "oud a");
  Schrijf(s + "Helmrod rapporten/eigen.cfg", "eigen");
  Schrijf(programma_ + "/Helmrod bestanden/5.bmp", "oud 5");
  Schrijf(programma_ + "/Helmrod bestanden/eigen.txt", "blijft");
  const std::string pakket = tmp_.File("r.zip");
  Schrijf(pakket, MaakZip({{"rapporten.hplg", "version=2"},
                           {"Helmrod sjablonen/helmrod.css", "nieuw css"},
                           {"Helmrod sjablonen/Helmrod rapporten/b.hsj", "nieuw b"},
                           {"Helmrod bestanden/6.bmp", "nieuw 6"}}));
  Plugin r("rapporten", programma_ + "/");
  // soort selects the way of installing: 2 for these report templates, 1 for the help pages and 0
  // for the program itself in the tests below.
  r.soort = 2;
  r.download = pakket;
  const auto voor = Beeld(programma_);

  // A failure half-way puts every file back.
  platform::InjectFault(platform::FaultOp::Rename, "6.bmp");
  // The whole program folder is compared after this, because the package writes to several folders
  // and a way back that forgot one of them would show.
  EXPECT_EQ(Installeer({r})[0].uitkomst, PluginUitkomst::InGebruik);
  EXPECT_EQ(Beeld(programma_), voor);
  ExpectGeenResten();
  platform::ClearFaults();

  EXPECT_EQ(Installeer({r})[0].uitkomst, PluginUitkomst::Geinstalleerd);
  EXPECT_EQ(Lees(programma_ + "/rapporten.hplg"), "version=2");
  EXPECT_EQ(Lees(s + "helmrod.css"), "nieuw css");
  EXPECT_FALSE(fs::exists(s + "Hooks.html"));  // a fixed file the package lacks goes
  EXPECT_EQ(Lees(s + "Helmrod rapporten/b.hsj"), "nieuw b");
  EXPECT_FALSE(fs::exists(s + "Helmrod rapporten/a.hsj"));
  EXPECT_EQ(Lees(s + "Helmrod rapporten/eigen.cfg"), "eigen");
  // Two old files in one folder fare differently: 5.bmp goes although the package brings 6.bmp
  // alone, while eigen.txt stays.
  EXPECT_FALSE(fs::exists(programma_ + "/Helmrod bestanden/5.bmp"));
  EXPECT_EQ(Lees(programma_ + "/Helmrod bestanden/6.bmp"), "nieuw 6");
  EXPECT_EQ(Lees(programma_ + "/Helmrod bestanden/eigen.txt"), "blijft");
  EXPECT_EQ(Lees(addOn_ + "/oud.hsj"), "oude sjabloon");  // add-ons are not touched
  ExpectGeenResten();

  // The program's own package is unpacked and waits; nothing is replaced.
  Schrijf(programma_ + "/helmrod", "oud programma");
  const std::string programma = tmp_.File("h.zip");
  Schrijf(programma, MaakZip({{"helmrod", "nieuw programma"}}));
  Plugin h("Helmrod", programma_ + "/");
  h.soort = 0;
  h.download = programma;
  EXPECT_EQ(Installeer({h})[0].uitkomst, PluginUitkomst::Klaargezet);
  EXPECT_EQ(Lees(programma_ + "/helmrod"), "oud programma");
  // The waiting folder is meant to remain, and ExpectGeenResten accepts it because its name has
  // neither of the two prefixes it looks for.
  EXPECT_EQ(Lees(programma_ + "/.helmrod-update/helmrod"), "nieuw programma");
  ExpectGeenResten();
}

TEST_F(PluginInstall, ProgramPartsNeedAWritableProgramFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write everywhere";
  const std::string pakket = tmp_.File("r.zip");
  Schrijf(pakket, MaakZip({{"help/index.html", "nieuw"}}));
  // Everything is written before the folder becomes read-only, since mode 0555 also stops the test
  // from creating files in it.
  Schrijf(programma_ + "/help/index.html", "oud");
  Plugin h("help", programma_ + "/");
  h.soort = 1;
  h.download = pakket;
  ::chmod(programma_.c_str(), 0555);
  // The mode is restored straight after the run and before the checks, so that the temporary tree
  // can be removed again whatever they find.
  const auto lijst = Installeer({h});
  ::chmod(programma_.c_str(), 0755);
  EXPECT_EQ(lijst[0].uitkomst, PluginUitkomst::NietOpgenomen);
  EXPECT_EQ(lijst[0].fout, programma_ + " (Geen toegang)");
  EXPECT_EQ(Lees(programma_ + "/help/index.html"), "oud");
}

}  // namespace

namespace {

TEST_F(PluginInstall, HelpPagesReplaceOnlyWhatThePackageBrings) {
  Schrijf(programma_ + "/help.hplg", "version=1");
  Schrijf(programma_ + "/help/index.html", "oud");
  Schrijf(programma_ + "/help/eigen.html", "blijft");
  const std::string pakket = tmp_.File("h.zip");
  Schrijf(pakket, MaakZip({{"help.hplg", "version=2"},
                           {"help/index.html", "nieuw"},
                           {"help/nieuw/pagina.html", "pagina"}}));
  // Unlike the report templates, help pages are replaced file by file: eigen.html stays although
  // the package lacks it, and help/nieuw is created although the archive has no entry for that
  // folder.
  Plugin h("help", programma_ + "/");
  h.soort = 1;
  h.download = pakket;
  EXPECT_EQ(Installeer({h})[0].uitkomst, PluginUitkomst::Geinstalleerd);
  EXPECT_EQ(Lees(programma_ + "/help.hplg"), "version=2");
  EXPECT_EQ(Lees(programma_ + "/help/index.html"), "nieuw");
  EXPECT_EQ(Lees(programma_ + "/help/eigen.html"), "blijft");
  EXPECT_EQ(Lees(programma_ + "/help/nieuw/pagina.html"), "pagina");
  ExpectGeenResten();
}

}  // namespace
