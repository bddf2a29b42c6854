/*
 * Checks the findings for one person and the comparison of two persons, mostly by their exact
 * Dutch wording. A test fills the tree with persons and links, calls Klaar, adds registration or
 * fact records where it needs them, and then asks hrControle for a text. Which checks run is
 * decided by two sets of bits in ControleOpties, and today is a fixed date wherever a finding
 * could depend on it. Bevindingen removes the summary line, so the tables of expected results hold
 * just the findings, in the order in which they must appear. Since whole texts are compared, an
 * extra finding fails a test as surely as a missing one.
 */
#include "checks/controle.h"

#include <gtest/gtest.h>

#include "checks/kleine_boom.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"
#include "platform/file_io.h"
#include "records/geboorte.h"
#include "records/overlijden.h"

namespace {

using controle_test::D;
using controle_test::KleineBoom;

// Ages and "after today" findings are measured against this day: a burial in 2027 is in the
// future, and someone born on 15 June 1925 has just turned 101.
const Datum kVandaag = Datum::Maak(2026, 6, 15);

// The first two arguments are the raw bit sets. Left out, the last two mean no marking and an age
// limit of 100 years.
ControleOpties Opties(uint8_t een, uint8_t twee, uint32_t acties = 0, int32_t grens = 100) {
  ControleOpties o;
  o.controles1 = een;
  o.controles2 = twee;
  o.acties = acties;
  o.leeftijdsgrens = grens;
  return o;
}

// The date comparisons need this bit of controles2 as well as the bit of their own group in
// controles1; either one alone gives no date findings.
constexpr uint8_t kDatums = ControleOpties::kVolgordeData;

// The findings without the summary line; "-" when the text is empty.
std::string Bevindingen(const std::string& tekst) {
  if (tekst.empty()) return "-";
  const size_t eind = tekst.find("\r\n");
  // A text without a line break has no findings to cut out. The question mark makes it stand out
  // in a failed comparison instead of passing for a finding. Otherwise "S\r\nX\r\n" becomes
  // "X\r\n", with the last break kept.
  return eind == std::string::npos ? "?" + tekst : tekst.substr(eind + 2);
}

class ControleTest : public ::testing::Test {
 protected:
  // The checker is new for each call but the tree is not, so a change made by one check, such as
  // marking a person as deceased, is visible to the next.
  std::string Controle(uint32_t id, const ControleOpties& o) {
    hrControle c(&k_.Boom(), [] { return kVandaag; });
    return Bevindingen(c.ControlePersoon(id, o));
  }
  KleineBoom k_;
};

TEST_F(ControleTest, OwnDatesFollowTheOrderAndLeaveUndecidableComparisonsOut) {
  // A date that is filled in but has an unknown year, which differs from the 0 used in the table
  // for no date at all. Comparisons with it must drop out while the others go on: death in 1800
  // against burial in 1700 is still reported.
  const uint32_t kOnbekendJaar = Datum::Maak(kJaarVraag, 0, 0).GetWaarde();
  // The third of May without a year. It cannot be placed before or after a birth in 1900, so no
  // finding may follow.
  const uint32_t kZonderJaar = Datum::Maak(0, 5, 3).GetWaarde();
  // One row describes one person, with 0 for a date that is absent. With birth, baptism, death and
  // burial in 1960, 1950, 1940 and 1930 all pairs are the wrong way round, and four dates make six
  // pairs, hence six findings. Some findings suppress a later one: a death and a burial that both
  // precede the registration of the birth give the line about the death alone.
  struct Geval {
    const char* naam;
    uint32_t geboren, gedoopt, overleden, begraven, aangifteGeboorte, aangifteOverlijden;
    const char* verwacht;
  } gevallen[] = {
      {"all in order", D(1900, 1, 1), D(1900, 1, 5), D(1950), D(1950, 2), 0, 0, "-"},
      {"birth after baptism", D(1900, 10, 12), D(1900, 10, 1), 0, 0, 0, 0,
       "Datum geboorte na datum doop\r\n"},
      // Only the missing month would decide: no finding.
      {"baptism given by year alone", D(1900, 10, 12), D(1900), 0, 0, 0, 0, "-"},
      {"baptism given by month alone", D(1900, 10, 12), D(1900, 10), 0, 0, 0, 0, "-"},
      {"a death date without year", D(1900, 10, 12), 0, kZonderJaar, 0, 0, 0, "-"},
      {"unknown birth year", kOnbekendJaar, 0, D(1800), D(1700), 0, 0,
       "Datum overlijden na datum begrafenis\r\n"},
      {"birth after today hides baptism after today", D(2030), D(2031), 0, 0, 0, 0,
       "Datum geboorte na vandaag\r\n"},
      {"baptism after today", 0, D(2031), 0, 0, 0, 0, "Datum doop na vandaag\r\n"},
      {"burial after today", D(1900), 0, 0, D(2027), 0, 0, "Datum begrafenis na vandaag\r\n"},
      {"every order wrong", D(1960), D(1950), D(1940), D(1930), 0, 0,
       "Datum geboorte na datum doop\r\nDatum geboorte na datum overlijden\r\n"
       "Datum geboorte na datum begrafenis\r\nDatum doop na datum overlijden\r\n"
       "Datum doop na datum begrafenis\r\nDatum overlijden na datum begrafenis\r\n"},
      {"birth after its registration", D(1900, 5, 5), 0, 0, 0, D(1900, 5, 1), 0,
       "Datum geboorte na datum aangifte geboorte\r\n"},
      {"death before birth registration hides the burial", D(1900, 5, 1), 0, D(1900, 5, 2),
       D(1900, 5, 3), D(1900, 5, 9), 0, "Datum overlijden voor datum aangifte geboorte\r\n"},
      {"burial before birth registration", D(1900, 5, 1), 0, 0, D(1900, 5, 3), D(1900, 5, 9), 0,
       "Datum begrafenis voor datum aangifte geboorte\r\n"},
      {"baptism after death registration", 0, D(1950, 5, 9), D(1950, 5, 1), 0, 0, D(1950, 5, 3),
       "Datum doop na datum overlijden\r\nDatum doop na datum aangifte overlijden\r\n"},
      {"death after its registration", D(1900), 0, D(1950, 5, 9), 0, 0, D(1950, 5, 3),
       "Datum overlijden na datum aangifte overlijden\r\n"},
  };
  // Persons are numbered from 1 in table order. The three loops must walk the table in the same
  // way, or the registrations and expectations would land on the wrong person.
  uint32_t id = 1;
  for (const Geval& g : gevallen) {
    PERSOON_REC& p = k_.Persoon(id, "P", "Q", kMan, g.geboren);
    p.persoon.baptismDate = g.gedoopt;
    p.persoon.deathDate = g.overleden;
    p.persoon.burialDate = g.begraven;
    ++id;
  }
  k_.Klaar();
  id = 1;
  for (const Geval& g : gevallen) {
    // The registration dates are not fields of the person but stand in separate birth and death
    // records, tied to the person by number. Rows without such a date get no record.
    if (g.aangifteGeboorte != 0) {
      GEBOORTE r;
      r.personId = id;
      r.registrationDate = g.aangifteGeboorte;
      ASSERT_TRUE(k_.Boom().AddGeboorte(r));
    }
    if (g.aangifteOverlijden != 0) {
      OVERLIJDEN r;
      r.personId = id;
      r.registrationDate = g.aangifteOverlijden;
      ASSERT_TRUE(k_.Boom().AddOverlijden(r));
    }
    ++id;
  }
  id = 1;
  for (const Geval& g : gevallen) {
    EXPECT_EQ(Controle(id, Opties(ControleOpties::kPersoon, kDatums)), g.verwacht) << g.naam;
    // Without the master switch the date groups stay quiet.
    EXPECT_EQ(Controle(id, Opties(ControleOpties::kPersoon, 0)), "-") << g.naam;
    ++id;
  }
}

TEST_F(ControleTest, EveryRelationWordingByFormAndNoneForForm4) {
  // Person born 1950, died 2000; each row gets dates that fire it alone.
  struct Rij {
    // Pointers to members let a row name the date field of the relation to fill. A null second
    // field means that the first date is tested against the person's own birth or death instead of
    // against another relation date.
    uint32_t HUWELIJK::*eerste;
    uint32_t eersteDatum;
    uint32_t HUWELIJK::*tweede;
    uint32_t tweedeDatum;
    // The column is not the form number for the last entry: column 4 holds form 5. Form 4 has no
    // column, as it must give no findings.
    const char* vorm[5];  // forms 0, 1, 2, 3, 5
  } rijen[] = {
      {&HUWELIJK::bannsDate,
       D(1940),
       nullptr,
       0,
       {"Datum ondertrouw voor datum geboorte",
        "Datum aangifte registratie partnerschap voor datum geboorte", "", "", ""}},
      {&HUWELIJK::bannsDate,
       D(2010),
       nullptr,
       0,
       {"Datum ondertrouw na datum overlijden",
        "Datum aangifte registratie partnerschap na datum overlijden", "", "", ""}},
      {&HUWELIJK::civilDate,
       D(1940),
       nullptr,
       0,
       {"Datum burgerlijk huwelijk voor datum geboorte",
        "Datum registratie partnerschap voor datum geboorte",
        "Datum begin samenleven voor datum geboorte", "Datum begin relatie voor datum geboorte",
        "Datum begin onbekende relatie voor datum geboorte"}},
      {&HUWELIJK::civilDate,
       D(2010),
       nullptr,
       0,
       {"Datum burgerlijk huwelijk na datum overlijden",
        "Datum registratie partnerschap na datum overlijden",
        "Datum begin samenleven na datum overlijden", "Datum begin relatie na datum overlijden",
        "Datum begin onbekende relatie na datum overlijden"}},
      {&HUWELIJK::churchDate,
       D(1940),
       nullptr,
       0,
       {"Datum kerkelijk huwelijk voor datum geboorte", "",
        "Datum samenlevingscontract voor datum geboorte", "", ""}},
      {&HUWELIJK::churchDate,
       D(2010),
       nullptr,
       0,
       {"Datum kerkelijk huwelijk na datum overlijden", "",
        "Datum samenlevingscontract na datum overlijden", "", ""}},
      {&HUWELIJK::divorceDate,
       D(1940),
       nullptr,
       0,
       {"Datum scheiding voor datum geboorte",
        "Datum ontbinding geregistreerd partnerschap voor datum geboorte",
        "Datum einde samenleven voor datum geboorte", "Datum einde relatie voor datum geboorte",
        "Datum einde onbekende relatie voor datum geboorte"}},
      {&HUWELIJK::divorceDate,
       D(2010),
       nullptr,
       0,
       {"Datum scheiding na datum overlijden",
        "Datum ontbinding geregistreerd partnerschap na datum overlijden",
        "Datum einde samenleven na datum overlijden", "Datum einde relatie na datum overlijden",
        "Datum einde onbekende relatie na datum overlijden"}},
      {&HUWELIJK::bannsDate,
       D(1980),
       &HUWELIJK::civilDate,
       D(1970),
       {"Datum ondertrouw na datum burgerlijk huwelijk",
        "Datum aangifte geregistreerd partnerschap na datum registratie partnerschap", "", "", ""}},
      {&HUWELIJK::bannsDate,
       D(1980),
       &HUWELIJK::churchDate,
       D(1970),
       {"Datum ondertrouw na datum kerkelijk huwelijk", "", "", "", ""}},
      {&HUWELIJK::bannsDate,
       D(1980),
       &HUWELIJK::divorceDate,
       D(1970),
       {"Datum ondertrouw na datum scheiding",
        "Datum aangifte geregistreerd partnerschap na datum ontbintenis geregistreerd "
        "partnerschap",
        "", "", ""}},
      {&HUWELIJK::civilDate,
       D(1980),
       &HUWELIJK::churchDate,
       D(1970),
       {"Datum huwelijk na datum kerkelijk huwelijk", "", "", "", ""}},
      {&HUWELIJK::civilDate,
       D(1980),
       &HUWELIJK::divorceDate,
       D(1970),
       {"Datum huwelijk na datum scheiding",
        "Datum geregistreerd partnerschap na datum ontbintenis geregistreerd partnerschap",
        "Datum begin samenleven na datum einde samenleven",
        "Datum begin relatie na datum einde relatie",
        "Datum begin onbekende relatie na datum einde onbekende relatie"}},
      {&HUWELIJK::churchDate,
       D(1980),
       &HUWELIJK::divorceDate,
       D(1970),
       {"Datum kerkelijk huwelijk na datum scheiding", "",
        "Datum samenlevingscontract na datum einde samenleven", "", ""}},
  };
  // Form 4 comes last so that the first five positions line up with the columns of wordings;
  // position 5 then falls outside them and expects nothing.
  const uint16_t vormen[] = {0, 1, 2, 3, 5, 4};
  // Fourteen rows of six forms use the numbers 1 to 84. Counting rows and positions from 0, a
  // person's number is 6 * row + position + 1: row 4 at position 2 is person 27, with partner 1027
  // and relation 27.
  uint32_t id = 1;
  for (const Rij& r : rijen) {
    for (uint16_t vorm : vormen) {
      PERSOON_REC& p = k_.Persoon(id, "P", "Q", kMan, D(1950));
      // A life from 1950 to 2000 puts 1940 before the birth and 2010 after the death, while 1970
      // and 1980 fall inside it. A row with two dates therefore fires on their mutual order and on
      // nothing else. The partner has no dates, so that side adds no findings.
      p.persoon.deathDate = D(2000);
      k_.Persoon(id + 1000, "R", "S", kVrouw);
      HUWELIJK h;
      h.form = vorm;
      // Writes to the field chosen by the row; the other dates of the relation keep their initial
      // values.
      h.*r.eerste = r.eersteDatum;
      if (r.tweede != nullptr) h.*r.tweede = r.tweedeDatum;
      k_.Paar(id, id + 1000, id, &h);
      ++id;
    }
  }
  k_.Klaar();
  id = 1;
  int rij = 1;
  // Must nest rows and forms exactly as the filling loops did, because the number is counted along
  // and not looked up.
  for (const Rij& r : rijen) {
    for (int kolom = 0; kolom < 6; ++kolom) {
      const std::string woord = kolom < 5 ? r.vorm[kolom] : "";
      // A blank wording in the table becomes the "-" that Bevindingen gives for an empty text.
      // Each person here has one partner, so the wordings carry no partner number.
      const std::string verwacht = woord.empty() ? "-" : woord + "\r\n";
      EXPECT_EQ(Controle(id, Opties(ControleOpties::kPartner, kDatums)), verwacht)
          << "row " << rij << " form " << vormen[kolom];
      ++id;
    }
    ++rij;
  }
}

TEST_F(ControleTest, PartnerFindingsCarryNumbersOnlyWithTwoPartners) {
  k_.Persoon(1, "Jan", "Smit", kMan, D(1900)).persoon.deathDate = D(1950);
  k_.Persoon(2, "Piet", "Smit", kMan, D(1960));  // born after the death, same sex
  // Ans died in 1850, before Jan was born in 1900, which is the reverse of the case of Piet and
  // Kees.
  k_.Persoon(3, "Ans", "Smit", kVrouw, D(1800)).persoon.deathDate = D(1850);
  k_.Persoon(4, "Kees", "Smit", kMan, D(1960));
  k_.Persoon(5, "Mien", "Smit", kGeslachtOnbekend);
  k_.Persoon(6, "Bob", "Smit", kGeslachtOnbekend);
  HUWELIJK een;
  een.civilDate = D(1955, 6, 1);
  // Both ceremonies fall after Jan's death in 1950, and the church one a month before the civil
  // one, so this relation gives three findings besides the one on Ans's own dates.
  een.churchDate = D(1955, 5, 1);
  k_.Paar(1, 2, 1, nullptr);
  // This is the only relation of Jan with a date. The undated relations 1 and 3 come first, which
  // makes Ans partner 3 although her pair is added second.
  k_.Paar(1, 3, 2, &een);
  // Entered from the side of Kees, yet it must count among Jan's partners too.
  k_.Paar(4, 1, 3, nullptr);
  k_.Paar(5, 6, 4, nullptr);
  k_.Klaar();
  // Jan has three partners; the order is by relation date, relation id.
  const std::string jan =
      Controle(1, Opties(ControleOpties::kPartner, kDatums | ControleOpties::kGeslacht));
  EXPECT_EQ(jan,
            "Datum overlijden voor datum geboorte van partner 1\r\n"
            "Van hetzelfde geslacht als partner 1\r\n"
            "Datum overlijden voor datum geboorte van partner 2\r\n"
            "Van hetzelfde geslacht als partner 2\r\n"
            "Datum geboorte na datum overlijden van partner 3\r\n"
            "Datum burgerlijk huwelijk na datum overlijden (partner 3)\r\n"
            "Datum kerkelijk huwelijk na datum overlijden (partner 3)\r\n"
            "Datum huwelijk na datum kerkelijk huwelijk (partner 3)\r\n")
      << jan;
  // One partner: no number; the sex check alone runs without the date switch.
  EXPECT_EQ(Controle(4, Opties(ControleOpties::kPartner, kDatums)),
            "Datum geboorte na datum overlijden van partner\r\n");
  EXPECT_EQ(Controle(2, Opties(0, ControleOpties::kGeslacht)),
            "Van hetzelfde geslacht als partner\r\n");
  // Both of unknown sex: no same-sex finding.
  EXPECT_EQ(Controle(5, Opties(0, ControleOpties::kGeslacht)), "Geslacht niet bekend\r\n");
}

TEST_F(ControleTest, AgeCheckAtTheLimitAboveItAndWithOddLimits) {
  const uint32_t kOnbekend = Datum::Maak(kJaarVraag, 0, 0).GetWaarde();
  k_.Persoon(1, "A", "Q", kMan, D(1925, 7, 15));  // 100 years and 11 months
  // The limit itself is still allowed: person 1 has completed 100 years and gives nothing, while
  // this person turns 101 on the day of the check and is reported.
  k_.Persoon(2, "B", "Q", kMan, D(1925, 6, 15));  // 101
  // A birth date with an unknown year gives no age, and the baptism in 1900 may not take its
  // place.
  k_.Persoon(3, "C", "Q", kMan, kOnbekend).persoon.baptismDate = D(1900, 1, 1);
  // The deceased flag is enough to end the age check, without a date of death. For the next person
  // a burial date alone does the same.
  k_.Persoon(4, "D", "Q", kMan, D(1900)).persoon.flagsB |= persoon_vlag::kBOverleden;
  k_.Persoon(5, "E", "Q", kMan, D(1900)).persoon.burialDate = D(1990);
  // Without a birth date the age is counted from the baptism: from 3 March 1900 to 15 June 2026 is
  // 126 full years.
  k_.Persoon(6, "F", "Q", kMan).persoon.baptismDate = D(1900, 3, 3);
  k_.Klaar();
  const ControleOpties o = Opties(ControleOpties::kLeeftijd, 0);
  EXPECT_EQ(Controle(1, o), "-");
  EXPECT_EQ(Controle(2, o), "Leeftijd 101 (niet gemarkeerd als overleden)\r\n");
  EXPECT_EQ(Controle(3, o), "-");
  EXPECT_EQ(Controle(4, o), "-");
  EXPECT_EQ(Controle(5, o), "-");
  EXPECT_EQ(Controle(6, o), "Leeftijd 126 (niet gemarkeerd als overleden)\r\n");
  // The same person of 126 is passed over when the limit is -1.
  EXPECT_EQ(Controle(6, Opties(ControleOpties::kLeeftijd, 0, 0, -1)), "-");
  // Without the marking action the check reports person 2 but leaves the record as it was.
  EXPECT_FALSE(k_.Boom().Personen().GetPersoon(2).persoon.Overleden());
}

TEST_F(ControleTest, MarkingDeceasedSaysWhetherTheWriteWorked) {
  k_.Persoon(1, "A", "Q", kMan, D(1900));
  k_.Persoon(2, "B", "Q", kMan, D(1900));
  k_.Klaar();
  const ControleOpties o =
      Opties(ControleOpties::kLeeftijd, 0, ControleOpties::kMarkeerOverleden, 100);
  LogOpvang log("Controle personen: ");
  EXPECT_EQ(Controle(1, o), "Leeftijd 126 (automatisch gemarkeerd als overleden)\r\n");
  EXPECT_TRUE(k_.Boom().Personen().GetPersoon(1).persoon.Overleden());
  EXPECT_EQ(Controle(1, o), "-");  // marked: not again

  // Armed after person 1 has been marked, so that the failure meets the writing of person 2.
  platform::InjectFault(platform::FaultOp::Write, "_sp");
  EXPECT_EQ(Controle(2, o), "Leeftijd 126 (markeren als overleden mislukt)\r\n");
  // The fault has to be cleared here, or it would also hit writes in tests that run later.
  platform::ClearFaults();
  // After a failed write the person in the tree must not count as deceased either, or the tree and
  // its file would disagree.
  EXPECT_FALSE(k_.Boom().Personen().GetPersoon(2).persoon.Overleden());
  EXPECT_TRUE(
      log.Bevat("Controle personen: leeftijd 126 jaar (markeren als overleden mislukt)\r\n"));
}

TEST_F(ControleTest, ExcludedStillbornAndUnlinkedPersons) {
  PERSOON_REC& uit = k_.Persoon(1, "A", "Q", kGeslachtOnbekend);
  // Keeps the person out of the check, although the unknown sex would be a finding. The option
  // kUitgesloten brings that finding back.
  uit.persoon.flagsC |= persoon_vlag::kCGeenControle;
  PERSOON_REC& dood = k_.Persoon(2, "B", "Q", kMan, D(1950, 1, 1));
  dood.persoon.SetLevenloos(true);
  dood.persoon.deathDate = D(1950, 1, 3);
  // Birth, death and baptism on 1, 3 and 5 January give two separate findings, one for birth
  // against death and one for baptism against death.
  dood.persoon.baptismDate = D(1950, 1, 5);
  PERSOON_REC& gelijk = k_.Persoon(3, "C", "Q", kMan, D(1950, 1, 1));
  gelijk.persoon.SetLevenloos(true);
  gelijk.persoon.deathDate = D(1950, 1, 1);
  // The baptism falls one day before the death, and the expected text has no line about it. Birth
  // and death are equal here, so the child is the one finding left.
  gelijk.persoon.baptismDate = D(1949, 12, 31);
  for (uint32_t id = 10; id <= 14; ++id) k_.Persoon(id, "X", "Q");
  // Two partners and three children ask for the plural wordings. Person 3 gets a single child, to
  // bring out the singular one.
  k_.Paar(2, 10, 1, nullptr);
  k_.Paar(2, 11, 2, nullptr);
  k_.Koppel(2, 12, kKind, 1);
  k_.Koppel(2, 13, kKind, 1);
  k_.Koppel(2, 14, kKind, 1);
  k_.Koppel(3, 10, kKind, 3);
  k_.Persoon(20, "Getuige", "Q");
  k_.Persoon(21, "Eenzaam", "Q");
  // The sole link of person 20 is that of a birth witness, with relation id 0. It must be enough
  // to keep the person from being reported as unrelated.
  k_.Koppel(20, 13, kIsGetuigeGeboorte, 0);
  k_.Klaar();
  const ControleOpties geslacht = Opties(0, ControleOpties::kGeslacht);
  EXPECT_EQ(Controle(1, geslacht), "-");
  EXPECT_EQ(Controle(1, Opties(0, ControleOpties::kGeslacht | ControleOpties::kUitgesloten)),
            "Geslacht niet bekend\r\n");
  EXPECT_EQ(Controle(2, Opties(0, ControleOpties::kLevenloos)),
            "Levenloos geboren, maar geboorte- en overlijdensdatum verschillen\r\n"
            "Levenloos geboren, maar doop- en overlijdensdatum verschillen\r\n"
            "Levenloos geboren, maar er zijn wel partners ingevoerd\r\n"
            "Levenloos geboren, maar er zijn wel kinderen ingevoerd\r\n");
  EXPECT_EQ(Controle(3, Opties(0, ControleOpties::kLevenloos)),
            "Levenloos geboren, maar er is wel een kind ingevoerd\r\n");
  // No line break after the last line; a witness link is a link.
  hrControle c(&k_.Boom(), [] { return kVandaag; });
  const ControleOpties zonder = Opties(ControleOpties::kZonderRelatie, 0);
  // Taken without Bevindingen, because the summary line and the missing break at the end are what
  // is being compared here.
  const std::string eenzaam = c.ControlePersoon(21, zonder);
  EXPECT_EQ(eenzaam, k_.Boom().GetPersoonSamenvatting(k_.Boom().Personen().GetPersoon(21), false) +
                         "\r\nGeen relatie met een ander persoon");
  EXPECT_EQ(c.ControlePersoon(20, zonder), "");
  // A number that is not in the tree gives an empty text, not a finding.
  EXPECT_EQ(c.ControlePersoon(99, zonder), "");
  ControleOpties niets;
  // With default options no check is switched on, so even person 2, with four findings above,
  // gives an empty text.
  EXPECT_EQ(c.ControlePersoon(2, niets), "");
}

TEST_F(ControleTest, ChildrenParentsFactsAndBiologicalParents) {
  k_.Persoon(1, "Kind", "Q", kMan, D(1950)).persoon.deathDate = D(1990);
  k_.Persoon(2, "Ouder", "Q", kMan, D(1960));                                // born after child
  k_.Persoon(3, "Ouder", "R", kVrouw, D(1900)).persoon.deathDate = D(1940);  // died before
  k_.Persoon(4, "Jong", "Q", kMan, D(1995));  // child born after the death of 1
  k_.Persoon(5, "AAA", "Q", kMan);
  k_.Persoon(6, "ABA", "Q", kMan);
  // Parents are listed fathers first, so A is a mother: links to A, B, A
  // are listed as B, A, A.
  k_.Persoon(7, "A", "Q", kVrouw);
  k_.Persoon(8, "B", "Q", kMan);
  k_.Koppel(1, 2, kOuder, 1);
  k_.Koppel(1, 3, kOuder, 1);
  k_.Koppel(1, 4, kKind, 2);
  // Links to A, A, A: the same link three times differs by relation id.
  for (uint32_t r : {1u, 2u, 3u}) k_.Koppel(5, 7, kOuder, r);
  // Listed as B, A, A, the first two parents differ, so the finding about one and the same person
  // stays away. For person 5 the list starts with A, A and that finding does appear. Both have
  // three biological links and so share the other finding.
  k_.Koppel(6, 7, kOuder, 1);
  k_.Koppel(6, 8, kOuder, 1);
  k_.Koppel(6, 7, kOuder, 2);
  k_.Persoon(9, "C", "Q", kMan);
  k_.Koppel(6, 9, kOuder, 3, 1);  // adoptive: never counted
  k_.Klaar();
  FEIT f;
  f.personId = 1;
  f.type = kFeitBeroep;
  f.fromDate = D(1995);
  // The fact runs backwards, from 1995 to 1945. Against a life from 1950 to 1990 this gives three
  // findings: birth after its end, death before its beginning, and beginning after end.
  f.untilDate = D(1945);
  ASSERT_TRUE(k_.Boom().AddFeit(1, f));
  EXPECT_EQ(Controle(1, Opties(ControleOpties::kKinderen | ControleOpties::kOuders |
                                   ControleOpties::kFeiten,
                               kDatums)),
            "Datum overlijden voor datum geboorte van kind 1\r\n"
            "Datum geboorte voor datum geboorte van ouder 1\r\n"
            "Datum geboorte na datum overlijden van ouder 2\r\n"
            "Datum geboorte na datum einde feit 1\r\n"
            "Datum overlijden voor datum begin feit 1\r\n"
            "Datum begin feit 1 na datum eind feit\r\n");
  const ControleOpties db = Opties(0, ControleOpties::kInconsistentie);
  EXPECT_EQ(Controle(5, db),
            "Beide biologische ouders zijn dezelfde persoon\r\nMeer dan 2 biologische ouders\r\n");
  EXPECT_EQ(Controle(6, db), "Meer dan 2 biologische ouders\r\n");
}

TEST_F(ControleTest, DuplicateComparisonGivesOneAnswerForBothOrders) {
  // 1 and 2 look alike; 2 has a partner, 1 none. 3 and 4 look alike with
  // different partners. 5 and 6 differ only in the qualifier of the birth.
  k_.Persoon(1, "Jan", "Smit", kMan, D(1900, 1, 1));
  // The birth date is missing here but known for person 1; a gap on one side must not separate two
  // persons.
  k_.Persoon(2, "Jan", "Smit", kMan);
  k_.Persoon(3, "Kees", "Smit", kMan);
  k_.Persoon(4, "Kees", "Smit", kMan);
  k_.Persoon(5, "Piet", "Smit", kMan, D(1900));
  // The same year with the qualifier Omstreeks counts as a different birth date, so 5 and 6 are
  // not taken for one person.
  k_.Persoon(6, "Piet", "Smit", kMan,
             Datum::Maak(1900, 0, 0, DatumKwalificatie::Omstreeks).GetWaarde());
  // Shares its name with person 1 but is excluded from the check, so the pair is reported only
  // when the option kUitgesloten is given, as happens further down.
  PERSOON_REC& uit = k_.Persoon(7, "Jan", "Smit", kMan);
  uit.persoon.flagsC |= persoon_vlag::kCGeenControle;
  for (uint32_t id = 10; id <= 12; ++id) k_.Persoon(id, "P", "Q", kVrouw);
  // Person 1 has no partner at all, which leaves 1 and 2 alike. The differing partners of 3 and 4
  // do rule that pair out.
  k_.Paar(2, 10, 1, nullptr);
  k_.Paar(3, 11, 2, nullptr);
  k_.Paar(4, 12, 3, nullptr);
  k_.Koppel(1, 10, kOuder, 0);  // a known mother on one side only
  k_.Klaar();
  hrControle c(&k_.Boom());
  const ControleOpties o;
  // An empty text from ComparePersonen means "not alike". Both orders of a pair are asked, so a
  // rule that looks at one side only would show up as a difference.
  struct Paar {
    uint32_t a, b;
    bool gelijk;
  } paren[] = {{1, 2, true}, {3, 4, false}, {5, 6, false}, {1, 7, false}, {2, 3, false}};
  for (const Paar& p : paren) {
    EXPECT_EQ(!c.ComparePersonen(p.a, p.b, o).empty(), p.gelijk) << p.a << " " << p.b;
    EXPECT_EQ(!c.ComparePersonen(p.b, p.a, o).empty(), p.gelijk) << p.b << " " << p.a;
    EXPECT_EQ(c.CompareRelaties(p.a, p.b, kPartner, 0, 0),
              c.CompareRelaties(p.b, p.a, kPartner, 0, 0));
  }
  const std::string tekst = c.ComparePersonen(1, 2, o);
  // The verdict is the last line and has no break after it, so the text after the final break is
  // the complete sentence.
  EXPECT_EQ(tekst.substr(tekst.rfind("\r\n") + 2), "Personen mogelijk gelijk.");
  EXPECT_FALSE(c.ComparePersonen(1, 7, Opties(0, ControleOpties::kUitgesloten)).empty());
  // Starts catching here, so that the two calls below alone account for the expected log lines. A
  // person compared with itself and a person that is not there both give an empty text plus an
  // error in the log.
  LogOpvang log("Controle personen: ");
  EXPECT_EQ(c.ComparePersonen(1, 1, o), "");
  EXPECT_EQ(c.ComparePersonen(1, 99, o), "");
  EXPECT_EQ(log.regels,
            (std::vector<std::string>{"Controle personen: [FOUT] voer bestandsherstel uit!",
                                      "Controle personen: [FOUT] persoon 99 niet gevonden\r\n"}));
}

TEST(ControleFamilie, TheFamilyGivesTheFindingsOfItsOddCases) {
  fixtures::Familie f;
  using F = fixtures::Familie;
  hrControle c(&f.Boom(), [] { return kVandaag; });
  // 0xBF leaves out bit 0x40 of the first set; 0x8D sets 0x80, 0x08, 0x04 and 0x01 of the second.
  // The age limit stays at its default of 100, so the ages 101 and 106 below are both over it.
  ControleOpties alles = Opties(0xBF, 0x8D);  // every check but duplicates; no marking
  struct Geval {
    uint32_t id;
    const char* verwacht;
  } gevallen[] = {
      {F::kPieter, "Leeftijd 101 (niet gemarkeerd als overleden)\r\n"},
      {F::kEls, "-"},
      {F::kLevenloos, "Geslacht niet bekend\r\n"},
      {F::kHenk, "Leeftijd 106 (niet gemarkeerd als overleden)\r\n"},
      // Truus died "voor 1990"; her occupation began in 1992.
      {F::kTruus, "Datum overlijden voor datum begin feit 1\r\n"},
  };
  // One checker serves all persons in turn, so findings from one call must not leak into the next
  // text.
  for (const Geval& g : gevallen)
    EXPECT_EQ(Bevindingen(c.ControlePersoon(g.id, alles)), g.verwacht) << g.id;
}

}  // namespace
