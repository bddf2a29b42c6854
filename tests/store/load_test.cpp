// Loading the tables of a tree: the upgrades of older containers, the
// header clamps, the index arrays, the person index and the retry after a
// failed load.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "fixtures/paginafouten.h"
#include "model/personen.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace {

using open_test::Omgeving;
namespace fs = std::filesystem;

// Rebuilds the container of the tree at pad from its unpacked files without
// the files of the given suffixes, then gives it the format word woord.
void Verouder(Omgeving& o, const std::string& pad, const std::vector<std::string>& zonder,
              uint32_t woord) {
  Stamboom boom(nullptr, true);
  boom.SetPaden(o.dir.File("") + "/", "Smit", ".hrdf");
  const std::string map = o.Pad("oud");
  ASSERT_TRUE(UnpackStamboom(boom, pad, "Smit", map));
  for (const auto& s : zonder) fs::remove(map + "/Smit" + s + ".hlf");
  EXPECT_TRUE(StamboomHeader::SetTekst(boom.Header().pathVariable1, "/ergens/"));
  boom.Header().kinshipDegree = 9;
  boom.Header().kinshipGenerations = 9;
  ASSERT_TRUE(PackStamboom(boom, map, "Smit", pad));
  fs::remove_all(map);
  open_test::SchrijfWoord(pad, 0, woord);
}

TEST(LoadTest, OlderContainersGetTheTablesTheyLackAndTheirHeaderReset) {
  const std::vector<std::string> groepen = {"_gr", "_gri", "_ci", "_cii", "_gl", "_gt", "_mt"};
  const std::vector<std::string> matches = {"_mm", "_mmi", "_mv", "_mvi", "_mu"};
  struct Geval {
    uint32_t woord;
    bool zonderGroepen;
  };
  for (const Geval& g : {Geval{0x5E1B7350, true}, Geval{0x5E1B7360, false}}) {
    SCOPED_TRACE(g.woord);
    Omgeving o;
    const std::string pad = o.NieuweBoom("Smit");
    if (!g.zonderGroepen) {
      // A group made before the upgrade survives it.
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(pad));
      open_test::NieuweGroep(boom, "Blijft");
      ASSERT_TRUE(boom.Save(""));
    }
    std::vector<std::string> zonder = matches;
    if (g.zonderGroepen) zonder.insert(zonder.end(), groepen.begin(), groepen.end());
    Verouder(o, pad, zonder, g.woord);

    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad)) << (o.Meldingen().empty() ? "" : o.Meldingen()[0]);
    for (const auto& s : zonder) EXPECT_TRUE(platform::FileExists(boom.TabelPad(s))) << s;
    EXPECT_EQ(boom.GetGroep(1).groupId, g.zonderGroepen ? 0u : 1u);
    EXPECT_EQ(boom.Header().kinshipDegree, 3);
    EXPECT_EQ(boom.Header().kinshipGenerations, 3);
    EXPECT_EQ(StamboomHeader::Tekst(boom.Header().pathVariable1), "");
    ASSERT_TRUE(boom.Save(""));
    EXPECT_EQ(open_test::LeesContainer(pad).size(), 48u);
    EXPECT_EQ(Stamboom::ClassifyFile(pad), Stamboom::kKlasseContainer);
    EXPECT_EQ(platform::GetLe32(store_test::Bytes(pad).data()), 0x5E1B7600u);
  }
}

TEST(LoadTest, HeaderValuesAreClampedAndThePersonCounterTakenOver) {
  struct Geval {
    int32_t graad, generaties;
    uint32_t volgende;
    int32_t verwachtGraad, verwachtGeneraties;
    uint32_t verwachtVolgende;
    int32_t teller;
  };
  const Geval gevallen[] = {
      {0, 100, 0, 3, 62, 2, 1},
      {-5, 62, 10, 3, 62, 10, 9},
      {1, 63, 1, 1, 62, 1, 0},
  };
  for (const Geval& g : gevallen) {
    Omgeving o;
    const std::string pad = o.NieuweBoom("Smit");
    open_test::SchrijfWoord(pad, 136, static_cast<uint32_t>(g.graad));
    open_test::SchrijfWoord(pad, 140, static_cast<uint32_t>(g.generaties));
    open_test::SchrijfWoord(pad, 920, g.volgende);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(boom.Header().kinshipDegree, g.verwachtGraad);
    EXPECT_EQ(boom.Header().kinshipGenerations, g.verwachtGeneraties);
    EXPECT_EQ(boom.Header().nextPersonNumber, g.verwachtVolgende);
    EXPECT_EQ(Configuratie.StamboomTeller, g.teller);
  }
}

// Replaces a table file of the tree's container by the given bytes.
void VervangInContainer(Omgeving& o, const std::string& pad, const std::string& suffix,
                        const std::vector<uint8_t>& bytes) {
  Stamboom boom(nullptr, true);
  const std::string map = o.Pad("oud");
  ASSERT_TRUE(UnpackStamboom(boom, pad, "Smit", map));
  const std::string bestand = map + "/Smit" + suffix + ".hlf";
  platform::SetFileAttributes(bestand, platform::kAttrNormal);
  store_test::PutBytes(bestand, bytes);
  ASSERT_TRUE(PackStamboom(boom, map, "Smit", pad));
  fs::remove_all(map);
}

std::vector<uint8_t> Persoonbestand(const std::vector<std::pair<uint32_t, bool>>& personen) {
  std::vector<uint8_t> bytes(20, 0);
  for (const auto& [id, levend] : personen) {
    store_test::PutLe32(bytes, levend ? 0 : 1);
    PERSOON p{};
    p.id = id;
    p.recordNr = 999;  // the load takes the slot
    p.birthPlace = id * 3;
    const auto r = record_codec::Encode(p);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  return bytes;
}

// Slot i of n: its id, repeated now and then, and whether it is live.
std::vector<std::pair<uint32_t, bool>> VeelPersonen(uint32_t n) {
  std::vector<std::pair<uint32_t, bool>> uit;
  for (uint32_t i = 0; i < n; ++i) uit.emplace_back(i % 1000 == 999 ? i - 500 : i + 1, i % 7 != 3);
  return uit;
}

// Whatever the slots hold, the index holds the live ones with their slots,
// the newest of an id found by it, as the person file reads slot by slot.
TEST(LoadTest, ThePersonIndexHoldsTheLivePersonsWithTheirSlots) {
  struct Geval {
    const char* naam;
    std::vector<std::pair<uint32_t, bool>> slots;
    size_t staart;  // bytes of a slot cut off at the end
  };
  const std::vector<Geval> gevallen = {
      {"live and deleted", {{5, true}, {6, false}, {7, true}}, 0},
      {"an id twice", {{5, true}, {9, true}, {5, true}, {9, false}}, 0},
      {"a slot cut short", {{5, true}, {6, true}}, 60},
      // Read in parts side by side, with ids shared across the parts.
      {"many", VeelPersonen(150000), 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string pad = o.NieuweBoom("Smit");
    std::vector<uint8_t> bestand = Persoonbestand(g.slots);
    bestand.resize(bestand.size() + g.staart, 0);
    VervangInContainer(o, pad, "_sp", bestand);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    const Personen& index = boom.Personen();
    std::map<uint32_t, uint32_t> nieuwste;
    std::set<uint32_t> levend;
    for (uint32_t slot = 0; slot < g.slots.size(); ++slot) {
      if (!g.slots[slot].second) continue;
      nieuwste[g.slots[slot].first] = slot;
      levend.insert(slot);
    }
    EXPECT_EQ(index.Aantal(), levend.size());
    for (const auto& [id, levendSlot] : g.slots) {
      const PERSOON* p = index.FindPersoon(id);
      if (!nieuwste.contains(id)) {
        EXPECT_EQ(p, nullptr) << id;
        continue;
      }
      ASSERT_NE(p, nullptr) << id;
      EXPECT_EQ(p->recordNr, nieuwste[id]) << id;
      EXPECT_EQ(p->birthPlace, id * 3) << id;
    }
    std::set<uint32_t> inLijst;
    for (const PERSOON* p : index.Alle()) inLijst.insert(p->recordNr);
    EXPECT_EQ(inLijst, levend);
    EXPECT_EQ(index.Alle().size(), levend.size());
    EXPECT_EQ(boom.AantalZichtbarePersonen(), levend.size());
    EXPECT_TRUE(o.Meldingen().empty());
  }
}

// A person file shorter than its header: the open says what is wrong with
// it, not just that it failed.
TEST(LoadTest, APersonFileShorterThanItsHeaderIsNamed) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  VervangInContainer(o, pad, "_sp", std::vector<uint8_t>(12, 0));
  Stamboom boom(nullptr, true);
  EXPECT_FALSE(boom.Open(pad));
  const std::vector<std::string> meldingen = o.Meldingen();
  ASSERT_FALSE(meldingen.empty());
  EXPECT_NE(meldingen.front().find("Bestand Persoon is beschadigd (korter dan de kop van 20 "
                                   "bytes)."),
            std::string::npos)
      << meldingen.front();
}

TEST(LoadTest, IndexFilesOfAtMostTheirHeaderHoldNoEntries) {
  for (size_t lengte : {0u, 19u, 20u, 27u}) {
    Omgeving o;
    const std::string pad = o.NieuweBoom("Smit");
    VervangInContainer(o, pad, "_xpi", std::vector<uint8_t>(lengte, 0));
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_TRUE(boom.geboorteIndex.empty()) << lengte;
    EXPECT_TRUE(o.Meldingen().empty());
  }
}

// After the open a thread reads the views of the index files: the first
// edits then find their pages mapped. Read whole afterwards, a chain of
// 72000 links, long enough for the open to look at it in its file rather
// than through the view, costs this thread no page fault.
TEST(LoadTest, TheViewsOfTheIndexFilesAreReadAheadAfterTheOpen) {
  constexpr uint32_t kPersonen = 36000;
  Omgeving o;
  const std::string pad = open_test::KetenBoom(o, "Keten", kPersonen);
  const long fouten = fixtures::MinsteFouten([&]() -> long {
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Open(pad));
    EXPECT_EQ(boom.koppelingen.size(), 2 * kPersonen - 2);
    boom.WachtOpViewsVooruit();
    const long voor = fixtures::Paginafouten();
    uint64_t som = 0;
    for (const Koppeling& k : boom.koppelingen) som += k.personA;
    const long na = fixtures::Paginafouten();
    EXPECT_EQ(som, uint64_t{kPersonen} * kPersonen - 1);
    return na - voor;
  });
  EXPECT_EQ(fouten, 0) << "pages of the link list read after the open";
}

TEST(LoadTest, ADamagedGroupListNeverStopsTheTreeFromOpening) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  // A kept work folder whose group list is damaged; the container is sound.
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    open_test::KopieerWerkmap(o.Werkmap("Smit"), o.Pad("kopie"));
  }
  fs::rename(o.Pad("kopie"), o.Werkmap("Smit"));
  const std::string gl = o.Werkmap("Smit") + "/Smit_gl.hlf";
  platform::SetFileAttributes(gl, platform::kAttrNormal);
  store_test::PutBytes(gl, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  platform::SetFileAttributes(gl, platform::kAttrReadOnly | platform::kAttrArchive);
  {
    // Memberships can be computed again: the folder is used, the damage
    // reported once with the file and the byte.
    Stamboom boom(nullptr, true);
    EXPECT_TRUE(boom.Open(pad));
    const auto meldingen = o.Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find("Smit_gl.hlf\", byte 0"), std::string::npos) << meldingen[0];
    EXPECT_TRUE(boom.Groepen().Groepen().empty());
  }
  // Damaged in the container too: the tree still opens.
  VervangInContainer(o, pad, "_gl", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.Open(pad));
  EXPECT_EQ(o.Meldingen().size(), 1u);
  EXPECT_TRUE(boom.IsOpen());
}

}  // namespace

namespace {

TEST(LoadTest, ResettingTheMatchFilesEmptiesThemAndClearsThePersonsMarks) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Smit");
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  PERSOON_REC p;
  p.persoon.id = 5;
  p.persoon.flagsD = 0x07;
  p.persoon.matchCount = 3;
  p.persoon.valueAddScore = 9;
  p.persoon.changeDate = 4321;
  EXPECT_TRUE(boom.Records(Stamboom::kPersoon).Append(record_codec::Encode(p.persoon), true));
  boom.Personen().Insert(p);
  EXPECT_TRUE(
      boom.Records(Stamboom::kMatch).Append(std::vector<uint8_t>(MyHeritageMatch::kSize, 1), true));
  boom.matchIndex.push_back(MatchIndexEntry{5, 1, {}, 0});
  EXPECT_TRUE(boom.Index(Stamboom::kMatchIdx).Save(boom.IndexBytes(Stamboom::kMatchIdx), true));
  boom.Pool(PoolSlot(kPoolMatchUrl))->AddText("https://voorbeeld/", true);

  EXPECT_EQ(boom.ResetMyHeritageFiles(), 0);
  EXPECT_TRUE(boom.onlineMatching);
  for (const auto& [suffix, grootte] : std::vector<std::pair<std::string, uintmax_t>>{
           {"_mm", 20}, {"_mv", 20}, {"_mmi", 0}, {"_mvi", 0}, {"_mu", 0}}) {
    EXPECT_EQ(fs::file_size(boom.TabelPad(suffix)), grootte) << suffix;
  }
  EXPECT_TRUE(boom.matchIndex.empty());
  EXPECT_EQ(boom.Pool(PoolSlot(kPoolMatchUrl))->count(), 0);
  const PERSOON* na = boom.Personen().FindPersoon(5);
  ASSERT_NE(na, nullptr);
  EXPECT_EQ(na->flagsD, 0x01);
  EXPECT_EQ(na->matchCount, 0);
  EXPECT_EQ(na->valueAddScore, 0);
  EXPECT_EQ(na->changeDate, 4321u);  // no stamp
  EXPECT_EQ(boom.GetMatch(5, 1).personId, 0u);
}

}  // namespace
