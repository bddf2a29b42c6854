#include "model/verwantschap_naam.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kin_boom.h"
#include "kinship/relation.h"

namespace {

const VerwantschapTabel& T() { return VerwantschapTabel::Instance(); }

TEST(Verwantschapsnamen, TheEdgeCasesOfTheNameRules) {
  struct Geval {
    uint64_t ka, kb;
    int sex;
    bool vol;
    int modus;
    bool terugval;
    const char* tekst;
  };
  const uint64_t top = uint64_t{1} << 63;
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
      {1, 4, 1, true, 0, false, "kleindochter"},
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
  EXPECT_EQ(GetVerwantschapNaamOmschrijving(T(), 2, 2, 1, true, 0), "broer");
  EXPECT_EQ(GetVerwantschapNaam(T(), 32, 2, 1, true, 1), "6de gr.");
  EXPECT_EQ(GetVerwantschapNaam(T(), 32, 2, 1, true, 0), "");
}

TEST(Verwantschapsnamen, GenerationPrefixes) {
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
  for (const auto& r : T().Rijen()) {
    uit << r.K_A << '\t' << r.K_B << '\t' << r.geslacht << '\t' << (r.vol ? 1 : 0) << '\t' << r.naam
        << '\t' << r.omschrijving << '\n';
  }
  return uit.str();
}

TEST(Verwantschapsnamen, TheWholeTableIsTheGoldenFile) {
  ASSERT_EQ(T().Rijen().size(), 799u);
  const std::string pad = std::string(HELMROD_SOURCE_DIR) + "/tests/kinship/verwantschap_tabel.txt";
  std::ifstream in(pad, std::ios::binary);
  std::stringstream verwacht;
  verwacht << in.rdbuf();
  const std::string werkelijk = TabelTekst();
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
  const Relation half(&b.S(), ik, b.Kind(gv, b.Vrouw(), kMan), 6, false);
  ASSERT_EQ(half.Count(), 1u);
  EXPECT_EQ(half.GetNaam(0, 2), "oom (vaders halfbroer van vaderskant)");
}

}  // namespace
