/*
 * Checks when the family tree hands out, masks or withholds a person under the privacy filter. Two
 * inputs steer the outcome: the Privacy settings, and the switch GeenPrivacycontrole, which
 * PrivacycontroleScope sets for one block. Lookups and the rule evaluator leave a reason text in
 * the record, so the tests can tell which rule decided. Each test builds its own tree before it
 * sets up the filter.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/datum.h"
#include "model/toevoegen_familie.h"
#include "records/codes.h"
#include "records/feit.h"

namespace {

using fixtures::Familie;
using toevoegen_test::BoomMetFamilie;
using toevoegen_test::Privacy;

TEST(PublicatieInDeBoom, LookupsAreFilteredOnlyWhileTheCheckIsOn) {
  BoomMetFamilie t;
  Personen& personen = t.boom.Personen();
  Privacy privacy;
  PERSOON_REC tom = personen.GetPersoon(Familie::kTom);
  EXPECT_EQ(tom.persoon.id, Familie::kTom);
  EXPECT_EQ(tom.publicatieReden, "Publiceren: geen controle op privacyfilter");
  {
    // The switch is negative: 0 turns the check on. The end of the block puts the earlier value
    // back, which the last lookup of this test relies on.
    PrivacycontroleScope controle(0);
    // A withheld person comes back as a record with id 0.
    EXPECT_EQ(personen.GetPersoon(Familie::kTom).persoon.id, 0u);
    const PERSOON_REC jan = personen.GetPersoon(Familie::kJan);
    EXPECT_EQ(jan.persoon.id, Familie::kJan);
    EXPECT_EQ(jan.publicatieReden, "Publiceren: persoon is overleden");
  }
  EXPECT_EQ(personen.GetPersoon(Familie::kTom).persoon.id, Familie::kTom);
}

TEST(PublicatieInDeBoom, FilterOffPublishesEverybodyWhateverTheSwitch) {
  BoomMetFamilie t;
  Privacy privacy(Privacy::kUitsluiten, false);
  for (uint8_t controle : {0, 1}) {
    PrivacycontroleScope scope(controle);
    PERSOON_REC tom = t.boom.Personen().GetPersoon(Familie::kTom);
    EXPECT_EQ(tom.persoon.id, Familie::kTom);
    EXPECT_EQ(tom.publicatieReden, "Publiceren: privacyfilter staat uit");
    EXPECT_TRUE(t.boom.CheckPrivacyfilterById(Familie::kTom, false));
  }
}

TEST(PublicatieInDeBoom, TheRulesReadRelationsThroughTheTree) {
  BoomMetFamilie t;
  Privacy privacy;
  PrivacycontroleScope controle(0);
  struct Geval {
    uint32_t id;
    bool publiek;
    const char* reden;
  };
  // Els, born 1927, married in 1950; Sophie, born 1930, lived with Pieter
  // from 1960; Daan, born 1962, has no relation.
  const Geval gevallen[] = {
      {Familie::kEls, true, "Publiceren: laatste relatie is 75 jaar of langer geleden"},
      {Familie::kSophie, false, "Niet publiceren: laatste relatie is nog geen 75 jaar geleden"},
      {Familie::kDaan, false, "Niet publiceren: (aangifte) geboorte is nog geen 100 jaar geleden"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.id);
    PERSOON_REC p = t.boom.Personen().Kopie(*t.boom.Personen().FindPersoon(g.id));
    EXPECT_EQ(t.boom.EvaluatePrivacyfilter(p, false), g.publiek);
    // Sophie and Daan are both refused, but on different grounds; the verdict alone would not tell
    // those rules apart.
    EXPECT_EQ(p.publicatieReden, g.reden);
    EXPECT_EQ(GeenPrivacycontrole, 0);  // the reads switched it back
  }
}

TEST(PublicatieInDeBoom, TheCheckByIdJudgesTheStoredRecordNotAMaskedCopy) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  // Tom, born 1952, is withheld by his birth. A fact of 1900 would let a
  // person without a birth date through, and the masked copy of the mode
  // "names only" has lost Tom's birth date.
  FEIT oud;
  oud.personId = Familie::kTom;
  oud.type = kFeitBeroep;
  oud.fromDate = Datum::Maak(1900, 1, 1).GetWaarde();
  ASSERT_TRUE(boom.AddFeit(Familie::kTom, oud));
  Privacy privacy(Privacy::kAlleenNaam);
  PrivacycontroleScope controle(0);
  PERSOON_REC gemaskeerd = boom.Personen().GetPersoon(Familie::kTom);
  EXPECT_EQ(gemaskeerd.persoon.id, Familie::kTom);
  EXPECT_EQ(gemaskeerd.persoon.birthDate, 0u);
  EXPECT_NE(gemaskeerd.persoon.birthDate3, 0u);
  // With false the answer is the bare verdict; with true a person who is kept in masked form
  // passes as well.
  EXPECT_FALSE(boom.CheckPrivacyfilterById(Familie::kTom, false));
  EXPECT_TRUE(boom.CheckPrivacyfilterById(Familie::kTom, true));  // kept, masked
  std::vector<FEIT> feiten;
  // The fact stored above stays out of the list, even in the mode that still shows the name.
  boom.GetFeiten(Familie::kTom, feiten, -1, false);
  EXPECT_TRUE(feiten.empty());
}

}  // namespace
