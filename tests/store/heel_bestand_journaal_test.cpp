// The small files of a work folder that are written whole (the group list,
// the notes): in an open tree's folder each goes through the journal as a
// record of its own, with one flush, and a replay onto a folder unpacked
// again brings the last version of each back, unless a later checkpoint
// covers it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/progress.h"
#include "groups/groep_eigenschappen.h"
#include "groups/groepen_beheer.h"
#include "platform/endian.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"
#include "store/buiten_bewerking.h"
#include "store/index_journaal.h"
#include "store/koppel_lijst.h"
#include "store/open_test_helpers.h"
#include "store/store_test_util.h"

namespace {

using open_test::Omgeving;

// The journal's framing, written out here so that the tests pin the format.
uint32_t HeelCrc32(const std::vector<uint8_t>& b) {
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t x : b) {
    c ^= x;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

void HeelPut(std::vector<uint8_t>& uit, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) uit.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> HeelRecord(const std::vector<uint8_t>& payload, bool heelCrc = true) {
  std::vector<uint8_t> r;
  HeelPut(r, 0x4A52484Bu, 4);
  HeelPut(r, payload.size(), 4);
  HeelPut(r, HeelCrc32(payload) ^ (heelCrc ? 0u : 1u), 4);
  r.insert(r.end(), payload.begin(), payload.end());
  return r;
}

// Record 6: the file naam written whole with inhoud.
std::vector<uint8_t> HeelBestand(const std::string& naam, const std::string& inhoud) {
  std::vector<uint8_t> p{6, static_cast<uint8_t>(naam.size())};
  p.insert(p.end(), naam.begin(), naam.end());
  HeelPut(p, inhoud.size(), 8);
  p.insert(p.end(), inhoud.begin(), inhoud.end());
  return HeelRecord(p);
}

// Record 2: a checkpoint of no index.
std::vector<uint8_t> HeelCommit(bool heelCrc = true) {
  std::vector<uint8_t> p{2};
  HeelPut(p, 1, 8);
  HeelPut(p, 0, 4);
  return HeelRecord(p, heelCrc);
}

std::string HeelInhoud(const std::string& pad) {
  std::string s;
  return platform::ReadWholeFile(pad, s) ? s : "<geen>";
}

int HeelFlushes(const std::vector<platform::FileRecordEntry>& stappen) {
  int n = 0;
  for (const auto& s : stappen) {
    n += s.step == platform::FileStep::Flush || s.step == platform::FileStep::FolderFlush ||
         s.step == platform::FileStep::SyncAll;
  }
  return n;
}

TEST(HeelBestandInJournaal, ASmallFileWrittenWholeIsOneRecordWithOneFlush) {
  store_test::TempDir dir;
  IndexJournaal journaal;
  journaal.SetPad(dir.File("T.jrn"));
  ASSERT_TRUE(journaal.Maak());
  platform::StartFileRecord();
  ASSERT_EQ(IndexJournaal::SchrijfInWerkmap(dir.File("T_gl.hlf"), "ABC", 3), true);
  EXPECT_EQ(HeelFlushes(platform::StopFileRecord()), 1);
  EXPECT_EQ(HeelInhoud(dir.File("T_gl.hlf")), "ABC");
  // The journal's version first (kind 7, version 1), then the file.
  const std::vector<uint8_t> golden = {0x4B, 0x48, 0x52, 0x4A, 0x05, 0x00, 0x00, 0x00, 0x68, 0x4C,
                                       0xBE, 0xCC, 0x07, 0x01, 0x00, 0x00, 0x00, 0x4B, 0x48, 0x52,
                                       0x4A, 0x15, 0x00, 0x00, 0x00, 0xC7, 0x90, 0xB1, 0x7E, 0x06,
                                       0x08, 0x54, 0x5F, 0x67, 0x6C, 0x2E, 0x68, 0x6C, 0x66, 0x03,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x42, 0x43};
  EXPECT_EQ(store_test::Bytes(dir.File("T.jrn")), golden);
  EXPECT_EQ(HeelBestand("T_gl.hlf", "ABC"),
            std::vector<uint8_t>(golden.begin() + 17, golden.end()));
  // A file of another folder, or once the journal is closed: not taken.
  EXPECT_EQ(IndexJournaal::SchrijfInWerkmap(dir.File("x/T_gl.hlf"), "A", 1), std::nullopt);
  journaal.Sluit();
  EXPECT_EQ(IndexJournaal::SchrijfInWerkmap(dir.File("T_gl.hlf"), "A", 1), std::nullopt);
  EXPECT_EQ(HeelInhoud(dir.File("T_gl.hlf")), "ABC");
}

// Each journal is replayed onto a folder whose files were unpacked again
// ("oud"); what the files hold afterwards.
TEST(HeelBestandInJournaal, AReplayWritesTheLastVersionNoCheckpointCovers) {
  const std::vector<uint8_t> afgekapt = [] {
    auto r = HeelBestand("T_gl.hlf", "twee");
    r.resize(r.size() - 2);
    return r;
  }();
  struct Geval {
    const char* naam;
    std::vector<std::vector<uint8_t>> records;
    std::string lijst, notities;
  } gevallen[] = {
      {"the last of each file",
       {HeelBestand("T_gl.hlf", "een"), HeelBestand("T_at.hlf", "n1"),
        HeelBestand("T_gl.hlf", "twee")},
       "twee",
       "n1"},
      {"covered by a later checkpoint",
       {HeelBestand("T_gl.hlf", "een"), HeelCommit(), HeelBestand("T_at.hlf", "n1")},
       "oud",
       "n1"},
      {"after a checkpoint", {HeelCommit(), HeelBestand("T_gl.hlf", "een")}, "een", "oud"},
      {"a last record cut off", {HeelBestand("T_gl.hlf", "een"), afgekapt}, "een", "oud"},
      // A damaged record that may have been a commit: what stands before it
      // may be covered; what follows it is not.
      {"before and after damage",
       {HeelBestand("T_gl.hlf", "een"), HeelCommit(false), HeelBestand("T_at.hlf", "n1")},
       "oud",
       "n1"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    store_test::TempDir dir;
    for (const char* naam : {"T_gl.hlf", "T_at.hlf"}) {
      ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File(naam), "oud", 3));
    }
    std::vector<uint8_t> bytes;
    for (const auto& r : g.records) bytes.insert(bytes.end(), r.begin(), r.end());
    ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File("T.jrn"), bytes.data(), bytes.size()));
    std::string melding;
    // A damaged journal is refused with its reason; a whole one is replayed.
    const bool heel = IndexJournaal::Herstel(dir.File("T.jrn"), {}, melding);
    EXPECT_EQ(heel, melding.empty()) << melding;
    EXPECT_EQ(HeelInhoud(dir.File("T_gl.hlf")), g.lijst);
    EXPECT_EQ(HeelInhoud(dir.File("T_at.hlf")), g.notities);
  }
}

// A change of a group list or the notes within the first 30 seconds after
// the open, while the folder is not yet on the disk: one flush, and the
// save after it costs no more than a save after an edit of a person.
TEST(HeelBestandInJournaal, AChangeOfTheListOrNotesSoonAfterTheOpenTakesOneFlush) {
  struct Geval {
    const char* naam;
    std::function<void(Stamboom&)> voor;
    std::function<bool(Stamboom&)> wijzig;
  } gevallen[] = {
      {"a person added", [](Stamboom&) {},
       [](Stamboom& boom) { return fixtures::BevestigNieuwePersoon(boom, "Nieuw"); }},
      {"a group evaluated again",
       [](Stamboom& boom) { BewaarZoekresultaat(boom, buiten_bewerking::Mannen(), {}); },
       [](Stamboom& boom) {
         GeenVoortgang geen;
         return RefreshGroep(boom, boom.groepIndex[0].key, geen) &&
                boom.Groepen().Find(boom.groepIndex[0].key).Ids().size() == 2;
       }},
      {"a search kept as a group", [](Stamboom&) {},
       [](Stamboom& boom) {
         return BewaarZoekresultaat(boom, buiten_bewerking::Mannen(),
                                    {boom.Personen().Alle()[0]->id}) != 0;
       }},
      {"a note stored", [](Stamboom&) {},
       [](Stamboom& boom) { return open_test::BewaarNotitie(boom, "Notitie", "Tekst"); }},
  };
  int saveNaPersoon = -1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string pad = o.Pad("Familie.hrdf");
    ASSERT_NO_FATAL_FAILURE(open_test::VoegToeEnBewaar(pad, "Oud", 2));
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      g.voor(boom);
      ASSERT_TRUE(boom.Save(""));
    }
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_TRUE(store::IsOnvast(boom.Werkmap()));
    platform::StartFileRecord();
    ASSERT_TRUE(g.wijzig(boom));
    const auto stappen = platform::StopFileRecord();
    std::string welke;
    for (const auto& s : stappen) {
      if (s.step == platform::FileStep::Flush || s.step == platform::FileStep::FolderFlush) {
        welke += "\n  " + s.path;
      }
    }
    EXPECT_EQ(HeelFlushes(stappen), 1) << welke;
    platform::StartFileRecord();
    ASSERT_TRUE(boom.Save(""));
    const int save = HeelFlushes(platform::StopFileRecord());
    if (std::getenv("HELMROD_CRASHTABEL_OVERZICHT") != nullptr) {
      std::fprintf(stderr, "%s: %d flushes, the save after it %d\n", g.naam, HeelFlushes(stappen),
                   save);
    }
    if (saveNaPersoon < 0) {
      saveNaPersoon = save;
    } else {
      EXPECT_LE(save, saveNaPersoon) << "the save after it";
    }
  }
}

}  // namespace
