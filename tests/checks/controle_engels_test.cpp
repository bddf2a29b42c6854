// The findings of the data check in the program's own English file: each
// line is looked up without its line end, which no pair can hold.
#include <gtest/gtest.h>

#include <string>

#include "app/translate.h"
#include "checks/controle.h"
#include "checks/kleine_boom.h"

namespace {

using controle_test::D;
using controle_test::KleineBoom;

class ControleEngels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Vertaler.Load(
        std::string(HELMROD_BINARY_DIR) + "/../data/Helmrod sjablonen/Language Helmrod/english.atr",
        ""));
  }
  void TearDown() override { Vertaler.Clear(); }

  // The findings after the summary line.
  std::string Controle(uint32_t id, uint8_t een, uint8_t twee) {
    hrControle c(&k_.Boom(), [] { return Datum::Maak(2026, 6, 15); });
    ControleOpties o;
    o.controles1 = een;
    o.controles2 = twee;
    const std::string tekst = c.ControlePersoon(id, o);
    const size_t eind = tekst.find("\r\n");
    return eind == std::string::npos ? tekst : tekst.substr(eind + 2);
  }
  KleineBoom k_;
};

TEST_F(ControleEngels, FindingsAreInEnglishLineByLine) {
  k_.Persoon(1, "Onbekend", "Q", 2);
  PERSOON_REC& p = k_.Persoon(2, "Omgekeerd", "Q", kMan, D(1960));
  p.persoon.baptismDate = D(1950);
  p.persoon.deathDate = D(1940);
  p.persoon.burialDate = D(2031);
  k_.Klaar();
  EXPECT_EQ(Controle(1, 0, ControleOpties::kGeslacht), "Sex not known\r\n");
  EXPECT_EQ(Controle(2, ControleOpties::kPersoon, ControleOpties::kVolgordeData),
            "Date of burial after today\r\n"
            "Date of birth after date of baptism\r\n"
            "Date of birth after date of death\r\n"
            "Date of baptism after date of death\r\n");
}

}  // namespace
