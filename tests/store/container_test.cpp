// The container file: stored names, golden bytes, refusal of damaged or
// hostile containers, and the atomic replacement of the old container.
#include "store/container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/progress.h"
#include "fixtures/temp_dir.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "store/stamboom_tables.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

std::string Lees(const std::string& pad) {
  std::string s;
  EXPECT_TRUE(platform::ReadWholeFile(pad, s)) << pad;
  return s;
}

void Schrijf(const std::string& pad, const std::string& inhoud) {
  std::ofstream(pad, std::ios::binary) << inhoud;
}

std::string Le32(uint32_t v) {
  uint8_t b[4];
  platform::PutLe32(b, v);
  return std::string(reinterpret_cast<char*>(b), 4);
}

std::string Item(const std::string& naam, const std::string& inhoud) {
  return Le32(static_cast<uint32_t>(naam.size())) + naam +
         Le32(static_cast<uint32_t>(inhoud.size())) + inhoud;
}

std::string HeaderBytes(const StamboomHeader& h) {
  const auto b = record_codec::Encode(h);
  return std::string(b.begin(), b.end());
}

std::vector<std::string> Bestanden(const std::string& map) {
  std::vector<std::string> namen;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(map, ec))
    namen.push_back(e.path().filename().string());
  std::sort(namen.begin(), namen.end());
  return namen;
}

class StopNa : public Voortgang {
 public:
  explicit StopNa(int stappen) : stappen_(stappen) {}
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return --stappen_ < 0; }

 private:
  int stappen_;
};

TEST(ContainerNames, StoredNamesRoundTripForEveryFileOfTheTree) {
  for (const std::string boom :
       {"Smit", "Profiel-File", "a", "FILE", "fi", "x y", "De Vr\xC3\xA9s"}) {
    for (const std::string& suffix : StamboomSuffixen()) {
      const std::string naam = boom + suffix + ".hlf";
      SCOPED_TRACE(naam);
      const auto opgeslagen = container::OpgeslagenNaam(naam, boom);
      ASSERT_TRUE(opgeslagen.has_value());
      EXPECT_EQ(container::BestandsnaamVan(*opgeslagen, boom), naam);
      std::string terug;
      EXPECT_EQ(container::ControleerNaam(*opgeslagen, boom, terug), "");
      EXPECT_EQ(terug, naam);
    }
  }
}

TEST(ContainerNames, TreeNameBeforeTheSuffixIsReplacedInAnyCase) {
  EXPECT_EQ(container::OpgeslagenNaam("Smit_sp.hlf", "Smit"), "file_sp.hlf");
  EXPECT_EQ(container::OpgeslagenNaam("Profiel-File_sp.hlf", "Profiel-File"), "file_sp.hlf");
  // The letters the name shares with the suffix stay.
  EXPECT_EQ(container::OpgeslagenNaam("a_ma.hlf", "a"), "file_ma.hlf");
  EXPECT_EQ(container::OpgeslagenNaam("A_aa.hlf", "a"), "file_aa.hlf");
  EXPECT_EQ(container::OpgeslagenNaam("hlf.hlf", "hlf"), "file.hlf");
  EXPECT_EQ(container::OpgeslagenNaam("__sp.hlf", "_"), "file_sp.hlf");
  EXPECT_EQ(container::OpgeslagenNaam("De Vr\xC3\xA9s.hlf", "De Vr\xC3\xA9s"), "file.hlf");
  // A renamed container unpacks under its new name.
  EXPECT_EQ(container::BestandsnaamVan("FILE_sp.hlf", "Jansen"), "Jansen_sp.hlf");
  EXPECT_EQ(container::BestandsnaamVan("file_ma.hlf", "Ma"), "Ma_ma.hlf");
}

// The stored names of a whole container as they were written before: every
// occurrence of the packing name replaced, also inside the suffixes.
std::vector<std::string> VroegereNamen(const std::string& naam,
                                       const std::vector<std::string>& suffixen) {
  std::vector<std::string> uit;
  for (const std::string& suffix : suffixen) {
    std::string tekst = naam + suffix + ".hlf";
    std::string klein = tekst;
    std::string woord = naam;
    for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : woord) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string o;
    for (size_t i = 0; i < tekst.size();) {
      if (klein.compare(i, woord.size(), woord) == 0) {
        o += "file";
        i += woord.size();
      } else {
        o += tekst[i++];
      }
    }
    uit.push_back(o);
  }
  return uit;
}

TEST(ContainerNames, FormerNamesAreReadByThePackingNameThatExplainsThemAll) {
  std::vector<std::string> zonder;  // the files every tree has
  for (const std::string& s : StamboomSuffixen()) {
    if (s != kSuffixNotities && s != kSuffixBladwijzers) zonder.push_back(s);
  }
  std::vector<std::string> met = zonder;
  met.push_back(kSuffixNotities);
  met.push_back(kSuffixBladwijzers);
  struct Geval {
    std::string gepakt;  // the name the container was packed under
    std::vector<std::string> suffixen;
    std::string gelezen;  // the name it is read under
  };
  const Geval gevallen[] = {
      {"C", zonder, "Kopie"}, {"c", met, "C"},      {"Ma", zonder, "Anders"},
      {"Ma", met, "at"},      {"At", met, "Kopie"}, {"At", zonder, "Kopie"},
      {"At", met, "at"},      {"hlf", met, "x"},    {"_", met, "Smit"},
      {"L", zonder, "Smit"},  {"i", met, "Smit"},   {"xpi", zonder, "Smit"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.gepakt + " read as " + g.gelezen + ", " + std::to_string(g.suffixen.size()));
    std::vector<std::string> namen;
    ASSERT_EQ(container::BepaalBestandsnamen(VroegereNamen(g.gepakt, g.suffixen), g.gelezen, namen),
              "");
    ASSERT_EQ(namen.size(), g.suffixen.size());
    for (size_t i = 0; i < namen.size(); ++i) {
      EXPECT_EQ(namen[i], g.gelezen + g.suffixen[i] + ".hlf");
    }
  }
  // "file_file.hlf" beside the material table: the notes of "At" or the
  // bookmarks of "Tb"; under another name nothing tells which.
  std::vector<std::string> namen;
  std::vector<std::string> opgeslagen = VroegereNamen("At", zonder);
  opgeslagen.push_back("file_file.hlf");
  EXPECT_EQ(container::BepaalBestandsnamen(opgeslagen, "Kopie", namen),
            "bestandsnaam [file_file.hlf] geweigerd: geen bestand van deze stamboom");
  EXPECT_EQ(container::BepaalBestandsnamen(opgeslagen, "tb", namen), "");
  EXPECT_EQ(namen.back(), "tb_tb.hlf");
  // A name that could leave the folder is refused whatever explains the rest.
  opgeslagen = VroegereNamen("C", zonder);
  opgeslagen.push_back("../file_filed.hlf");
  EXPECT_NE(
      container::BepaalBestandsnamen(opgeslagen, "C", namen).find("[../file_filed.hlf] geweigerd"),
      std::string::npos);
}

TEST(ContainerNames, HostileOrForeignNamesAreRefused) {
  const std::string cases[] = {
      "../x", "/tmp/x",     "file/../x.hlf", "..",        "file\\sp.hlf",    "file_sp.hlf\x01",
      "",     "C:file.hlf", "file_zz.hlf",   "other.txt", "file_sp.hlf.exe", std::string(260, 'a')};
  for (const std::string& naam : cases) {
    std::string uit = "ongewijzigd";
    EXPECT_NE(container::ControleerNaam(naam, "Smit", uit), "") << naam;
    EXPECT_EQ(uit, "ongewijzigd") << naam;
  }
}

class ContainerTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::ClearFaults(); }

  // A work folder of the tree Smit with a header file, an empty record file
  // and a pool, and an unrelated file that is not packed.
  std::string MaakWerkmap() {
    const std::string map = dir_.File("werk");
    fs::create_directories(map);
    Schrijf(map + "/Smit.hlf", "HDR");
    Schrijf(map + "/Smit_sp.hlf", "");
    Schrijf(map + "/Smit_an.hlf", std::string("J\0n", 3));
    Schrijf(map + "/notes.txt", "niet inpakken");
    platform::SetFileAttributes(map + "/Smit_an.hlf", platform::kAttrArchive);
    return map;
  }

  TempDir dir_;
  GeenVoortgang voortgang_;
};

TEST_F(ContainerTest, PackWritesGoldenBytesAndUnpackRestoresTheFiles) {
  const std::string werk = MaakWerkmap();
  const std::string doel = dir_.File("Smit.hrdf");
  StamboomHeader h;
  h.lastPersonId = 77;
  ASSERT_TRUE(PackContainer(h, 5, 0x01020304, werk, "Smit", doel, voortgang_));

  StamboomHeader verwacht;
  verwacht.formatWord = StamboomHeader::kFormatHuidig;
  verwacht.lastPersonId = 77;
  verwacht.personCount = 5;
  verwacht.programVersion = 0x01020304;
  // By name without regard to case: "." before "_", then "_an" before "_sp".
  EXPECT_EQ(Lees(doel), HeaderBytes(verwacht) + Item("file.hlf", "HDR") +
                            Item("file_an.hlf", std::string("J\0n", 3)) + Item("file_sp.hlf", ""));
  EXPECT_TRUE(platform::IsReadOnly(doel));
  for (const char* f : {"/Smit.hlf", "/Smit_sp.hlf", "/Smit_an.hlf"}) {
    EXPECT_FALSE(platform::HasArchiveMark(werk + f)) << f;
    EXPECT_TRUE(platform::IsReadOnly(werk + f)) << f;
  }
  EXPECT_FALSE(platform::FileExists(doel + "_tmp"));

  // Unpacked under a new name, as after renaming the container.
  const std::string uit = dir_.File("uit");
  StamboomHeader gelezen;
  gelezen.changed = 1;
  std::string melding;
  ASSERT_TRUE(UnpackContainer(gelezen, doel, "Jansen", uit, voortgang_, &melding)) << melding;
  EXPECT_EQ(HeaderBytes(gelezen), HeaderBytes(verwacht));
  EXPECT_EQ(Bestanden(uit),
            (std::vector<std::string>{"Jansen.hlf", "Jansen_an.hlf", "Jansen_sp.hlf"}));
  EXPECT_EQ(Lees(uit + "/Jansen_an.hlf"), std::string("J\0n", 3));
  EXPECT_EQ(Lees(uit + "/Jansen_sp.hlf"), "");
  EXPECT_TRUE(platform::IsReadOnly(uit + "/Jansen.hlf"));
  EXPECT_FALSE(platform::HasArchiveMark(uit + "/Jansen.hlf"));
}

// Packed, a "*.hlf" that is no file of the tree would make the container
// unreadable: it stays out, and the tree's own files go in.
TEST_F(ContainerTest, AStrayTableFileStaysOutSoTheContainerOpens) {
  const std::string werk = MaakWerkmap();
  Schrijf(werk + "/Ander.hlf", "vreemd");
  Schrijf(werk + "/Smit_zz.hlf", "vreemd");
  const std::string doel = dir_.File("Smit.hrdf");
  StamboomHeader h;
  ASSERT_TRUE(PackContainer(h, 0, 0, werk, "Smit", doel, voortgang_));
  EXPECT_EQ(ControleerContainer(doel, "Smit"), "");
  StamboomHeader gelezen;
  std::string melding;
  ASSERT_TRUE(UnpackContainer(gelezen, doel, "Smit", dir_.File("uit"), voortgang_, &melding))
      << melding;
  EXPECT_EQ(Bestanden(dir_.File("uit")),
            (std::vector<std::string>{"Smit.hlf", "Smit_an.hlf", "Smit_sp.hlf"}));
}

TEST_F(ContainerTest, HeaderOnlyContainerUnpacksToAnEmptyFolder) {
  const std::string bron = dir_.File("Leeg.hrdf");
  StamboomHeader h;
  h.formatWord = StamboomHeader::kFormatHuidig;
  h.changed = 1;
  Schrijf(bron, HeaderBytes(h));
  StamboomHeader gelezen;
  ASSERT_TRUE(UnpackContainer(gelezen, bron, "Leeg", dir_.File("uit"), voortgang_));
  EXPECT_EQ(gelezen.changed, 0u);  // cleared on unpack
  EXPECT_TRUE(Bestanden(dir_.File("uit")).empty());
}

// Each damaged container is refused whole: the header keeps its value, no
// file is written and the folder the unpack made is gone again.
TEST_F(ContainerTest, DamagedOrHostileContainersAreRefusedWithNothingWritten) {
  StamboomHeader h;
  h.formatWord = StamboomHeader::kFormatHuidig;
  const std::string kop = HeaderBytes(h);
  const std::string goed = kop + Item("file.hlf", "HDR") + Item("file_sp.hlf", "0123456789");
  const std::string buiten = dir_.File("x");  // where "../x" from the work folder leads
  struct Case {
    std::string naam;
    std::string bytes;
    std::string reden;  // part of the message
  };
  const std::vector<Case> cases = {
      {"header cut", kop.substr(0, 1000), "stamboomrecord is onvolledig"},
      {"cut in a name length", goed.substr(0, kop.size() + 2), "lengte van een bestandsnaam"},
      {"cut in a name", goed.substr(0, kop.size() + 6), "afgebroken in een bestandsnaam"},
      {"cut in a content length", goed.substr(0, kop.size() + 14), "lengte van [file.hlf]"},
      {"cut in the content", goed.substr(0, goed.size() - 3), "afgebroken in [file_sp.hlf]"},
      {"name length past the limit", kop + Le32(260) + std::string(260, 'f'), "ongeldige lengte"},
      {"name length 0", kop + Le32(0) + Le32(0), "ongeldige lengte"},
      {"content length past the end",
       kop + Item("file.hlf", "") + Le32(11) + "file_sp.hlf" + Le32(0xFFFFFFF0u) + "x",
       "afgebroken in [file_sp.hlf]"},
      {"parent folder", kop + Item("file.hlf", "ok") + Item("../x", "boos"), "geweigerd"},
      {"absolute path", kop + Item("file.hlf", "ok") + Item(buiten, "boos"), "geweigerd"},
      {"not a file of the tree", kop + Item("file_zz.hlf", "?"), "geen bestand van deze stamboom"},
      {"same file twice", kop + Item("file.hlf", "1") + Item("FILE.hlf", "2"), "twee keer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    const std::string bron = dir_.File("Smit.hrdf");
    Schrijf(bron, c.bytes);
    const std::string doel = dir_.File("werk_" + std::to_string(&c - cases.data()));
    StamboomHeader gelezen;
    gelezen.lastPersonId = 42;
    std::string melding;
    EXPECT_FALSE(UnpackContainer(gelezen, bron, "Smit", doel, voortgang_, &melding));
    EXPECT_NE(melding.find(c.reden), std::string::npos) << melding;
    EXPECT_EQ(gelezen.lastPersonId, 42u);
    EXPECT_FALSE(fs::exists(doel));
    EXPECT_FALSE(fs::exists(buiten));
  }
}

// A container that stops where one of its files ends reads like a whole
// one; what tells it apart is a file that every tree of its format holds.
// Trees of older formats lack the tables that came later (the load adds
// them), the notes and the bookmarks come and go, and the header file is
// never read: none of those make a container damaged. The whole-tree
// unpack refuses the same containers, and writes nothing.
TEST_F(ContainerTest, AContainerWithoutAFileItsFormatAlwaysHoldsIsDamaged) {
  const std::vector<std::string> groepen = {"_gr", "_gri", "_ci", "_cii", "_gl", "_gt", "_mt"};
  const std::vector<std::string> matches = {"_mm", "_mmi", "_mv", "_mvi", "_mu"};
  struct Geval {
    const char* naam;
    uint32_t woord;
    std::vector<std::string> zonder;  // suffixes left out
    std::string reden;                // empty: sound
  };
  std::vector<std::string> oud = matches;
  oud.insert(oud.end(), groepen.begin(), groepen.end());
  const std::vector<Geval> gevallen = {
      {"every file", StamboomHeader::kFormatHuidig, {}, ""},
      {"without header file, notes and bookmarks",
       StamboomHeader::kFormatHuidig,
       {"", "_at", "_tb"},
       ""},
      {"cut before the last file",
       StamboomHeader::kFormatHuidig,
       {"_xpi"},
       "[file_xpi.hlf] ontbreekt"},
      {"without the person file",
       StamboomHeader::kFormatHuidig,
       {"_sp"},
       "[file_sp.hlf] ontbreekt"},
      {"without a match file", StamboomHeader::kFormatHuidig, {"_mu"}, "[file_mu.hlf] ontbreekt"},
      {"without a group file", StamboomHeader::kFormatHuidig, {"_gl"}, "[file_gl.hlf] ontbreekt"},
      {"without a pool of the first trees",
       StamboomHeader::kFormatHuidig,
       {"_aa"},
       "[file_aa.hlf] ontbreekt"},
      {"groups, no matches yet", StamboomHeader::kFormatGroepen, matches, ""},
      {"groups, no matches yet, without a group file",
       StamboomHeader::kFormatGroepen,
       {"_mm", "_gri"},
       "[file_gri.hlf] ontbreekt"},
      {"groups' word, none of their files", StamboomHeader::kFormatGroepen, oud, ""},
      {"first container", StamboomHeader::kFormatContainer, oud, ""},
      {"first container, without an index",
       StamboomHeader::kFormatContainer,
       {"_mm", "_kp"},
       "[file_kp.hlf] ontbreekt"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    StamboomHeader h;
    h.formatWord = g.woord;
    std::string bytes = HeaderBytes(h);
    for (const std::string& suffix : StamboomSuffixen()) {
      if (std::find(g.zonder.begin(), g.zonder.end(), suffix) != g.zonder.end()) continue;
      bytes += Item("file" + suffix + ".hlf", suffix);
    }
    const std::string bron = dir_.File("Smit.hrdf");
    Schrijf(bron, bytes);
    // Read as any set of the tree's files, each container is sound.
    EXPECT_EQ(ControleerContainer(bron, "Smit"), "");
    const std::string reden = ControleerContainer(bron, "Smit", true);
    const std::string doel = dir_.File("werk");
    StamboomHeader gelezen;
    std::string melding;
    const bool uitgepakt = UnpackContainer(gelezen, bron, "Smit", doel, voortgang_, &melding, true);
    if (g.reden.empty()) {
      EXPECT_EQ(reden, "");
      EXPECT_TRUE(uitgepakt) << melding;
    } else {
      EXPECT_NE(reden.find(g.reden), std::string::npos) << reden;
      EXPECT_FALSE(uitgepakt);
      EXPECT_NE(melding.find(g.reden), std::string::npos) << melding;
      EXPECT_FALSE(fs::exists(doel));
    }
    fs::remove_all(doel);
  }
}

TEST_F(ContainerTest, ALinkInTheWorkFolderIsReplacedNotFollowed) {
  const std::string werk = MaakWerkmap();
  const std::string bron = dir_.File("Smit.hrdf");
  StamboomHeader h;
  ASSERT_TRUE(PackContainer(h, 0, 0, werk, "Smit", bron, voortgang_));
  const std::string doel = dir_.File("uit");
  fs::create_directories(doel);
  Schrijf(dir_.File("elders"), "blijft");
  fs::create_symlink(dir_.File("elders"), doel + "/Smit_an.hlf");
  ASSERT_TRUE(UnpackContainer(h, bron, "Smit", doel, voortgang_));
  EXPECT_EQ(Lees(dir_.File("elders")), "blijft");
  EXPECT_FALSE(fs::is_symlink(doel + "/Smit_an.hlf"));
  EXPECT_EQ(Lees(doel + "/Smit_an.hlf"), std::string("J\0n", 3));
}

TEST_F(ContainerTest, FailedWriteDuringUnpackRemovesWhatItWrote) {
  const std::string werk = MaakWerkmap();
  const std::string bron = dir_.File("Smit.hrdf");
  StamboomHeader h;
  ASSERT_TRUE(PackContainer(h, 0, 0, werk, "Smit", bron, voortgang_));
  const std::string doel = dir_.File("uit");
  platform::InjectFault(platform::FaultOp::Write, "uit/Smit_an.hlf");
  std::string melding;
  EXPECT_FALSE(UnpackContainer(h, bron, "Smit", doel, voortgang_, &melding));
  EXPECT_FALSE(fs::exists(doel));
}

// The unpack copies its files on threads beside the caller's; whichever
// thread met the full disk, the caller's watch names the file and the
// reason, for the message that follows. Every file fails once in turn, a
// few rounds: a file copied beside the caller would otherwise go unnamed.
TEST_F(ContainerTest, AFailedWriteOnAnyThreadOfTheUnpackReachesTheCallersWatch) {
  const std::string werk = dir_.File("werk");
  fs::create_directories(werk);
  std::vector<std::string> namen;
  for (const std::string& suffix : StamboomSuffixen()) {
    namen.push_back("Smit" + suffix + ".hlf");
    Schrijf(werk + "/" + namen.back(), std::string(64 + 16 * namen.size(), 'x'));
  }
  ASSERT_GE(namen.size(), 8u);
  const std::string bron = dir_.File("Smit.hrdf");
  StamboomHeader h;
  ASSERT_TRUE(PackContainer(h, 0, 0, werk, "Smit", bron, voortgang_));
  const std::string doel = dir_.File("uit");
  for (int ronde = 0; ronde < 3; ++ronde) {
    for (const std::string& naam : namen) {
      platform::InjectFault(platform::FaultOp::Write, "uit/" + naam, 1, ENOSPC);
      std::optional<platform::FileError> fout;
      {
        const platform::FileErrorWatch fouten;
        EXPECT_FALSE(UnpackContainer(h, bron, "Smit", doel, voortgang_));
        fout = fouten.First();
      }
      platform::ClearFaults();
      ASSERT_TRUE(fout.has_value()) << naam << ", ronde " << ronde;
      EXPECT_EQ(fout->op, platform::FaultOp::Write) << naam;
      EXPECT_EQ(fout->path, doel + "/" + naam);
      EXPECT_EQ(fout->code, ENOSPC) << naam;
      EXPECT_FALSE(fs::exists(doel)) << naam;
    }
  }
}

// The work beside an unpack gets the container as the unpack reads it and
// where the named file lies in it, on a thread of its own that the unpack
// waits for, even when the unpack then fails; a container that is refused
// or lacks the file has none.
TEST_F(ContainerTest, WorkBesideTheUnpackReadsThePackedBytesOfItsFile) {
  StamboomHeader h;
  h.formatWord = StamboomHeader::kFormatHuidig;
  const std::string sp(5000, 'p');
  const std::string goed =
      HeaderBytes(h) + Item("file.hlf", "HDR") + Item("file_sp.hlf", sp) + Item("file_an.hlf", "J");
  struct Geval {
    const char* naam;
    std::string bytes;
    std::string bestand;  // asked for beside the unpack
    const char* fout;     // a failing write during the unpack
    bool uitgepakt;
    bool gedaan;
  };
  const std::vector<Geval> gevallen = {
      {"whole", goed, "Smit_sp.hlf", nullptr, true, true},
      {"a file it lacks", goed, "Smit_gr.hlf", nullptr, true, false},
      {"refused", goed.substr(0, goed.size() - 1), "Smit_sp.hlf", nullptr, false, false},
      {"a write fails", goed, "Smit_sp.hlf", "/Smit_an.hlf", false, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string bron = dir_.File("Smit.hrdf");
    Schrijf(bron, g.bytes);
    const std::string doel = dir_.File(std::string("uit_") + std::to_string(&g - gevallen.data()));
    int keer = 0;
    std::string gelezen;
    bool eigenDraad = false;
    const std::thread::id hier = std::this_thread::get_id();
    const NaastUitpakken naast{
        g.bestand, [&](platform::RawFile& in, uint64_t offset, uint64_t lengte) {
          ++keer;
          eigenDraad = std::this_thread::get_id() != hier;
          // Slower than the copies: the unpack waits for it.
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          gelezen.resize(lengte);
          if (in.ReadAt(offset, gelezen.data(), lengte) != static_cast<int64_t>(lengte)) {
            gelezen = "niet gelezen";
          }
        }};
    if (g.fout) platform::InjectFault(platform::FaultOp::Write, doel + g.fout);
    StamboomHeader uit;
    EXPECT_EQ(UnpackContainer(uit, bron, "Smit", doel, voortgang_, nullptr, false, &naast),
              g.uitgepakt);
    platform::ClearFaults();
    EXPECT_EQ(keer, g.gedaan ? 1 : 0);
    if (!g.gedaan) continue;
    EXPECT_TRUE(eigenDraad);
    EXPECT_EQ(gelezen, sp);
    if (g.uitgepakt) {
      EXPECT_EQ(Lees(doel + "/Smit_sp.hlf"), sp);
    }
  }
}

// Files taken from memory give the container the folder would give with
// them written, in the folder's order, including one that is not in the
// folder yet; the work files themselves are not touched. A failing write of
// a piece fails the pack and leaves the old container.
TEST_F(ContainerTest, PackFromMemoryGivesTheContainerOfTheWrittenFolder) {
  const std::string werk = MaakWerkmap();
  const std::string an = "Anna\0Jan";
  const std::string kp(40, '\x07');
  const auto stuk = [](const std::string& s, size_t van, size_t n) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()) + van, n);
  };
  // _kp: its first bytes as a piece, the rest handed over by the pack's
  // call when it gets there: a write, a run copied from a file that holds
  // it further on, and a write.
  Schrijf(dir_.File("kp_elders"), "xx" + kp);
  platform::RawFile elders;
  ASSERT_TRUE(elders.Open(dir_.File("kp_elders"), platform::FileMode::Read));
  const auto streamVan = [&](size_t van) {
    container::Geheugenbeeld b{stuk(kp, 0, van)};
    b.stroomLengte = kp.size() - van;
    b.stroom = [&kp, &elders, van](const container::Geheugenbeeld::Schrijver& schrijf,
                                   const container::Geheugenbeeld::Kopieerder& kopieer) {
      return schrijf(kp.data() + van, 10) && kopieer(elders, 2 + van + 10, 5) &&
             schrijf(kp.data() + van + 15, kp.size() - van - 15);
    };
    return b;
  };
  container::Geheugenbeelden beelden = {
      {"Smit_an.hlf", {stuk(an, 0, 4), stuk(an, 4, 0), stuk(an, 4, an.size() - 4)}},
      {"Smit_kp.hlf", streamVan(8)},
  };
  const std::string uitGeheugen = dir_.File("Geheugen.hrdf");
  StamboomHeader h1;
  h1.lastPersonId = 9;
  std::string melding;
  ASSERT_TRUE(PackContainer(h1, 3, 7, werk, "Smit", uitGeheugen, voortgang_, &melding, beelden))
      << melding;
  EXPECT_EQ(Lees(werk + "/Smit_an.hlf"), std::string("J\0n", 3));
  EXPECT_FALSE(platform::FileExists(werk + "/Smit_kp.hlf"));

  const std::string geschreven = dir_.File("geschreven");
  fs::create_directories(geschreven);
  Schrijf(geschreven + "/Smit.hlf", "HDR");
  Schrijf(geschreven + "/Smit_sp.hlf", "");
  Schrijf(geschreven + "/Smit_an.hlf", an);
  Schrijf(geschreven + "/Smit_kp.hlf", kp);
  const std::string uitMap = dir_.File("Map.hrdf");
  StamboomHeader h2;
  h2.lastPersonId = 9;
  ASSERT_TRUE(PackContainer(h2, 3, 7, geschreven, "Smit", uitMap, voortgang_));
  EXPECT_EQ(Lees(uitGeheugen), Lees(uitMap));
  EXPECT_NE(Lees(uitGeheugen).find(Item("file_kp.hlf", kp)), std::string::npos);

  // The header, four writes for Smit.hlf (name length, name, content
  // length, content), three for _an's name and length: then its pieces.
  for (const int keer : {9, 10}) {
    SCOPED_TRACE(keer);
    platform::InjectFault(platform::FaultOp::Write, "Geheugen.hrdf_tmp", keer);
    StamboomHeader h;
    EXPECT_FALSE(PackContainer(h, 3, 7, werk, "Smit", uitGeheugen, voortgang_, &melding, beelden));
    platform::ClearFaults();
    EXPECT_EQ(Lees(uitGeheugen), Lees(uitMap));
    EXPECT_FALSE(platform::FileExists(uitGeheugen + "_tmp"));
  }
  // A stream that gives other than the bytes its length promised, or
  // fails, fails the pack too: the length word before it would not fit.
  using Kopieerder = container::Geheugenbeeld::Kopieerder;
  const std::function<bool(const container::Geheugenbeeld::Schrijver&, const Kopieerder&)> fout[] =
      {
          [&](const auto& schrijf, const auto&) { return schrijf(kp.data() + 8, 31); },
          [&](const auto& schrijf, const auto&) {
            return schrijf(kp.data() + 8, 32) && schrijf(kp.data(), 1);
          },
          [&](const auto& schrijf, const auto& kopieer) {
            return schrijf(kp.data() + 8, 30) && kopieer(elders, 2, 3);
          },
          [&](const auto& schrijf, const auto&) { return schrijf(kp.data() + 8, 32) && false; },
      };
  for (size_t i = 0; i < std::size(fout); ++i) {
    SCOPED_TRACE(i);
    beelden["Smit_kp.hlf"].stroom = fout[i];
    StamboomHeader h;
    EXPECT_FALSE(PackContainer(h, 3, 7, werk, "Smit", uitGeheugen, voortgang_, &melding, beelden));
    EXPECT_EQ(Lees(uitGeheugen), Lees(uitMap));
    EXPECT_FALSE(platform::FileExists(uitGeheugen + "_tmp"));
  }
}

// The old container stays whole whatever step of a pack fails, and no
// temporary file is left behind.
TEST_F(ContainerTest, FailedPackLeavesTheOldContainerWhole) {
  const std::string werk = MaakWerkmap();
  const std::string doel = dir_.File("Smit.hrdf");
  Schrijf(doel, "oude inhoud");
  platform::SetFileAttributes(doel, platform::kAttrReadOnly);
  struct Case {
    std::string naam;
    platform::FaultOp op;
    std::string pad;
    int count;
  };
  const std::vector<Case> cases = {
      {"create", platform::FaultOp::Open, "Smit.hrdf_tmp", 1},
      {"header", platform::FaultOp::Write, "Smit.hrdf_tmp", 1},
      {"content", platform::FaultOp::Write, "Smit.hrdf_tmp", 5},
      {"reading a work file", platform::FaultOp::Read, "Smit_an.hlf", 1},
      {"flush", platform::FaultOp::Flush, "Smit.hrdf_tmp", 1},
      {"rename", platform::FaultOp::Rename, "Smit.hrdf", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.naam);
    platform::ClearFaults();
    platform::InjectFault(c.op, c.pad, c.count);
    StamboomHeader h;
    std::string melding;
    EXPECT_FALSE(PackContainer(h, 0, 0, werk, "Smit", doel, voortgang_, &melding));
    EXPECT_FALSE(melding.empty());
    EXPECT_EQ(Lees(doel), "oude inhoud");
    EXPECT_TRUE(platform::IsReadOnly(doel));
    EXPECT_FALSE(platform::FileExists(doel + "_tmp"));
  }
  platform::ClearFaults();
  for (const std::string& map : {dir_.File("weg"), dir_.File("leeg")}) {
    SCOPED_TRACE(map);
    fs::create_directories(dir_.File("leeg"));
    StamboomHeader h;
    EXPECT_FALSE(PackContainer(h, 0, 0, map, "Smit", doel, voortgang_));
    EXPECT_EQ(Lees(doel), "oude inhoud");
    EXPECT_FALSE(platform::FileExists(doel + "_tmp"));
  }
  StopNa stop(1);
  StamboomHeader h;
  EXPECT_FALSE(PackContainer(h, 0, 0, werk, "Smit", doel, stop));
  EXPECT_EQ(Lees(doel), "oude inhoud");
  EXPECT_FALSE(platform::FileExists(doel + "_tmp"));
}

}  // namespace
