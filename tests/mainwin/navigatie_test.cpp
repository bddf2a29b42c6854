// The rules of going from person to person, without the window: the
// history, the candidates of the history popup, the goto targets, the
// neighbours in the sorted visible list and the status-bar mouse icons.
#include "mainwin/navigatie.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures/familie.h"
#include "model/personen.h"
#include "records/codes.h"

namespace {

using fixtures::Familie;

// --- History ---------------------------------------------------------------

struct Stap {
  enum Soort { Terug, Vooruit, Sprong } soort;
  uint32_t doel = 0;  // Sprong
};

struct HistorieGeval {
  const char* naam;
  Historie terug, vooruit;
  uint32_t getoond;
  std::vector<Stap> stappen;
  Historie verwachtTerug, verwachtVooruit;
  uint32_t verwachtGetoond;
};

// The window's moves over the two histories, with ids of 90 and up standing
// for deleted persons.
uint32_t Speel(const HistorieGeval& g, Historie& terug, Historie& vooruit) {
  const auto bestaat = [](uint32_t id) { return id != 0 && id < 90; };
  uint32_t getoond = g.getoond;
  for (const Stap& s : g.stappen) {
    std::optional<uint32_t> doel;
    switch (s.soort) {
      case Stap::Terug:
        doel = StapTerug(terug, vooruit, getoond, bestaat);
        break;
      case Stap::Vooruit:
        doel = StapVooruit(terug, vooruit, getoond, bestaat);
        break;
      case Stap::Sprong:
        RegistreerSprong(terug, vooruit, getoond);
        doel = s.doel;
        break;
    }
    if (doel) getoond = *doel;
  }
  return getoond;
}

constexpr uint32_t A = 1, B = 2, C = 3, D = 4, X = 5, Weg = 95;

TEST(NavigatieHistorie, MovesOverBothHistories) {
  const Stap terug{Stap::Terug}, vooruit{Stap::Vooruit};
  const HistorieGeval gevallen[] = {
      {"back back forward from C", {A, B}, {}, C, {terug, terug, vooruit}, {A}, {C}, B},
      {"then a jump to D",
       {A, B},
       {},
       C,
       {terug, terug, vooruit, {Stap::Sprong, D}},
       {A, B},
       {},
       D},
      {"a jump to the person shown records it", {A}, {X}, C, {{Stap::Sprong, C}}, {A, C}, {}, C},
      {"the same person twice in a row stays twice",
       {C},
       {},
       C,
       {{Stap::Sprong, C}},
       {C, C},
       {},
       C},
      {"back passes over a deleted person", {A, Weg}, {}, C, {terug}, {}, {C}, A},
      {"forward passes over a deleted person", {}, {B, Weg}, C, {vooruit}, {C}, {}, B},
      {"back over deleted persons only does nothing", {Weg, Weg}, {X}, C, {terug}, {}, {X}, C},
      {"back on an empty history does nothing", {}, {X}, C, {terug}, {}, {X}, C},
      {"no person shown records nothing", {A}, {X}, 0, {{Stap::Sprong, B}}, {A}, {X}, B},
  };
  for (const HistorieGeval& g : gevallen) {
    Historie t = g.terug, v = g.vooruit;
    const uint32_t getoond = Speel(g, t, v);
    EXPECT_EQ(t, g.verwachtTerug) << g.naam;
    EXPECT_EQ(v, g.verwachtVooruit) << g.naam;
    EXPECT_EQ(getoond, g.verwachtGetoond) << g.naam;
  }
}

TEST(NavigatieHistorie, RemovingAPersonTakesEveryOccurrence) {
  Historie h{A, B, A, C, A};
  VerwijderUitHistorie(h, A);
  EXPECT_EQ(h, (Historie{B, C}));
}

// --- History popup ---------------------------------------------------------

TEST(NavigatieHistorie, PopupExaminesTwentyFiveCandidatesForwardFirst) {
  // Forward 101 and 102 (102 deleted, nearest); back 1 to 30 with 5 twice
  // more after 20; 29 deleted; 28 the reference person.
  const Historie vooruit{101, 102};
  Historie terug;
  for (uint32_t i = 1; i <= 20; ++i) terug.push_back(i);
  terug.push_back(5);
  terug.push_back(5);
  for (uint32_t i = 21; i <= 30; ++i) terug.push_back(i);
  const std::set<uint32_t> weg{29, 102};
  const auto bestaat = [&weg](uint32_t id) { return id != 0 && !weg.count(id); };

  const HistorieMenu menu = HistorieKandidaten(terug, vooruit, 28, bestaat);
  EXPECT_EQ(menu.referentie, 28u);
  // Examined: 102 101 30 29 28 27..21 5 5 20..10 (25); 9 and below are not.
  const std::vector<uint32_t> verwacht{101, 30, 27, 26, 25, 24, 23, 22, 21, 5, 20,
                                       19,  18, 17, 16, 15, 14, 13, 12, 11, 10};
  EXPECT_EQ(menu.personen, verwacht);

  // Without a reference person 28 is an ordinary candidate.
  const HistorieMenu zonder = HistorieKandidaten(terug, vooruit, 0, bestaat);
  EXPECT_EQ(zonder.referentie, 0u);
  EXPECT_EQ(zonder.personen[2], 28u);
  EXPECT_EQ(zonder.personen.size(), verwacht.size() + 1);

  // A reference person who no longer exists gets no item of its own.
  const HistorieMenu verdwenen = HistorieKandidaten({}, {}, 29, bestaat);
  EXPECT_EQ(verdwenen.referentie, 0u);
  EXPECT_TRUE(verdwenen.personen.empty());
}

// --- Goto targets ----------------------------------------------------------

PEREL Entry(uint32_t id, uint8_t sex) {
  PEREL e;
  e.persoon.persoon.id = id;
  e.persoon.persoon.sex = sex;
  return e;
}

PERSOON_RELATIE Lijst(std::initializer_list<PEREL> entries) {
  PERSOON_RELATIE l;
  for (const PEREL& e : entries) l.push_back(e);
  return l;
}

TEST(NavigatieGoto, ButtonTargets) {
  const PERSOON_RELATIE moederEerst =
      Lijst({Entry(2, kVrouw), Entry(7, kGeslachtOnbekend), Entry(1, kMan)});
  const PERSOON_RELATIE mv = Lijst({Entry(7, kGeslachtOnbekend)});
  const PERSOON_RELATIE gezin = Lijst({Entry(8, kMan), Entry(9, kVrouw), Entry(15, kMan)});
  const PERSOON_RELATIE alleen = Lijst({Entry(9, kVrouw)});
  const PERSOON_RELATIE leeg;
  struct Geval {
    const char* naam;
    GotoKnop knop;
    const PERSOON_RELATIE* lijst;
    uint32_t huidig;
    std::optional<size_t> doel;
  };
  const Geval gevallen[] = {
      {"father: the first parent who is no woman", GotoKnop::Vader, &moederEerst, 9, 1},
      {"mother: the first woman", GotoKnop::Moeder, &moederEerst, 9, 0},
      {"a parent of unknown sex is a father", GotoKnop::Vader, &mv, 9, 0},
      {"and never a mother", GotoKnop::Moeder, &mv, 9, std::nullopt},
      {"father without parents", GotoKnop::Vader, &leeg, 9, std::nullopt},
      {"sibling after the person", GotoKnop::Gezin, &gezin, 9, 2},
      {"after the last sibling the first", GotoKnop::Gezin, &gezin, 15, 0},
      {"the person alone goes to itself", GotoKnop::Gezin, &alleen, 9, 0},
      {"a person not among the siblings", GotoKnop::Gezin, &gezin, 4, std::nullopt},
      {"the first partner", GotoKnop::Partner, &gezin, 9, 0},
      {"no partner", GotoKnop::Partner, &leeg, 9, std::nullopt},
      {"the first child", GotoKnop::Kind, &gezin, 9, 0},
      {"no child", GotoKnop::Kind, &leeg, 9, std::nullopt},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(GotoKnopDoel(g.knop, *g.lijst, g.huidig), g.doel) << g.naam;
  }
}

// --- Neighbours in the visible list ----------------------------------------

// Ctrl+Up and Ctrl+Down on the family's visible list, also for a person
// taken out of it (not in the filter: it sits where it would sort in).
TEST(NavigatieBuren, BothEndsAndOutsideTheList) {
  Familie f;
  Personen& index = f.Index();
  index.SortPersonen();
  const PersonenFilter& lijst = index.Zichtbaar();
  ASSERT_GE(lijst.size(), 6u);
  std::vector<uint32_t> volgorde;
  for (PERSOON* p : lijst) volgorde.push_back(p->id);
  const size_t n = volgorde.size();
  const auto persoon = [&](uint32_t id) -> const PERSOON& { return *index.FindPersoon(id); };
  const auto id_op = [&](std::optional<size_t> plek) -> uint32_t {
    return plek ? lijst[*plek]->id : 0;
  };

  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[0]), -1)), 0u) << "Up on the first";
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[0]), 1)), volgorde[1]);
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[n - 1]), 1)), 0u) << "Down on the last";
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[n - 1]), -1)), volgorde[n - 2]);
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[3]), -1)), volgorde[2]);
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[3]), 1)), volgorde[4]);

  // Out of the list: the last one. Down does nothing (the place found by
  // IndexOf, 0, made it go to the second person); Up goes to the new last.
  index.RemoveFromFilter(persoon(volgorde[n - 1]));
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[n - 1]), 1)), 0u);
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[n - 1]), -1)), volgorde[n - 2]);
  // One from the middle: the persons sorting before and after it.
  index.RemoveFromFilter(persoon(volgorde[3]));
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[3]), -1)), volgorde[2]);
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[3]), 1)), volgorde[4]);
  // The first: nothing before it, the new first after it.
  index.RemoveFromFilter(persoon(volgorde[0]));
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[0]), -1)), 0u);
  EXPECT_EQ(id_op(BuurInLijst(lijst, persoon(volgorde[0]), 1)), volgorde[1]);

  // An empty list has no neighbours.
  for (uint32_t id : volgorde) {
    if (index.IsInFilter(id)) index.RemoveFromFilter(persoon(id));
  }
  ASSERT_TRUE(lijst.empty());
  EXPECT_FALSE(BuurInLijst(lijst, persoon(volgorde[2]), 1));
  EXPECT_FALSE(BuurInLijst(lijst, persoon(volgorde[2]), -1));
}

// --- Status-bar mouse icons ------------------------------------------------

TEST(NavigatieHintIconen, EachNumberItsRow) {
  using V = std::vector<std::pair<int, int>>;
  const auto rij = [](const std::string& hint) {
    V uit;
    for (const MuisIcoon& m : HintIconen(hint)) uit.push_back({m.beeld, m.x});
    return uit;
  };
  const std::pair<std::string, V> gevallen[] = {
      {"1", {{16, 0}}},
      {"2", {{16, 0}, {19, 13}}},
      {"3", {{17, 0}}},
      {"4", {{16, 0}, {20, 13}, {19, 26}}},
      {"5", {{20, 0}, {19, 13}}},
      {"6", {{19, 0}}},
      {"7", {}},
      {"8", {}},
      {"0", {}},
      {"", {}},
      {"14", {}},
      {"Ga naar vader", {}},
  };
  for (const auto& [hint, verwacht] : gevallen) EXPECT_EQ(rij(hint), verwacht) << hint;
}

}  // namespace
