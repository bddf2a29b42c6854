// The calendar's anniversaries, feast days and report pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/datum_tekst.h"
#include "app/progress.h"
#include "app/tekst_escapes.h"
#include "fixtures/familie.h"
#include "frames/kalender_lijst.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

// Gives the packed date number that the birthDate and deathDate fields of a person record hold.
uint32_t D(int jaar, int maand, int dag) { return Datum::Maak(jaar, maand, dag).GetWaarde(); }

// A test first adds its persons with VoegToe, then calls Sorteer once, then Vul. Each test gets a
// new fixture object, so the family and the list start afresh and no edit leaks into the next
// test.
class Kalender : public ::testing::Test {
 protected:
  // Persons 50.. with the odd dates the calendar must sort and skip.
  void VoegToe(uint32_t id, const std::string& naam, uint32_t geboren, uint32_t overleden = 0) {
    PERSOON_REC p = familie_.Persoon(id, naam, "Kal", 1, geboren);
    // The fixture's Persoon is handed a birth date only, so the death date is set afterwards; 0
    // stands for no date.
    p.persoon.deathDate = overleden;
    familie_.VoegToe(p);
  }
  // Belongs between the last VoegToe and the first Vul, because Vul reads the index's visible
  // persons and not the whole index.
  void Sorteer() {
    familie_.Index().Sort(true);
    familie_.Index().ToonAlle();
  }
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const KalenderEntry& e : lijst_.Entries()) ids.push_back(e.persoon);
    return ids;
  }
  // The default day is fixed, so results don't depend on the clock. The result tells whether the
  // fill changed the list: true on a first fill, false on a repeat with equal input.
  bool Vul(KalenderGrenzen grenzen = {}, Datum vandaag = Datum::Maak(2024, 6, 1)) {
    return lijst_.Vul(familie_.Index().Zichtbaar(), grenzen, vandaag);
  }

  Familie familie_;
  KalenderLijst lijst_;
};

TEST_F(Kalender, SortsByMonthDayYearKindAndSkipsIncompleteDates) {
  VoegToe(50, "Maart", D(1980, 3, 1));
  VoegToe(51, "Schrikkel", D(1984, 2, 29));
  VoegToe(52, "Februari", D(1990, 2, 28));
  VoegToe(53, "Omstreeks", Datum::Maak(1970, 2, 28, DatumKwalificatie::Omstreeks).GetWaarde());
  VoegToe(54, "Zonderjaar", Datum::Maak(0, 2, 28).GetWaarde());
  VoegToe(55, "Zondermaand", Datum::Maak(1960, 0, 0).GetWaarde());
  Sorteer();
  Vul();
  std::vector<uint32_t> februari;
  for (const KalenderEntry& e : lijst_.Entries()) {
    // Ids from 50 up are this test's own persons; the family's dates would otherwise mix into the
    // expected order. Despite the name, 50 with 1 March is kept too, to show that 29 February
    // sorts before it.
    if (e.persoon >= 50) februari.push_back(e.persoon);
  }
  // About 1970 sorts as 1970; no year, or only a year, is not listed.
  EXPECT_EQ(februari, (std::vector<uint32_t>{53, 52, 51, 50}));

  // Jan: birth 1 March 1900 and death 2 May 1970, births before deaths on
  // equal days, and every person appears with both dates.
  int jan = 0;
  for (const KalenderEntry& e : lijst_.Entries()) jan += e.persoon == Familie::kJan ? 1 : 0;
  EXPECT_EQ(jan, 2);
  // Checks the order of the whole list, family included, with the list's own comparison.
  EXPECT_TRUE(std::is_sorted(lijst_.Entries().begin(), lijst_.Entries().end(), KalenderVoor));
}

TEST_F(Kalender, LimitsLeaveOutPersonsWithoutTheLimitedDate) {
  Sorteer();
  KalenderGrenzen overleden;
  overleden.overledenNa = Datum::Maak(1900, 1, 1);
  Vul(overleden);
  // Only Jan has a complete death date: the living lose their birthdays too.
  // Truus ("voor 1990") passes the limit but her death has no day.
  for (const KalenderEntry& e : lijst_.Entries()) {
    EXPECT_TRUE(e.persoon == Familie::kJan || e.persoon == Familie::kTruus) << e.persoon;
  }
  // The loop above only proves who may appear and would also pass on an empty list; the count
  // proves that the rows are there.
  EXPECT_EQ(lijst_.Aantal(), 3);  // Jan twice, Truus's birthday

  KalenderGrenzen geboren;
  geboren.geborenNa = Datum::Maak(1950, 1, 1);
  Vul(geboren);
  for (const KalenderEntry& e : lijst_.Entries()) {
    // Looked up by person because a row may also be a death row: the birth year must fit the limit
    // there as well.
    const PERSOON_REC p = familie_.Index().GetPersoon(e.persoon);
    EXPECT_GE(Datum(p.persoon.birthDate).GetJaar(), 1950) << e.persoon;
  }
}

TEST_F(Kalender, FirstRowIsTodayOrTheNextDayElseRowOne) {
  Sorteer();
  Vul();
  struct Geval {
    Datum vandaag;
    uint32_t persoon;  // of the chosen row
  } const gevallen[] = {
      {Datum::Maak(2024, 3, 1), Familie::kJan},     // 1 March itself
      {Datum::Maak(2024, 12, 20), Familie::kLisa},  // the next day on
      {Datum::Maak(2024, 12, 31), 0},               // nothing after: row 1
  };
  for (const Geval& g : gevallen) {
    // The day is passed in here and is separate from the day the list was filled with, so one fill
    // serves all cases.
    const int rij = lijst_.EersteRij(g.vandaag);
    if (g.persoon == 0) {
      EXPECT_EQ(rij, 1);
    } else {
      // Rows count from 1 and entries from 0, hence the minus one.
      EXPECT_EQ(lijst_.Entries()[static_cast<size_t>(rij - 1)].persoon, g.persoon);
    }
  }
}

TEST_F(Kalender, TodayMarksAndAnUnchangedRefillKeepsTheList) {
  Sorteer();
  EXPECT_TRUE(Vul({}, Datum::Maak(2024, 3, 1)));
  // A copy, not a reference: the pointer into it stays valid and the old rows can be compared
  // after the refill.
  const std::vector<KalenderEntry> eerst = lijst_.Entries();
  const KalenderEntry* jan = nullptr;
  for (const KalenderEntry& e : eerst) {
    // Kind 0 is the birth row. Jan's is 1 March 1900, so the mark for 1 March 2024 goes by day and
    // month; his death row is on 2 May.
    if (e.persoon == Familie::kJan && e.soort == 0) jan = &e;
  }
  ASSERT_NE(jan, nullptr);
  EXPECT_TRUE(jan->vandaag);
  EXPECT_FALSE(Vul({}, Datum::Maak(2024, 3, 1)));
  EXPECT_EQ(lijst_.Entries(), eerst);
  // Another day changes the marks; a changed date the order.
  EXPECT_TRUE(Vul({}, Datum::Maak(2024, 3, 2)));
  // A person edit (stored, so removed from and put back into the list).
  const PERSOON_REC tom = familie_.Index().GetPersoon(Familie::kTom);
  // SavePersoon takes both the old and the new record, so the edit is made on a second copy.
  PERSOON_REC bewerkt = tom;
  // 1 January is the earliest day of the year, which must bring Tom to the front.
  bewerkt.persoon.birthDate = D(1952, 1, 1);
  ASSERT_TRUE(familie_.Boom().SavePersoon(tom, bewerkt, false));
  // Day and limits equal those of the fill before, so only the edit can make this true.
  EXPECT_TRUE(Vul({}, Datum::Maak(2024, 3, 2)));
  EXPECT_EQ(lijst_.Entries().front().persoon, Familie::kTom);
  // A changed limit reads the list again.
  KalenderGrenzen grenzen;
  grenzen.geborenNa = Datum::Maak(1950, 1, 1);
  EXPECT_TRUE(Vul(grenzen, Datum::Maak(2024, 3, 2)));
}

TEST(Feestdagen, RowsCountDownFromTheNewestYear) {
  EXPECT_EQ(FeestdagCel(1, 0), "4098");
  EXPECT_EQ(FeestdagCel(kFeestdagRijen, 0), "326");
  EXPECT_EQ(FeestdagCel(0, 2), "Goede vrijdag");
  // Year and row add up to 4099, so 2015 is row 2084, and row 3773, the last, is 326. Row 0 holds
  // the headings.
  const int rij2015 = 4099 - 2015;
  const std::vector<std::string> verwacht = {"2015",   "donderdag", "3 april", "5 april",
                                             "14 mei", "24 mei",    "vrijdag", "donderdag"};
  for (int k = 0; k < kFeestdagKolommen; ++k) EXPECT_EQ(FeestdagCel(rij2015, k), verwacht[k]) << k;
  // Julian Easter of 1000 falls on 31 March: Good Friday 29 March, Whit
  // Sunday in May.
  EXPECT_EQ(FeestdagCel(4099 - 1000, 3), "31 maart");
  EXPECT_EQ(FeestdagCel(4099 - 1000, 2), "29 maart");
  EXPECT_EQ(FeestdagCel(4099 - 1000, 5), "19 mei");
}

TEST(Feestdagen, ReportRowsAreTheSelectionOrTheWholeList) {
  struct Geval {
    int boven, onder, aantal, van, tot;
  } const gevallen[] = {{5, 9, 3773, 5, 9}, {7, 7, 3773, 1, 3773}, {3, 3, 12, 1, 12}};
  // A single selected row counts as no selection: 7 to 7 of 3773 becomes 1 to 3773, while 5 to 9
  // stays as it is.
  for (const Geval& g : gevallen) {
    int van = 0;
    int tot = 0;
    KalenderRapportRijen(g.boven, g.onder, g.aantal, van, tot);
    EXPECT_EQ(van, g.van);
    EXPECT_EQ(tot, g.tot);
  }
}

TEST(Feestdagen, GoldenReportOfRowsFiveToNine) {
  GeenVoortgang voortgang;
  const std::string pagina = KalenderRapportFeestdagen(5, 9, voortgang);
  // Row 5 is the year 4094. The cells come from FeestdagCel, so this pins the headings and the
  // markup, not the dates.
  const std::string verwacht =
      "<p><b>Feestdagen</b></p><table><tr><td><i>Jaar</i></td><td><i>Nieuwjaar</i></td><td><i>"
      "Goede vrijdag</i></td><td><i>Pasen</i></td><td><i>Hemelvaart</i></td><td><i>Pinksteren"
      "</i></td><td><i>Kerst</i></td><td><i>Oudjaar</i></td></tr>"
      "<tr><td>4094</td><td>" +
      FeestdagCel(5, 1) + "</td><td>" + FeestdagCel(5, 2) + "</td><td>" + FeestdagCel(5, 3) +
      "</td><td>" + FeestdagCel(5, 4) + "</td><td>" + FeestdagCel(5, 5) + "</td><td>" +
      FeestdagCel(5, 6) + "</td><td>" + FeestdagCel(5, 7) + "</td></tr>";
  EXPECT_EQ(pagina.substr(0, verwacht.size()), verwacht);
  size_t rijen = 0;
  // Stepping one past each hit keeps the search from finding the same row again. Rows 5 to 9 are
  // 4094 down to 4090, so all of them start with 40.
  for (size_t pos = 0; (pos = pagina.find("<tr><td>40", pos)) != std::string::npos; ++pos) ++rijen;
  EXPECT_EQ(rijen, 5u);
  EXPECT_NE(pagina.find("<tr><td>4090</td>"), std::string::npos);
  EXPECT_EQ(pagina.find("<tr><td>4089</td>"), std::string::npos);
  EXPECT_EQ(pagina.substr(pagina.size() - 13), "</tr></table>");
}

TEST_F(Kalender, GoldenPersonReportEscapesNamesAndSkipsDeletedPersons) {
  VoegToe(60, "<b>Vet</b>", D(1931, 1, 2));
  Sorteer();
  Vul();
  // The row of Vet and the row after it; then Vet's person is deleted.
  int rij = 0;
  for (size_t i = 0; i < lijst_.Entries().size(); ++i) {
    // Report rows count from 1, so 0 can mean not found.
    if (lijst_.Entries()[i].persoon == 60) rij = static_cast<int>(i) + 1;
  }
  ASSERT_GT(rij, 0);
  GeenVoortgang voortgang;
  Stamboom& boom = familie_.Boom();
  // The same row twice prints just that row; the widening to the whole list happens in
  // KalenderRapportRijen, which is not called here.
  const std::string met = KalenderRapportPersonen(boom, lijst_.Entries(), rij, rij, voortgang);
  const PERSOON_REC vet = familie_.Index().GetPersoon(60);
  EXPECT_EQ(met,
            "<p><b>Kalender</b></p><table><tr><td><i>Datum</i></td><td><i>Soort</i></td><td><i>"
            "Persoon</i></td></tr><tr><td><nobr>" +
                DatumToTekst(Datum(D(1931, 1, 2)), 0, false) + "</nobr></td><td>Geboorte</td><td>" +
                EscapeHtmlNaam(boom.GetPersoonSamenvatting(vet, false)) + "</td></tr></table>");
  // The expected page above is built with EscapeHtmlNaam itself, so the escaped name is also
  // checked literally.
  EXPECT_NE(met.find("&lt;b&gt;Vet&lt;/b&gt;"), std::string::npos);
  boom.DeletePersonen({60});
  // The list is not refilled, so its entry still names person 60 and the report itself has to
  // leave the row out.
  const std::string zonder = KalenderRapportPersonen(boom, lijst_.Entries(), rij, rij, voortgang);
  EXPECT_EQ(zonder.find("<tr><td><nobr>"), std::string::npos);
}

}  // namespace
