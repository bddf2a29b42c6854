// The file repair of an open tree is one edit: every file it rewrites (the
// packed tables and pools, the rebuilt indexes) reaches the disk with the
// one flush of its end, and a power cut right after it returned leaves the
// repaired tree whole, its indexes pointing at the records they did, on a
// file system that takes back unflushed renames and on one that keeps them
// while their data is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/stille_voortgang.h"
#include "model/bestandsherstel.h"
#include "platform/file_io_observer.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/text_pools.h"
#include "store/crash_kind.h"
#include "store/werkmap_vast.h"

namespace {

using open_test::Omgeving;

constexpr uint32_t kHerstelPersonen = 40;
// Every third person goes before the repair: the packs move the slots of
// the records after them.
bool HerstelWeg(uint32_t n) { return n % 3 == 0; }
uint32_t HerstelDatum(uint32_t id) { return 2000000 + id; }

// Persons P1 .. P<kHerstelPersonen>, each with its birth and a fact that
// name it, the ones HerstelWeg picks deleted again, saved at pad; the ids
// that stay.
std::vector<uint32_t> HerstelBoom(Omgeving& o, const std::string& pad) {
  {
    Stamboom nieuw(nullptr, true);
    EXPECT_TRUE(nieuw.Create(pad, std::nullopt));
  }
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(pad));
  std::vector<uint32_t> ids;
  for (uint32_t n = 1; n <= kHerstelPersonen; ++n) {
    const std::string naam = "P" + std::to_string(n);
    EXPECT_TRUE(fixtures::BevestigNieuwePersoon(boom, naam));
    uint32_t id = 0;
    const TxtFile* namen = boom.Pool(PoolSlot(kPoolAchternaam));
    for (const PERSOON* p : boom.Personen().Alle()) {
      if (namen->GetText(p->surname).value_or("") == naam) id = p->id;
    }
    FEIT f{};
    f.personId = id;
    f.type = 1;
    f.fromDate = HerstelDatum(id);
    EXPECT_TRUE(boom.AddFeit(id, f));
    ids.push_back(id);
  }
  std::vector<uint32_t> blijven;
  for (uint32_t n = 1; n <= kHerstelPersonen; ++n) {
    if (HerstelWeg(n)) {
      boom.DeletePersoon(ids[n - 1]);
    } else {
      blijven.push_back(ids[n - 1]);
    }
  }
  EXPECT_TRUE(boom.Save(""));
  o.Meldingen();
  return blijven;
}

TEST(BestandsherstelFlush, TheRepairIsOneEditWithOneFlushAndAPowerCutAfterItKeepsItWhole) {
  Omgeving o;
  for (const bool renamesBlijven : {false, true}) {
    SCOPED_TRACE(renamesBlijven ? "renames stay, their data may not"
                                : "renames without a folder flush go back");
    const std::string pad = o.Pad(renamesBlijven ? "B.hrdf" : "A.hrdf");
    const std::vector<uint32_t> blijven = HerstelBoom(o, pad);
    std::set<uint32_t> gemeld;
    const crash_kind::Afloop a = crash_kind::Draai(
        [&](int uit) {
          // Never destroyed: the child dies with the tree open.
          auto* boom = new Stamboom(nullptr, true);
          if (!boom->Open(pad) || !store::WachtOpMap(boom->Werkmap())) ::_exit(2);
          if (renamesBlijven) {
            platform::KeepUnflushedRenamesKept(crash_kind::Ongeflusht(pad));
          } else {
            platform::KeepUnflushed(crash_kind::Ongeflusht(pad), true);
          }
          const uint64_t voor = platform::FlushCount() + platform::FolderFlushCount();
          fixtures::StilleVoortgang bestand, totaal;
          BestandsherstelStappen herstel(*boom, false, bestand, totaal);
          if (!herstel.Run()) ::_exit(3);
          const auto flushes =
              static_cast<uint32_t>(platform::FlushCount() + platform::FolderFlushCount() - voor);
          if (::write(uit, &flushes, sizeof flushes) != sizeof flushes) ::_exit(4);
          ::kill(::getpid(), SIGKILL);
        },
        gemeld);
    crash_kind::StroomWeg(pad);
    ASSERT_TRUE(a.gedood) << "the child ended with " << a.code;
    ASSERT_EQ(gemeld.size(), 1u);
    EXPECT_EQ(*gemeld.begin(), 1u) << "flushes of the repair";

    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
    PrivacycontroleScope geenControle(1);
    EXPECT_EQ(boom.Personen().Aantal(), blijven.size());
    // The packed tables and their rebuilt indexes belong together.
    EXPECT_EQ(boom.Records(Stamboom::kFeit).Count(), blijven.size());
    for (const uint32_t id : blijven) {
      SCOPED_TRACE("person " + std::to_string(id));
      GEBOORTE g{};
      ASSERT_TRUE(boom.GetGeboorte(id, g));
      EXPECT_EQ(g.personId, id);
      std::vector<FEIT> feiten;
      boom.GetFeiten(id, feiten, -1, false);
      ASSERT_EQ(feiten.size(), 1u);
      EXPECT_EQ(feiten[0].fromDate, HerstelDatum(id));
    }
  }
}

// The flushes of the save after an edit: on a copy of the tree at pad,
// opened, its folder on the disk or not yet, that edit, then the save.
uint64_t FlushesVanBewaren(Omgeving& o, const std::string& pad, const std::string& naam,
                           bool mapVast, const std::function<void(Stamboom&)>& bewerk) {
  const std::string kopie = o.Pad(naam);
  std::filesystem::copy_file(pad, kopie);
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(kopie));
  if (mapVast) EXPECT_TRUE(store::WachtOpMap(boom.Werkmap()));
  bewerk(boom);
  const uint64_t voor = platform::FlushCount() + platform::FolderFlushCount();
  EXPECT_TRUE(boom.Save(""));
  const uint64_t flushes = platform::FlushCount() + platform::FolderFlushCount() - voor;
  for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
  return flushes;
}

TEST(BestandsherstelFlush, TheSaveAfterARepairTakesTheFlushesOfTheSaveAfterAnyEdit) {
  Omgeving o;
  const std::string pad = o.Pad("Boom.hrdf");
  const std::vector<uint32_t> blijven = HerstelBoom(o, pad);
  int n = 0;
  for (const bool mapVast : {false, true}) {
    SCOPED_TRACE(mapVast ? "the folder on the disk" : "the folder fresh from its file");
    const uint64_t naVerwijderen =
        FlushesVanBewaren(o, pad, "K" + std::to_string(n++) + ".hrdf", mapVast,
                          [&](Stamboom& boom) { boom.DeletePersoon(blijven[1]); });
    const uint64_t naHerstel =
        FlushesVanBewaren(o, pad, "K" + std::to_string(n++) + ".hrdf", mapVast, [](Stamboom& boom) {
          fixtures::StilleVoortgang bestand, totaal;
          BestandsherstelStappen herstel(boom, false, bestand, totaal);
          EXPECT_TRUE(herstel.Run());
        });
    EXPECT_LE(naHerstel, naVerwijderen);
  }
}

}  // namespace
