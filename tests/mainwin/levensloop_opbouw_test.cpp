// The life course of the current person from a relatives set standing for
// the blood numbering's result: which events of the relatives become rows,
// their texts, order and joins.
#include "mainwin/levensloop_opbouw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/datum.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "mainwin/verwanten_gezin.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// "1950-5-20 | age | text 1 | text 2 | text 3 | person/relation".
std::string Regel(const Levensloop& l) {
  const Datum& d = l.datum;
  std::string datum =
      (d.Kwalificatie() == DatumKwalificatie::Voor ? "voor " : "") + std::to_string(d.GetJaar());
  if (d.GetMaand() != 0) datum += "-" + std::to_string(d.GetMaand());
  if (d.GetDag() != 0) datum += "-" + std::to_string(d.GetDag());
  return datum + " | " + l.leeftijd + " | " + l.tekst1 + " | " + l.tekst2 + " | " + l.tekst3 +
         " | " + std::to_string(l.persoon) + "/" + std::to_string(l.relatieId);
}

std::vector<std::string> Regels(const std::vector<Levensloop>& lijst) {
  std::vector<std::string> r;
  for (const Levensloop& l : lijst) r.push_back(Regel(l));
  return r;
}

void Relatie(Familie& f, uint32_t id, uint32_t a, uint32_t b, uint16_t vorm, uint32_t datum,
             uint32_t eind) {
  HUWELIJK h;
  h.partner1 = a;
  h.partner2 = b;
  h.relationId = id;
  h.form = vorm;
  h.civilDate = datum;
  h.divorceDate = eind;
  f.Relatie(h);
  f.Koppel(a, b, kPartner, id);
}

class LevensloopTest : public ::testing::Test {
 protected:
  void SetUp() override { Configuratie = CONFIGURATIE_REC{}; }

  // A member of the set with the word the numbering would have given it.
  void Lid(objPersonen& set, uint32_t id, const std::string& woord) {
    PERSOON_REC r = f.Index().GetPersoon(id);
    r.verwantschapTekst = woord;
    set.Add(r);
  }

  std::vector<std::string> Levensloop(const PERSOON_REC& p, const objPersonen& set,
                                      const PERSOON_RELATIE& partners = {}) {
    std::vector<::Levensloop> lijst;
    VulLevensloop(f.Boom(), p, partners, set, lijst);
    return Regels(lijst);
  }

  Familie f;
};

// Pieter's life: his brother's and sister's births and relations (one ended
// by the partner's death, one begun on his day of birth and ended by a
// divorce), his own two relations, his children, his father's death and the
// death of his wife.
TEST_F(LevensloopTest, TellsTheEventsOfTheRelativesDuringTheLifeInDateOrder) {
  constexpr uint32_t kWillemTruus = 5, kGreetHenk = 6;
  const uint32_t truusDood = f.Index().GetPersoon(Familie::kTruus).persoon.deathDate;
  Relatie(f, kWillemTruus, Familie::kWillem, Familie::kTruus, kGeregistreerdPartnerschap,
          D(1950, 1, 1), truusDood);
  Relatie(f, kGreetHenk, Familie::kGreet, Familie::kHenk, kHuwelijk, D(1925, 6, 1), D(1970, 1, 1));
  f.SchrijfIndexen();

  PersonComplete pieter(&f.Boom(), Familie::kPieter, true);
  objPersonen set;
  Lid(set, Familie::kPieter, "");
  Lid(set, Familie::kJan, "vader");
  Lid(set, Familie::kWillem, "broer");
  Lid(set, Familie::kGreet, "zus");
  Lid(set, Familie::kTom, "zoon");
  Lid(set, Familie::kLisa, "dochter");
  AddGezinsleden(f.Boom(), Familie::kPieter, set, 3);
  // The wife died: her death is told, her birth is not.
  PERSOON_REC els = set.GetPersoon(Familie::kEls);
  els.persoon.deathDate = D(2001, 1, 1);
  set.Add(els);

  EXPECT_EQ(Levensloop(pieter.persoon, set, pieter.partners),
            (std::vector<std::string>{
                "1927-1-16 | 1 | broer | Willem | gedoopt | 16/0",
                "1929-4-2 | 3 | zus | Greet | geboren | 17/0",
                "1950-1-1 | 24 | broer | Willem | partnerschap geregistreerd | 16/5",
                "1950-5-20 | 24 | getrouwd | met | Els | 6/1",
                "1952-10-10 | 27 | zoon | Tom | geboren | 8/0",
                "1955-12-24 | 30 | dochter | Lisa | geboren | 9/0",
                "1957-2-11 | 31 | [pleeg] dochter | Fenna | geboren | 14/0",
                "1960 | 34 | samen gaan leven | met | Sophie | 7/2",
                "1965 | 39 | samenleven | met Sophie | be\xEB"
                "indigd | 7/2",
                "1970-1-1 | 44 | zus | Greet | gescheiden | 17/6",
                "1970-5-2 | 44 | vader | Jan | overleden | 1/0",
                "1995-10-12 | 70 | zus | Greet | begraven | 17/0",
                "2001-1-1 | 75 | echtgenote | Els | overleden | 6/0",
            }));
}

// Both ends of the life span count for births and deaths; relations must lie
// strictly inside it.
TEST_F(LevensloopTest, BirthsAndDeathsOnTheEndsOfTheLifeSpanAreTold) {
  const PERSOON_REC jan = f.Index().GetPersoon(Familie::kJan);  // 1900-3-1 to 1970-5-2
  objPersonen set;
  const auto lid = [&](uint32_t id, uint32_t geboren, uint32_t overleden) {
    PERSOON_REC r = f.Persoon(id, "", "", kMan, geboren);
    r.persoon.deathDate = overleden;
    r.verwantschapTekst = "neef" + std::to_string(id);
    set.Add(r);
  };
  lid(901, D(1900, 3, 1), 0);               // born on Jan's day of birth
  lid(902, D(1900, 2, 28), D(1970, 5, 2));  // died on Jan's day of death
  lid(903, 0, D(1970, 5, 3));               // died the day after
  lid(904, 0, 0);                           // no dates at all
  EXPECT_EQ(Levensloop(jan, set), (std::vector<std::string>{
                                      "1900-3-1 | 0 dagen | neef901 |  | geboren | 901/0",
                                      "1970-5-2 | 70 | neef902 |  | overleden | 902/0",
                                  }));
}

TEST_F(LevensloopTest, IsEmptyForAStillbornAnUndatedOrADeceasedPersonWithoutAKnownDateOfLife) {
  objPersonen set;
  Lid(set, Familie::kPieter, "vader");  // born 1925, married 1950
  Lid(set, Familie::kTom, "broer");
  PERSOON_REC zonderDatum = f.Persoon(905, "Ko", "Smit", kMan);
  PERSOON_REC overledenOnbekend = f.Persoon(906, "Bo", "Smit", kMan, D(1920));
  overledenOnbekend.persoon.flagsB |= persoon_vlag::kBOverleden;
  const PERSOON_REC levenloos = f.Index().GetPersoon(Familie::kLevenloos);
  for (const PERSOON_REC& p : {levenloos, zonderDatum, overledenOnbekend}) {
    SCOPED_TRACE(p.persoon.id);
    EXPECT_TRUE(Levensloop(p, set).empty());
  }
  // The same set gives rows for a person with a known life.
  EXPECT_FALSE(Levensloop(f.Index().GetPersoon(Familie::kLisa), set).empty());
}

// Tom's father lived together with Sophie while Tom lived; with both in the
// set, the start and the end each read as one row.
TEST_F(LevensloopTest, TwoRelativesWhoFormedARelationShareOneRow) {
  objPersonen set;
  Lid(set, Familie::kTom, "");
  Lid(set, Familie::kPieter, "vader");
  Lid(set, Familie::kSophie, "stiefmoeder");
  EXPECT_EQ(Levensloop(f.Index().GetPersoon(Familie::kTom), set),
            (std::vector<std::string>{
                "1960 | 7 | vader Pieter en | stiefmoeder Sophie | samen gaan leven | 5/2",
                "1965 | 12 | vader Pieter en | stiefmoeder Sophie | samenleven be\xEB"
                "indigd | 5/2",
            }));
}

TEST(MergeLevensloop, JoinsTheRowsOfOneRelationAndDayOnly) {
  const auto rij = [](uint32_t relatie, uint32_t datum, const char* t1, const char* t2) {
    ::Levensloop l;
    l.relatieId = relatie;
    l.datum = Datum(datum);
    l.tekst1 = t1;
    l.tekst2 = t2;
    l.tekst3 = "getrouwd";
    return l;
  };
  const uint32_t dag = D(1950, 5, 20), andereDag = D(1950, 5, 21);
  std::vector<::Levensloop> lijst = {
      rij(3, dag, "broer", "Jan"),      rij(3, dag, "zus", "Ans"),
      rij(3, dag, "neef", "Piet"),      rij(3, andereDag, "oom", "Kees"),
      rij(0, dag, "tante", "Mien"),     rij(0, dag, "oom", "Wim"),
      rij(4, andereDag, "zoon", "Bas"), rij(5, andereDag, "dochter", "Els"),
  };
  for (size_t i = 0; i < lijst.size();) i = MergeLevensloop(i, lijst);
  std::vector<std::string> teksten;
  for (const ::Levensloop& l : lijst) teksten.push_back(l.tekst1 + " " + l.tekst2 + " " + l.tekst3);
  EXPECT_EQ(teksten, (std::vector<std::string>{
                         "broer Jan en zus Ans en neef Piet getrouwd",  // three rows, two links
                         "oom Kees getrouwd",                           // same relation, other day
                         "tante Mien getrouwd",  // single persons' events are never joined
                         "oom Wim getrouwd",
                         "zoon Bas getrouwd",  // same day, other relation
                         "dochter Els getrouwd",
                     }));
  // The position stays on a row that joined, and moves on otherwise.
  std::vector<::Levensloop> twee = {rij(3, dag, "a", "b"), rij(3, dag, "c", "d")};
  EXPECT_EQ(MergeLevensloop(0, twee), 0u);
  EXPECT_EQ(MergeLevensloop(0, twee), 1u);
}

}  // namespace
