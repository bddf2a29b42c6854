// The block array of an index file read into a private view of the file:
// its first edits copy no page of the view one by one, and every change of
// its entries tells the hook of SetVoorWijziging first.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "records/koppeling.h"
#include "store/index_array.h"
#include "store/index_file.h"
#include "store/store_test_util.h"

namespace {

using Lijst = IndexArray<Koppeling>;

// Minor page faults of this thread: a first write to a page of the view.
long Paginafouten() {
  rusage r{};
  ::getrusage(RUSAGE_THREAD, &r);
  return r.ru_minflt;
}

// An index file of `blokken` full blocks of links and a part-block,
// sorted, read into a through its view.
void LeesGroot(store_test::TempDir& dir, Lijst& a, size_t blokken) {
  std::vector<uint8_t> bestand(IndexFile::kHeaderSize, 0);
  Koppeling k;
  k.kind = 2;
  for (uint32_t i = 0; i < blokken * Lijst::kBlok + 100; ++i) {
    k.personA = 10 + i;
    k.personB = 1;
    const auto* p = reinterpret_cast<const uint8_t*>(&k);
    bestand.insert(bestand.end(), p, p + sizeof k);
  }
  // A file of its own each time: a view of an earlier one may still be in use.
  static int teller = 0;
  const std::string pad = dir.File("t" + std::to_string(teller++) + "_kp.hlf");
  store_test::PutBytes(pad, bestand);
  IndexFile file;
  ASSERT_TRUE(file.Open(pad, Koppeling::kSize, "Koppelingen index"));
  ASSERT_TRUE(file.LeesIn(a));
  ASSERT_EQ(a.size(), blokken * Lijst::kBlok + 100);
  a.WachtOpPaginas();
}

// An insert or erase in the first block moves one entry of every later
// block; those pages were made private after the file was read, on a
// thread of their own.
TEST(IndexArrayView, TheFirstEditsCopyNoPageOfTheViewPerBlock) {
  constexpr size_t kBlokken = 64;
  store_test::TempDir dir;
  Lijst a;
  LeesGroot(dir, a, kBlokken);
  std::vector<Koppeling> model(a.begin(), a.end());
  Koppeling k;
  k.personA = 10 + Lijst::kBlok - 1;
  k.personB = 0;
  k.kind = 2;
  const long voor = Paginafouten();
  a.insert(a.begin() + (Lijst::kBlok - 1), k);
  a.erase(a.begin() + (Lijst::kBlok - 2));
  const long fouten = Paginafouten() - voor;
  EXPECT_LT(fouten, static_cast<long>(kBlokken / 4)) << "pages copied by the first edits";
  model.insert(model.begin() + (Lijst::kBlok - 1), k);
  model.erase(model.begin() + (Lijst::kBlok - 2));
  EXPECT_TRUE(std::equal(
      a.begin(), a.end(), model.begin(), model.end(),
      [](const Koppeling& x, const Koppeling& y) { return std::memcmp(&x, &y, sizeof x) == 0; }));
}

TEST(IndexArrayView, EveryChangeOfTheEntriesTellsTheHookFirst) {
  store_test::TempDir dir;
  Koppeling k;
  k.kind = 2;
  k.personA = 5;
  k.personB = 6;
  const struct {
    const char* naam;
    std::function<void(Lijst&)> wijzig;
  } gevallen[] = {
      {"insert", [&](Lijst& a) { a.insert(a.begin() + 3, k); }},
      {"erase", [](Lijst& a) { a.erase(a.begin() + 3); }},
      {"erase range", [](Lijst& a) { a.erase(a.begin() + 3, a.begin() + 200); }},
      {"Zet", [&](Lijst& a) { a.Zet(4, k); }},
      {"VoegGesorteerdIn", [&](Lijst& a) { a.VoegGesorteerdIn({k}, {0}); }},
      {"VerwijderAls",
       [](Lijst& a) {
         EXPECT_GT(a.VerwijderAls([](const Koppeling& x) { return x.personA < 20; }), 0u);
       }},
      {"Assign", [&](Lijst& a) { a.Assign(std::vector<Koppeling>{k}); }},
      {"Assign move", [&](Lijst& a) { a.Assign(std::vector<Koppeling>(3, k)); }},
      {"clear", [](Lijst& a) { a.clear(); }},
      {"Wijzig", [](Lijst& a) { a.Wijzig([](std::vector<Koppeling>& v) { v.pop_back(); }); }},
      {"MaakRuimte",
       [&](Lijst& a) {
         while (a.size() % Lijst::kBlok != 0) a.push_back(k);
         int voor = 0;
         a.SetVoorWijziging([&voor] { ++voor; });
         ASSERT_TRUE(a.MaakRuimte());
         EXPECT_EQ(voor, 1);
       }},
      {"LeesIn", [&](Lijst& a) { LeesGroot(dir, a, 2); }},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Lijst a;
    LeesGroot(dir, a, 2);
    int gemeld = 0;
    size_t grootteBijMelding = 0;
    a.SetVoorWijziging([&] {
      // Before the change: the array is still as it was.
      if (gemeld++ == 0) grootteBijMelding = a.size();
    });
    const size_t grootte = a.size();
    g.wijzig(a);
    if (std::string(g.naam) == "MaakRuimte") continue;
    EXPECT_GE(gemeld, 1);
    EXPECT_EQ(grootteBijMelding, grootte);
  }
}

}  // namespace
