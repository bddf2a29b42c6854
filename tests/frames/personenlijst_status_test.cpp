// The status texts of the person lists on the family fixture.
#include "frames/personenlijst_status.h"

#include <gtest/gtest.h>

#include "fixtures/familie.h"
#include "model/stamboom.h"

namespace {

TEST(PersonenlijstStatus, CountsOfTheTreeAndWithDiagnosticsTheSlots) {
  fixtures::Familie familie;
  Stamboom& boom = familie.Boom();
  EXPECT_EQ(PersonenAantalTekst(boom), "Personen: 17");
  EXPECT_EQ(PersonenlijstStatusTekst(boom, false),
            "Personen: 17 , Geboorte: 1 , Relatie: 4 , Overlijden: 0 , Koppelingen: 28 , "
            "Feiten: 4 , Materiaal: 2 ");
  // The person file holds a deleted slot: 18 slots for 17 persons.
  EXPECT_EQ(PersonenlijstStatusTekst(boom, true),
            "Personen: 17 (18) , Geboorte: 1 (1) , Relatie: 4 (4) , Overlijden: 0 (0) , "
            "Koppelingen: 28 (28) , Feiten: 4 (4) , Materiaal: 2 (2) ");
}

}  // namespace
