// Relation queries on the family of the fixture: each query in its order,
// the relation summaries of partners, the visibility of witness links,
// person predicates and generation counts and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/relatie_wording.h"
#include "model/relaties_test_util.h"
#include "records/persoon.h"

namespace {

using fixtures::Familie;
using relaties_test::Link;

uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

std::vector<uint32_t> Ids(const PERSOON_RELATIE& lijst) {
  std::vector<uint32_t> ids;
  for (const PEREL& e : lijst) ids.push_back(e.persoon.persoon.id);
  return ids;
}

using Ids_ = std::vector<uint32_t>;

// A person the tests add: a son of Els born before her marriage.
constexpr uint32_t kBart = 30;

class Queries : public ::testing::Test {
 protected:
  Familie f;
  Stamboom& b = f.Boom();

  // Gives the stored link and its mirror a custom-order word.
  void Volgorde(uint32_t a, uint32_t bId, int16_t soort, uint32_t volgorde) {
    for (size_t i = 0; i < b.koppelingen.size(); ++i) {
      Koppeling k = b.koppelingen[i];
      if ((k.personA == a && k.personB == bId && k.kind == soort) ||
          (k.personA == bId && k.personB == a && k.kind == SpiegelSoort(soort))) {
        k.position = volgorde;
        b.koppelingen.Zet(i, k);
      }
    }
  }
};

TEST_F(Queries, PartnersMetHunRelatieInDatumEnEigenVolgorde) {
  PERSOON_RELATIE lijst;
  ASSERT_TRUE(b.GetRelaties(Familie::kPieter, kPartner, 0, lijst));
  ASSERT_EQ(Ids(lijst), (Ids_{Familie::kEls, Familie::kSophie}));
  RelatieSamenvatting els;
  els.datum = D(1950, 5, 20);
  els.vorm = kHuwelijk;
  EXPECT_EQ(lijst[0].relatie, els);
  RelatieSamenvatting sophie;
  sophie.datum = D(1960);
  sophie.datumSoort = 2;
  sophie.eindDatum = D(1965);
  sophie.vorm = kSamenleven;
  EXPECT_EQ(lijst[1].relatie, sophie);
  EXPECT_EQ(lijst[1].koppeling.personA, static_cast<uint32_t>(Familie::kPieter));

  // The custom order holds against the dates.
  Volgorde(Familie::kPieter, Familie::kEls, kPartner, 2);
  Volgorde(Familie::kPieter, Familie::kSophie, kPartner, 1);
  b.LoadRelaties(Familie::kPieter, kPartner, 1, lijst);
  EXPECT_EQ(Ids(lijst), (Ids_{Familie::kSophie, Familie::kEls}));

  // A list is emptied first; other kinds carry no summary.
  b.GetRelaties(Familie::kPieter, kOuder, 0, lijst);
  ASSERT_EQ(Ids(lijst), (Ids_{Familie::kJan, Familie::kMaria}));
  EXPECT_EQ(lijst[0].relatie, RelatieSamenvatting{});
}

TEST_F(Queries, SamenvattingVanDeRelatie) {
  struct Geval {
    const char* naam;
    HUWELIJK relatie;
    RelatieSamenvatting verwacht;
  };
  HUWELIJK geen;
  geen.form = kGeenRelatie;
  geen.civilDate = D(1980);
  geen.note = 4;
  geen.divorceDate = D(1981);
  RelatieSamenvatting alleenVorm;
  alleenVorm.vorm = kGeenRelatie;
  HUWELIJK kerk;
  kerk.form = kHuwelijk;
  kerk.churchDate = D(1975, 6, 1);
  kerk.bannsDate = D(1975, 5, 1);
  kerk.civilPlace = 31;
  kerk.churchPlace = 32;
  kerk.divorceReason = 8;
  kerk.divorcePlace = 33;
  kerk.note = 34;
  RelatieSamenvatting kerkSamen;
  kerkSamen.vorm = kHuwelijk;
  kerkSamen.datum = D(1975, 6, 1);
  kerkSamen.datumSoort = 1;
  kerkSamen.plaats = 31;
  kerkSamen.scheiding = 1;
  kerkSamen.scheidingPlaats = 33;
  kerkSamen.notitie = 34;
  HUWELIJK ondertrouw;
  ondertrouw.form = kGeregistreerdPartnerschap;
  ondertrouw.bannsDate = D(1990);
  ondertrouw.bannsPlace = 40;
  RelatieSamenvatting ondertrouwSamen;
  ondertrouwSamen.vorm = kGeregistreerdPartnerschap;
  ondertrouwSamen.datum = D(1990);
  ondertrouwSamen.datumSoort = 2;
  ondertrouwSamen.plaats = 40;
  const Geval gevallen[] = {
      {"geen relatie", geen, alleenVorm},
      {"kerkelijk, burgerlijke plaats", kerk, kerkSamen},
      {"alleen ondertrouw", ondertrouw, ondertrouwSamen},
  };
  for (const Geval& g : gevallen) {
    Familie schoon;
    Stamboom& s = schoon.Boom();
    HUWELIJK h = g.relatie;
    h.relationId = 50;
    h.partner1 = Familie::kTom;
    h.partner2 = Familie::kHenk;
    ASSERT_TRUE(s.SaveHuwelijk(h)) << g.naam;
    ASSERT_TRUE(s.AddKoppeling(Link(Familie::kTom, Familie::kHenk, kPartner, 50))) << g.naam;
    PERSOON_RELATIE lijst;
    s.GetRelaties(Familie::kTom, kPartner, 0, lijst);
    ASSERT_EQ(lijst.size(), 1u) << g.naam;
    EXPECT_EQ(lijst[0].relatie, g.verwacht) << g.naam;
  }
}

TEST_F(Queries, VerborgenPersonenBlijvenMetHunGemaskerdeRecord) {
  // Tom, born 1952, lives with Henk since 2000: too recent to publish.
  HUWELIJK h;
  h.relationId = 50;
  h.partner1 = Familie::kTom;
  h.partner2 = Familie::kHenk;
  h.form = kSamenleven;
  h.civilDate = D(2000);
  ASSERT_TRUE(b.SaveHuwelijk(h));
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kHenk, Familie::kTom, kPartner, 50)));
  PERSOON_RELATIE partners;
  PERSOON_RELATIE kinderen;
  {
    relaties_test::PublicatieAan aan(true);
    b.GetRelaties(Familie::kHenk, kPartner, 0, partners);
    b.GetRelaties(Familie::kPieter, kKind, 0, kinderen);
  }
  // Tom keeps his names and his birth date only as the third birth date; of
  // his relation the form shows, no date.
  ASSERT_EQ(Ids(partners), (Ids_{Familie::kTom}));
  const PERSOON& tom = partners[0].persoon.persoon;
  EXPECT_EQ(tom.birthDate, 0u);
  EXPECT_EQ(tom.birthDate3, D(1952, 10, 10));
  EXPECT_NE(tom.givenNames, 0u);
  RelatieSamenvatting alleenVorm;
  alleenVorm.vorm = kSamenleven;
  EXPECT_EQ(partners[0].relatie, alleenVorm);
  EXPECT_EQ(Ids(kinderen), (Ids_{Familie::kTom, Familie::kLisa, Familie::kFenna,
                                 Familie::kLevenloos, Familie::kBram, Familie::kDaan}));
  {
    // Masked as "Persoon uitsluiten" he is no person at all.
    relaties_test::PublicatieAan aan(false);
    b.GetRelaties(Familie::kHenk, kPartner, 0, partners);
  }
  EXPECT_TRUE(partners.empty());
}

TEST_F(Queries, PartnerZonderRelatierecordMaaktNietsAan) {
  const uint32_t slots = b.Records(Stamboom::kHuwelijk).Count();
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kTom, Familie::kHenk, kPartner, 77)));
  // A link to a person the index does not hold gives no entry.
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kTom, 4711, kPartner, 78)));
  PERSOON_RELATIE lijst;
  b.GetRelaties(Familie::kTom, kPartner, 0, lijst);
  ASSERT_EQ(Ids(lijst), (Ids_{Familie::kHenk}));
  RelatieSamenvatting vorm5;
  vorm5.vorm = kOnbekendeRelatievorm;
  EXPECT_EQ(lijst[0].relatie, vorm5);
  EXPECT_EQ(b.Records(Stamboom::kHuwelijk).Count(), slots);
  EXPECT_EQ(b.huwelijkIndex.size(), 4u);
}

TEST_F(Queries, KinderenVanEenPaar) {
  // Tom is born after Lisa here (in 1958, before the stillborn child), so
  // the date order is not the id order.
  f.Index().FindPersoon(Familie::kTom)->birthDate = D(1958);
  const Ids_ vanPieterEnEls = {Familie::kLisa, Familie::kFenna, Familie::kTom, Familie::kLevenloos};
  PERSOON_RELATIE lijst;
  ASSERT_TRUE(b.GetKinderenVanPaar(Familie::kPieter, Familie::kEls, lijst, 0));
  ASSERT_EQ(Ids(lijst), vanPieterEnEls);
  EXPECT_EQ(lijst[0].koppeling.personA, static_cast<uint32_t>(Familie::kPieter));
  b.GetKinderenVanPaar(Familie::kPieter, Familie::kEls, lijst, 0);
  EXPECT_EQ(Ids(lijst), vanPieterEnEls);
  b.GetKinderenVanPaar(Familie::kJan, Familie::kEls, lijst, 0);
  EXPECT_EQ(Ids(lijst), vanPieterEnEls);

  // The first list in date order, the second in person-id order.
  PERSOON_RELATIE vanPieter;
  PERSOON_RELATIE vanSophie;
  ASSERT_TRUE(
      b.GetKinderenVanPaarPerOuder(Familie::kPieter, Familie::kSophie, vanPieter, vanSophie, 0));
  ASSERT_EQ(Ids(vanPieter), (Ids_{Familie::kBram, Familie::kDaan}));
  ASSERT_EQ(Ids(vanSophie), (Ids_{Familie::kDaan, Familie::kBram}));
  EXPECT_EQ(vanPieter[1].koppeling.subKind, kBiologisch);
  EXPECT_EQ(vanSophie[0].koppeling.subKind, kAdoptie);
  EXPECT_EQ(vanSophie[0].koppeling.personA, static_cast<uint32_t>(Familie::kSophie));
}

TEST_F(Queries, KinderenVanOudersElkEenKeerInGeboortevolgorde) {
  // Bart is a son of Els alone, born before her marriage.
  f.VoegToe(f.Persoon(kBart, "Bart", "Bakker", kMan, D(1949)));
  f.Koppel(kBart, Familie::kEls, kOuder, 0);
  PERSOON_RELATIE ouders;
  b.GetRelaties(Familie::kTom, kOuder, 0, ouders);
  ASSERT_EQ(Ids(ouders), (Ids_{Familie::kPieter, Familie::kEls}));
  PERSOON_RELATIE kinderen;
  ASSERT_TRUE(b.GetKinderenVanReeks(ouders, kinderen, 0));
  EXPECT_EQ(Ids(kinderen), (Ids_{kBart, Familie::kTom, Familie::kLisa, Familie::kFenna,
                                 Familie::kLevenloos, Familie::kBram, Familie::kDaan}));

  // The custom order of the children's links.
  Volgorde(Familie::kPieter, Familie::kDaan, kKind, 1);
  Volgorde(Familie::kPieter, Familie::kTom, kKind, 3);
  Volgorde(Familie::kPieter, Familie::kLisa, kKind, 2);
  Volgorde(Familie::kPieter, Familie::kBram, kKind, 4);
  Volgorde(Familie::kPieter, Familie::kFenna, kKind, 5);
  Volgorde(Familie::kPieter, Familie::kLevenloos, kKind, 6);
  Volgorde(Familie::kEls, kBart, kKind, 0);
  b.GetKinderenVanRelaties(ouders, ouders, 1);
  EXPECT_EQ(Ids(ouders), (Ids_{kBart, Familie::kDaan, Familie::kLisa, Familie::kTom, Familie::kBram,
                               Familie::kFenna, Familie::kLevenloos}));
}

TEST_F(Queries, GetuigenEnKoppelingenVanEenRelatie) {
  PERSOON_RELATIE lijst;
  b.GetGetuigenissen(Familie::kHenk, lijst);
  ASSERT_EQ(Ids(lijst), (Ids_{Familie::kPieter, Familie::kTom}));
  EXPECT_EQ(lijst[0].koppeling.kind, kIsGetuigeHuwelijk);
  EXPECT_EQ(lijst[1].koppeling.kind, kIsGetuigeGeboorte);

  // Old and new entries are sorted together.
  b.GetRelaties(Familie::kPieter, kKind, 0, lijst);
  ASSERT_TRUE(b.AddGetuigenissen(Familie::kHenk, lijst));
  // Tom twice: as Pieter's child and as the person whose birth Henk witnessed.
  EXPECT_EQ(Ids(lijst),
            (Ids_{Familie::kPieter, Familie::kTom, Familie::kTom, Familie::kLisa, Familie::kFenna,
                  Familie::kLevenloos, Familie::kBram, Familie::kDaan}));

  b.GetKoppelingenVanRelatie(Familie::kPieter, kGetuigeHuwelijk, Familie::kRelatieElsPieter, lijst);
  EXPECT_EQ(Ids(lijst), (Ids_{Familie::kHenk}));
  b.GetKoppelingenVanRelatie(Familie::kPieter, kGetuigeHuwelijk, Familie::kRelatieSophiePieter,
                             lijst);
  EXPECT_TRUE(lijst.empty());
  ASSERT_TRUE(b.AddKoppelingenVanSubsoort(Familie::kDaan, kOuder, kAdoptie, lijst));
  EXPECT_EQ(Ids(lijst), (Ids_{Familie::kSophie}));
}

TEST_F(Queries, AlleKoppelingenInKoppelingvolgorde) {
  PERSOON_RELATIE lijst;
  ASSERT_TRUE(b.GetAlleRelaties(Familie::kPieter, lijst));
  // Relation 1: Els (partner), Tom, Lisa, Fenna, the stillborn child
  // (children), Henk (witness); relation 2: Sophie, Daan, Bram; relation 3:
  // Jan, Maria (parents).
  EXPECT_EQ(Ids(lijst), (Ids_{Familie::kEls, Familie::kTom, Familie::kLisa, Familie::kFenna,
                              Familie::kLevenloos, Familie::kHenk, Familie::kSophie, Familie::kDaan,
                              Familie::kBram, Familie::kJan, Familie::kMaria}));
}

TEST_F(Queries, GetuigeVanEenRelatieIsZichtbaarMetBeidePartners) {
  const Koppeling getuige =
      Link(Familie::kHenk, Familie::kPieter, kIsGetuigeHuwelijk, Familie::kRelatieElsPieter);
  const Koppeling geboorte = Link(Familie::kHenk, Familie::kTom, kIsGetuigeGeboorte, 0);
  EXPECT_TRUE(b.IsKoppelingZichtbaar(getuige));
  EXPECT_TRUE(b.IsKoppelingZichtbaar(geboorte));
  EXPECT_FALSE(
      b.IsKoppelingZichtbaar(Link(Familie::kHenk, Familie::kPieter, kIsGetuigeHuwelijk, 9)));
  // The only partner of that relation is the deleted person (id 12).
  f.Koppel(Familie::kPieter, 12, kPartner, 9);
  EXPECT_FALSE(
      b.IsKoppelingZichtbaar(Link(Familie::kHenk, Familie::kPieter, kIsGetuigeHuwelijk, 9)));

  f.Index().RemoveFromFilter(*f.Index().FindPersoon(Familie::kEls));
  EXPECT_FALSE(b.IsKoppelingZichtbaar(getuige));
  EXPECT_TRUE(b.IsKoppelingZichtbaar(geboorte));
  f.Index().RemoveFromFilter(*f.Index().FindPersoon(Familie::kTom));
  EXPECT_FALSE(b.IsKoppelingZichtbaar(geboorte));
}

TEST_F(Queries, VragenOverEenPersoon) {
  PERSOON& tom = *f.Index().FindPersoon(Familie::kTom);
  tom.flagsB |= persoon_vlag::kBNietPubliceren | persoon_vlag::kBUitzoeken3;
  PERSOON& lisa = *f.Index().FindPersoon(Familie::kLisa);
  lisa.flagsC |= persoon_vlag::kCToestemmingPubliceren;
  lisa.flagsA |= persoon_vlag::kAUitzoekenOverlijden;
  f.VoegToe(f.Persoon(kBart, "Bart", "Bakker", kMan, D(1949)));

  struct Geval {
    uint32_t id;
    bool uitgesloten;
    bool toestemming;
    bool uitzoeken;
    bool koppelingen;
  };
  const Geval gevallen[] = {
      {Familie::kTom, true, false, true, true},    {Familie::kLisa, false, true, true, true},
      {Familie::kHenk, false, false, false, true}, {kBart, false, false, false, false},
      {4711, false, false, false, false},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(b.IsUitgesloten(g.id), g.uitgesloten) << g.id;
    EXPECT_EQ(b.HeeftPublicatieToestemming(g.id), g.toestemming) << g.id;
    EXPECT_EQ(b.HeeftUitzoekpunten(g.id), g.uitzoeken) << g.id;
    EXPECT_EQ(b.HeeftKoppelingen(g.id), g.koppelingen) << g.id;
  }
}

TEST_F(Queries, GeneratieTeksten) {
  f.VoegToe(f.Persoon(kBart, "Bart", "Bakker", kMan, D(1949)));
  // A line of ancestors above Jan: 20 (father of Jan), 21 above 20, 22 above 21.
  for (uint32_t id : {20u, 21u, 22u}) f.VoegToe(f.Persoon(id, "Voorvader", "Smit", kMan));
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kJan, 20, kOuder)));
  ASSERT_TRUE(b.AddKoppeling(Link(20, 21, kOuder)));
  ASSERT_TRUE(b.AddKoppeling(Link(21, 22, kOuder)));

  struct Geval {
    uint32_t id;
    bool breed;
    const char* tekst;
  };
  const Geval gevallen[] = {
      {kBart, false, "GR"},
      {kBart, true, "GR"},
      {Familie::kHenk, false, "0.......0"},  // a witness link only
      {20, false, "2.......3"},
      {Familie::kJan, false, "3.......2"},
      {Familie::kPieter, false, "3+......1"},
      {Familie::kTom, false, "3+......0"},
      {Familie::kTom, true, "5.......0"},
      {22, false, "0......3+"},
      {22, true, "0.......5"},
      {Familie::kDaan, false, "3+......0"},  // through his biological father
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(b.GetGeneratieTekst(g.id, g.breed), g.tekst) << g.id << (g.breed ? " breed" : "");
  }
}

TEST_F(Queries, GeneratiesTellen) {
  uint32_t teller = 5;
  b.CountVoorgeslacht(Familie::kTom, 0, teller);
  EXPECT_EQ(teller, 5u);
  b.CountVoorgeslacht(Familie::kTom, 9999, teller);
  EXPECT_EQ(teller, 7u);
  // Adoptive parents count like biological ones: Sophie gets parents.
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kSophie, Familie::kKees, kOuder, 0, kPleeg)));
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kKees, Familie::kHenk, kOuder)));
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kHenk, Familie::kAnna, kOuder, 0, kStief)));
  teller = 0;
  b.CountVoorgeslacht(Familie::kDaan, 9999, teller);
  EXPECT_EQ(teller, 4u);  // Sophie, Kees, Henk, Anna
  teller = 0;
  b.CountNageslacht(Familie::kAnna, 9999, teller);
  EXPECT_EQ(teller, 4u);  // Henk, Kees, Sophie, Daan (Kees, Els, Tom is shorter)
}

TEST_F(Queries, GeneratiesStoppenBijEenKringVanOuders) {
  // Jan is entered as a child of his grandson Tom.
  ASSERT_TRUE(b.AddKoppeling(Link(Familie::kJan, Familie::kTom, kOuder)));
  uint32_t voor = 0;
  b.CountVoorgeslacht(Familie::kTom, 9999, voor);
  // Tom, Pieter, Jan: the chain ends where it comes back to Tom.
  EXPECT_EQ(voor, 2u);
  uint32_t na = 0;
  b.CountNageslacht(Familie::kTom, 9999, na);
  EXPECT_EQ(na, 3u);  // Jan, Pieter, Lisa
  // Jan, Tom, Els, Kees above Pieter; Tom, Jan and Jan's other children
  // below him.
  EXPECT_EQ(b.GetGeneratieTekst(Familie::kPieter, true), "4.......3");
}

}  // namespace
