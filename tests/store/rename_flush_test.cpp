// The files that are replaced whole by a rename (table files rewritten in
// one go, side files taken up at open, the notes, a backup archive, the
// settings file): a power cut keeps the new file only when it was flushed
// before its rename and its folder after, and what it replaces may go only
// after that. Read from the ordered record of the real operations.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/stille_voortgang.h"
#include "model/backup.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"
#include "records/codes.h"
#include "records/koppeling.h"
#include "settings/configuratie.h"
#include "store/aantekening.h"
#include "store/data_file.h"
#include "store/file_record_check.h"
#include "store/open_test_helpers.h"
#include "store/side_files.h"

namespace {

namespace fs = std::filesystem;
using file_record::ControleerCommits;
using open_test::Omgeving;

constexpr uint32_t kR = 6;

std::array<uint8_t, kR> Rec(uint32_t n) {
  std::array<uint8_t, kR> r{};
  for (uint32_t i = 0; i < kR; ++i) r[i] = static_cast<uint8_t>((n * 7 + i) % 251);
  return r;
}

void Maak(DataFile& f, const std::string& pad, uint32_t aantal) {
  ASSERT_TRUE(f.Create(pad));
  ASSERT_TRUE(f.Open(pad, kR, "Persoon"));
  for (uint32_t n = 0; n < aantal; ++n) ASSERT_TRUE(f.Append(Rec(n), true));
}

using fixtures::StilleVoortgang;

// Each way a file is put in place whole: the step runs while the record
// is kept, and the file it names must have been committed soundly.
TEST(RenameFlush, EveryFileReplacedWholeIsFlushedBeforeItsRenameAndItsFolderAfter) {
  Omgeving o;
  struct Geval {
    const char* naam;
    // Does the step; returns the path the rename puts in place.
    std::function<std::string()> doe;
  };
  DataFile geheugen(false);
  DataFile gepakt;
  DataFile vooruit(false);
  Stamboom boom(nullptr, true);
  const Geval gevallen[] = {
      {"record file written from memory",
       [&] {
         const std::string pad = o.Pad("g_pr.hlf");
         Maak(geheugen, pad, 3);
         geheugen.Flush();
         return pad;
       }},
      {"record file packed",
       [&] {
         const std::string pad = o.Pad("p_pr.hlf");
         Maak(gepakt, pad, 3);
         EXPECT_TRUE(gepakt.Delete(1, true));
         EXPECT_NE(gepakt.Pack(nullptr), nullptr);
         return pad;
       }},
      {"record file whose start went out ahead",
       [&] {
         const std::string pad = o.Pad("v_pr.hlf");
         Maak(vooruit, pad, 0);
         // Three megabytes of slots: pieces of a megabyte go out ahead.
         std::vector<uint8_t> rij;
         for (uint32_t n = 0; n < 3 * (1u << 20) / (kR + DataFile::kStatusSize); ++n) {
           const auto r = Rec(n);
           rij.insert(rij.end(), r.begin(), r.end());
         }
         EXPECT_TRUE(vooruit.AppendMany(rij, true));
         vooruit.SchrijfVooruit(vooruit.Count());
         vooruit.Flush();
         return pad;
       }},
      {"side file of a cut-off pack taken up at open",
       [&] {
         const std::string pad = o.Pad("z_pr.hlf");
         DataFile nieuw;
         Maak(nieuw, pad, 2);
         nieuw.Close();
         // The pack had flushed its $$$ file and moved the file aside.
         fs::copy_file(pad, store::NewPath(pad));
         fs::rename(pad, store::BakPath(pad));
         platform::RawFile f;
         EXPECT_TRUE(f.Open(store::NewPath(pad), platform::FileMode::Read) && f.Flush());
         f.Close();
         DataFile open;
         EXPECT_TRUE(open.Open(pad, kR, "Persoon"));
         EXPECT_EQ(open.Count(), 2u);
         return pad;
       }},
      {"notes",
       [&] {
         const std::string pad = o.Pad("Smit_an.hlf");
         EXPECT_TRUE(store::SchrijfAantekeningBestand(pad, "aantekening"));
         return pad;
       }},
      {"index file written whole",
       [&] {
         // The first link of a tree fills its empty list in one go.
         Koppeling k{};
         k.personA = 1;
         k.personB = 2;
         k.kind = kGetuigeDoop;
         EXPECT_TRUE(boom.AddKoppeling(k));
         return boom.Index(Stamboom::kKoppelingIdx).path();
       }},
      {"backup archive",
       [&] {
         StilleVoortgang voortgang;
         Veiligheidskopie kopie(boom, o.Pad("kopie.hrx"), voortgang);
         EXPECT_TRUE(kopie.Run({false, 6}));
         return o.Pad("kopie.hrx");
       }},
      {"settings file",
       [&] {
         CONFIGURATIE_REC rec{};
         SchrijfConfiguratie(rec, o.Pad("instellingen/h.cfg"));
         return o.Pad("instellingen/h.cfg");
       }},
  };
  ASSERT_TRUE(boom.Open(o.NieuweBoom("Smit")));
  ASSERT_TRUE(store::WachtOpMap(boom.Werkmap()));
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    platform::StartFileRecord();
    const std::string doel = g.doe();
    const auto record = platform::StopFileRecord();
    for (const std::string& f : ControleerCommits(record, doel)) ADD_FAILURE() << f;
  }
  EXPECT_TRUE(o.Meldingen().empty());
}

// A table replaced through its side files that fails after the old version
// went aside: the pack reports it, and the next open finds a whole file,
// never one side file fewer than it needs.
TEST(RenameFlush, APackThatFailsAfterMovingTheOldVersionAsideLosesNoVersion) {
  struct Fout {
    platform::FaultOp op;
    const char* deel;  // of a path the call names; "" for the folder
    int n;
  };
  const struct {
    const char* naam;
    std::vector<Fout> fouten;
  } gevallen[] = {
      // The first flush is the $$$ file's, the second the folder's.
      {"folder not flushed after the new file's rename", {{platform::FaultOp::Flush, "", 2}}},
      // The new file's rename, then the old one's way back (its way aside
      // was the first rename that named the bak file).
      {"new file not renamed, old one not put back",
       {{platform::FaultOp::Rename, "hlf$$$", 1}, {platform::FaultOp::Rename, "hlfbak", 2}}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    store_test::TempDir dir;
    const std::string pad = dir.File("t_pr.hlf");
    {
      DataFile f;
      Maak(f, pad, 3);
      ASSERT_TRUE(f.Delete(1, true));
      for (const Fout& fout : g.fouten)
        platform::InjectFault(fout.op, *fout.deel ? fout.deel : dir.Path().string(), fout.n);
      EXPECT_EQ(f.Pack(nullptr), nullptr);
      platform::ClearFaults();
    }
    DataFile f;
    ASSERT_TRUE(f.Open(pad, kR, "Persoon"));
    // Packed: the live records only.
    EXPECT_EQ(f.Count(), 2u);
    std::array<uint8_t, kR> r{};
    ASSERT_TRUE(f.Read(r, 1));
    EXPECT_EQ(r, Rec(2));
    EXPECT_FALSE(platform::FileExists(store::BakPath(pad)));
    EXPECT_FALSE(platform::FileExists(store::NewPath(pad)));
  }
}

}  // namespace
