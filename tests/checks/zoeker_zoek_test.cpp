// The tree finder's search on a folder tree made here: the rows of each kind
// of file, looking into backups in memory only, hostile archive entries, a
// link loop, a link to the root, an unreadable folder, and that nothing is
// written or changed while it looks.
#include "checks/zoeker_zoek.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/hrd_version.h"
#include "fixtures/temp_dir.h"
#include "platform/file_io.h"
#include "store/stamboom_header.h"

namespace fs = std::filesystem;

namespace {

// Writes a 32-bit value low byte first, whatever the byte order of the machine. A string that ends
// before at + 4 is first grown with zero bytes, so 840 in a 844-byte string just fits.
void Le32(std::string& s, size_t at, uint32_t v) {
  if (s.size() < at + 4) s.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Makes the missing parent folders first, as an ofstream makes none. The stream is a temporary, so
// the file is flushed and closed at the end of the statement and the search can read it at once.
void Schrijf(const std::string& pad, const std::string& inhoud) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// A container header: format word, program version, person count.
std::string Container(uint32_t versie, uint32_t personen) {
  std::string s(StamboomHeader::kSize + 100, '\0');
  Le32(s, 0, StamboomHeader::kFormatHuidig);
  Le32(s, 916, versie);
  Le32(s, 1180, personen);
  return s;
}

// The first file of an older tree: word 999, the version at byte 840.
std::string OudeKop(uint32_t versie) {
  std::string s(844, '\0');
  Le32(s, 0, 999);
  Le32(s, 840, versie);
  return s;
}

// A person file: 20-byte header with the record length at byte 8.
std::string PersoonBestand(uint32_t lengte, size_t records) {
  // A record length of 0 still gets a body of 100 bytes, so such a file is not empty but offers no
  // length to divide by. Otherwise the size is 20 + length * records: 100 and 3 give 320 bytes,
  // and (320 - 20) / 100 gives back the 3 persons.
  std::string s(20 + (lengte == 0 ? 100 : lengte * records), '\x01');
  Le32(s, 8, lengte);
  return s;
}

// The CRC-32 of the zip format, bit by bit. 0u - (c & 1u) is all ones when the lowest bit is set
// and zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
uint32_t Crc32(const std::string& s) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// One entry for RuweZip. The declared size stands apart from the data, so an entry can claim far
// more than it holds.
struct RuweEntry {
  std::string naam;
  std::string data;  // stored as is (method 0) or a raw deflate stream (method 8)
  uint16_t methode = 0;
  uint64_t groot = 0;  // declared uncompressed size; 0: the data's size
};

// A zip written byte by byte, so that names and sizes can lie.
std::string RuweZip(const std::vector<RuweEntry>& entries) {
  std::string uit, centraal;
  // Both append low byte first, the order of all zip fields. The calls below are strung together
  // with commas and follow the field order of the format, so a call moved or dropped shifts each
  // field after it.
  auto u16 = [](std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); };
  auto u32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
  };
  for (const auto& e : entries) {
    // Taken before this entry appends anything: the central directory must point at the start of
    // the local header.
    const uint32_t offset = static_cast<uint32_t>(uit.size());
    const uint64_t groot = e.groot != 0 ? e.groot : e.data.size();
    // A size that does not fit 32 bits is written as 0xFFFFFFFF, which sends the reader to the
    // 64-bit extra field in the central directory.
    const bool zip64 = groot >= 0xFFFFFFFFu;
    const uint32_t crc = Crc32(e.data);
    u32(uit, 0x04034b50);
    u16(uit, zip64 ? 45 : 20), u16(uit, 0), u16(uit, e.methode), u16(uit, 0), u16(uit, 0x21);
    u32(uit, crc), u32(uit, static_cast<uint32_t>(e.data.size()));
    u32(uit, zip64 ? 0xFFFFFFFFu : static_cast<uint32_t>(groot));
    u16(uit, static_cast<uint16_t>(e.naam.size())), u16(uit, 0);
    uit += e.naam + e.data;
    u32(centraal, 0x02014b50);
    u16(centraal, 45), u16(centraal, zip64 ? 45 : 20), u16(centraal, 0), u16(centraal, e.methode);
    u16(centraal, 0), u16(centraal, 0x21), u32(centraal, crc);
    u32(centraal, static_cast<uint32_t>(e.data.size()));
    u32(centraal, zip64 ? 0xFFFFFFFFu : static_cast<uint32_t>(groot));
    // The extra field takes 12 bytes: 2 for its id, 2 for its length and 8 for the size. This
    // number must agree with what is appended after the name.
    u16(centraal, static_cast<uint16_t>(e.naam.size())), u16(centraal, zip64 ? 12 : 0);
    u16(centraal, 0), u16(centraal, 0), u16(centraal, 0), u32(centraal, 0), u32(centraal, offset);
    centraal += e.naam;
    if (zip64) {
      // Id 1 is the zip64 field. Its size goes low word first: 10 GiB is 0x280000000, so
      // 0x80000000 is written and then 2.
      u16(centraal, 1), u16(centraal, 8);
      u32(centraal, static_cast<uint32_t>(groot)),
          u32(centraal, static_cast<uint32_t>(groot >> 32));
    }
  }
  // Where the central directory starts, so it is read before the directory is appended. The end
  // record then repeats this offset with the directory's size and the entry count, and closes with
  // a comment length of 0.
  const uint32_t cdOffset = static_cast<uint32_t>(uit.size());
  uit += centraal;
  u32(uit, 0x06054b50), u16(uit, 0), u16(uit, 0);
  u16(uit, static_cast<uint16_t>(entries.size())), u16(uit, static_cast<uint16_t>(entries.size()));
  u32(uit, static_cast<uint32_t>(centraal.size())), u32(uit, cdOffset), u16(uit, 0);
  return uit;
}

// A good backup through libzip.
void Kopie(const std::string& pad,
           const std::vector<std::pair<std::string, std::string>>& entries) {
  int fout = 0;
  // Truncating starts from an empty archive even if the file exists. The ASSERTs leave only this
  // function, which must return void for them. SetUp then goes on, but googletest skips the test
  // body after a fatal failure there.
  zip_t* z = zip_open(pad.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &fout);
  ASSERT_NE(z, nullptr);
  for (const auto& [naam, data] : entries) {
    auto* kopie = new std::string(data);  // libzip reads it at close
    zip_source_t* src = zip_source_buffer(z, kopie->data(), kopie->size(), 0);
    ASSERT_GE(zip_file_add(z, naam.c_str(), src, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// Keeps what the search reports, in order of arrival, for the tests to look at afterwards. Stap is
// not overridden here; the test that stops a walk does that in a derived type.
struct Opvang : ZoekerMelder {
  std::vector<ZoekerRij> rijen;
  std::vector<std::string> mappen;
  void Map(const std::string& m) override { mappen.push_back(m); }
  void Rij(const ZoekerRij& r) override { rijen.push_back(r); }
};

// Every entry below a folder, links not followed: its kind, size, time and mode.
std::map<std::string, std::string> Opname(const fs::path& wortel) {
  // Two snapshots are equal only if no entry was added, removed or changed between them. The
  // change time is in it because a program cannot set it back as it can the modification time. The
  // access time is left out, since mere reading may move it.
  std::map<std::string, std::string> uit;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(wortel, fs::directory_options::none, ec), eind;
       it != eind; it.increment(ec)) {
    // Zeroed, so that a failed lstat gives zeros and not leftover memory, which could make two
    // equal trees differ.
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    uit[it->path().string()] =
        std::to_string(st.st_mode) + "/" + std::to_string(st.st_size) + "/" +
        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
        std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
  }
  return uit;
}

// The first row with this name, or null. The pointer goes into the vector and holds only as long
// as no row is added.
const ZoekerRij* Vind(const std::vector<ZoekerRij>& rijen, const std::string& naam) {
  for (const auto& r : rijen) {
    if (r.naam == naam) return &r;
  }
  return nullptr;
}

// Builds the whole tree anew for each test, as googletest makes a new fixture object every time. A
// file added in SetUp can change the expected rows and counts of several tests.
class ZoekerZoekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w = tmp.File("schijf");
    const uint32_t v42 = HrdVersion(4, 2, 0, 0).ToNumber();
    const uint32_t v32 = HrdVersion(3, 2, 0, 0).ToNumber();
    const uint32_t v34 = HrdVersion(3, 4, 0, 0).ToNumber();
    Schrijf(w + "/huidig.hrdf", Container(v42, 42));
    // Differs from the tree above in two ways: the extension is in capitals, and the fourth
    // version part is 5, for which a test tree marked Beta is expected.
    Schrijf(w + "/proef.HRDF", Container(HrdVersion(4, 2, 0, 5).ToNumber(), 7));
    // An older tree has its persons in a separate file. This one has Genealogie/oud.sp next to it;
    // zonder.hrd in the same folder has none and is expected as an error row that still shows its
    // version.
    Schrijf(w + "/oud/oud.hrd", OudeKop(v32));
    Schrijf(w + "/oud/Genealogie/oud.sp", PersoonBestand(100, 3));
    Schrijf(w + "/oud/zonder.hrd", OudeKop(v32));
    Schrijf(w + "/hlf/nieuw.hrd", OudeKop(v34));
    // The 3.4 tree has another folder spelling and file name for its persons. The body is 500
    // bytes with records of 50, so 10 persons are expected.
    Schrijf(w + "/hlf/genealogie/nieuw_sp.hlf", PersoonBestand(50, 10));
    Schrijf(w + "/nul/nul.hrd", OudeKop(v32));
    Schrijf(w + "/nul/Genealogie/nul.sp", PersoonBestand(0, 0));
    std::string vreemd = Container(v42, 5);
    // Only the first word is spoiled; version and count stay good. That the file gives no row is
    // therefore due to the format word alone.
    Le32(vreemd, 0, 0x12345678);
    Schrijf(w + "/vreemd.hrd", vreemd);
    // Starts with the signature of a zip entry, but no archive follows. The space after \x04 is
    // needed: a hex escape runs on over hex digits, so a "d" right behind it would be swallowed.
    Schrijf(w + "/kapot.hrx", "PK\x03\x04 dit is geen archief");
    fs::create_directories(w + "/kopie");
    Kopie(w + "/kopie/twee.hrx", {{"home/a/eerste.hrdf", Container(v42, 11)},
                                  {"home/b/tweede.hrdf", Container(v42, 12)},
                                  {"home/b/tweede.log", "log"}});
    // A raw deflate stream of one stored block holding a tree header.
    const std::string kop = Container(v42, 99);
    // The first byte says last block, stored without compression. Then come the 16-bit length and
    // its complement, both low byte first, and the bytes themselves. The length field limits the
    // header to 65535 bytes.
    std::string deflate = "\x01";
    deflate += char(kop.size() & 0xFF), deflate += char(kop.size() >> 8);
    deflate += char(~kop.size() & 0xFF), deflate += char((~kop.size() >> 8) & 0xFF);
    deflate += kop;
    // Two names that point outside the archive's own folder, one by ".." and one by a leading
    // slash, and an entry that declares 10 GiB while its stream holds one header. The first two
    // must give no row, the third an error row.
    Schrijf(w + "/boos/boos.hrx", RuweZip({{"../x.hrdf", kop, 0, 0},
                                           {"/x.hrdf", kop, 0, 0},
                                           {"groot.hrdf", deflate, 8, 10ull << 30}}));
    Schrijf(w + "/bin/helmrod", "#!/bin/sh\n");
    Schrijf(w + "/bin/helmrod.cfg", "[x]\n");
    Schrijf(w + "/bin/helmrod.txt", "x");
    Schrijf(w + "/share/helmrod/help/index.html", "<p>");
    Schrijf(w + "/dicht/binnen.hrdf", Container(v42, 1));
    // The link's target is taken from the folder it stands in, so oud/terug leads back to the top
    // of the tree and following it would never end.
    fs::create_directory_symlink("..", w + "/oud/terug");
    fs::create_directory_symlink("/", w + "/naarwortel");
    fs::create_symlink(w + "/huidig.hrdf", w + "/link.hrdf");
  }
  // Injected faults are not part of the fixture and would last into the next test. TearDown also
  // runs after a failed ASSERT.
  void TearDown() override { platform::ClearFaults(); }

  fixtures::TempDir tmp;
  std::string w;
};

TEST_F(ZoekerZoekTest, ClassifiesEveryKindAndOnlyReads) {
  // Covers the whole temporary folder and not just the searched part, so that something unpacked
  // beside it would show too. It must be taken before the search starts.
  const auto voor = Opname(tmp.Path());
  platform::InjectFault(platform::FaultOp::ReadDir, "/dicht");
  Opvang opvang;
  ZoekerZoektocht tocht(ZoekerOpties{}, opvang);
  ASSERT_TRUE(tocht.Zoek(w));
  EXPECT_EQ(Opname(tmp.Path()), voor);
  // The unreadable folder is counted, and yet Zoek answered true: one failure does not end the
  // walk.
  EXPECT_EQ(tocht.Onleesbaar(), 1);

  struct Verwacht {
    std::string naam;
    ZoekerSoort soort;
    std::string versie, personen, map;
  };
  const std::string kopie = w + "/kopie/twee.hrx";
  // A dash stands where a version or count could not be had; the configuration and help rows have
  // an empty version instead. For a tree in a backup, map is the backup file itself.
  const std::vector<Verwacht> tabel = {
      {"huidig.hrdf", ZoekerSoort::Stamboom, "4.2", "42", w},
      {"proef.HRDF", ZoekerSoort::TestStamboom, "4.2.0.5 (Beta)", "7", w},
      {"oud.hrd", ZoekerSoort::Stamboom, "3.2", "3", w + "/oud"},
      {"zonder.hrd", ZoekerSoort::Fout, "3.2", "-", w + "/oud"},
      {"nieuw.hrd", ZoekerSoort::Stamboom, "3.4", "10", w + "/hlf"},
      {"nul.hrd", ZoekerSoort::Stamboom, "3.2", "-", w + "/nul"},
      {"kapot", ZoekerSoort::VeiligKopie, "-", "-", w},
      {"eerste.hrdf", ZoekerSoort::VeiligKopie, "4.2", "11", kopie},
      {"tweede.hrdf", ZoekerSoort::VeiligKopie, "4.2", "12", kopie},
      {"groot.hrdf", ZoekerSoort::Fout, "-", "-", w + "/boos/boos.hrx"},
      {"helmrod.cfg", ZoekerSoort::Configuratie, "", "-", w + "/bin"},
      {"help", ZoekerSoort::Helpbestand, "", "-", w + "/share/helmrod"},
  };
  for (const auto& t : tabel) {
    SCOPED_TRACE(t.naam);
    const ZoekerRij* r = Vind(opvang.rijen, t.naam);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->soort, t.soort);
    EXPECT_EQ(r->versie, t.versie);
    EXPECT_EQ(r->personen, t.personen);
    EXPECT_EQ(r->map, t.map);
  }
  // The program file itself: its version comes from the file, not checked here.
  ASSERT_NE(Vind(opvang.rijen, "helmrod"), nullptr);
  // Opening or deleting a backup's row acts on the backup.
  EXPECT_EQ(Vind(opvang.rijen, "eerste.hrdf")->pad, kopie);
  EXPECT_EQ(Vind(opvang.rijen, "kapot")->pad, w + "/kapot.hrx");
  EXPECT_EQ(Vind(opvang.rijen, "huidig.hrdf")->pad, w + "/huidig.hrdf");
  // The foreign first word, the unsafe entry names, the link, the unread
  // folder and the other program names give nothing.
  EXPECT_EQ(opvang.rijen.size(), tabel.size() + 1);
  // The count, 12 rows of the table and the program file, already rules these out. The names tell
  // which one slipped through when it fails.
  for (const auto& r : opvang.rijen) {
    EXPECT_NE(r.naam, "vreemd.hrd");
    EXPECT_NE(r.naam, "x.hrdf");
    EXPECT_NE(r.naam, "link.hrdf");
    EXPECT_NE(r.naam, "binnen.hrdf");
  }
  // Neither the loop nor the root link was entered.
  for (const auto& m : opvang.mappen) {
    EXPECT_EQ(m.find("terug"), std::string::npos) << m;
    EXPECT_EQ(m.find("naarwortel"), std::string::npos) << m;
  }
}

TEST_F(ZoekerZoekTest, WhatToSearchChoosesTheKinds) {
  struct Geval {
    ZoekerOpties opties;
    std::vector<std::string> namen;
  };
  // The options start with all three kinds on, so each variant here leaves one on.
  ZoekerOpties alleenKopie;
  alleenKopie.stambomen = false;
  alleenKopie.programma = false;
  ZoekerOpties alleenProgramma;
  alleenProgramma.stambomen = false;
  alleenProgramma.veiligkopie = false;
  const std::vector<Geval> gevallen = {
      // Trees inside backups are listed even without "Stambomen".
      {alleenKopie, {"eerste.hrdf", "groot.hrdf", "kapot", "tweede.hrdf"}},
      {alleenProgramma, {"helmrod", "helmrod.cfg", "help"}},
  };
  for (const auto& g : gevallen) {
    Opvang opvang;
    ZoekerZoektocht tocht(g.opties, opvang);
    tocht.Zoek(w);
    std::vector<std::string> namen;
    for (const auto& r : opvang.rijen) namen.push_back(r.naam);
    // The order in which a folder lists its entries is not fixed, so the names are sorted, and the
    // expected lists above must be in sorted order too. Comparing whole lists also catches a row
    // too many.
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, g.namen);
  }
}

TEST_F(ZoekerZoekTest, DepthBoundEndsADeepWalk) {
  std::string diep = w + "/diep";
  // Puts the file seven folders below the start, diep and six times d, well past the bound of 3.
  // The search still answers true: the bound cuts off a branch and is no interruption.
  for (int i = 0; i < 6; ++i) diep += "/d";
  Schrijf(diep + "/onder.hrdf", Container(HrdVersion(4, 2, 0, 0).ToNumber(), 1));
  ZoekerOpties opties;
  opties.maxDiepte = 3;
  Opvang opvang;
  ZoekerZoektocht tocht(opties, opvang);
  EXPECT_TRUE(tocht.Zoek(w));
  EXPECT_EQ(Vind(opvang.rijen, "onder.hrdf"), nullptr);
}

TEST_F(ZoekerZoekTest, AStepAnsweringNoEndsTheWalk) {
  struct Stopper : Opvang {
    int stappen = 0;
    // Answers yes to steps 1 and 2 and no to step 3. The count of exactly 3 afterwards shows that
    // no further step was asked for.
    bool Stap() override { return ++stappen < 3; }
  } stopper;
  ZoekerZoektocht tocht(ZoekerOpties{}, stopper);
  EXPECT_FALSE(tocht.Zoek(w));
  EXPECT_EQ(stopper.stappen, 3);
}

TEST(ZoekerWortels, MountsBecomeFourGroups) {
  const std::string mounts =
      "/dev/sda2 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "devtmpfs /dev devtmpfs rw 0 0\n"
      "/dev/sda3 /home ext4 rw 0 0\n"
      "/dev/sdb1 /media/jan/STICK vfat rw 0 0\n"
      "/dev/sdc1 /mnt/kaart\\040twee exfat rw 0 0\n"
      "server:/data /mnt/nas nfs4 rw 0 0\n"
      "//pc/deel /mnt/deel cifs rw 0 0\n"
      "jan@host: /mnt/ssh fuse.sshfs rw 0 0\n"
      "/dev/sr0 /media/cdrom iso9660 ro 0 0\n";
  // The callback answers yes for sdc1 alone, which makes /mnt/kaart twee removable. The stick on
  // sdb1 gets a no and is still expected as removable. The \040 in the text is the mount table's
  // octal escape for a space and must come back as one.
  const auto wortels = ZoekerWortelsUit(mounts, "/home/jan",
                                        [](const std::string& dev) { return dev == "/dev/sdc1"; });
  struct Verwacht {
    std::string pad;
    ZoekerGroep groep;
    bool aan;
  };
  // Compared by position, so the order counts: the home folder first, though it is no mount, then
  // 8 of the 12 mounts; proc, sysfs, tmpfs and devtmpfs drop out. Only the fixed group starts
  // switched on.
  const std::vector<Verwacht> verwacht = {
      {"/home/jan", ZoekerGroep::Vast, true},
      {"/", ZoekerGroep::Vast, true},
      {"/home", ZoekerGroep::Vast, true},
      {"/media/jan/STICK", ZoekerGroep::Verwisselbaar, false},
      {"/mnt/kaart twee", ZoekerGroep::Verwisselbaar, false},
      {"/mnt/nas", ZoekerGroep::Netwerk, false},
      {"/mnt/deel", ZoekerGroep::Netwerk, false},
      {"/mnt/ssh", ZoekerGroep::Netwerk, false},
      {"/media/cdrom", ZoekerGroep::Cdrom, false},
  };
  ASSERT_EQ(wortels.size(), verwacht.size());
  for (size_t i = 0; i < verwacht.size(); ++i) {
    SCOPED_TRACE(verwacht[i].pad);
    EXPECT_EQ(wortels[i].pad, verwacht[i].pad);
    EXPECT_EQ(wortels[i].groep, verwacht[i].groep);
    EXPECT_EQ(wortels[i].aan, verwacht[i].aan);
  }
}

}  // namespace
