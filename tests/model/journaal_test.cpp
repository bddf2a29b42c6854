// Single edits reach the index files through the journal: a save after a
// series of them gives the index files that the same edits give when each
// file is written whole (here: at the end of a bulk scope), and a replay of
// the journal as it lies on disk gives the same files before the save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../tools/synthetic_family_tree.h"
#include "fixtures/nieuwe_persoon.h"
#include "model/bulk_toevoegen.h"
#include "model/publicatie_filter.h"
#include "platform/file_io_observer.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/huwelijk.h"
#include "store/index_journaal.h"
#include "store/open_test_helpers.h"
#include "store/werkmap_vast.h"

namespace {

namespace fs = std::filesystem;

// A copy of the saved tree in a folder of its own beside it.
std::string KopieInMap(synthetic::FamilieBoom& bron, const std::string& naam) {
  const fs::path map = fs::path(bron.Tree().Folder()) / naam;
  fs::create_directories(map);
  const std::string pad = (map / "Synth.hrdf").string();
  fs::copy_file(bron.Tree().Folder() + bron.Tree().Naam() + ".hrdf", pad);
  return pad;
}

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

// What single edits cost on disk, through the tree's own edit methods (and
// the new-person dialog's confirmation) on a tree just opened: one flush
// each (a folder flush counts), also for the edits that write records and
// texts, the first edit after the open and after a save no dearer than the
// next, and an edit repeated on files it wrote before opens none of them
// again.
TEST(Journaal, ASingleEditTakesOneFlushFromTheFirstOn) {
  synthetic::FamilieBoom bron(2000, 9);
  ASSERT_TRUE(bron.IsOpen());
  ASSERT_TRUE(bron.Tree().Save(""));
  const std::string pad = KopieInMap(bron, "kopie");
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  // The unpacked folder goes to the disk on a thread of its own; its
  // flushes are not the edits'.
  ASSERT_TRUE(store::WachtOpMap(boom.Werkmap()));

  struct Geval {
    const char* naam;
    std::function<bool(uint32_t)> bewerk;
  };
  const Geval gevallen[] = {
      {"link",
       [&](uint32_t i) {
         Koppeling k;
         k.personA = 1 + i;
         k.personB = 1001 + i;
         k.kind = kGetuigeDoop;
         k.subKind = static_cast<int32_t>(i);
         return boom.AddKoppeling(k);
       }},
      {"fact",
       [&](uint32_t i) {
         FEIT f{};
         f.personId = 1 + i;
         f.type = 1;
         f.fromDate = 5000 + i;
         return boom.AddFeit(f.personId, f);
       }},
      {"relation",
       [&](uint32_t i) {
         HUWELIJK h{};
         h.partner1 = 1 + i;
         h.partner2 = 1001 + i;
         h.relationId = 800000 + i;
         return boom.SaveHuwelijk(h);
       }},
      {"delete person",
       [&](uint32_t i) {
         boom.DeletePersoon(1500 + i);
         return true;
       }},
      {"add person",
       [&](uint32_t i) {
         return fixtures::BevestigNieuwePersoon(boom, "Nieuwkomer " + std::to_string(i));
       }},
      {"change fact",
       [&](uint32_t i) {
         PrivacycontroleScope geenControle(1);
         for (uint32_t id = 200 + 50 * i; id < 2000; ++id) {
           std::vector<FEIT> feiten;
           boom.GetFeiten(id, feiten, -1, false);
           if (feiten.empty()) continue;
           feiten[0].fromDate += 1;
           return boom.UpdateFeit(feiten[0]);
         }
         return false;
       }},
      {"change person",
       [&](uint32_t i) {
         const PERSOON* p = boom.Personen().FindPersoon(100 + i);
         if (p == nullptr) return false;
         const PERSOON_REC oud = boom.Personen().Kopie(*p);
         PERSOON_REC nieuw = oud;
         nieuw.persoon.matchCount = static_cast<int32_t>(7000 + i);
         return boom.SavePersoonIfChanged(oud, nieuw);
       }},
  };
  auto flushes = [] { return platform::FlushCount() + platform::FolderFlushCount(); };
  for (uint32_t ronde = 0; ronde < 4; ++ronde) {
    if (ronde == 2) ASSERT_TRUE(boom.Save(""));
    for (const Geval& g : gevallen) {
      const uint64_t voor = flushes();
      const uint64_t opens = platform::OpenCount();
      ASSERT_TRUE(g.bewerk(ronde)) << g.naam;
      EXPECT_EQ(flushes() - voor, 1u) << g.naam << ", round " << ronde;
      // A link is no record: the edit's only file is the journal.
      if (ronde > 0 && std::string(g.naam) == "link") {
        EXPECT_EQ(platform::OpenCount() - opens, 0u) << g.naam << ", round " << ronde;
      }
    }
  }
}

}  // namespace

namespace {

// A save after a save, one delete in between. On a folder fresh from its
// file the pack makes the new file, the mark that names it and the file's
// folder lasting, and the checkpoint after it only the emptied journal: the
// mark names the file in place, which is what a recovery unpacks until the
// folder's thread has flushed the rewritten indexes and the folder; the
// folder's record of its base is not written either. On a folder on the
// disk the checkpoint comes first and marks what carries the edits as
// changed: each file takes one flush for its bytes and its mark.
TEST(Journaal, ASteadySaveFlushesEachFileOnce) {
  synthetic::FamilieBoom bron(2000, 9);
  ASSERT_TRUE(bron.IsOpen());
  ASSERT_TRUE(bron.Tree().Save(""));
  const auto flushes = [] { return platform::FlushCount() + platform::FolderFlushCount(); };
  uint32_t naVerwijderen = 0;
  for (const bool opSchijf : {false, true}) {
    SCOPED_TRACE(opSchijf ? "folder on the disk" : "folder fresh from its file");
    const std::string pad = KopieInMap(bron, opSchijf ? "vast" : "vers");
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_TRUE(boom.Save(""));
    if (opSchijf) ASSERT_TRUE(store::WachtOpMap(boom.Werkmap()));
    ASSERT_EQ(store::IsOnvast(boom.Werkmap()), !opSchijf);
    boom.DeletePersoon(1500);

    const uint64_t voor = flushes();
    const uint64_t mappenVoor = platform::FolderFlushCount();
    platform::StartFileRecord();
    ASSERT_TRUE(boom.Save(""));
    const auto record = platform::StopFileRecord();
    const uint64_t gedaan = flushes() - voor;
    const uint64_t mappen = platform::FolderFlushCount() - mappenVoor;

    std::map<std::string, int> perBestand;
    uint64_t indexen = 0;
    for (const auto& e : record) {
      if (!opSchijf) {
        EXPECT_EQ(e.path.find(IndexJournaal::kBasisBestand), std::string::npos) << e.path;
      }
      if (e.step != platform::FileStep::Flush) continue;
      ++perBestand[e.path];
      if (e.path.find(".hlf.nieuw-") != std::string::npos) ++indexen;
    }
    for (const auto& [bestand, keer] : perBestand) EXPECT_EQ(keer, 1) << bestand;
    if (opSchijf) {
      EXPECT_GT(indexen, 0u);
      continue;
    }
    // The file, its mark and the emptied journal.
    std::set<std::string> geflusht;
    for (const auto& [bestand, keer] : perBestand) {
      const fs::path p(bestand);
      geflusht.insert(p.extension() == IndexJournaal::kExtensie ? "journaal"
                                                                : p.filename().string());
    }
    EXPECT_EQ(geflusht,
              (std::set<std::string>{"Synth.hrdf_tmp", store::kOnvastBestand, "journaal"}));
    EXPECT_EQ(mappen, 1u);
    EXPECT_EQ(gedaan, 4u);
    naVerwijderen = boom.AantalZichtbarePersonen();
  }

  // The folder's thread flushes what the checkpoint left unflushed before
  // it removes the mark: a power cut after that brings the saved tree back
  // without a message, and nothing of the journal from before the save.
  open_test::Omgeving o;
  const std::string pad = KopieInMap(bron, "stroom");
  const std::string ongeflusht = pad + ".ongeflusht";
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    Stamboom boom(nullptr, true);
    if (!boom.Open(pad) || !boom.Save("")) ::_exit(2);
    boom.DeletePersoon(1500);
    platform::KeepUnflushed(ongeflusht, true);
    if (!boom.Save("") || !store::WachtOpMap(boom.Werkmap()) || store::IsOnvast(boom.Werkmap())) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(platform::LoseUnflushed(ongeflusht));
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  const auto meldingen = o.Meldingen();
  EXPECT_TRUE(meldingen.empty()) << meldingen.front();
  EXPECT_EQ(boom.AantalZichtbarePersonen(), naVerwijderen);
  EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
}

// The indexes a steady save writes into the folder are written while the
// disk takes the new file. When that file then cannot take the old one's
// place, they go again: the journal still carries the edits, and the next
// save, or a reopen, brings them in.
TEST(Journaal, ASteadySaveThatFailsLeavesNoIndexesWrittenAhead) {
  open_test::Omgeving o;
  synthetic::FamilieBoom bron(2000, 9);
  ASSERT_TRUE(bron.IsOpen());
  ASSERT_TRUE(bron.Tree().Save(""));
  const std::string pad = KopieInMap(bron, "mislukt");
  const auto zijbestanden = [](const std::string& werkmap) {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(werkmap)) {
      if (e.path().filename().string().find(".nieuw-") != std::string::npos) {
        namen.push_back(e.path().filename().string());
      }
    }
    return namen;
  };
  uint32_t naVerwijderen = 0;
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    ASSERT_TRUE(boom.Save(""));
    ASSERT_TRUE(store::IsOnvast(boom.Werkmap()));
    boom.DeletePersoon(1500);
    naVerwijderen = boom.AantalZichtbarePersonen();

    platform::InjectFault(platform::FaultOp::Rename, "Synth.hrdf_tmp");
    EXPECT_FALSE(boom.Save(""));
    platform::ClearFaults();
    EXPECT_EQ(o.Meldingen().size(), 1u);
    EXPECT_EQ(zijbestanden(boom.Werkmap()), std::vector<std::string>{});

    boom.DeletePersoon(1501);
    naVerwijderen = boom.AantalZichtbarePersonen();
    ASSERT_TRUE(boom.Save(""));
    EXPECT_EQ(zijbestanden(boom.Werkmap()), std::vector<std::string>{});
    EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
  }
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_EQ(o.Meldingen(), std::vector<std::string>{});
  EXPECT_EQ(boom.AantalZichtbarePersonen(), naVerwijderen);
  EXPECT_EQ(boom.koppelingen.SpiegelVerschil(), 0u);
}

}  // namespace
