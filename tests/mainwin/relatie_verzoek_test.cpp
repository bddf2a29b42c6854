/*
 * Checks how a request for a relative becomes a person, either written new from typed inputs or
 * picked from those already in the tree. The first test needs no tree and compares the per-mode
 * tables of captions, kinds and codes. The others load a Verzoek from a NieuwPersoon, then choose,
 * clear or confirm, and read the outcome back through GetNieuwPersoon or the person index. Laad
 * comes first in each of them, because it supplies the tree and the presets that later calls work
 * from.
 */
#include "mainwin/relatie_verzoek.h"

#include <gtest/gtest.h>

#include <string>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "records/geboorte.h"
#include "records/overlijden.h"

using fixtures::Familie;
using relatie_verzoek::CodeVanPositie;
using relatie_verzoek::Invoer;
using relatie_verzoek::ModusVan;
using relatie_verzoek::Verzoek;

namespace {

TEST(RelatieModi, KindListsCaptionsAndCodes) {
  struct Geval {
    int16_t modus;
    const char* koppelen;
    size_t soorten;
    bool levenloos;
    // codes of the positions 0..5 and of position -1
    int32_t codes[7];
  };
  // A list position is not always the stored code: in mode 1 position 4 gives code 5 and position
  // 5 gives code 4. Positions outside a list, such as 5 in mode 2 or -1 anywhere, give 0.
  const Geval gevallen[] = {
      {-1, "Persoon toevoegen", 0, true, {0, 0, 0, 0, 0, 0, 0}},
      {1, "Partner koppelen", 6, false, {0, 1, 2, 3, 5, 4, 0}},
      {2, "Ouder koppelen", 5, false, {0, 1, 2, 3, 4, 0, 0}},
      {3, "Kind koppelen", 5, true, {0, 1, 2, 3, 4, 0, 0}},
      {7, "Getuige koppelen", 3, false, {0, 1, 2, 0, 0, 0, 0}},
      {14, "Getuige koppelen", 0, false, {0, 0, 0, 0, 0, 0, 0}},
      {17, "Getuige koppelen", 2, false, {0, 1, 0, 0, 0, 0, 0}},
      {12, "Getuige koppelen", 2, false, {0, 1, 0, 0, 0, 0, 0}},
  };
  for (const Geval& g : gevallen) {
    EXPECT_STREQ(ModusVan(g.modus).koppelen, g.koppelen) << g.modus;
    EXPECT_EQ(ModusVan(g.modus).soorten.size(), g.soorten) << g.modus;
    EXPECT_EQ(ModusVan(g.modus).levenloos, g.levenloos) << g.modus;
    // The failure text prints mode and position without a space, so "14" means mode 1 at position
    // 4.
    for (int p = 0; p < 6; ++p) EXPECT_EQ(CodeVanPositie(g.modus, p), g.codes[p]) << g.modus << p;
    EXPECT_EQ(CodeVanPositie(g.modus, -1), g.codes[6]) << g.modus;
  }
  EXPECT_STREQ(ModusVan(1).soorten[4], "Onbekende relatievorm");
  EXPECT_STREQ(ModusVan(1).soorten[5], "Geen relatie");
  EXPECT_STREQ(ModusVan(3).soorten[3], "Stiefkind");
  // The sexes cycle 1, 0, 2 and back to 1. A value outside the cycle, here 4, enters it at 1.
  EXPECT_EQ(relatie_verzoek::VolgendGeslacht(1), 0);
  EXPECT_EQ(relatie_verzoek::VolgendGeslacht(0), 2);
  EXPECT_EQ(relatie_verzoek::VolgendGeslacht(2), 1);
  EXPECT_EQ(relatie_verzoek::VolgendGeslacht(4), 1);
}

class RelatieVerzoekTest : public ::testing::Test {
 protected:
  // Fills in only the mode, the kind as a list position and the add-only flag. Everything else
  // keeps the defaults of NieuwPersoon.
  NieuwPersoon Vraag(int16_t modus, int32_t soort, uint8_t toevoegen = 0) {
    NieuwPersoon v;
    v.relatieSoort = modus;
    v.soort = soort;
    v.toevoegen = toevoegen;
    return v;
  }
  Familie f;
};

TEST_F(RelatieVerzoekTest, ValidationNeedsASexAndOneOfTheNames) {
  struct Geval {
    uint8_t geslacht;
    const char* code;
    const char* achternaam;
    const char* voornamen;
    const char* roepnaam;
    bool goed;
  };
  // One name of the three is enough with sex 0, 1 or 2. Sex 4 fails even with two names, and a
  // code alone does not count as a name.
  const Geval gevallen[] = {
      {1, "", "Kok", "", "", true},   {0, "", "", "Anna", "", true},
      {2, "", "", "", "Annie", true}, {4, "", "Kok", "Anna", "", false},
      {1, "K12", "", "", "", false},  {0, "", "", "", "", false},
  };
  for (const Geval& g : gevallen) {
    Verzoek v;
    v.Laad(&f.Boom(), Vraag(1, 0), true);
    Invoer in;
    in.geslacht = g.geslacht;
    in.code = g.code;
    in.achternaam = g.achternaam;
    in.voornamen = g.voornamen;
    in.roepnaam = g.roepnaam;
    // The cases share one tree that grows with each accepted person, so the count is taken anew
    // for every case.
    const size_t voor = f.Index().Alle().size();
    std::string melding;
    EXPECT_EQ(v.Bevestig(in, &melding), g.goed) << g.code << g.achternaam;
    EXPECT_EQ(melding.empty(), g.goed);
    if (!g.goed) {
      EXPECT_EQ(melding, relatie_verzoek::kOnvolledig);
    }
    EXPECT_EQ(f.Index().Alle().size(), voor + (g.goed ? 1 : 0));
  }
}

TEST_F(RelatieVerzoekTest, ConfirmingWritesThePersonOnceAndBothReadsGiveItsId) {
  Verzoek v;
  // The kind goes in as position 4 and comes out below as code 5, following the mode 1 table.
  v.Laad(&f.Boom(), Vraag(1, 4), true);
  Invoer in;
  in.geslacht = 0;
  in.achternaam = "Kok";
  in.voornamen = "Anna";
  in.geborenDatum = "1-2-1930";
  in.begravenPlaats = "Delft";
  // Has to be read before confirming, since writing the person uses up this id.
  const uint32_t verwacht = f.Index().NextId();
  const size_t voor = f.Index().Alle().size();
  ASSERT_TRUE(v.Bevestig(in));
  NieuwPersoon uit;
  // Bevestig has already written the person, so this read must return the same id and add no
  // second record. The count below may therefore rise by one only.
  ASSERT_TRUE(v.GetNieuwPersoon(in, uit));
  EXPECT_EQ(uit.persoon.persoon.id, verwacht);
  EXPECT_EQ(f.Index().Alle().size(), voor + 1);
  EXPECT_EQ(uit.soort, 5);  // "Onbekende relatievorm"

  const PERSOON p = f.Index().GetPersoon(verwacht).persoon;
  EXPECT_EQ(p.sex, 0);
  EXPECT_TRUE(p.Overleden());  // a burial place alone makes the person deceased
  EXPECT_FALSE(p.Levenloos());
  EXPECT_EQ(p.burialKind, 1);
  EXPECT_EQ(p.colour, 0x80000008u);
  // The typed text is day-month-year while Maak takes year, month, day: "1-2-1930" is 1 February
  // 1930, and it reads back below with zeros as "01-02-1930".
  EXPECT_EQ(p.birthDate, Datum::Maak(1930, 2, 1).GetWaarde());
  EXPECT_NE(p.burialPlace, 0u);
  GEBOORTE g;
  EXPECT_TRUE(f.Boom().GetGeboorte(verwacht, g));
  EXPECT_EQ(g.personId, verwacht);
  OVERLIJDEN o;
  EXPECT_TRUE(f.Boom().GetOverlijden(verwacht, o));
  EXPECT_EQ(o.marker16, 1);

  // The loaded inputs show the stored texts again.
  Verzoek terug;
  NieuwPersoon toon = Vraag(1, 0);
  toon.persoon = f.Index().GetPersoon(verwacht);
  toon.geslacht = 0;
  terug.Laad(&f.Boom(), toon, true);
  const Invoer i = terug.InvoerVan();
  EXPECT_EQ(i.achternaam, "Kok");
  EXPECT_EQ(i.voornamen, "Anna");
  EXPECT_EQ(i.geborenDatum, "01-02-1930");
  EXPECT_EQ(i.begravenPlaats, "Delft");
}

TEST_F(RelatieVerzoekTest, ChoosingFromTheListKeepsTheKindAndCreatesNothing) {
  Verzoek v;
  v.Laad(&f.Boom(), Vraag(3, 0), true);
  v.ZetPositie(3);  // "Stiefkind"
  // Choosing switches the request from a new person to an existing one, but must leave the
  // position set just before untouched.
  ASSERT_TRUE(v.Kies(Familie::kGreet));
  EXPECT_FALSE(v.NieuwInvoer());
  EXPECT_EQ(v.Positie(), 3);
  const size_t voor = f.Index().Alle().size();
  NieuwPersoon uit;
  ASSERT_TRUE(v.Bevestig(Invoer{}));  // no inputs: nothing is validated
  ASSERT_TRUE(v.GetNieuwPersoon(Invoer{}, uit));
  EXPECT_EQ(f.Index().Alle().size(), voor);
  EXPECT_EQ(uit.persoon.persoon.id, Familie::kGreet);
  EXPECT_EQ(uit.soort, 3);
  EXPECT_EQ(uit.overleden, 1);
  EXPECT_EQ(uit.geslacht, f.Index().GetPersoon(Familie::kGreet).persoon.sex);

  // Unknown persons and add-only requests choose nothing.
  EXPECT_FALSE(v.Kies(0));
  EXPECT_FALSE(v.Kies(12));  // the deleted slot
  Verzoek alleen;
  // The last argument of Vraag makes the request add-only. Tom is a valid choice in the test
  // below, so the refusal here comes from that flag and not from the person.
  alleen.Laad(&f.Boom(), Vraag(-1, 0, 1), true);
  EXPECT_FALSE(alleen.Kies(Familie::kTom));
  EXPECT_TRUE(alleen.NieuwInvoer());
}

TEST_F(RelatieVerzoekTest, ClearingInputRestoresThePresetsOfTheRememberedRequest) {
  NieuwPersoon vraag = Vraag(2, 1);
  vraag.geslacht = 1;
  vraag.persoon.persoon.surname = f.Tekst(kPoolAchternaam, "Smit");
  Verzoek v;
  // The last argument true makes Laad remember this request as the one WisInvoer returns to.
  v.Laad(&f.Boom(), vraag, true);
  // A reload without remembering does not change the presets.
  NieuwPersoon ander = Vraag(2, 1);
  ander.geslacht = 0;
  v.Laad(&f.Boom(), ander, false);
  ASSERT_TRUE(v.Kies(Familie::kTom));
  // Undoes the choice of Tom and goes back to the first load: sex 1 and "Smit" return, not the sex
  // 0 of the second load.
  v.WisInvoer();
  EXPECT_TRUE(v.NieuwInvoer());
  const Invoer i = v.InvoerVan();
  EXPECT_EQ(i.geslacht, 1);
  EXPECT_EQ(i.achternaam, "Smit");
  EXPECT_EQ(i.voornamen, "");
  // Clearing touches the person only: mode and kind stay as requested, and id 0 shows that no
  // stored person is selected.
  EXPECT_EQ(v.Huidig().relatieSoort, 2);
  EXPECT_EQ(v.Huidig().soort, 1);
  EXPECT_EQ(v.Huidig().persoon.persoon.id, 0u);
}

TEST_F(RelatieVerzoekTest, StillbornAndDeceasedFlagsOfANewPerson) {
  struct Geval {
    bool levenloos, overleden;
    const char* overlijdenDatum;
    bool isOverleden;
  };
  // Each of three inputs alone makes the person deceased: the stillborn flag, the deceased flag or
  // a death date, for which the bare year "1990" is enough. Only the stillborn flag sets
  // Levenloos.
  const Geval gevallen[] = {{false, false, "", false},
                            {true, false, "", true},
                            {false, true, "", true},
                            {false, false, "1990", true}};
  for (const Geval& g : gevallen) {
    Verzoek v;
    v.Laad(&f.Boom(), Vraag(3, 0), true);
    Invoer in;
    in.geslacht = 2;
    in.roepnaam = "Kim";
    in.levenloos = g.levenloos;
    in.overleden = g.overleden;
    in.overlijdenDatum = g.overlijdenDatum;
    NieuwPersoon uit;
    // Called without Bevestig first, so the flags must already be right in the person that this
    // call hands out.
    ASSERT_TRUE(v.GetNieuwPersoon(in, uit));
    EXPECT_EQ(uit.persoon.persoon.Overleden(), g.isOverleden);
    EXPECT_EQ(uit.persoon.persoon.Levenloos(), g.levenloos);
    // Both bits of the mask 0x30 must stay 0 in all four cases, whatever flags were ticked.
    EXPECT_EQ(uit.persoon.persoon.flagsB & 0x30, 0);
  }
}

}  // namespace
