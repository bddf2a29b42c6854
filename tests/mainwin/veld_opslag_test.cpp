/*
 * Checks how one edited field of a person is stored and what the caller is told about it. The
 * storing tests build a PersonComplete on the fixture's tree and give SlaOp the new and the old
 * value; the Uitkomst says whether anything was stored, which lists are touched and with what
 * message. Stored values are read back through a newly built PersonComplete, so that they come
 * from the tree and not from the object just edited. The last test needs no tree: it checks the
 * fixed rules that give a field name its page, completion list, pool and twin.
 */
#include "mainwin/veld_opslag.h"

#include <gtest/gtest.h>

#include <string>

#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "records/geboorte.h"
#include "records/text_pools.h"

using fixtures::Familie;
using veld_opslag::SlaOp;
using veld_opslag::Uitkomst;
using veld_opslag::VeldKlasse;
using veld_opslag::VeldWaarde;

namespace {

// These helpers fill only the member that belongs to the field's class: the text for Tekst and
// Label, the state for Vlag. The rest stays empty or false.
VeldWaarde Tekst(std::string t) { return {VeldKlasse::Tekst, std::move(t), false, {}}; }
VeldWaarde Label(std::string t) { return {VeldKlasse::Label, std::move(t), false, {}}; }
VeldWaarde Vlag(bool v) { return {VeldKlasse::Vlag, {}, v, {}}; }

class VeldOpslagTest : public ::testing::Test {
 protected:
  // Built anew for each test, but shared by all steps within one: what a step stores is there for
  // the next.
  Familie f;
};

TEST_F(VeldOpslagTest, AnUnchangedTextOrOneWithOnlyBlanksAddedStoresNothing) {
  PersonComplete pc(&f.Boom(), Familie::kPieter, true);
  // Both ends are trimmed before comparing, and control characters such as \x01 count as blanks
  // there.
  for (const char* tekst : {"Pieter", "  Pieter", "Pieter \t", "\x01Pieter\r\n"}) {
    const Uitkomst u = SlaOp(pc, "_NAMEFIRS", Tekst(tekst), Tekst("Pieter"));
    EXPECT_FALSE(u.opgeslagen) << tekst;
    EXPECT_FALSE(u.naamGewijzigd) << tekst;
  }
  // Case counts.
  EXPECT_TRUE(SlaOp(pc, "_NAMEFIRS", Tekst("pieter"), Tekst("Pieter")).opgeslagen);
  // A label compares untrimmed.
  EXPECT_TRUE(SlaOp(pc, "_SEX", Label("Man "), Label("Man")).opgeslagen);
}

TEST_F(VeldOpslagTest, EachDateFieldStoresItsDateAndSaysWhichListsItBelongsTo) {
  // naam is the field, naam_ the expected naamGewijzigd and datum the expected datumGewijzigd.
  struct Geval {
    const char* naam;
    uint32_t persoon;
    bool datum;
    bool naam_;
  };
  // The relation dates are tried on Pieter, who has a relation; Tom has none, and a relation field
  // stored for him would be dropped.
  const Geval gevallen[] = {
      {"_BIRTDATE", Familie::kTom, true, true},     {"_BAPTDATE", Familie::kTom, true, true},
      {"_BAPTDATE2", Familie::kTom, false, true},   {"_DEATDATE", Familie::kTom, true, true},
      {"_BURIDATE", Familie::kTom, true, true},     {"_BURIDATE2", Familie::kTom, false, true},
      {"_BIRRDATE", Familie::kTom, false, false},   {"_DEARDATE", Familie::kTom, false, false},
      {"_RELASTAR", Familie::kPieter, true, false}, {"_MARLDATE", Familie::kPieter, true, false},
      {"_MARCDATE", Familie::kPieter, true, false}, {"_DIVDATE", Familie::kPieter, true, false},
  };
  for (const Geval& g : gevallen) {
    PersonComplete pc(&f.Boom(), g.persoon, true);
    // _BAPTDATE2 shows the same date as _BAPTDATE, so by its turn it already reads 03-04-1950. The
    // trimmed input 3-4-1950 still counts as a change, because the texts are compared and not the
    // dates.
    const std::string voor = pc.AccessTekst(false, g.naam, "");
    // A date the parser reads only partly is stored as it makes it.
    const Uitkomst u = SlaOp(pc, g.naam, Tekst(" 3-4-1950 "), Tekst(voor));
    EXPECT_TRUE(u.opgeslagen) << g.naam;
    EXPECT_EQ(u.datumGewijzigd, g.datum) << g.naam;
    EXPECT_EQ(u.naamGewijzigd, g.naam_) << g.naam;
    PersonComplete terug(&f.Boom(), g.persoon, true);
    EXPECT_EQ(terug.AccessTekst(false, g.naam, ""), "03-04-1950") << g.naam;
  }
  PersonComplete tom(&f.Boom(), Familie::kTom, true);
  // Without a day the date is stored in part and reads back with a question mark in its place.
  // Reading it through _BAPTDATE2 also shows that the twins share one date.
  SlaOp(tom, "_BAPTDATE", Tekst("1950 mei"), Tekst("03-04-1950"));
  EXPECT_EQ(PersonComplete(&f.Boom(), Familie::kTom, true).AccessTekst(false, "_BAPTDATE2", ""),
            "?-05-1950");
}

TEST_F(VeldOpslagTest, NamesAndPlacesCountAsNameChangesSourcesDoNot) {
  struct Geval {
    const char* naam;
    bool naam_;
  };
  // The twin of a place field counts as a name change just like a first name does, but a source, a
  // code or a note does not. All of them do report a changed text list.
  const Geval gevallen[] = {{"_NAMEFIRS", true},  {"_SURN", true},      {"_BIRTPLAC", true},
                            {"_BURIPLAC2", true}, {"_BIRTSOUR", false}, {"_CODE", false},
                            {"_NOTE", false}};
  for (const Geval& g : gevallen) {
    PersonComplete pc(&f.Boom(), Familie::kTom, true);
    const Uitkomst u = SlaOp(pc, g.naam, Tekst("Nieuw"), Tekst(pc.AccessTekst(false, g.naam, "")));
    EXPECT_TRUE(u.opgeslagen) << g.naam;
    EXPECT_FALSE(u.datumGewijzigd) << g.naam;
    EXPECT_EQ(u.naamGewijzigd, g.naam_) << g.naam;
    EXPECT_TRUE(u.tekstLijstGewijzigd) << g.naam;
    EXPECT_EQ(PersonComplete(&f.Boom(), Familie::kTom, true).AccessTekst(false, g.naam, ""),
              "Nieuw")
        << g.naam;
  }
}

TEST_F(VeldOpslagTest, AWeightOrLengthThatIsNoWholeNumberIsRefusedWithAMessageNamingIt) {
  struct Geval {
    const char* naam;
    const char* woord;
  };
  for (const Geval g : {Geval{"_BIRTWEIG", "gewicht"}, Geval{"_BIRTLENG", "lengte"}}) {
    PersonComplete pc(&f.Boom(), Familie::kPieter, true);
    const std::string voor = pc.AccessTekst(false, g.naam, "");
    // A decimal comma, a word and digits followed by a letter: the whole text must be a number,
    // not only its start.
    for (const char* fout : {"3,5", "drie", "12a"}) {
      const Uitkomst u = SlaOp(pc, g.naam, Tekst(fout), Tekst(voor));
      EXPECT_FALSE(u.opgeslagen) << g.naam << fout;
      EXPECT_NE(u.melding.find(g.woord), std::string::npos) << u.melding;
      // A refusal leaves the stored value as it was, which is also why voor is still the right old
      // value for the accepted 52 below.
      EXPECT_EQ(PersonComplete(&f.Boom(), Familie::kPieter, true).AccessTekst(false, g.naam, ""),
                voor);
    }
    const Uitkomst goed = SlaOp(pc, g.naam, Tekst("52"), Tekst(voor));
    EXPECT_TRUE(goed.opgeslagen);
    EXPECT_TRUE(goed.melding.empty());
  }
}

TEST_F(VeldOpslagTest, FlagsDeceasedRefusalAndRelationFieldsWithoutARelation) {
  // A check box stores only a change of its state.
  PersonComplete tom(&f.Boom(), Familie::kTom, true);
  // Old and new state are equal, so there is nothing to store.
  EXPECT_FALSE(SlaOp(tom, "_PRIV", Vlag(false), Vlag(false)).opgeslagen);
  EXPECT_TRUE(SlaOp(tom, "_PRIV", Vlag(true), Vlag(false)).opgeslagen);
  EXPECT_TRUE(PersonComplete(&f.Boom(), Familie::kTom, true).AccessVlag(false, "_PRIV", false));

  // Greet has a burial date: clearing "Ovl" is refused.
  PersonComplete greet(&f.Boom(), Familie::kGreet, true);
  // The outcome is not looked at here; what counts is that the tree still has her as deceased.
  SlaOp(greet, "_DEAT", Vlag(false), Vlag(true));
  EXPECT_TRUE(PersonComplete(&f.Boom(), Familie::kGreet, true).persoon.persoon.Overleden());

  // Tom has no partner: a relation place is dropped and reads back empty.
  const int32_t plaatsen = f.Boom().Pool(PoolSlot(kPoolPlaats))->count();
  SlaOp(tom, "_RELAPLAC", Tekst("Zwolle"), Tekst(""));
  EXPECT_EQ(PersonComplete(&f.Boom(), Familie::kTom, true).AccessTekst(false, "_RELAPLAC", ""), "");
  // The dropped text may not leave Zwolle behind in the pool of places either, where no record
  // would refer to it.
  EXPECT_EQ(f.Boom().Pool(PoolSlot(kPoolPlaats))->count(), plaatsen);
}

// In this table page -1 means that the field is on no page, list 0 that it has no completion list,
// pool -1 that there is no pool for the list, and an empty twin that there is none. The twin
// relation runs both ways: _BAPTDATE gives _BAPTDATE2, and _BAPTPLAC2 gives _BAPTPLAC.
TEST(VeldOpslagRegels, PagesCompletionListsAndTwins) {
  struct Geval {
    const char* naam;
    int tabblad;
    int lijst;
    int pool;
    const char* tweeling;
  };
  const Geval gevallen[] = {
      {"_CODE", 0, 10, kPoolCode, ""},
      {"_SURN", 0, 1, kPoolAchternaam, ""},
      {"_NAMEPREF", 0, 2, kPoolVoorvoegsel, ""},
      {"_NAMENICK", 0, 3, kPoolVoornaam, ""},
      {"_BIRTPLAC", 1, 4, kPoolPlaats, ""},
      {"_BAPTDATE", 1, 0, -1, "_BAPTDATE2"},
      {"_BAPTPLAC2", -1, 4, kPoolPlaats, "_BAPTPLAC"},
      {"_DEATPLAC", 3, 4, kPoolPlaats, ""},
      {"_BURIDATE2", -1, 0, -1, "_BURIDATE"},
      {"_DIVREAS", -1, 5, kPoolRedenScheiding, ""},
      {"_DEATCAUS", -1, 6, kPoolOorzaak, ""},
      {"_INQUVAR2CAT", -1, 7, kPoolUitzoeken, ""},
      {"_BURISOUR", -1, 8, kPoolBron, ""},
      {"_NOTE", -1, 0, -1, ""},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(veld_opslag::TabbladVan(g.naam), g.tabblad) << g.naam;
    EXPECT_EQ(veld_opslag::AanvulLijstVan(g.naam), g.lijst) << g.naam;
    // Called with the expected list number rather than the one just returned, so a wrong list does
    // not also show up as a wrong pool.
    EXPECT_EQ(veld_opslag::PoolVanAanvulLijst(g.lijst), g.pool) << g.naam;
    EXPECT_EQ(veld_opslag::TweelingVan(g.naam), g.tweeling) << g.naam;
  }
}

}  // namespace
