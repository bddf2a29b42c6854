// Generation counts of every person at once, with the depth cut-off and the
// cycle guard.
#include "model/personen_generaties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixtures/familie.h"
#include "model/record_indexes.h"
#include "records/codes.h"

namespace {

using fixtures::Familie;

void Koppel(std::vector<Koppeling>& lijst, uint32_t kind, uint32_t ouder) {
  Koppeling k;
  k.personA = kind;
  k.personB = ouder;
  k.kind = kOuder;
  lijst.push_back(k);
  lijst.push_back(k.Spiegel());
}

void Sorteer(std::vector<Koppeling>& lijst) {
  std::sort(lijst.begin(), lijst.end(),
            [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; });
}

struct Verwacht {
  uint32_t id;
  bool koppelingen;
  uint32_t voor;
  uint32_t na;
};

void ExpectTellingen(const GeneratieTeller& t, const std::vector<Verwacht>& verwacht,
                     const char* waar) {
  for (const Verwacht& v : verwacht) {
    const GeneratieTelling g = t.Van(v.id);
    EXPECT_EQ(g.koppelingen, v.koppelingen) << waar << " person " << v.id;
    EXPECT_EQ(g.voorgeslacht, v.voor) << waar << " person " << v.id;
    EXPECT_EQ(g.nageslacht, v.na) << waar << " person " << v.id;
  }
}

TEST(GeneratieTeller, CountsTheLongestChainUpToTheDepth) {
  Familie familie;
  using F = Familie;
  GeneratieTeller t;
  t.Bereken(familie.Boom().koppelingen, 4);
  ExpectTellingen(t,
                  {{F::kTom, true, 2, 0},
                   {F::kJan, true, 0, 2},
                   {F::kPieter, true, 1, 1},
                   {F::kSophie, true, 0, 1},  // adoptive child counts
                   {F::kHenk, true, 0, 0},    // a witness link only
                   {99, false, 0, 0}},
                  "depth 4");
  t.Bereken(familie.Boom().koppelingen, 1);
  ExpectTellingen(t, {{F::kTom, true, 1, 0}, {F::kJan, true, 0, 1}}, "depth 1");
  t.Bereken(familie.Boom().koppelingen, 0);
  ExpectTellingen(t, {{F::kTom, true, 0, 0}, {F::kJan, true, 0, 0}}, "depth 0");
}

// A father with two parents and a mother with none: the longest line counts.
TEST(GeneratieTeller, TheLongestOfSeveralLinesCounts) {
  std::vector<Koppeling> lijst;
  Koppel(lijst, 1, 2);  // 1 has father 2 and mother 3
  Koppel(lijst, 1, 3);
  Koppel(lijst, 2, 4);
  Koppel(lijst, 2, 5);
  Koppel(lijst, 4, 6);
  Sorteer(lijst);
  GeneratieTeller t;
  t.Bereken(lijst, 10);
  ExpectTellingen(t, {{1, true, 3, 0}, {3, true, 0, 1}, {6, true, 0, 3}}, "lines");
}

// A person entered as his own ancestor: every person on the cycle or below
// it counts the full depth, however deep, and nothing recurses.
TEST(GeneratieTeller, ACycleCountsTheFullDepth) {
  std::vector<Koppeling> lijst;
  Koppel(lijst, 1, 2);
  Koppel(lijst, 2, 3);
  Koppel(lijst, 3, 1);
  Koppel(lijst, 4, 1);  // below the cycle
  Koppel(lijst, 5, 5);  // his own parent
  Sorteer(lijst);
  GeneratieTeller t;
  t.Bereken(lijst, 9999);
  ExpectTellingen(t, {{1, true, 9999, 9999}, {4, true, 9999, 0}, {5, true, 9999, 9999}}, "cycle");
}

// A line of 300000 generations: a count by recursion would run out of stack.
TEST(GeneratieTeller, AVeryLongLineNeedsNoRecursion) {
  constexpr uint32_t kN = 300000;
  std::vector<Koppeling> lijst;
  for (uint32_t i = 1; i < kN; ++i) Koppel(lijst, i + 1, i);
  Sorteer(lijst);
  GeneratieTeller t;
  t.Bereken(lijst, 1000000);
  ExpectTellingen(
      t, {{kN, true, kN - 1, 0}, {1, true, 0, kN - 1}, {kN / 2, true, kN / 2 - 1, kN / 2}}, "line");
}

}  // namespace
