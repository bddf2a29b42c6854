// Creating a family tree: the new container byte for byte, its 48 files,
// and what creating leaves on disk when it succeeds or fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "model/stamboom.h"
#include "model/stamboom_container.h"
#include "platform/endian.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

// The names in the folder, sorted.
std::vector<std::string> Namen(const TempDir& dir) {
  std::vector<std::string> n;
  for (const auto& e : fs::directory_iterator(dir.Path()))
    n.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so they are sorted to be comparable
  // with a literal list.
  std::sort(n.begin(), n.end());
  return n;
}

struct Item {
  std::string naam;
  std::string inhoud;
};

// Reads a container as the format says, independent of the program's reader.
std::vector<Item> LeesContainer(const std::string& bytes) {
  std::vector<Item> items;
  size_t pos = StamboomHeader::kSize;
  auto u32 = [&](size_t at) {
    return platform::GetLe32(reinterpret_cast<const uint8_t*>(&bytes[at]));
  };
  // The format has no entry count and no end mark; entries simply run to the end of the file. One
  // to three stray bytes stop the loop and fail the check below it.
  while (pos + 4 <= bytes.size()) {
    // An entry is a 4-byte little-endian name length, the name, a 4-byte content length and the
    // content. For "file.hlf" with a 1956-byte header that is 4 + 8 + 4 + 1956 = 1972 bytes, so
    // the next entry starts 1972 further on.
    const uint32_t n = u32(pos);
    const std::string naam = bytes.substr(pos + 4, n);
    const uint32_t m = u32(pos + 4 + n);
    items.push_back({naam, bytes.substr(pos + 8 + n, m)});
    pos += 8 + n + m;
  }
  // A length that runs past the end leaves pos beyond the size, because substr clips the content
  // but pos counts the full length.
  EXPECT_EQ(pos, bytes.size());
  return items;
}

std::string Lees(const std::string& pad) {
  std::string s;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. The caller goes on after a failure.
  EXPECT_TRUE(platform::ReadWholeFile(pad, s)) << pad;
  return s;
}

// Each test gets a fresh fixture and so its own folder. The handler collects the questions and
// messages instead of showing them.
class StamboomCreateTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&vragen_); }
  void TearDown() override {
    // The program holds a plain pointer to vragen_, so it is taken back before that member is
    // destroyed. Faults are cleared for the same reason: they would otherwise reach the next test.
    SetUserInterface(nullptr);
    platform::ClearFaults();
  }
  NepVraagHandler vragen_;
  TempDir dir_;
};

// The order counts, since it is compared with the container as read. It is plain byte order, in
// which '.' comes before '_' and the letters: file.hlf leads, and file_ci.hlf precedes
// file_cii.hlf.
const std::vector<std::string> kNieuweContainer = {
    "file.hlf",     "file_aa.hlf",  "file_an.hlf",  "file_bp.hlf",  "file_br.hlf",  "file_cd.hlf",
    "file_ci.hlf",  "file_cii.hlf", "file_ct.hlf",  "file_fu.hlf",  "file_gl.hlf",  "file_gr.hlf",
    "file_gri.hlf", "file_gt.hlf",  "file_hh.hlf",  "file_kp.hlf",  "file_ld.hlf",  "file_ma.hlf",
    "file_mm.hlf",  "file_mmi.hlf", "file_mt.hlf",  "file_mu.hlf",  "file_mv.hlf",  "file_mvi.hlf",
    "file_nt.hlf",  "file_ol.hlf",  "file_op.hlf",  "file_os.hlf",  "file_oz.hlf",  "file_pk.hlf",
    "file_pl.hlf",  "file_rd.hlf",  "file_rl.hlf",  "file_sf.hlf",  "file_sh.hlf",  "file_so.hlf",
    "file_sp.hlf",  "file_sr.hlf",  "file_st.hlf",  "file_ti.hlf",  "file_uz.hlf",  "file_vn.hlf",
    "file_vv.hlf",  "file_xfi.hlf", "file_xhi.hlf", "file_xmi.hlf", "file_xoi.hlf", "file_xpi.hlf"};

// Ten files that are not empty in a new tree. With file.hlf apart, the other 37 of the 48 must
// have no content at all.
const std::set<std::string> kRecordBestanden = {
    "file_sp.hlf", "file_sr.hlf", "file_sh.hlf", "file_so.hlf", "file_sf.hlf",
    "file_ma.hlf", "file_gr.hlf", "file_ci.hlf", "file_mm.hlf", "file_mv.hlf"};

TEST_F(StamboomCreateTest, NewContainerHoldsTheHeaderAndExactly48Files) {
  // The new tree takes the number after this counter, so 41 here gives the nextPersonNumber of 42
  // expected below.
  Configuratie.StamboomTeller = 41;
  Stamboom boom(nullptr, true);
  // The extension given is replaced: Smit.ged yields Smit.hrdf.
  ASSERT_TRUE(boom.Create(dir_.File("Smit.ged"), std::string("/foto/")));
  // Only the container is left: no work folder, no temporary file.
  EXPECT_EQ(Namen(dir_), std::vector<std::string>{"Smit.hrdf"});

  const std::string bytes = Lees(dir_.File("Smit.hrdf"));
  ASSERT_GE(bytes.size(), StamboomHeader::kSize);
  const std::string kop = bytes.substr(0, StamboomHeader::kSize);
  const StamboomHeader h = record_codec::Decode<StamboomHeader>(
      std::span(reinterpret_cast<const uint8_t*>(kop.data()), kop.size()), "Stamboom");
  StamboomHeader verwacht;
  verwacht.formatWord = 0x5E1B7600;
  // These two values are not known beforehand, so they are copied from the file and only checked
  // for not being zero further down.
  verwacht.lastPersonId = h.lastPersonId;
  verwacht.treeGuid = h.treeGuid;
  verwacht.programVersion = ProgrammaVersieNummer();
  verwacht.nextPersonNumber = 42;
  EXPECT_TRUE(StamboomHeader::SetTekst(verwacht.materialFolder, "/foto/"));
  // Comparing the encoded bytes also covers each field not set above, which must have its blank
  // value.
  EXPECT_EQ(record_codec::Encode(h), record_codec::Encode(verwacht));
  EXPECT_NE(h.lastPersonId, 0u);
  EXPECT_NE(h.treeGuid, (std::array<uint8_t, 16>{}));

  const std::vector<Item> items = LeesContainer(bytes);
  std::vector<std::string> namen;
  for (const Item& i : items) namen.push_back(i.naam);
  EXPECT_EQ(namen, kNieuweContainer);
  for (const Item& i : items) {
    SCOPED_TRACE(i.naam);
    if (i.naam == "file.hlf") {
      EXPECT_EQ(i.inhoud, kop);  // the header file equals the container's header
    } else if (kRecordBestanden.count(i.naam)) {
      EXPECT_EQ(i.inhoud, std::string(20, '\0'));  // record files: the 20-byte header
    } else {
      EXPECT_EQ(i.inhoud, "");
    }
  }
}

// Both replacements run left to right over the whole name, so tree names
// holding the word itself, or a single letter of it, come back whole.
TEST_F(StamboomCreateTest, FileNamesRoundTripThroughTheContainer) {
  // With the name "a", replacing it everywhere turns a_ma.hlf into file_mfile.hlf, and replacing
  // "file" everywhere turns that back into a_ma.hlf. Replacing only the first match in one
  // direction would break this.
  for (const std::string naam : {"Profiel-File", "a", "file"}) {
    SCOPED_TRACE(naam);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Create(dir_.File(naam + ".hrdf"), std::nullopt));
    Stamboom open(nullptr, true);
    // Each name unpacks into a folder of its own, since all rounds share one temporary folder.
    const std::string werk = dir_.File("werk_" + naam);
    ASSERT_TRUE(UnpackStamboom(open, dir_.File(naam + ".hrdf"), naam, werk))
        << open.containerMelding;
    std::vector<std::string> gekregen, verwacht;
    for (const auto& e : fs::directory_iterator(werk))
      gekregen.push_back(e.path().filename().string());
    // Dropping the four letters of "file" leaves the suffix: for the tree "a", file_sp.hlf becomes
    // a_sp.hlf.
    for (const std::string& s : kNieuweContainer) verwacht.push_back(naam + s.substr(4));
    std::sort(gekregen.begin(), gekregen.end());
    std::sort(verwacht.begin(), verwacht.end());
    EXPECT_EQ(gekregen, verwacht);
  }
}

TEST_F(StamboomCreateTest, ReplacesAnOldContainerAndLeavesAnExistingWorkFolderAlone) {
  std::ofstream(dir_.File("Smit.hrdf")) << "oud";
  // The work folder of a tree of the same name that is open, or that holds
  // the unsaved changes of a run that ended badly.
  fs::create_directories(dir_.File("_0x5E1B7350_Smit"));
  // The stream is a temporary, so it is closed at the end of the statement and the text is on disk
  // before the create starts.
  std::ofstream(dir_.File("_0x5E1B7350_Smit/Smit_sp.hlf")) << "onbewaard";
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Create(dir_.File("Smit.hrdf"), std::nullopt));
  EXPECT_NE(Lees(dir_.File("Smit.hrdf")), "oud");
  EXPECT_EQ(Lees(dir_.File("_0x5E1B7350_Smit/Smit_sp.hlf")), "onbewaard");
  // The create may not leave a folder of its own either; the one that was there is the only one.
  EXPECT_EQ(Namen(dir_), (std::vector<std::string>{"Smit.hrdf", "_0x5E1B7350_Smit"}));
  // The tree still reports the usual folder for its name, although that folder holds someone
  // else's file.
  EXPECT_EQ(boom.Werkmap(), dir_.File("_0x5E1B7350_Smit"));
}

TEST_F(StamboomCreateTest, TrailingBlankOfTheNameIsTrimmedFromTheWorkFolder) {
  EXPECT_EQ(Stamboom::WerkmapVan("/d/", "Smit  "), "/d/_0x5E1B7350_Smit");
  Stamboom boom(nullptr, true);
  // Only the work folder loses the blank. The container keeps it, or the tree would get another
  // name than the one asked for.
  ASSERT_TRUE(boom.Create(dir_.File("Smit .ged"), std::nullopt));
  EXPECT_EQ(Namen(dir_), std::vector<std::string>{"Smit .hrdf"});
}

TEST_F(StamboomCreateTest, TooLongPathsAreRefusedWithAMessage) {
  const std::string lang = dir_.File(std::string(300, 'x') + ".hrdf");
  Stamboom boom(nullptr, true);
  EXPECT_FALSE(boom.Create(lang, std::nullopt));
  // The path is fine here but the material folder has 401 characters, while no header field is
  // wider than 256 bytes.
  EXPECT_FALSE(boom.Create(dir_.File("Smit.hrdf"), "/" + std::string(400, 'm')));
  ASSERT_EQ(vragen_.gevraagd.size(), 2u);
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the message and leaves the path after it free.
  EXPECT_EQ(vragen_.gevraagd[0].tekst.rfind("Padnaam is te lang: ", 0), 0u);
  EXPECT_EQ(vragen_.gevraagd[1].tekst.rfind("Padnaam voor materiaal is te lang: ", 0), 0u);
  // Both refusals come without a trace on disk.
  EXPECT_TRUE(Namen(dir_).empty());
}

// A file that cannot be made fails the create (a record file with the
// exception of the table layer) and removes everything it had begun.
TEST_F(StamboomCreateTest, AFileThatCannotBeMadeLeavesNothingBehind) {
  struct Case {
    std::string pad;
    // True where the failure must arrive as an exception; otherwise the create must return false.
    bool gooit;
  };
  for (const Case& c :
       {Case{"Smit.hlf", false}, Case{"Smit_sf.hlf", true}, Case{"Smit_gl.hlf", false},
        Case{"Smit_xmi.hlf", false}, Case{"Smit_mu.hlf", false}, Case{"Smit.hrdf_tmp", false}}) {
    SCOPED_TRACE(c.pad);
    // Removes the fault of the previous round, so that just the one named file fails in this one.
    platform::ClearFaults();
    platform::InjectFault(platform::FaultOp::Open, c.pad);
    Stamboom boom(nullptr, true);
    if (c.gooit) {
      EXPECT_THROW(static_cast<void>(boom.Create(dir_.File("Smit.hrdf"), std::nullopt)), Exception);
    } else {
      EXPECT_FALSE(boom.Create(dir_.File("Smit.hrdf"), std::nullopt));
    }
    // The rounds share the folder, so this also gives the next case an empty start.
    EXPECT_TRUE(Namen(dir_).empty());
  }
}

}  // namespace
