// The person record's own operations: kinship status, wording of birth and
// death, kinship texts and the choice of dates.
#include "model/persoon_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records/codes.h"

namespace {

uint32_t D(int jaar) { return Datum::Maak(jaar, 1, 1).GetWaarde(); }

TEST(PersoonHelpers, KinshipStatusFromLineOneOrAncestorNumber) {
  struct Case {
    uint64_t ka;
    uint64_t kb;
    int64_t nummer;
    uint8_t status;
  };
  const std::vector<Case> cases = {
      {1, 1, 0, kStatusZelf},
      {2, 1, 0, kStatusVoorouder},
      {1, 2, 0, kStatusNakomeling},
      {4, 4, 0, kStatusOverig},
      {0, 0, -1, kStatusZelf},
      {0, 0, -2, kStatusVoorouder},
      {0, 0, -7, kStatusVoorouder},
      {0, 0, 5, kStatusNakomeling},
      {0, 0, 0, kStatusOverig},
      // Line 1 is tested first: the reference person wins over a descendant number.
      {1, 1, 5, kStatusZelf},
  };
  for (const Case& c : cases) {
    PERSOON_REC p;
    p.lijn1.K_A = c.ka;
    p.lijn1.K_B = c.kb;
    SetKwartiernummer(p, c.nummer);
    EXPECT_EQ(p.verwantschapStatus, c.status) << c.ka << "," << c.kb << " " << c.nummer;
  }
  PERSOON_REC p;
  // Both lines and the number are filled, and {2, 1} makes the status ancestor, so the zeros
  // checked after ClearVerwantschap show values that were really reset.
  p.lijn1 = {2, 1, 3, 1, 4};
  p.lijn2 = {5, 2, 0, 0, 0};
  SetKwartiernummer(p, -2);
  ClearVerwantschap(p);
  EXPECT_EQ(p.verwantschapStatus, kStatusOverig);
  EXPECT_EQ(p.lijn1.K_A, 0u);
  EXPECT_EQ(p.lijn2.K_A, 0u);
  EXPECT_EQ(p.kwartiernummer, 0);
}

// The texts follow from which dates are filled. The stillborn rows are the subtle ones: the birth
// text is the same with or without a birth date, while the death text repeats it when a death date
// stands without a birth date. With a birth date present, the death text follows the death or
// burial date as it does for others.
TEST(PersoonHelpers, WordingOfBirthDeathAndBurial) {
  struct Case {
    const char* naam;
    std::function<void(PERSOON&)> zet;
    const char* geboorte;
    const char* overlijden;
  };
  const std::vector<Case> cases = {
      {"nothing known", [](PERSOON&) {}, "", ""},
      {"born and died",
       [](PERSOON& p) {
         p.birthDate = D(1900);
         p.deathDate = D(1950);
       },
       "geboren", "overleden"},
      {"baptised only", [](PERSOON& p) { p.baptismDate = D(1900); }, "gedoopt", ""},
      {"stillborn with birth and death date",
       [](PERSOON& p) {
         p.SetLevenloos(true);
         p.birthDate = D(1900);
         p.deathDate = D(1900);
       },
       "levenloos geboren", "overleden"},
      {"stillborn with birth date, buried",
       [](PERSOON& p) {
         p.SetLevenloos(true);
         p.birthDate = D(1900);
         p.burialDate = D(1900);
       },
       "levenloos geboren", "begraven"},
      {"stillborn without birth date",
       [](PERSOON& p) {
         p.SetLevenloos(true);
         p.deathDate = D(1900);
       },
       "levenloos geboren", "levenloos geboren"},
      {"cremated",
       [](PERSOON& p) {
         p.burialDate = D(1950);
         p.burialKind = kGecremeerd;
       },
       "", "gecremeerd"},
      {"burial kind out of range",
       [](PERSOON& p) {
         p.burialDate = D(1950);
         // The value 9 has no wording, so the text stays empty although a burial date is known.
         p.burialKind = 9;
       },
       "", ""},
      {"burial kind without burial date", [](PERSOON& p) { p.burialKind = kVermist; }, "", ""},
  };
  for (const Case& c : cases) {
    PERSOON_REC p;
    c.zet(p.persoon);
    EXPECT_EQ(GeboorteTekst(p), c.geboorte) << c.naam;
    EXPECT_EQ(OverlijdenTekst(p), c.overlijden) << c.naam;
  }
}

// Within a row the dates have different years, so the year that comes back tells which field was
// chosen. Death takes deathDate, then burialDate, then deathDate3. Birth and baptism can both fall
// back to birthDate3, and for a stillborn person to the death or burial date.
TEST(PersoonHelpers, DatesFallBackInTheirOrder) {
  struct Case {
    const char* naam;
    std::function<void(PERSOON&)> zet;
    uint32_t geboorte;
    uint32_t doop;
    uint32_t overlijden;
  };
  const std::vector<Case> cases = {
      {"all present",
       [](PERSOON& p) {
         p.birthDate = D(1900);
         p.baptismDate = D(1901);
         p.birthDate3 = D(1902);
         p.deathDate = D(1950);
         p.burialDate = D(1951);
         p.deathDate3 = D(1952);
       },
       D(1900), D(1901), D(1950)},
      {"third dates only",
       [](PERSOON& p) {
         p.birthDate3 = D(1902);
         p.deathDate3 = D(1952);
       },
       D(1902), D(1902), D(1952)},
      {"burial before third death date",
       [](PERSOON& p) {
         p.burialDate = D(1951);
         p.deathDate3 = D(1952);
       },
       0, 0, D(1951)},
      {"not stillborn: no birth from the death date", [](PERSOON& p) { p.deathDate = D(1950); }, 0,
       0, D(1950)},
      {"stillborn: the death date",
       [](PERSOON& p) {
         p.SetLevenloos(true);
         p.deathDate = D(1950);
       },
       D(1950), D(1950), D(1950)},
      {"stillborn: the burial date",
       [](PERSOON& p) {
         p.SetLevenloos(true);
         p.burialDate = D(1951);
       },
       D(1951), D(1951), D(1951)},
  };
  for (const Case& c : cases) {
    PERSOON_REC p;
    c.zet(p.persoon);
    EXPECT_EQ(GetGeboortedatum(p).GetWaarde(), c.geboorte) << c.naam;
    EXPECT_EQ(GetDoopdatum(p).GetWaarde(), c.doop) << c.naam;
    EXPECT_EQ(GetOverlijdensdatum(p).GetWaarde(), c.overlijden) << c.naam;
  }
}

TEST(PersoonHelpers, ChangeMomentIsTheEntryUntilTheFirstChange) {
  PERSOON_REC p;
  p.persoon.entryDate = D(2000);
  // In milliseconds this is 3600000 + 120000 + 3000 + 40 = 3723040. The last argument of
  // Tijd::Maak counts hundredths, so the 40 ms come back as 4.
  p.persoon.entryTime = 3600000 + 2 * 60000 + 3000 + 40;  // 01:02:03.04
  DatumTijd m = GetWijzigingsmoment(p);
  EXPECT_EQ(m.datum.GetWaarde(), D(2000));
  EXPECT_EQ(m.tijd, TijdMsToTijd(p.persoon.entryTime));
  EXPECT_EQ(m.tijd, Tijd::Maak(1, 2, 3, 4));
  p.persoon.changeDate = D(2010);
  // The entry time is still 01:02:03.04, yet an empty time is expected: once changeDate is filled,
  // date and time both come from the change, and a zero change time is not replaced by the
  // entry's.
  p.persoon.changeTime = 0;
  m = GetWijzigingsmoment(p);
  EXPECT_EQ(m.datum.GetWaarde(), D(2010));
  EXPECT_EQ(m.tijd, Tijd());
}

// One record passes through all stages, so the text and affinity stored at the start are still
// there when the blood line has to win over them.
TEST(PersoonHelpers, KinshipTextAndDegree) {
  PERSOON_REC p;
  p.verwantschapTekst = "schoonzoon";
  p.aanverwantschap.waarde = 3;
  p.aanverwantschap.graad = 2;
  // No blood line: the stored text and the affinity.
  EXPECT_EQ(GetVerwantschapTekst(p, false, 0), "schoonzoon");
  EXPECT_EQ(GetAanverwantschap(p), 3);
  EXPECT_EQ(GetVerwantschapGraad(p), 2u);
  // A blood line: the kinship table names it.
  p.lijn1.K_A = 4;
  p.lijn1.K_B = 1;
  p.lijn1.certainty = 7;
  p.persoon.sex = kMan;
  EXPECT_EQ(GetVerwantschapTekst(p, false, 0), "grootvader");
  EXPECT_EQ(GetVerwantschapTekst(p, true, 0), "grootvader (vaders vader)");
  EXPECT_EQ(GetAanverwantschap(p), 0);
  EXPECT_EQ(GetVerwantschapGraad(p), 7u);
  // With the 1 on the other side the direction turns: 4 with 1 gave a grandfather, 1 with 6 gives
  // a granddaughter.
  p.lijn1.K_A = 1;
  p.lijn1.K_B = 6;
  p.persoon.sex = kVrouw;
  EXPECT_EQ(GetVerwantschapTekst(p, false, 0), "kleindochter");
}

}  // namespace
