// Words for related persons and relations, the sorted related-person list
// and the four relation-list orders.
#include "model/relatie_wording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/verwantschap_naam.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

// Compares role words, relation texts and sort orders with fixed expectations. Perel builds an
// entry in memory, and tables of cases pass such entries to the wording methods and to the
// comparisons that need no tree. The date order also takes a tree, so its tests use the
// DatumVolgorde fixture, which gives them a family for surnames and relation records. Those tests
// share the global GeenPrivacycontrole, which decides where partner dates come from and must be 1
// again after each test.
uint32_t D(int jaar, int maand = 1, int dag = 1) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// The id goes into both the link (personB) and the person, so the two agree whichever one a
// comparison reads. Fields not set here keep their defaults, and a test fills in just the ones its
// case turns on.
PEREL Perel(int16_t soort, uint8_t geslacht, int32_t subsoort = 0, uint32_t id = 1) {
  PEREL p;
  p.koppeling.kind = soort;
  p.koppeling.subKind = subsoort;
  p.koppeling.personB = id;
  p.persoon.persoon.id = id;
  p.persoon.persoon.sex = geslacht;
  return p;
}

TEST(RelatieWording, GenerationPrefixes) {
  // The expected words add up from the generation minus 2, with groot 1, overgroot 2, betovergroot
  // 3, oud 4, stam 8, edel 16 and voor 32, largest first. Generation 9 gives 7 = 4 + 3,
  // "oudbetovergroot"; 65 gives 63 = 32 + 16 + 8 + 4 + 3. Generation 66 would need 64, which has
  // no word, so the prefix is empty, as it is below 3.
  const std::vector<std::pair<int, std::string>> cases = {{-1, ""},
                                                          {2, ""},
                                                          {3, "groot"},
                                                          {4, "overgroot"},
                                                          {5, "betovergroot"},
                                                          {6, "oud"},
                                                          {9, "oudbetovergroot"},
                                                          {10, "stam"},
                                                          {18, "edel"},
                                                          {34, "voor"},
                                                          {65, "vooredelstamoudbetovergroot"},
                                                          {66, ""}};
  for (const auto& [generatie, tekst] : cases) {
    EXPECT_EQ(GetGeneratieVoorvoegsel(generatie), tekst) << generatie;
  }
}

TEST(RelatieWording, RoleWords) {
  struct Case {
    PEREL perel;
    // Steps from the person. A parent word at n has the prefix of generation n + 1: 2 gives
    // "groot", 3 gives "overgroot". The partner cases pass 0, and a child at 0 is still "zoon".
    unsigned n;
    // Asks for the sub-kind in brackets before the word; without it an adoptive grandfather reads
    // as a plain "grootvader".
    bool mark;
    std::string tekst;
  };
  auto partner = [](uint8_t geslacht, uint32_t vorm, bool geeindigd) {
    PEREL p = Perel(kPartner, geslacht);
    p.relatie.vorm = vorm;
    // An end date other than 0 is what turns a partner into an "ex-" one; the year itself plays no
    // part.
    p.relatie.eindDatum = geeindigd ? D(1970) : 0;
    return p;
  };
  // An unknown sex has neutral words, but a sex code outside the known ones (7, 9) yields no noun,
  // while prefix and mark stay: "klein", "[pleeg] ". Far descendants are shortened: n = 4 writes
  // "achter" twice, n = 6 writes dots and the last two, here without the adoption mark. A witness
  // link has no role word, even with the mark asked for.
  const std::vector<Case> cases = {
      {partner(kVrouw, kHuwelijk, true), 0, false, "ex-echtgenote"},
      {partner(kVrouw, kHuwelijk, false), 0, false, "echtgenote"},
      {partner(kMan, kHuwelijk, false), 0, false, "echtgenoot"},
      {partner(kMan, kSamenleven, false), 0, false, "partner"},
      {partner(kMan, kSamenleven, true), 0, false, "ex-partner"},
      {partner(kGeslachtOnbekend, kHuwelijk, false), 0, false, "partner"},
      {partner(7, kHuwelijk, false), 0, false, ""},
      {Perel(kOuder, kMan, kAdoptie), 2, true, "[adoptie] grootvader"},
      {Perel(kOuder, kMan, kAdoptie), 2, false, "grootvader"},
      {Perel(kOuder, kVrouw), 1, false, "moeder"},
      {Perel(kOuder, kGeslachtOnbekend, kStief), 1, true, "[stief] ouder"},
      {Perel(4, kVrouw), 3, false, "overgrootmoeder"},
      {Perel(5, 9, kPleeg), 1, true, "[pleeg] "},
      {Perel(kKind, kMan), 1, false, "zoon"},
      {Perel(kKind, kVrouw), 2, false, "kleindochter"},
      {Perel(kKind, kMan), 3, false, "achterkleinzoon"},
      {Perel(kKind, kGeslachtOnbekend), 4, false, "achterachterkleinkind"},
      {Perel(kKind, kMan, kAdoptie), 6, true, "...achterachterkleinzoon"},
      {Perel(kKind, kMan, kWettig), 0, true, "[wettig] zoon"},
      {Perel(kKind, 9), 2, false, "klein"},
      {Perel(kGetuigeHuwelijk, kMan), 1, true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.perel.RolTekst(c.n, c.mark), c.tekst) << c.tekst;
  }
  // Sub-kinds without a word, here 0 and 9, give an empty text.
  EXPECT_EQ(Perel(kOuder, kMan, 0).OuderSoortTekst(), "");
  EXPECT_EQ(Perel(kOuder, kMan, 9).OuderSoortTekst(), "");
}

TEST(RelatieWording, RelationFormsAndMarriageEvents) {
  struct Case {
    uint32_t vorm;
    uint32_t soort;  // which date the relation date is
    std::string vormTekst;
    std::string vormWerkwoord;
    // Filled for marriage and registered partnership, empty for the other forms, even where
    // RelatievormTekst still has a word such as "samenleven".
    std::string huwelijk;
    std::string huwelijkWerkwoord;
  };
  // The date kind changes both texts of a marriage: 1 makes it a church marriage, 2 the banns. For
  // a registered partnership, kind 1 changes just HuwelijkTekst, which then names the
  // announcement. Form 6 has no words, so all four texts are empty.
  const std::vector<Case> cases = {
      {kHuwelijk, 0, "huwelijk", "getrouwd", "huwelijk", "getrouwd"},
      {kHuwelijk, 1, "kerkelijk huwelijk", "voor de kerk getrouwd", "kerkelijk huwelijk",
       "voor de kerk getrouwd"},
      {kHuwelijk, 2, "ondertrouw", "in ondertrouw gegaan", "ondertrouw", "in ondertrouw gegaan"},
      {kGeregistreerdPartnerschap, 0, "geregistreerd partnerschap", "partnerschap geregistreerd",
       "geregistreerd partnerschap", "partnerschap geregistreerd"},
      {kGeregistreerdPartnerschap, 1, "geregistreerd partnerschap", "partnerschap geregistreerd",
       "melding voorgenomen partnerschapsregistratie",
       "voorgenomen partnerschapsregistratie gemeld"},
      {kSamenleven, 0, "samenleven", "samen gaan leven", "", ""},
      {kOverigeRelatie, 0, "relatie", "relatie", "", ""},
      {kGeenRelatie, 1, "geen relatie", "geen relatie", "", ""},
      {kOnbekendeRelatievorm, 0, "onbekende relatievorm", "onbekende relatievorm", "", ""},
      {6, 0, "", "", "", ""},
  };
  for (const Case& c : cases) {
    PEREL p = Perel(kPartner, kMan);
    p.relatie.vorm = c.vorm;
    p.relatie.datumSoort = c.soort;
    EXPECT_EQ(p.RelatievormTekst(false), c.vormTekst) << c.vorm << "/" << c.soort;
    EXPECT_EQ(p.RelatievormTekst(true), c.vormWerkwoord) << c.vorm << "/" << c.soort;
    EXPECT_EQ(p.HuwelijkTekst(false), c.huwelijk) << c.vorm << "/" << c.soort;
    EXPECT_EQ(p.HuwelijkTekst(true), c.huwelijkWerkwoord) << c.vorm << "/" << c.soort;
  }
}

TEST(RelatieWording, ListSortedByPersonId) {
  PERSOON_RELATIE lijst;
  // Person 2 arrives twice, as numbers 1 and 3, so the relation id at the front of the list tells
  // which of the two equal entries was put first.
  for (uint32_t id : {5u, 2u, 9u, 2u}) {
    PEREL p = Perel(kKind, kMan, 0, id);
    p.koppeling.relationId = static_cast<uint32_t>(lijst.size());  // order of arrival
    lijst.VoegGesorteerdToe(p);
  }
  std::vector<uint32_t> ids;
  for (const PEREL& p : lijst) ids.push_back(p.persoon.persoon.id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{2, 2, 5, 9}));
  // The second entry of person 2 went before the first.
  EXPECT_EQ(lijst[0].koppeling.relationId, 3u);
  // The probe lacks the arrival number of the stored entry and is still found, so the person
  // decides. Id 6 falls between 5 and 9, where a sorted search must not settle for a neighbour.
  EXPECT_TRUE(lijst.Bevat(Perel(kKind, kMan, 0, 9)));
  EXPECT_FALSE(lijst.Bevat(Perel(kKind, kMan, 0, 6)));
  EXPECT_FALSE(PERSOON_RELATIE().Bevat(Perel(kKind, kMan, 0, 6)));
}

// Each order as a strict "before" test: a before b, b not before a.
TEST(RelatieWording, OrdersWithoutTheTree) {
  auto kind = [](uint32_t id, uint32_t geboren, uint32_t tijd = 0) {
    PEREL p = Perel(kKind, kMan, 0, id);
    p.persoon.persoon.birthDate = geboren;
    p.persoon.persoon.birthTime = tijd;
    return p;
  };
  struct Case {
    const char* naam;
    // A plain function pointer without a tree argument, so VergelijkPerelDatum can't be listed
    // here.
    bool (*voor)(const PEREL&, const PEREL&);
    PEREL a;
    PEREL b;
  };
  PEREL laag = kind(9, 0);
  laag.koppeling.position = 1;
  PEREL hoog = kind(2, 0);
  // Read as a signed number this position would be negative and come before 1; the case holds only
  // if positions compare as unsigned. The person ids run the other way, so they can't produce the
  // result.
  hoog.koppeling.position = 0x80000000u;
  // k1 has the higher sub-kind and person id but must still precede k2, so the kind weighs first.
  // k2 and k3 differ in the sub-kind alone.
  PEREL k1 = Perel(kPartner, kMan, 5, 3);
  k1.koppeling.relationId = 4;
  PEREL k2 = Perel(kKind, kMan, 0, 2);
  k2.koppeling.relationId = 4;
  PEREL k3 = Perel(kKind, kMan, 0, 2);
  k3.koppeling.relationId = 4;
  k3.koppeling.subKind = 1;
  const std::vector<Case> cases = {
      {"custom order", VergelijkPerelVolgorde, laag, hoog},
      {"birth date", VergelijkPerelGeboorte, kind(9, D(1900)), kind(2, D(1901))},
      {"birth time", VergelijkPerelGeboorte, kind(9, D(1900), 5), kind(2, D(1900), 6)},
      {"birth: then id", VergelijkPerelGeboorte, kind(2, D(1900), 5), kind(9, D(1900), 5)},
      {"link: kind", VergelijkPerelKoppeling, k1, k2},
      {"link: sub-kind", VergelijkPerelKoppeling, k2, k3},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.voor(c.a, c.b)) << c.naam;
    EXPECT_FALSE(c.voor(c.b, c.a)) << c.naam;
  }
  // An entry is not before itself; std::sort relies on this for equal elements.
  EXPECT_FALSE(VergelijkPerelKoppeling(k2, k2));
}

class DatumVolgorde : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a test that stopped with the flag at 0 doesn't pass that
  // on to the next one.
  void TearDown() override { GeenPrivacycontrole = 1; }
  Familie familie;
};

TEST_F(DatumVolgorde, ParentsChildrenAndOthers) {
  Stamboom& b = familie.Boom();
  // Demands both directions, so two entries that compare as equal fail the check.
  auto voor = [&](const PEREL& x, const PEREL& y) {
    return VergelijkPerelDatum(b, x, y) && !VergelijkPerelDatum(b, y, x);
  };
  // Parents: the father first; a biological mother before an adoptive father.
  EXPECT_TRUE(voor(Perel(kOuder, kMan, 0, 9), Perel(kOuder, kVrouw, 0, 2)));
  // The sub-kind outweighs the sex: the adoptive father comes second although fathers otherwise
  // lead.
  EXPECT_TRUE(voor(Perel(kOuder, kVrouw, 0, 9), Perel(kOuder, kMan, kAdoptie, 2)));
  EXPECT_FALSE(VergelijkPerelDatum(b, Perel(kOuder, kMan, 0, 9), Perel(kOuder, kMan, 0, 2)));
  // Children: birth date, the third birth date when none, time, id.
  PEREL a = Perel(kKind, kMan, 0, 9);
  // birthDate stays empty, so this date stands in for it: 1950 precedes 1951 although id 9 is
  // higher than 2.
  a.persoon.persoon.birthDate3 = D(1950);
  PEREL c = Perel(kKind, kMan, 0, 2);
  c.persoon.persoon.birthDate = D(1951);
  EXPECT_TRUE(voor(a, c));
  // Both dates are now 1950, one from each field, and count as equal, so id 2 goes first.
  c.persoon.persoon.birthDate = D(1950);
  EXPECT_TRUE(voor(c, a));
  // Others (a witness role): birth, death, surname, id.
  PEREL w1 = Perel(kGetuigeHuwelijk, kMan, 0, 9);
  PEREL w2 = Perel(kGetuigeHuwelijk, kMan, 0, 2);
  // The burial date and the third death date both serve as the date of death, so 1990 and 1991
  // compare across different fields.
  w1.persoon.persoon.burialDate = D(1990);
  w2.persoon.persoon.deathDate3 = D(1991);
  EXPECT_TRUE(voor(w1, w2));
  w2.persoon.persoon.deathDate3 = D(1990);
  // In byte order "B" precedes "a"; "aarts" comes first only when case is ignored. The equal death
  // dates set above let the surname decide.
  w1.persoon.persoon.surname = familie.Tekst(kPoolAchternaam, "aarts");
  w2.persoon.persoon.surname = familie.Tekst(kPoolAchternaam, "Bakker");
  EXPECT_TRUE(voor(w1, w2));
  w1.persoon.persoon.surname = 0;
  w2.persoon.persoon.surname = familie.Tekst(kPoolAchternaam, "Aarts");
  EXPECT_TRUE(voor(w1, w2));  // a missing surname first
  w1.persoon.persoon.surname = w2.persoon.persoon.surname;
  EXPECT_TRUE(voor(w2, w1));  // then the id
}

// Partners by their relation date, then relation id. In ordinary work the
// dates of the entries count; during a publishing run the relation records
// themselves, since the entries may carry masked dates.
TEST_F(DatumVolgorde, PartnersByRelationDate) {
  Stamboom& b = familie.Boom();
  PEREL els = Perel(kPartner, kVrouw, 0, Familie::kEls);
  els.koppeling.relationId = Familie::kRelatieElsPieter;  // civil 1950
  PEREL sophie = Perel(kPartner, kVrouw, 0, Familie::kSophie);
  sophie.koppeling.relationId = Familie::kRelatieSophiePieter;  // banns 1960
  // The entry dates run against the records, where Els has 1950 and Sophie 1960, so the outcome
  // shows which source was used.
  els.relatie.datum = D(1970);
  sophie.relatie.datum = D(1965);
  EXPECT_TRUE(VergelijkPerelDatum(b, sophie, els));
  EXPECT_FALSE(VergelijkPerelDatum(b, els, sophie));

  // Starts the publishing situation. With both entry dates cleared below, the order by date can
  // come only from the stored records.
  GeenPrivacycontrole = 0;
  els.relatie.datum = 0;
  sophie.relatie.datum = 0;
  EXPECT_TRUE(VergelijkPerelDatum(b, els, sophie));
  EXPECT_FALSE(VergelijkPerelDatum(b, sophie, els));
  // Comparing must leave the global flag as it was, or the rest of a publishing run would work in
  // the wrong mode.
  EXPECT_EQ(GeenPrivacycontrole, 0);

  // Equal dates (two relations without record): the relation id.
  GeenPrivacycontrole = 1;
  // The entry dates are still 0 for both, so 76 precedes 77 on the id alone.
  els.koppeling.relationId = 77;
  sophie.koppeling.relationId = 76;
  EXPECT_TRUE(VergelijkPerelDatum(b, sophie, els));
  EXPECT_FALSE(VergelijkPerelDatum(b, els, sophie));
}

}  // namespace
