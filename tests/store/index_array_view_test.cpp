// The block array of an index file read into a private view of the file:
// its first edits copy no page of the view one by one, and every change of
// its entries tells the hook of SetVoorWijziging first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/paginafouten.h"
#include "records/koppeling.h"
#include "store/index_array.h"
#include "store/index_file.h"
#include "store/store_test_util.h"

namespace {

using Lijst = IndexArray<Koppeling>;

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
}

// Whether the array holds the entries of the model, byte for byte.
template <class Model>
bool Gelijk(const Lijst& a, const Model& model) {
  return std::equal(
      a.begin(), a.end(), model.begin(), model.end(),
      [](const Koppeling& x, const Koppeling& y) { return std::memcmp(&x, &y, sizeof x) == 0; });
}

// An insert and an erase in the first block of the view: a part of that
// block is copied, no page of the later blocks.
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
  const long voor = fixtures::Paginafouten();
  a.insert(a.begin() + (Lijst::kBlok - 1), k);
  a.erase(a.begin() + (Lijst::kBlok - 2));
  const long fouten = fixtures::Paginafouten() - voor;
  EXPECT_LT(fouten, static_cast<long>(kBlokken / 4)) << "pages copied by the first edits";
  model.insert(model.begin() + (Lijst::kBlok - 1), k);
  model.erase(model.begin() + (Lijst::kBlok - 2));
  EXPECT_TRUE(Gelijk(a, model));
}

// Erases that drain the block an erase near the front of a slice made:
// the slice lends it entries each time it runs low, up to twice the
// minimum, and stays in the view. Joined with the block instead, the
// slice would be copied whole into fresh memory.
TEST(IndexArrayView, ASliceLendsTheBlockBesideItEntriesInsteadOfJoiningIt) {
  constexpr size_t kBlokken = 16;
  store_test::TempDir dir;
  Lijst a;
  LeesGroot(dir, a, kBlokken);
  std::vector<Koppeling> model(a.begin(), a.end());
  a.MarkeerHeel();  // keeps no splices: the pages counted are the entries'
  const long voor = fixtures::Paginafouten();
  const auto plek = static_cast<std::ptrdiff_t>(5 * Lijst::kBlok + 10);
  for (int n = 0; n < 2000; ++n) {
    a.erase(a.begin() + plek);
    model.erase(model.begin() + plek);
  }
  const long fouten = fixtures::Paginafouten() - voor;
  // The pages of half a block; a join copies most of one.
  constexpr long kHalfBlok = Lijst::kBlok * sizeof(Koppeling) / 4096 / 2;
  EXPECT_LT(fouten, kHalfBlok) << "pages written by 2000 erases";
  EXPECT_TRUE(Gelijk(a, model));
}

// Written for a pack, the runs still in the view go as their place in the
// file and the rest as bytes; put together they are the bytes a write of
// the whole array gives, whatever the edits did to the slices.
TEST(IndexArrayView, RunsStillInTheViewAreHandedOverAsTheirPlaceInTheFile) {
  struct Geval {
    const char* naam;
    std::function<void(Lijst&)> wijzig;
    bool kopie;  // some run goes as a place in the file
  };
  Koppeling k;
  k.kind = 2;
  k.personA = 5;
  const std::vector<Geval> gevallen = {
      {"unchanged", [](Lijst&) {}, true},
      {"insert at the front", [&](Lijst& a) { a.insert(a.begin(), k); }, true},
      {"erase in the middle of a slice",
       [](Lijst& a) { a.erase(a.begin() + 3 * Lijst::kBlok + 2000); }, true},
      {"erase near the end of a slice", [](Lijst& a) { a.erase(a.begin() + 2 * Lijst::kBlok - 3); },
       true},
      {"edit in the last slice",
       [&](Lijst& a) {
         Koppeling z = a[a.size() - 200];
         z.quality = 3;
         a.Zet(a.size() - 200, z);
       },
       true},
      {"filled anew", [](Lijst& a) { a.Assign(std::vector<Koppeling>(a.begin(), a.end())); },
       false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    store_test::TempDir dir;
    Lijst a;
    LeesGroot(dir, a, 6);
    g.wijzig(a);
    std::vector<uint8_t> heel;
    ASSERT_TRUE(a.Schrijf([&](const void* data, size_t n) {
      heel.insert(heel.end(), static_cast<const uint8_t*>(data),
                  static_cast<const uint8_t*>(data) + n);
      return true;
    }));
    std::vector<uint8_t> delen;
    size_t kopieen = 0;
    ASSERT_TRUE(a.SchrijfOfKopieer(
        [&](const void* data, size_t n) {
          delen.insert(delen.end(), static_cast<const uint8_t*>(data),
                       static_cast<const uint8_t*>(data) + n);
          return true;
        },
        [&](platform::RawFile& bestand, uint64_t offset, size_t n) {
          ++kopieen;
          const size_t was = delen.size();
          delen.resize(was + n);
          return bestand.ReadAt(offset, delen.data() + was, n) == static_cast<int64_t>(n);
        }));
    EXPECT_EQ(delen, heel);
    EXPECT_EQ(kopieen > 0, g.kopie);
  }
}

// Edits write no page of the view: each edit works in its own block, so a
// run of edits near the front costs a copy of a block or two, not a page of
// every later block each time the edits have moved past one. The first
// block drains from its front till it takes entries of the next.
TEST(IndexArrayView, EditsCopyOnlyTheBlocksTheyAreIn) {
  constexpr size_t kBlokken = 128;
  store_test::TempDir dir;
  Lijst a;
  LeesGroot(dir, a, kBlokken);
  std::deque<Koppeling> model(a.begin(), a.end());
  Koppeling k;
  k.kind = 2;
  k.personB = 0;
  a.MarkeerHeel();  // keeps no splices: the pages counted are the entries'
  const long voor = fixtures::Paginafouten();
  for (uint32_t n = 0; n < 3500; ++n) {
    a.erase(a.begin());
    model.pop_front();
  }
  for (uint32_t n = 0; n < 300; ++n) {
    a.erase(a.begin() + 5);
    model.erase(model.begin() + 5);
  }
  for (uint32_t n = 0; n < 300; ++n) {
    k.personA = 20 + n;
    a.insert(a.begin() + 10 + n, k);
    model.insert(model.begin() + 10 + n, k);
  }
  // And near the end of a block further on, untouched till now.
  const auto bijEinde = static_cast<std::ptrdiff_t>(11 * Lijst::kBlok - 3500 - 3);
  for (uint32_t n = 0; n < 20; ++n) {
    a.erase(a.begin() + bijEinde - n);
    model.erase(model.begin() + bijEinde - n);
  }
  const long fouten = fixtures::Paginafouten() - voor;
  // The pages of three blocks; an edit that moved an entry of every later
  // block would write a page of each of them every 128 edits.
  constexpr long kDrieBlokken = 3 * Lijst::kBlok * sizeof(Koppeling) / 4096;
  EXPECT_LT(fouten, kDrieBlokken) << "pages written by 4120 edits";
  EXPECT_TRUE(Gelijk(a, model));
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
