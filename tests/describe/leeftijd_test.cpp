// Ages and life dates, as tables of cases: the age between two dates, the
// age of the persons of the family fixture, and the last date at which a
// deceased person is known to have been alive.
#include <gtest/gtest.h>

#include <string>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/persoon.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;
using K = DatumKwalificatie;

Datum D(int jaar, int maand = 0, int dag = 0, K kwalificatie = K::Geen) {
  return Datum::Maak(jaar, maand, dag, kwalificatie);
}

TEST(Leeftijd, TussenTweeDatums) {
  const Datum vandaag = DatumVandaag();
  const Datum volgendJaar = D(vandaag.JaarVeld() + 1, 1, 1);
  struct Geval {
    Datum van;
    Datum tot;
    std::string leeftijd;
  };
  const Geval gevallen[] = {
      {D(1950, 5, 20), D(1950, 5, 20), "0 dagen"},
      {D(1950, 5, 20), D(1950, 5, 21), "1 dag"},
      {D(1950, 5, 20), D(1950, 6, 19), "30 dagen"},
      {D(1950, 5, 20), D(1950, 6, 20), "1 maand"},
      {D(1950, 5, 20), D(1951, 5, 19), "11 maanden"},
      {D(1950, 5, 20), D(1951, 5, 20), "1"},
      {D(1900, 3, 1), D(1970, 5, 2), "70"},
      {D(1900, 3, 1), D(1942, 2, 28), "41"},
      // The birth month is not known: the birthday may still have to come.
      {D(1900, kMaandVraag), D(1950, 5, 2), "49 of 50"},
      {D(1900, kMaandNietGegeven), D(1942, 5, 2), "41 of 42"},
      {D(1900, kMaandVraag, 0, K::Omstreeks), D(1950, 5, 2),
       "\xB1"
       "50"},
      {D(1900, 3, 1, K::Omstreeks), D(1950, 5, 2),
       "\xB1"
       "50"},
      {D(1990, 0, 0, K::Voor), D(2000, 1, 1), ">10"},
      {D(1929, 11, 30), D(1990, 0, 0, K::Voor), "<60"},
      {D(1929, 11, 30), D(1990, 0, 0, K::Na), ">60"},
      // Under one year with the months unknown; under one month with the
      // days unknown.
      {D(2000, kMaandVraag), D(2000, 6, 1), "0"},
      {D(2000, 5, kDagVraag), D(2000, 5, 20), "0 maanden"},
      // No age: the wrong way round, a start in the future, an unknown year,
      // an empty date.
      {D(1950, 5, 21), D(1950, 5, 20), ""},
      {volgendJaar, D(volgendJaar.JaarVeld() + 5, 1, 1), ""},
      {D(1900, 3, 1), D(kJaarVraag), ""},
      {D(kJaarNietGegeven), D(1950, 1, 1), ""},
      {Datum(), D(1950, 1, 1), ""},
      {D(1950, 1, 1), Datum(), ""},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(Stamboom::GetLeeftijdTekst(g.van, g.tot), g.leeftijd)
        << g.van.ToTekst(0, false) << " .. " << g.tot.ToTekst(0, false);
  }
}

class LeeftijdFamilie : public ::testing::Test {
 protected:
  PERSOON_REC P(uint32_t id) { return f.Index().GetPersoon(id); }
  Familie f;
};

TEST_F(LeeftijdFamilie, VanPersonen) {
  PERSOON_REC zonderDatums = P(Familie::kHenk);
  zonderDatums.persoon.flagsB |= persoon_vlag::kBOverleden;
  PERSOON_REC ongeboren = P(Familie::kHenk);
  ongeboren.persoon.birthDate = D(DatumVandaag().JaarVeld() + 1, 3, 1).GetWaarde();

  struct Geval {
    const char* wie;
    PERSOON_REC persoon;
    std::string leeftijd;
  };
  const Geval gevallen[] = {
      {"overleden", P(Familie::kJan), "70"},
      // Only a burial date: the age at burial is approximate.
      {"alleen begraven", P(Familie::kGreet), "~66"},
      {"overleden voor 1990", P(Familie::kTruus), "<60"},
      {"levenloos", P(Familie::kLevenloos), ""},
      {"overleden zonder datum", zonderDatums, ""},
      {"geboren na vandaag", ongeboren, ""},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Stamboom::GetLeeftijd(g.persoon), g.leeftijd) << g.wie;

  // Living persons are aged until today; one with only a baptism date
  // approximately.
  const std::string willem = Stamboom::GetLeeftijd(P(Familie::kWillem));
  ASSERT_GE(willem.size(), 3u);
  EXPECT_EQ(willem[0], '~');
  EXPECT_EQ(willem, Stamboom::GetLeeftijdOpDatum(P(Familie::kWillem), DatumVandaag(), false));
  EXPECT_EQ(Stamboom::GetLeeftijd(P(Familie::kTom)),
            Stamboom::GetLeeftijdTekst(D(1952, 10, 10), DatumVandaag()));
  // A death date without the deceased flag: still aged until today.
  PERSOON_REC tom = P(Familie::kTom);
  tom.persoon.deathDate = D(2000, 1, 1).GetWaarde();
  EXPECT_EQ(Stamboom::GetLeeftijd(tom), Stamboom::GetLeeftijd(P(Familie::kTom)));
}

// Nobody lives past the privacy filter's years after birth: a person born
// in 1534 who was never marked deceased shows no age, not "491 of 492".
TEST_F(LeeftijdFamilie, NoAgePastTheOldestAgeOfThePrivacyFilter) {
  const VOORKEUR_REC bewaard = Configuratie.Voorkeur;
  Configuratie.Voorkeur.PrivacyJaren[0] = 100;
  const int dit = DatumVandaag().JaarVeld();
  const auto levend = [&](Datum geboren, Datum overleden = Datum(), Datum begraven = Datum()) {
    PERSOON_REC p = P(Familie::kTom);
    p.persoon.birthDate = geboren.GetWaarde();
    p.persoon.deathDate = overleden.GetWaarde();
    p.persoon.burialDate = begraven.GetWaarde();
    return p;
  };
  PERSOON_REC begraven = levend(D(1534), Datum(), D(1600, 1, 1));
  begraven.persoon.flagsB |= persoon_vlag::kBOverleden;
  PERSOON_REC gedoopt = levend(Datum());
  gedoopt.persoon.baptismDate = D(1700, 2, 2).GetWaarde();
  struct Geval {
    const char* wie;
    PERSOON_REC persoon;
    std::string leeftijd;
  };
  const Geval gevallen[] = {
      {"geboren 1534", levend(D(1534)), ""},
      {"gedoopt 1700", gedoopt, ""},
      {"101 jaar", levend(D(dit - 101, 1, 1)), ""},
      {"precies 100", levend(D(dit - 100, 1, 1)), "100"},
      {"99 jaar", levend(D(dit - 99, 1, 1)), "99"},
      // A death date without the flag still ages until today; a deceased
      // person is aged at the burial.
      {"sterfdatum zonder vlag", levend(D(1534), D(1600, 1, 1)),
       Stamboom::GetLeeftijdTekst(D(1534), DatumVandaag())},
      {"begraven 1600", begraven, "~66"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Stamboom::GetLeeftijd(g.persoon), g.leeftijd) << g.wie;
  Configuratie.Voorkeur = bewaard;
}

TEST_F(LeeftijdFamilie, OpEenDatum) {
  struct Geval {
    uint32_t id;
    Datum datum;
    bool ongeveer;
    std::string leeftijd;
  };
  const Geval gevallen[] = {
      {Familie::kTom, D(1952, 10, 10), false, "0 dagen"},
      {Familie::kTom, D(1953, 10, 10), true, "~1"},
      {Familie::kWillem, D(1957, 1, 16), false, "~30"},
      {Familie::kAnna, D(1901, 3, 3), false, "~1 maand"},
      {Familie::kHenk, D(1970, 1, 1), true, "~50"},
      {Familie::kLevenloos, D(1958, 6, 6), false, ""},
      {Familie::kTom, D(1950, 1, 1), false, ""},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(Stamboom::GetLeeftijdOpDatum(P(g.id), g.datum, g.ongeveer), g.leeftijd) << g.id;
  }
  EXPECT_EQ(Stamboom::GetGeboorteOfDoopdatum(P(Familie::kTom)), D(1952, 10, 10));
  EXPECT_EQ(Stamboom::GetGeboorteOfDoopdatum(P(Familie::kWillem)), D(1927, 1, 16));
  EXPECT_EQ(Stamboom::GetGeboorteOfDoopdatum(PERSOON_REC{}), Datum());
}

TEST_F(LeeftijdFamilie, LaatsteLevensdatum) {
  Stamboom& b = f.Boom();
  const auto zet = [&](uint32_t id, Datum overleden) {
    PERSOON* p = f.Index().FindPersoon(id);
    p->flagsB |= persoon_vlag::kBOverleden;
    p->deathDate = overleden.GetWaarde();
  };
  const auto na = [](Datum d) {
    d.SetKwalificatie(K::Na);
    return d;
  };

  // Living: today.
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kTom)), DatumVandaag());
  // Nothing found after the burial: the burial date.
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kGreet)), D(1995, 10, 12));
  // "voor 1990", an occupation from 1 May 1992: alive on the next day.
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kTruus)), na(D(1992, 5, 2)));
  // Jan died after every event known of him.
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kJan)), D(1970, 5, 2));
  // Not dead, no dates: nothing known.
  PERSOON_REC stil = P(Familie::kHenk);
  stil.persoon.flagsB |= persoon_vlag::kBOverleden;
  stil.persoon.id = Familie::kLisa;
  EXPECT_EQ(b.GetLaatsteLevensDatum(stil), Datum());

  // A mother was alive at her last child's birth (Greet, 2 April 1929) ...
  zet(Familie::kMaria, D(1920, 0, 0, K::Voor));
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kMaria)), na(D(1929, 4, 2)));
  // ... a father nine months before it.
  zet(Familie::kJan, D(1920, 0, 0, K::Voor));
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kJan)), na(D(1928, 7, 2)));
  // So a father who died before his child was born keeps his death date.
  zet(Familie::kJan, D(1929, 1, 10));
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kJan)), D(1929, 1, 10));

  // Henk witnessed the wedding of Pieter and Els (20 May 1950) and the
  // registration of Tom's birth (12 October 1952).
  zet(Familie::kHenk, Datum());
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kHenk)), na(D(1952, 10, 13)));
  zet(Familie::kHenk, D(1951, 0, 0, K::Voor));
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kHenk)), na(D(1952, 10, 13)));
  zet(Familie::kHenk, D(1980, 2, 2));
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kHenk)), D(1980, 2, 2));

  // A relation that began after the last fact: the day after its date.
  HUWELIJK h;
  h.partner1 = Familie::kHenk;
  h.partner2 = Familie::kTruus;
  h.relationId = 5;
  h.civilDate = D(1993, 6, 1).GetWaarde();
  f.Relatie(h);
  f.Koppel(Familie::kHenk, Familie::kTruus, kPartner, 5);
  f.SchrijfIndexen();
  EXPECT_EQ(b.GetLaatsteLevensDatum(P(Familie::kTruus)), na(D(1993, 6, 2)));
}

}  // namespace
