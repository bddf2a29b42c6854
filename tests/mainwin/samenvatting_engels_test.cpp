// A person's summary in the program's own English file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/translate.h"
#include "fixtures/familie.h"
#include "mainwin/samenvatting.h"
#include "model/personen.h"

namespace {

using fixtures::Familie;

// Loads the English file into the global Vertaler, builds Pieter's summary from the family fixture
// and checks the partner line up to Els's name.
TEST(SamenvattingEngels, ThePartnerLineNamesTheRelationFormInEnglish) {
  Familie familie;
  ASSERT_TRUE(Vertaler.Load(
      std::string(HELMROD_BINARY_DIR) + "/../data/Helmrod sjablonen/Language Helmrod/english.atr",
      ""));
  std::vector<Regel> regels;
  ASSERT_TRUE(MaakSamenvatting(familie.Boom(), Familie::kPieter, regels));
  Vertaler.Clear();
  std::string partner;
  for (const Regel& r : regels) {
    if (r.persoon == Familie::kEls && r.soort == kRegelVerwant) partner = r.tekst;
  }
  // Without " with Els" find gives npos, and the whole line is compared.
  EXPECT_EQ(partner.substr(0, partner.find(" with Els")), "marriage 20-05-1950") << partner;
}

}  // namespace
