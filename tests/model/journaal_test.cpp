// Single edits reach the index files through the journal: a save after a
// series of them gives the index files that the same edits give when each
// file is written whole (here: at the end of a bulk scope), and a replay of
// the journal as it lies on disk gives the same files before the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "model/bulk_toevoegen.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/huwelijk.h"
#include "store/index_journaal.h"

namespace {

namespace fs = std::filesystem;

// The same mix of edits of every index kind, on persons 1..300 of the tree.
void Bewerk(Stamboom& boom) {
  for (uint32_t i = 0; i < 24; ++i) {
    const uint32_t a = 1 + (i * 37) % 150;
    const uint32_t b = 151 + (i * 53) % 100;
    Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = kGetuigeDoop;
    k.subKind = static_cast<int32_t>(i);
    ASSERT_TRUE(boom.AddKoppeling(k));
    if (i % 3 == 0) {
      k.quality = 2;
      ASSERT_TRUE(boom.SetKoppelingKwaliteit(k));
    }
    FEIT f{};
    f.personId = a;
    f.type = 1;
    f.fromDate = 1000 + i;
    ASSERT_TRUE(boom.AddFeit(a, f));
    if (i % 4 == 1) {
      ASSERT_TRUE(boom.DeleteFeit(a, f.recordNr));
    }
    HUWELIJK h{};
    h.partner1 = a;
    h.partner2 = b;
    h.relationId = 900000 + i;
    ASSERT_TRUE(boom.SaveHuwelijk(h));
    if (i % 5 == 2) {
      h.partner2 = b + 1;
      ASSERT_TRUE(boom.UpdateHuwelijk(h));
    }
    GEBOORTE g{};
    g.personId = b;
    g.weight = 3000 + i;
    ASSERT_TRUE(boom.AddGeboorte(g));
    boom.DeletePersoon(260 + i);
  }
}

// The index files of the tree's work folder, by name.
std::vector<std::pair<std::string, std::vector<uint8_t>>> IndexBestanden(Stamboom& boom) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> uit;
  for (size_t slot = 0; slot < Stamboom::kAantalIndexBestanden; ++slot) {
    const std::string pad = boom.Index(slot).path();
    std::string inhoud;
    EXPECT_TRUE(platform::ReadWholeFile(pad, inhoud)) << pad;
    uit.emplace_back(fs::path(pad).filename().string(),
                     std::vector<uint8_t>(inhoud.begin(), inhoud.end()));
  }
  return uit;
}

TEST(Journaal, SaveAfterJournaledEditsEqualsSaveAfterWholeWrites) {
  synthetic::FamilieBoom los(300, 9);
  synthetic::FamilieBoom heel(300, 9);
  ASSERT_TRUE(los.IsOpen());
  ASSERT_TRUE(heel.IsOpen());

  Bewerk(los.Tree());
  {
    BulkToevoegen bulk(heel.Tree());
    Bewerk(heel.Tree());
    ASSERT_TRUE(bulk.Finish());
  }

  // Before the save: the folder as a kill would leave it, replayed.
  Stamboom& boom = los.Tree();
  const std::string kopie = boom.Werkmap() + ".kopie";
  fs::create_directories(kopie);
  for (const auto& e : fs::directory_iterator(boom.Werkmap())) {
    fs::copy_file(e.path(), fs::path(kopie) / e.path().filename());
  }
  std::vector<IndexJournaal::Doel> doelen;
  for (size_t slot = 0; slot < Stamboom::kAantalIndexBestanden; ++slot) {
    const std::string naam = fs::path(boom.Index(slot).path()).filename().string();
    doelen.push_back({static_cast<uint8_t>(slot), (fs::path(kopie) / naam).string(),
                      boom.Index(slot).entry_size()});
  }
  const std::string journaal =
      (fs::path(kopie) / (boom.Naam() + IndexJournaal::kExtensie)).string();
  ASSERT_TRUE(platform::FileExists(journaal));
  std::string melding;
  ASSERT_TRUE(IndexJournaal::Herstel(journaal, doelen, melding)) << melding;
  for (const auto& d : doelen) {
    std::string inhoud;
    ASSERT_TRUE(platform::ReadWholeFile(d.pad, inhoud));
    const auto array = boom.IndexBytes(d.slot);
    // A file that never held an entry may lack its header.
    if (inhoud.size() < IndexFile::kHeaderSize) {
      EXPECT_TRUE(array.empty()) << d.pad;
      continue;
    }
    EXPECT_EQ(std::vector<uint8_t>(inhoud.begin() + IndexFile::kHeaderSize, inhoud.end()), array)
        << d.pad;
  }
  fs::remove_all(kopie);

  ASSERT_TRUE(los.Tree().Save(""));
  ASSERT_TRUE(heel.Tree().Save(""));
  EXPECT_FALSE(platform::FileExists(journaal));
  const auto a = IndexBestanden(los.Tree());
  const auto b = IndexBestanden(heel.Tree());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    EXPECT_EQ(a[i].second, b[i].second) << a[i].first;
  }
}

}  // namespace
