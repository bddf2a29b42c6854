/*
 * Checks how a tree stores the facts of a person: adding, listing in two orders, updating,
 * deleting and finding notes. Each test builds its own family tree, whose fixture already holds
 * facts, so expected record numbers are counted from the number present at the start. AddFeit
 * writes the new record number back into the fact it is given. UpdateFeit and DeleteFeit find the
 * slot by that number, so the add has to come first. GetFeiten refills the caller's vector on each
 * call and leaves out what the privacy check withholds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/datum.h"
#include "model/toevoegen_familie.h"
#include "records/codes.h"
#include "records/feit.h"

namespace {

using fixtures::Familie;
using toevoegen_test::BoomMetFamilie;

uint32_t D(int jaar) { return Datum::Maak(jaar, 1, 1).GetWaarde(); }

FEIT Feit(uint32_t persoon, int32_t soort, int van, int tot = 0) {
  FEIT f;
  f.personId = persoon;
  f.type = soort;
  // Year 0 means no date here and must stay a plain 0 instead of going through D.
  f.fromDate = van ? D(van) : 0;
  f.untilDate = tot ? D(tot) : 0;
  return f;
}

std::vector<uint32_t> Nummers(const std::vector<FEIT>& feiten) {
  std::vector<uint32_t> n;
  for (const FEIT& f : feiten) n.push_back(f.recordNr);
  return n;
}

TEST(Feiten, ListsByTypeAndInBothOrders) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  // Added out of order; record numbers n-n+3 in this order, after the n
  // facts of the fixture.
  const uint32_t n = boom.Records(Stamboom::kFeit).Count();
  // The loop takes copies because AddFeit writes the record number into its argument, while the
  // elements of the braced list are const.
  for (FEIT f : {Feit(Familie::kTom, kFeitAdres, 1990), Feit(Familie::kTom, kFeitBeroep, 1975),
                 Feit(Familie::kTom, kFeitBeroep, 1980), Feit(Familie::kTom, kFeitAdres, 1970)}) {
    ASSERT_TRUE(boom.AddFeit(Familie::kTom, f));
  }
  // This fact gets number n + 4 and must not turn up in any of Tom's lists.
  FEIT vanLisa = Feit(Familie::kLisa, kFeitBeroep, 1960);
  ASSERT_TRUE(boom.AddFeit(Familie::kLisa, vanLisa));

  std::vector<FEIT> feiten{Feit(1, 1, 1)};  // emptied first
  boom.GetFeiten(Familie::kTom, feiten, -1, false);
  // Type -1 asks for all types. With false the years decide: 1970, 1975, 1980, 1990. With true the
  // type goes first, so the addresses of 1970 and 1990 precede the occupations of 1975 and 1980.
  EXPECT_EQ(Nummers(feiten), (std::vector<uint32_t>{n + 3, n + 1, n + 2, n}));
  boom.GetFeiten(Familie::kTom, feiten, -1, true);
  EXPECT_EQ(Nummers(feiten), (std::vector<uint32_t>{n + 3, n, n + 1, n + 2}));
  boom.GetFeiten(Familie::kTom, feiten, kFeitBeroep, false);
  EXPECT_EQ(Nummers(feiten), (std::vector<uint32_t>{n + 1, n + 2}));
  boom.GetFeiten(Familie::kTom, feiten, kFeitReligie, false);
  EXPECT_TRUE(feiten.empty());
  boom.GetFeiten(Familie::kDaan, feiten, -1, false);
  EXPECT_TRUE(feiten.empty());
  EXPECT_TRUE(boom.HeeftFeiten(Familie::kTom));
  EXPECT_FALSE(boom.HeeftFeiten(Familie::kDaan));
}

TEST(Feiten, AWithheldPersonHasFactsButShowsNone) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  FEIT f = Feit(Familie::kTom, kFeitBeroep, 1975);
  ASSERT_TRUE(boom.AddFeit(Familie::kTom, f));
  // Tom, born 1952 and living, is withheld while the check is on.
  toevoegen_test::Privacy privacy;
  PrivacycontroleScope controle(0);
  std::vector<FEIT> feiten;
  boom.GetFeiten(Familie::kTom, feiten, -1, false);
  EXPECT_TRUE(feiten.empty());
  // HeeftFeiten looks past the privacy check, so it can say yes while the list stays empty. A
  // caller cannot use it to predict whether there is anything to show.
  EXPECT_TRUE(boom.HeeftFeiten(Familie::kTom));
  // Jan died in 1970: published, with his facts (his occupation in the
  // fixture and this one).
  FEIT vanJan = Feit(Familie::kJan, kFeitBeroep, 1930);
  ASSERT_TRUE(boom.AddFeit(Familie::kJan, vanJan));
  boom.GetFeiten(Familie::kJan, feiten, -1, false);
  EXPECT_EQ(feiten.size(), 2u);
}

TEST(Feiten, UpdateWritesTheSlotOfItsRecordNumberOnlyWhenChanged) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  DataFile& bestand = boom.Records(Stamboom::kFeit);
  const uint32_t n = bestand.Count();  // the facts of the fixture
  FEIT f = Feit(Familie::kTom, kFeitAdres, 1990);
  std::strcpy(f.postalCode.data(), "1234 AB");
  ASSERT_TRUE(boom.AddFeit(Familie::kTom, f));
  FEIT tweede = Feit(Familie::kTom, kFeitBeroep, 1991);
  ASSERT_TRUE(boom.AddFeit(Familie::kTom, tweede));
  EXPECT_EQ(f.recordNr, n);
  EXPECT_EQ(tweede.recordNr, n + 1);

  // Reads the address back from the tree, so the checks see what was stored and not the local
  // copy. The filter on type keeps the occupation out, and at(0) throws when no address is found.
  auto lees = [&] {
    std::vector<FEIT> feiten;
    boom.GetFeiten(Familie::kTom, feiten, kFeitAdres, false);
    return feiten.at(0);
  };

  // Bytes after the end of the postal code take no part: nothing written.
  FEIT zelfde = f;
  // "1234 AB" takes bytes 0 to 6 and its terminator byte 7, so byte 10 lies behind the text.
  zelfde.postalCode[10] = 'x';
  // The adds may have set this flag already; clearing it means that only the update under test can
  // set it.
  bestand.realdirty = false;
  EXPECT_TRUE(boom.UpdateFeit(zelfde));
  EXPECT_FALSE(bestand.realdirty);

  // Case does count when storing, unlike in the comparison for the online matching, so this must
  // be written.
  FEIT kleineLetters = f;
  std::strcpy(kleineLetters.postalCode.data(), "1234 ab");
  EXPECT_TRUE(boom.UpdateFeit(kleineLetters));
  EXPECT_TRUE(bestand.realdirty);
  EXPECT_STREQ(lees().postalCode.data(), "1234 ab");
  EXPECT_EQ(bestand.Count(), n + 2);  // rewritten in place

  FEIT metNotitie = lees();
  metNotitie.note = t.fam.Tekst(kPoolNotitie, "verhuisd");
  EXPECT_TRUE(boom.UpdateFeit(metNotitie));
  EXPECT_EQ(lees().note, metNotitie.note);

  // A record number whose slot holds no live fact is refused, not written.
  FEIT weg = f;
  // The two new facts fill slots n and n + 1, so n + 5 lies past the end; the update must not
  // stretch the file to reach it.
  weg.recordNr = n + 5;
  EXPECT_FALSE(boom.UpdateFeit(weg));
  EXPECT_EQ(bestand.Count(), n + 2);
}

TEST(Feiten, DeletingTheMiddleOneKeepsTheOthersUnderTheirNumbers) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  std::vector<FEIT> drie = {Feit(Familie::kTom, kFeitBeroep, 1970),
                            Feit(Familie::kTom, kFeitBeroep, 1980),
                            Feit(Familie::kTom, kFeitBeroep, 1990)};
  for (FEIT& f : drie) ASSERT_TRUE(boom.AddFeit(Familie::kTom, f));
  // The record exists but belongs to Tom, so the person and the number must match before anything
  // is deleted.
  EXPECT_FALSE(boom.DeleteFeit(Familie::kLisa, drie[1].recordNr));  // not hers
  EXPECT_FALSE(boom.DeleteFeit(Familie::kTom, 9));
  EXPECT_TRUE(boom.DeleteFeit(Familie::kTom, drie[1].recordNr));
  EXPECT_FALSE(boom.DeleteFeit(Familie::kTom, drie[1].recordNr));
  std::vector<FEIT> feiten;
  boom.GetFeiten(Familie::kTom, feiten, -1, false);
  EXPECT_EQ(Nummers(feiten), (std::vector<uint32_t>{drie[0].recordNr, drie[2].recordNr}));
  // Writes the pending index changes out first; the file must then equal the index in memory, with
  // the deleted entry gone from both.
  ASSERT_TRUE(boom.SchrijfIndexen());
  std::vector<uint8_t> bestand(boom.Index(Stamboom::kFeitIdx).Count() * IndexEntry::kSize);
  boom.Index(Stamboom::kFeitIdx).ReadAll(bestand);
  EXPECT_EQ(bestand, boom.IndexBytes(Stamboom::kFeitIdx));
}

TEST(Feiten, NotesOnThePersonItsRelationsOrItsFacts) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  EXPECT_FALSE(boom.HeeftNotities(Familie::kTom));
  EXPECT_FALSE(boom.HeeftNotities(999));
  FEIT f = Feit(Familie::kTom, kFeitBeroep, 1975);
  f.note = t.fam.Tekst(kPoolNotitie, "bakker");
  ASSERT_TRUE(boom.AddFeit(Familie::kTom, f));
  EXPECT_TRUE(boom.HeeftNotities(Familie::kTom));

  HUWELIJK h;
  h.relationId = Familie::kRelatieKeesAnna;
  // Reads the whole relation first, so that the update below changes the note and keeps the other
  // fields.
  boom.ReadHuwelijk(h);
  EXPECT_FALSE(boom.HeeftNotities(Familie::kAnna));
  h.note = t.fam.Tekst(kPoolNotitie, "getrouwd");
  ASSERT_TRUE(boom.UpdateHuwelijk(h));
  // Anna has no note herself; the one on her relation with Kees is enough.
  EXPECT_TRUE(boom.HeeftNotities(Familie::kAnna));
}

}  // namespace
