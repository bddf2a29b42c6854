/*
 * Checks the Dutch names of kinship lines in three ways: single lookups by key, the complete name
 * table against a stored text, and relations computed on built trees. A key is a pair of
 * ahnentafel numbers, the common ancestor as counted from the proband and as counted from the
 * relative; it is looked up with the relative's sex and a flag for a full line. The lookups and
 * the table dump share the one table that T() returns. The last test finds ancestors through its
 * own record of parents, so its verdict on full and half does not rest on the relation code.
 */
#include "model/verwantschap_naam.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kin_boom.h"
#include "kinship/relation.h"

namespace {

const VerwantschapTabel& T() { return VerwantschapTabel::Instance(); }

TEST(Verwantschapsnamen, TheEdgeCasesOfTheNameRules) {
  struct Geval {
    // Number 1 is the person himself, 2n the father of number n and 2n + 1 the mother, so above 1
    // an even number is a man and an odd one a woman.
    uint64_t ka, kb;
    // 0 is a woman, 1 a man, 2 unknown. For 4/1 the sex is ignored, as number 4 is a man already;
    // for 64/1 it decides, and 0 gives oudgrootmoeder although 64 is even.
    int sex;
    bool vol;
    // 0 gives the name, 1 the description, 2 the name with the description in parentheses; 3 gives
    // an empty text even with terugval set.
    int modus;
    // Asks for the degree where the table has no name: the steps up on both sides added, so 32/2
    // is 5 + 1 = 6. The descendant 1/128 gets his degree without it, and 2/3 stays empty even with
    // it, because one ancestor cannot be both a man and a woman.
    bool terugval;
    const char* tekst;
  };
  // The highest bit of the key: 63 steps up, which is generation 64.
  const uint64_t top = uint64_t{1} << 63;
  // Halving a number walks back to the person: 11, 5, 2 is the father, his mother and her mother;
  // 7, 3 is the relative's mother and her mother. So 11/7 is the daughter of the sister of the
  // father's mother. The 5/15 rows show a key that has a name for the half line only.
  const Geval gevallen[] = {
      {4, 1, 0, true, 0, false, "grootvader"},
      {4, 1, 2, false, 0, false, "grootvader"},
      {4, 1, 1, true, 1, false, "vaders vader"},
      {4, 1, 1, true, 2, false, "grootvader (vaders vader)"},
      {8, 1, 1, true, 2, false, "overgrootvader (vaders vader zijn vader)"},
      {2, 1, 1, true, 2, false, "vader"},
      {1, 1, 1, true, 2, false, "proband"},
      {64, 1, 0, true, 0, false, "oudgrootmoeder"},
      {64, 1, 0, true, 1, false, "oudgrootmoeder"},
      {64, 1, 0, true, 2, true, "oudgrootmoeder"},
      {32, 1, 1, true, 0, false, "oudvader"},
      {33, 1, 2, true, 0, false, "oudouder"},
      {top, 1, 1, true, 0, false, "vooredelstamoudovergrootvader"},
      {2, 2, 2, true, 0, false, "broer of zus"},
      {2, 2, 2, true, 1, false, ""},
      {2, 2, 2, false, 0, false, "[half] broer of -zus"},
      {2, 2, 2, false, 1, false, "halfbroer of -zus van vaderskant"},
      {3, 3, 0, false, 2, false, "[half] zus (halfzus van moederskant)"},
      {11, 7, 0, true, 0, false, "achternicht"},
      {11, 7, 0, true, 1, false, "dochter van vaders moeder haar zus"},
      {4, 2, 1, true, 2, false, "oom (vaders broer)"},
      {5, 3, 0, false, 1, false, "vaders halfzus van moederskant"},
      {11, 3, 2, false, 1, false, "vaders moeder haar halfbroer of halfzus"},
      {17, 3, 0, false, 1, false, "halfzus van vaders vader zijn vader"},
      {4, 4, 1, true, 2, false, "neef (zoon van vaders broer)"},
      {2, 4, 0, false, 1, false, "dochter van halfbroer van vaderskant"},
      {16, 4, 0, true, 1, false, "dochter van de broer van vaders vader zijn vader"},
      {2, 8, 1, true, 1, false, "zoon van broers zoon"},
      {7, 9, 0, false, 1, false, "dochter van moeders halfbroer zijn zoon"},
      {1, 4, 1, true, 0, false, "kleinzoon"},
      {5, 15, 1, true, 2, true, "verwant in 5de graad"},
      {5, 15, 1, true, 0, false, ""},
      {5, 15, 1, false, 0, false, "achterneef"},
      {1, 4, 1, false, 2, false, "kleinzoon (zoon van zoon)"},
      {1, 13, 2, false, 1, false, "kind van zoons dochter"},
      {32, 2, 1, true, 0, true, "6de gr."},
      {32, 2, 1, true, 1, true, "verwant in 6de graad"},
      {32, 2, 1, true, 2, true, "verwant in 6de graad"},
      {32, 2, 1, true, 0, false, ""},
      {2, 3, 1, true, 0, true, ""},
      {2, 3, 1, true, 1, false, ""},
      {1, 16, 1, true, 1, false, "verwant in 4de graad"},
      {1, 16, 1, true, 2, false, "verwant in 4de graad"},
      {1, 128, 1, true, 0, false, "7de gr."},
      {256, 1, 0, true, 3, true, ""},
      {2, 256, 1, true, 1, true, "verwant in 9de graad"},
      {1024, 4096, 1, true, 1, true, "verwant in 22ste graad"},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(GetVerwantschap(T(), g.ka, g.kb, g.sex, g.vol, g.modus, g.terugval), g.tekst)
        << g.ka << "," << g.kb << " sex " << g.sex << " modus " << g.modus;
  }
  // The person helpers' forms: the second-line flag is the full flag, the
  // option asks for the degree.
  EXPECT_EQ(GetVerwantschapNaam(T(), 2, 2, 1, false, 0), "[half] broer");
  // A full brother has no description, so the combined form is the bare name without empty
  // parentheses.
  EXPECT_EQ(GetVerwantschapNaamOmschrijving(T(), 2, 2, 1, true, 0), "broer");
  EXPECT_EQ(GetVerwantschapNaam(T(), 32, 2, 1, true, 1), "6de gr.");
  EXPECT_EQ(GetVerwantschapNaam(T(), 32, 2, 1, true, 0), "");
}

TEST(Verwantschapsnamen, GenerationPrefixes) {
  // The generation less 2 is split into 32 voor, 16 edel, 8 stam, 4 oud and a rest of 0 to 3.
  // Generation 9 leaves 7 = 4 + 3, oud and betovergroot; 65 leaves 63 and uses all parts. 66 no
  // longer fits and gives an empty text.
  const std::pair<int, const char*> gevallen[] = {
      {2, ""},          {3, "groot"},
      {4, "overgroot"}, {5, "betovergroot"},
      {6, "oud"},       {9, "oudbetovergroot"},
      {10, "stam"},     {18, "edel"},
      {34, "voor"},     {65, "vooredelstamoudbetovergroot"},
      {66, ""},         {0, ""}};
  for (const auto& [g, tekst] : gevallen) EXPECT_EQ(GetGeneratieVoorvoegsel(g), tekst) << g;
}

std::string TabelTekst() {
  std::ostringstream uit;
  // The rows are written in table order, so a mere reordering also differs from the golden file.
  for (const auto& r : T().Rijen()) {
    uit << r.K_A << '\t' << r.K_B << '\t' << r.geslacht << '\t' << (r.vol ? 1 : 0) << '\t' << r.naam
        << '\t' << r.omschrijving << '\n';
  }
  return uit.str();
}

TEST(Verwantschapsnamen, TheWholeTableIsTheGoldenFile) {
  ASSERT_EQ(T().Rijen().size(), 799u);
  const std::string pad = std::string(HELMROD_SOURCE_DIR) + "/tests/kinship/verwantschap_tabel.txt";
  // Binary on reading and writing, so that no line end is translated and the comparison is byte
  // for byte.
  std::ifstream in(pad, std::ios::binary);
  std::stringstream verwacht;
  verwacht << in.rdbuf();
  const std::string werkelijk = TabelTekst();
  // On a difference the actual table goes to the build directory, where it can be compared with
  // the golden file; the source tree is left alone.
  if (verwacht.str() != werkelijk) {
    std::ofstream(std::string(HELMROD_BINARY_DIR) + "/verwantschap_tabel.txt", std::ios::binary)
        << werkelijk;
  }
  EXPECT_EQ(verwacht.str(), werkelijk);
}

TEST(Verwantschapsnamen, ARelationNamesItsLinesByTheNeighbouringLine) {
  kin::Boom b;
  const uint32_t gv = b.Man(), gm = b.Vrouw();
  const uint32_t v = b.Kind(gv, gm, kMan), o = b.Kind(gv, gm, kVrouw);
  const uint32_t ik = b.Kind(v, b.Vrouw(), kMan);
  const uint32_t nicht = b.Kind(b.Man(), o, kVrouw);
  const Relation r(&b.S(), ik, nicht, 6, false);
  ASSERT_EQ(r.Count(), 2u);
  EXPECT_EQ(r.GetNaam(0, 0), "nicht");
  EXPECT_EQ(r.GetNaamOmschrijving(1), "nicht (dochter van vaders zus)");
  EXPECT_EQ(r.GetNaam(0, 5), "");
  // This uncle shares only the grandfather, so 4/2 has no neighbouring 5/3 and is named as a half
  // line.
  const Relation half(&b.S(), ik, b.Kind(gv, b.Vrouw(), kMan), 6, false);
  ASSERT_EQ(half.Count(), 1u);
  EXPECT_EQ(half.GetNaam(0, 2), "oom (vaders halfbroer van vaderskant)");
}

// Every line of every pair of a small tree in which cousins married and a
// half brother's child married back in, against the tree's own parents:
// a name of a man names a man, a name of a full line is no half name.
TEST(Verwantschapsnamen, EveryPairOfACollapsedTreeGetsANameOfItsSexAndKind) {
  kin::Boom b;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> ouders;
  std::map<uint32_t, uint8_t> sekse;
  // Records parents and sex beside the tree. Everyone must be made through here, or the at() in
  // voorouder throws.
  const auto persoon = [&](uint32_t v, uint32_t m, uint8_t s) {
    const uint32_t p = v == 0 && m == 0 ? b.Persoon(s) : b.Kind(v, m, s);
    ouders[p] = {v, m};
    sekse[p] = s;
    return p;
  };
  const uint32_t gv = persoon(0, 0, kMan), gm = persoon(0, 0, kVrouw);
  const uint32_t gm2 = persoon(0, 0, kVrouw);
  const uint32_t f = persoon(gv, gm, kMan), a = persoon(gv, gm, kVrouw);
  const uint32_t h = persoon(gv, gm2, kMan);
  // m and w are children of a full brother and sister; q, of unknown sex, is the child of their
  // half brother h.
  const uint32_t m = persoon(f, persoon(0, 0, kVrouw), kMan);
  const uint32_t w = persoon(persoon(0, 0, kMan), a, kVrouw);
  const uint32_t s = persoon(m, w, kMan), d = persoon(m, w, kVrouw);
  const uint32_t q = persoon(h, persoon(0, 0, kVrouw), kGeslachtOnbekend);
  persoon(s, persoon(0, 0, kVrouw), kVrouw);
  persoon(q, d, kMan);

  // The ancestor at ahnentafel number k, 0 when the tree has none.
  const auto voorouder = [&](uint32_t p, uint64_t k) {
    // The bits come out lowest first and are walked in reverse: 6 gives 0, 1 and is read as
    // mother, then father.
    std::vector<int> stappen;
    for (; k > 1; k /= 2) stappen.push_back(static_cast<int>(k % 2));
    for (auto i = stappen.rbegin(); i != stappen.rend() && p != 0; ++i)
      p = *i == 0 ? ouders.at(p).first : ouders.at(p).second;
    return p;
  };
  const auto bevat = [](const std::string& tekst, std::initializer_list<const char*> woorden) {
    for (const char* woord : woorden)
      if (tekst.find(woord) != std::string::npos) return true;
    return false;
  };
  int lijnen = 0, volle = 0, halve = 0;
  bool neefZoon = false;
  std::vector<uint32_t> ids;
  for (const auto& paar : ouders) ids.push_back(paar.first);
  for (const uint32_t x : ids) {
    for (const uint32_t y : ids) {
      if (x == y) continue;
      const Relation r(&b.S(), x, y, 12, false);
      for (size_t i = 0; i < r.Count(); ++i) {
        const uint64_t ka = r[i].K_A, kb = r[i].K_B;
        const uint32_t stam = voorouder(x, ka);
        ASSERT_NE(stam, 0u);
        ASSERT_EQ(stam, voorouder(y, kb)) << x << "-" << y << " " << ka << "/" << kb;
        const std::string naam = r.GetNaam(i, 0), tekst = r.GetNaam(i, 2);
        const std::string waar = std::to_string(x) + "-" + std::to_string(y) + " " +
                                 std::to_string(ka) + "/" + std::to_string(kb) + ": " + tekst;
        ++lijnen;
        EXPECT_FALSE(naam.empty()) << waar;
        // The man and his son through the cousin marriage: the table has
        // only half lines for this key.
        if (x == m && y == s && ka == 5 && kb == 15) {
          // Number 5 of m is gm, and number 15 of his son s is gm again through w and a.
          neefZoon = true;
          EXPECT_EQ(tekst, "verwant in 5de graad");
        }
        if (bevat(naam, {" gr."})) continue;  // no name: the degree
        const uint8_t sx = sekse[y];
        if (kb == 1) {
          // The place in the tree decides here, not the recorded sex: q is still the vader of his
          // son.
          EXPECT_EQ(naam.ends_with(ka % 2 == 0 ? "vader" : "moeder"), true) << waar;
          continue;
        }
        if (sx == kVrouw) {
          EXPECT_TRUE(bevat(naam, {"zus", "tante", "nicht", "dochter"})) << waar;
          // Only the bare name is searched, since a description also names the people in between,
          // as in the daughter of a brother.
          EXPECT_FALSE(bevat(naam, {"broer", "oom", "neef", "zoon", "kind"})) << waar;
        } else if (sx == kMan) {
          EXPECT_TRUE(bevat(naam, {"broer", "oom", "neef", "zoon"})) << waar;
          EXPECT_FALSE(bevat(naam, {"zus", "tante", "nicht", "dochter", "kind"})) << waar;
        } else {
          EXPECT_TRUE(bevat(naam, {" of ", "kind"})) << waar;
        }
        if (ka == 1) continue;  // a descendant has no half line
        // Full: the relative also descends, by the same children, from the
        // ancestor's partner.
        const uint32_t partner = voorouder(x, ka ^ 1);
        // Without the test for 0, two unknown partners would compare equal and pass for a full
        // line.
        const bool vol = partner != 0 && partner == voorouder(y, kb ^ 1);
        (vol ? volle : halve) += 1;
        EXPECT_EQ(bevat(tekst, {"half"}), !vol) << waar;
      }
    }
  }
  EXPECT_TRUE(neefZoon);
  // The counts prove that both branches of the half check were really reached.
  EXPECT_GT(volle, 0);
  EXPECT_GT(halve, 0);
  EXPECT_GT(lijnen, 0);
}

}  // namespace
