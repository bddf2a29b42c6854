/*
 * Checks that a named tag such as "_SURN" or "_DEAT" reads and writes the right field of a family
 * tree. The tests edit through a PersonComplete view and then look at the same data by two other
 * roads: the raw records taken from the Stamboom, and in places a second view loaded afresh. The
 * setters hand back the value that now stands, so a refused or ignored write shows up as the old
 * value in the return. Fixture helpers supply the raw records, and byte comparison of encoded
 * records proves that nothing else moved. Views are built on the fixture's own tree, so edits made
 * through one view are seen by a view loaded after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/persoon.h"
#include "records/record_codec.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"

namespace {

using fixtures::Familie;

// Expected dates go through the same formatter as the code under test, so they follow the
// separator set in SetUp and need no spelled-out date strings in the tables.
std::string DatumTekst(int jaar, int maand, int dag) {
  return DatumToTekst(Datum::Maak(jaar, maand, dag), 0, false);
}

// The records of Pieter in the tree, with the marriage with Els and his
// first material item.
struct Velden {
  // The members come from separate lookups in InBoom(), so a lambda on Velden can point at a field
  // of any of the five records with one signature.
  PERSOON p;
  GEBOORTE g;
  OVERLIJDEN o;
  HUWELIJK h;
  ARCHIVE a;
};

// How a raw field of the tree reads as text.
enum Soort { kDatum = -1, kTijd = -2, kGetal = -3 };  // else a pool number

// Fixture for the tag tests. Its helpers read the tree directly instead of asking the view under
// test, so a view that only remembers an edit without storing it is caught.
class PersonTagsTest : public ::testing::Test {
 protected:
  // The separator is set through a free function and outlives the fixture object. TearDown
  // therefore puts it back to the empty string, so tests that run later in the same process do not
  // inherit the dash.
  void SetUp() override { SetDatumScheidingsteken("-"); }
  void TearDown() override { SetDatumScheidingsteken(""); }

  // The person as the tree holds it.
  PERSOON InBoom(uint32_t id) { return boom.Personen().GetPersoon(id).persoon; }
  // The text of the tag as a view loaded afresh from the tree reads it, with
  // Pieter's marriage with Els as the current relation.
  std::string UitBoom(uint32_t id, const char* tag) {
    // A new view per call: nothing cached by the view that did the writing can leak into the
    // answer.
    PersonComplete vers(&boom, id, true);
    // The relation tags read whichever relation is current, and a fresh load may choose another
    // one. For a person without this relation the call finds no match and changes nothing.
    KiesRelatie(vers, Familie::kRelatieElsPieter);
    return vers.AccessTekst(false, tag, "");
  }
  // Makes the relation current, wherever the partner order put it (an
  // emptied relation date moves it).
  static void KiesRelatie(PersonComplete& pc, uint32_t relatieId) {
    // Searches by relation id and passes the index found, because the selection works by position
    // in the partner list. Without a match the selection stays as it was, so a test that depends
    // on it asserts huidigeRelatieId afterwards.
    for (size_t i = 0; i < pc.partners.size(); ++i) {
      if (pc.partners[i].koppeling.relationId == relatieId) {
        pc.SelectHuidige(PersonComplete::GetTagNummer("_RELA"), static_cast<int32_t>(i));
      }
    }
  }
  // Does not report whether the relation was found; callers judge by the fields of the record they
  // get.
  HUWELIJK Relatie(uint32_t relatieId) {
    HUWELIJK h;
    boom.GetHuwelijk(relatieId, 0, 0, h);
    return h;
  }
  std::vector<ARCHIVE> Materiaal(uint32_t id) {
    std::vector<ARCHIVE> lijst;
    boom.GetMateriaal(id, lijst);
    return lijst;
  }
  // Gives the items positions 101, 102 and so on. The ASSERT inside ends this helper only, not the
  // calling test, though the failure is still recorded.
  void VoegMateriaalToe(uint32_t id, int aantal) {
    for (int i = 1; i <= aantal; ++i) {
      ARCHIVE a;
      a.personId = id;
      a.position = static_cast<uint32_t>(100 + i);
      ASSERT_TRUE(boom.AddMateriaal(id, a));
    }
  }
  // The marker "<geen>" keeps an id the pool does not know apart from an id whose text is empty,
  // which would otherwise look the same in a comparison.
  std::string PoolTekst(int pool, uint32_t id) {
    const auto tekst = boom.Pool(PoolSlot(pool))->GetText(id);
    return tekst ? std::string(*tekst) : std::string("<geen>");
  }
  bool Overleden(uint32_t id) { return InBoom(id).Overleden(); }
  // Overload without an id, fixed on Pieter. It needs at least one material item: at(0) throws
  // std::out_of_range on an empty list, so a test must add material before calling it.
  Velden InBoom() {
    Velden v;
    v.p = InBoom(Familie::kPieter);
    boom.GetGeboorte(Familie::kPieter, v.g);
    boom.GetOverlijden(Familie::kPieter, v.o);
    v.h = Relatie(Familie::kRelatieElsPieter);
    v.a = Materiaal(Familie::kPieter).at(0);
    return v;
  }
  // A raw field of the tree as the view shows it.
  std::string VeldTekst(int soort, uint32_t waarde) {
    // Negative kinds name a conversion; other values are taken as a pool number. For numbers and
    // pool texts a raw 0 means "nothing filled in" and becomes an empty string. The number is cast
    // to signed first, so a stored 4294967294 would read as -2.
    switch (soort) {
      case kDatum:
        return DatumToTekst(Datum(waarde), 0, false);
      case kTijd:
        return TijdMsToTekst(waarde, 1);
      case kGetal:
        return waarde == 0 ? "" : std::to_string(static_cast<int32_t>(waarde));
      default:
        return waarde == 0 ? "" : PoolTekst(soort, waarde);
    }
  }

  // Must be declared before boom: members are initialised in order of declaration, and boom is a
  // reference obtained from f.
  Familie f;
  Stamboom& boom = f.Boom();
};

// Every text tag with a field: written on Pieter (living; current relation
// the marriage with Els; material), read back, found in its own field of
// the record in the tree (and in its own pool), read again by a fresh view,
// then emptied again.
TEST_F(PersonTagsTest, EveryTextTagIsWrittenToTheTreeAndReadBack) {
  // Without an item there would be no current material for "_PHOTTITL", and InBoom() would throw
  // on the empty list in each row.
  VoegMateriaalToe(Familie::kPieter, 1);
  using Veld = uint32_t (*)(const Velden&);
  // One row per write: invoer is what a user would type and terug what must come back, which
  // differ where input is normalised, as with "3:15" and "03:15". The lambdas capture nothing, so
  // they convert to the plain function pointer Veld.
  struct Geval {
    const char* tag;
    std::string invoer;
    std::string terug;
    int soort;
    Veld veld;
    bool overleden = false;  // the value marks the person deceased
  } gevallen[] = {
      {"_CODE", "P-17", "P-17", kPoolCode, [](const Velden& v) { return v.p.code; }},
      {"_SURN", "Smid", "Smid", kPoolAchternaam, [](const Velden& v) { return v.p.surname; }},
      {"_NAMEPREF", "van der", "van der", kPoolVoorvoegsel,
       [](const Velden& v) { return v.p.prefix; }},
      {"_NAMEFIRS", "Pieter Jan", "Pieter Jan", kPoolVoornaam,
       [](const Velden& v) { return v.p.givenNames; }},
      {"_NAMENICK", "Piet", "Piet", kPoolVoornaam, [](const Velden& v) { return v.p.callName; }},
      {"_BIRTDATE", "2 juni 1925", DatumTekst(1925, 6, 2), kDatum,
       [](const Velden& v) { return v.p.birthDate; }},
      {"_BIRTPLAC", "Delft", "Delft", kPoolPlaats, [](const Velden& v) { return v.p.birthPlace; }},
      // The place pool ignores case: the text comes back as the pool has it.
      {"_BAPTPLAC", "delft", "Delft", kPoolPlaats,
       [](const Velden& v) { return v.p.baptismPlace; }},
      {"_BAPTDATE", "9-6-1925", DatumTekst(1925, 6, 9), kDatum,
       [](const Velden& v) { return v.p.baptismDate; }},
      {"_DEATDATE", "5-1-1990", DatumTekst(1990, 1, 5), kDatum,
       [](const Velden& v) { return v.p.deathDate; }, true},
      {"_DEATPLAC", "Gouda", "Gouda", kPoolPlaats, [](const Velden& v) { return v.p.deathPlace; },
       true},
      {"_BURIDATE", "9-1-1990", DatumTekst(1990, 1, 9), kDatum,
       [](const Velden& v) { return v.p.burialDate; }, true},
      {"_BURIPLAC", "Gouda", "Gouda", kPoolPlaats, [](const Velden& v) { return v.p.burialPlace; },
       true},
      {"_NOTE", "Zie ook het archief.", "Zie ook het archief.", kPoolNotitie,
       [](const Velden& v) { return v.p.note; }},
      {"_BIRTNOTE", "Thuis geboren.", "Thuis geboren.", kPoolNotitie,
       [](const Velden& v) { return v.p.birthNote; }},
      {"_DEATNOTE", "Na een kort ziekbed.", "Na een kort ziekbed.", kPoolNotitie,
       [](const Velden& v) { return v.p.deathNote; }, true},
      {"_PERMNOTE", "Mondeling toegestaan.", "Mondeling toegestaan.", kPoolNotitie,
       [](const Velden& v) { return v.p.publicationNote; }},
      {"_INQUVAR1CAT", "Bevolkingsregister", "Bevolkingsregister", kPoolUitzoeken,
       [](const Velden& v) { return v.p.research1; }},
      {"_INQUVAR2CAT", "Militieregister", "Militieregister", kPoolUitzoeken,
       [](const Velden& v) { return v.p.research2; }},
      {"_INQUVAR3CAT", "Notarieel archief", "Notarieel archief", kPoolUitzoeken,
       [](const Velden& v) { return v.p.research3; }},
      {"_BIRRDATE", "3-6-1925", DatumTekst(1925, 6, 3), kDatum,
       [](const Velden& v) { return v.g.registrationDate; }},
      {"_BIRRSOUR", "Akte 112", "Akte 112", kPoolBron,
       [](const Velden& v) { return v.g.registrationSource; }},
      {"_BIRTSOUR", "Geboorteregister", "Geboorteregister", kPoolBron,
       [](const Velden& v) { return v.g.birthSource; }},
      {"_BAPTSOUR", "Doopboek", "Doopboek", kPoolBron,
       [](const Velden& v) { return v.g.baptismSource; }},
      {"_BIRTWEIG", "3500", "3500", kGetal, [](const Velden& v) { return v.g.weight; }},
      {"_BIRTWEIG", "0", "", kGetal, [](const Velden& v) { return v.g.weight; }},
      {"_BIRTLENG", "51", "51", kGetal, [](const Velden& v) { return v.g.length; }},
      {"_BIRTTIME", "14:30", "14:30", kTijd, [](const Velden& v) { return v.g.birthTime; }},
      {"_DEATTIME", "3:15", "03:15", kTijd, [](const Velden& v) { return v.o.deathTime; }, true},
      {"_DEATCAUS", "Griep", "Griep", kPoolOorzaak, [](const Velden& v) { return v.o.cause; },
       true},
      {"_DEATSOUR", "Overlijdensakte 7", "Overlijdensakte 7", kPoolBron,
       [](const Velden& v) { return v.o.deathSource; }, true},
      {"_DEARDATE", "6-1-1990", DatumTekst(1990, 1, 6), kDatum,
       [](const Velden& v) { return v.o.registrationDate; }, true},
      {"_DEARSOUR", "Akte 8", "Akte 8", kPoolBron,
       [](const Velden& v) { return v.o.registrationSource; }, true},
      {"_BURISOUR", "Begraafregister", "Begraafregister", kPoolBron,
       [](const Velden& v) { return v.o.burialSource; }, true},
      {"_RELASTAR", "20-5-1951", DatumTekst(1951, 5, 20), kDatum,
       [](const Velden& v) { return v.h.civilDate; }},
      {"_RELAPLAC", "Leiden", "Leiden", kPoolPlaats,
       [](const Velden& v) { return v.h.civilPlace; }},
      {"_RELASOUR", "Huwelijksakte 3", "Huwelijksakte 3", kPoolBron,
       [](const Velden& v) { return v.h.civilSource; }},
      {"_MARLDATE", "1-5-1951", DatumTekst(1951, 5, 1), kDatum,
       [](const Velden& v) { return v.h.bannsDate; }},
      {"_MARLPLAC", "Oegstgeest", "Oegstgeest", kPoolPlaats,
       [](const Velden& v) { return v.h.bannsPlace; }},
      {"_MARLSOUR", "Ondertrouwregister", "Ondertrouwregister", kPoolBron,
       [](const Velden& v) { return v.h.bannsSource; }},
      {"_MARCDATE", "21-5-1951", DatumTekst(1951, 5, 21), kDatum,
       [](const Velden& v) { return v.h.churchDate; }},
      {"_MARCPLAC", "Leiderdorp", "Leiderdorp", kPoolPlaats,
       [](const Velden& v) { return v.h.churchPlace; }},
      {"_MARCSOUR", "Trouwboek", "Trouwboek", kPoolBron,
       [](const Velden& v) { return v.h.churchSource; }},
      {"_DIVDATE", "1-1-1958", DatumTekst(1958, 1, 1), kDatum,
       [](const Velden& v) { return v.h.divorceDate; }},
      {"_RELADIV", "2-1-1958", DatumTekst(1958, 1, 2), kDatum,
       [](const Velden& v) { return v.h.divorceDate; }},
      {"_DIVPLAC", "Den Haag", "Den Haag", kPoolPlaats,
       [](const Velden& v) { return v.h.divorcePlace; }},
      {"_DIVREAS", "Onenigheid", "Onenigheid", kPoolRedenScheiding,
       [](const Velden& v) { return v.h.divorceReason; }},
      {"_DIVSOUR", "Vonnis", "Vonnis", kPoolBron,
       [](const Velden& v) { return v.h.divorceSource; }},
      {"_RELANOTE", "Getrouwd met twee getuigen.", "Getrouwd met twee getuigen.", kPoolNotitie,
       [](const Velden& v) { return v.h.note; }},
      {"_PHOTTITL", "Trouwfoto", "Trouwfoto", kPoolMateriaal,
       [](const Velden& v) { return v.a.description; }},
  };
  // Each row builds its own view and ends by undoing what it wrote, so the rows can share one
  // tree. The exceptions are the name fields, which keep their new value.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.tag) + " = " + g.invoer);
    PersonComplete pc(&boom, Familie::kPieter, true);
    KiesRelatie(pc, Familie::kRelatieElsPieter);
    // These are preconditions, hence ASSERT: with another relation or no material current, the
    // write would land elsewhere and the checks below would say nothing about the tag.
    ASSERT_EQ(pc.huidigeRelatieId, Familie::kRelatieElsPieter);
    ASSERT_EQ(pc.huidigMateriaal, 0);
    ASSERT_FALSE(Overleden(Familie::kPieter));

    // The result carries both the text that now stands and a message. The message is printed on
    // failure, so a refused value explains itself.
    const PersonComplete::TekstResultaat r = pc.SetTekst(g.tag, g.invoer);
    EXPECT_FALSE(r.Geweigerd()) << r.melding;
    EXPECT_EQ(r.tekst, g.terug);
    EXPECT_EQ(pc.AccessTekst(false, g.tag, ""), g.terug);
    // Reads the raw field named by the row. A tag that wrote to and read from the same wrong field
    // would pass the view checks above, but not this one.
    EXPECT_EQ(VeldTekst(g.soort, g.veld(InBoom())), g.terug);
    EXPECT_EQ(UitBoom(Familie::kPieter, g.tag), g.terug);
    // Checked in the tree and in the view's working copy on the next line, since the mark is a
    // side effect of the write and the two could drift apart.
    EXPECT_EQ(Overleden(Familie::kPieter), g.overleden);
    EXPECT_EQ(pc.persoon.persoon.Overleden(), g.overleden);

    // Emptied, nothing of a death is left, so the mark can be cleared.
    EXPECT_EQ(pc.SetTekst(g.tag, "").tekst, "");
    // Emptying must reset the reference itself to 0. A field still pointing at an empty text in
    // the pool would read the same but fail here.
    EXPECT_EQ(g.veld(InBoom()), 0u);
    EXPECT_EQ(UitBoom(Familie::kPieter, g.tag), "");
    // SetVlag returns the state after the call, so false means the mark is off. For rows that
    // never set it this is a harmless repeat; for the others it restores the living person the
    // next row asserts.
    EXPECT_FALSE(pc.SetVlag("_DEAT", false));
    EXPECT_FALSE(Overleden(Familie::kPieter));
    // A person keeps a name: the next name field may be emptied in turn.
    if (g.soort == kPoolAchternaam || g.soort == kPoolVoornaam) {
      // Writes the row's own value back. The nickname row uses the given-name pool as well, so it
      // is restored along with the surname and the given names.
      EXPECT_FALSE(pc.SetTekst(g.tag, g.invoer).Geweigerd());
    }
  }
}

// The time is held in two records, so one write has to reach both; a change to the tag's write
// path must keep them equal.
TEST_F(PersonTagsTest, TimeOfBirthGoesToTheBirthAndThePerson) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  pc.SetTekst("_BIRTTIME", "14:30");
  GEBOORTE g;
  ASSERT_TRUE(boom.GetGeboorte(Familie::kPieter, g));
  // Times are kept as milliseconds since midnight: 14:30 is 870 minutes, and 870 * 60000 =
  // 52200000.
  EXPECT_EQ(g.birthTime, 52200000u);
  // The person keeps its own copy, which orders persons born on one day.
  EXPECT_EQ(InBoom(Familie::kPieter).birthTime, 52200000u);
}

TEST_F(PersonTagsTest, ANegativeLengthIsStoredAndReadsAsZeroWhenLoaded) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  // The view that did the edit still shows "-2", while a fresh load below gives an empty text. The
  // two answers differ on purpose in this test, so it pins both.
  EXPECT_EQ(pc.SetTekst("_BIRTLENG", "-2").tekst, "-2");
  GEBOORTE g;
  ASSERT_TRUE(boom.GetGeboorte(Familie::kPieter, g));
  // The cast brings the stored bits back to a signed value; taken as an unsigned 32-bit number, -2
  // would be 4294967294.
  EXPECT_EQ(static_cast<int32_t>(g.length), -2);
  EXPECT_EQ(UitBoom(Familie::kPieter, "_BIRTLENG"), "");
}

TEST_F(PersonTagsTest, ASurnameThePoolHoldsIsReusedAndTheOldOneStays) {
  // Both ids are read before the edit, because afterwards Pieter's record no longer holds the id
  // of "Smit".
  const uint32_t bakker = InBoom(Familie::kEls).surname;
  const uint32_t smit = InBoom(Familie::kPieter).surname;
  PersonComplete pc(&boom, Familie::kPieter, true);
  EXPECT_EQ(pc.SetTekst("_SURN", "Bakker").tekst, "Bakker");
  // Comparing ids and not texts proves reuse: a second "Bakker" entry in the pool would read the
  // same but have another id.
  EXPECT_EQ(InBoom(Familie::kPieter).surname, bakker);
  // Looks the old id up after the last edit away from it, so changing a surname must not remove or
  // overwrite the pool entry, which other persons may share.
  EXPECT_EQ(PoolTekst(kPoolAchternaam, smit), "Smit");
}

TEST_F(PersonTagsTest, SexIsReadAndWrittenAsItsWord) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  EXPECT_EQ(pc.AccessTekst(false, "_SEX", ""), "Man");
  // The rows run in order on one view. "man" follows "Vrouw", so an unrecognised word must set the
  // sex to unknown and not leave the old value standing; "Man" then restores it before the empty
  // text clears it again.
  struct {
    const char* invoer;
    uint8_t geslacht;
    const char* terug;
  } gevallen[] = {{"Vrouw", kVrouw, "Vrouw"},
                  {"man", kGeslachtOnbekend, "M/V"},  // the word must match exactly
                  {"Man", kMan, "Man"},
                  {"", kGeslachtOnbekend, "M/V"}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.invoer);
    EXPECT_EQ(pc.SetTekst("_SEX", g.invoer).tekst, g.terug);
    EXPECT_EQ(InBoom(Familie::kPieter).sex, g.geslacht);
  }
}

TEST_F(PersonTagsTest, ValueAddCountIsWriteOnly) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  // The return echoes the number just written, but reading the tag gives nothing. The stored score
  // can therefore be checked only in the record.
  EXPECT_EQ(pc.SetTekst("_MHVLAD", "7").tekst, "7");
  EXPECT_EQ(InBoom(Familie::kPieter).valueAddScore, 7);
  EXPECT_EQ(pc.AccessTekst(false, "_MHVLAD", ""), "");
}

// Text that is not a whole number used to raise a conversion error out of
// the window's handler, which ends the program. Now it is refused, with a
// message, and nothing is stored.
TEST_F(PersonTagsTest, ANumberThatIsNotWholeIsRefusedAndNothingStored) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  // Known values are stored first, so that a refusal has something to keep and a wrongly stored 0
  // or partial number would be noticed.
  ASSERT_EQ(pc.SetTekst("_BIRTWEIG", "3500").tekst, "3500");
  ASSERT_EQ(pc.SetTekst("_BIRTLENG", "51").tekst, "51");
  ASSERT_EQ(pc.SetTekst("_MHVLAD", "7").tekst, "7");
  struct {
    const char* tag;
    const char* invoer;
    // What the tag shows after the refusal. For "_MHVLAD" that is empty because the tag cannot be
    // read back; its stored 7 is checked after the loop instead.
    const char* blijft;
  } gevallen[] = {
      {"_BIRTWEIG", "3,5", "3500"},   {"_BIRTWEIG", "3500 gram", "3500"},
      {"_BIRTWEIG", "+-3", "3500"},   {"_BIRTWEIG", " 3500", "3500"},
      {"_BIRTLENG", "51.5", "51"},    {"_BIRTLENG", "99999999999", "51"},
      {"_BIRTLENG", "vijftig", "51"}, {"_MHVLAD", "veel", ""},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(std::string(g.tag) + " = " + g.invoer);
    // Encoding the whole person catches a change in any field, not just the one the tag belongs
    // to. Weight and length live in the birth record, so that one is copied and compared as well.
    const auto voor = record_codec::Encode(InBoom(Familie::kPieter));
    GEBOORTE geboorteVoor;
    ASSERT_TRUE(boom.GetGeboorte(Familie::kPieter, geboorteVoor));

    PersonComplete::TekstResultaat r;
    // The assignment sits inside the macro so that r stays usable below. The rows cover trailing
    // text, a decimal comma and point, a double sign, a leading space, plain words and
    // 99999999999, which does not fit in 32 bits.
    EXPECT_NO_THROW(r = pc.SetTekst(g.tag, g.invoer));
    EXPECT_TRUE(r.Geweigerd());
    EXPECT_FALSE(r.melding.empty());
    EXPECT_EQ(r.tekst, g.blijft);

    GEBOORTE geboorteNa;
    ASSERT_TRUE(boom.GetGeboorte(Familie::kPieter, geboorteNa));
    EXPECT_EQ(record_codec::Encode(geboorteNa), record_codec::Encode(geboorteVoor));
    EXPECT_EQ(record_codec::Encode(InBoom(Familie::kPieter)), voor);
  }
  // The refused "veel" left the score at the 7 written before the loop.
  EXPECT_EQ(InBoom(Familie::kPieter).valueAddScore, 7);
  // A signed whole number is a whole number.
  EXPECT_FALSE(pc.SetTekst("_BIRTWEIG", "+3400").Geweigerd());
  // The plus sign is accepted but not kept: the field holds a number, and a fresh view prints it
  // as "3400".
  EXPECT_EQ(UitBoom(Familie::kPieter, "_BIRTWEIG"), "3400");
}

TEST_F(PersonTagsTest, ReadOnlyTextTags) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  EXPECT_EQ(pc.AccessTekst(false, "_CODEINTE", ""), "5");
  // Writing a read-only tag is not an error; the call returns the existing value and the record
  // keeps its id.
  EXPECT_EQ(pc.SetTekst("_CODEINTE", "9").tekst, "5");
  EXPECT_EQ(InBoom(Familie::kPieter).id, 5u);
  // A view with neither tree nor person must still answer. The id then reads as "0" and not as an
  // empty text.
  PersonComplete leeg(nullptr, 0, true);
  EXPECT_EQ(leeg.AccessTekst(false, "_CODEINTE", ""), "0");

  // Jan, born 1 March 1900, died 2 May 1970.
  PersonComplete jan(&boom, Familie::kJan, true);
  // From 1 March 1900 to 2 May 1970 the seventieth birthday has passed, so the age is 70.
  EXPECT_EQ(jan.AccessTekst(false, "_AGE", ""), "70");
  const auto voor = record_codec::Encode(InBoom(Familie::kJan));
  // The age is calculated from dates and has no field of its own, so the attempt to write 12 must
  // leave the encoded person unchanged.
  EXPECT_EQ(jan.SetTekst("_AGE", "12").tekst, "70");
  EXPECT_EQ(record_codec::Encode(InBoom(Familie::kJan)), voor);
  // The age is that of the person as edited.
  jan.SetTekst("_DEATDATE", "1-2-1970");
  EXPECT_EQ(jan.AccessTekst(false, "_AGE", ""), "69");
}

// The window keeps the filter's no-check switch set, which publishes every
// person; the reason is the filter's own judgement.
TEST_F(PersonTagsTest, PublicationReasonIsJudgedWithTheCheckOn) {
  // Configuratie is shared beyond this fixture, so the preferences are copied here and put back at
  // the end of the test.
  const VOORKEUR_REC vorige = Configuratie.Voorkeur;
  Configuratie.Voorkeur.PrivacyfilterAan = 1;
  ASSERT_EQ(GeenPrivacycontrole, 1);
  PersonComplete pc(&boom, Familie::kPieter, true);
  // Gives the filter a definite reason to exclude Pieter, so the expected text depends on this
  // flag.
  pc.SetVlag("_PRIV", true);
  EXPECT_EQ(
      pc.AccessTekst(false, "_PRIVREAS", ""),
      TranslateTekst("Uitsluiten van publicatie: optie 'uitsluiten van publicatie' is aangevinkt"));
  // Reading the reason must leave the global switch as it was found; code elsewhere that relies on
  // it would otherwise behave differently after a mere read.
  EXPECT_EQ(GeenPrivacycontrole, 1);
  // The reason lives beside the record: no write.
  EXPECT_EQ(record_codec::Encode(pc.persoon.persoon), record_codec::Encode(pc.opgeslagen.persoon));
  Configuratie.Voorkeur = vorige;
}

TEST_F(PersonTagsTest, ControlNamesWithOneTrailingDigitFindTheirTag) {
  // 0 is the answer for "no such tag", so it has to be ruled out first: otherwise the comparison
  // on the next line could pass with two unknown names.
  EXPECT_NE(PersonComplete::GetTagNummer("_BURIPLAC"), 0);
  EXPECT_EQ(PersonComplete::GetTagNummer("_BURIPLAC2"), PersonComplete::GetTagNummer("_BURIPLAC"));
  // Just one digit is dropped. "_BURIPLAC22" would become "_BURIPLAC2", which is not itself a tag,
  // so the lookup ends at 0. Case counts too, as "_surn" shows.
  EXPECT_EQ(PersonComplete::GetTagNummer("_BURIPLAC22"), 0);
  EXPECT_EQ(PersonComplete::GetTagNummer("_surn"), 0);
  // Two names share one number, which is why both divorce date rows in the big table read the same
  // field.
  EXPECT_EQ(PersonComplete::GetTagNummer("_DIVDATE"), PersonComplete::GetTagNummer("_RELADIV"));

  PersonComplete pc(&boom, Familie::kPieter, true);
  // The lookup with a digit also has to work through the setters, for text here and for a flag
  // below, not just through GetTagNummer.
  EXPECT_EQ(pc.SetTekst("_BAPTDATE2", "9-6-1925").tekst, DatumTekst(1925, 6, 9));
  EXPECT_EQ(InBoom(Familie::kPieter).baptismDate, Datum::Maak(1925, 6, 9).GetWaarde());
  EXPECT_TRUE(pc.SetVlag("_MARR2", true));
}

// Bad input: an unknown name, a relation or material tag with nothing
// current, a view of no person. Nothing is written, nothing is thrown.
TEST_F(PersonTagsTest, WhatHasNoFieldGivesNothingAndWritesNothing) {
  // A tag without a target could go wrong by creating a record instead of changing one. The counts
  // are taken for each kind of record these tags might add to.
  const auto personen = boom.Records(Stamboom::kPersoon).Count();
  const auto relaties = boom.Records(Stamboom::kHuwelijk).Count();
  const auto materiaal = boom.Records(Stamboom::kMateriaal).Count();
  const auto geboorten = boom.Records(Stamboom::kGeboorte).Count();
  const auto tom = record_codec::Encode(InBoom(Familie::kTom));

  PersonComplete pc(&boom, Familie::kTom, true);
  // Tom has neither partner nor material, which is what leaves the relation and material tags in
  // the lists below without a target.
  ASSERT_TRUE(pc.partners.empty());
  ASSERT_TRUE(pc.materiaal.empty());
  for (const char* tag : {"_GEENTAG", "", "_SURNAME", "_RELASTAR", "_DIVPLAC", "_PHOTTITL"}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(pc.SetTekst(tag, "Leiden").tekst, "");
    EXPECT_EQ(pc.AccessTekst(false, tag, ""), "");
  }
  for (const char* tag : {"_GEENTAG", "_MARR", "_NORE", "_DIVSPOK", "_PHOTPRIV"}) {
    SCOPED_TRACE(tag);
    // Passes true for both arguments, the most eager form of the call. The return must still be
    // false, since no flag was set anywhere.
    EXPECT_FALSE(pc.SetVlag(tag, true, true));
    EXPECT_FALSE(pc.AccessVlag(false, tag, false));
  }
  EXPECT_EQ(pc.SetNummer("_GEENTAG", 5), 0);
  // "_SURN" is a known tag but a text tag, so setting it by number gives 0 as an unknown name
  // does.
  EXPECT_EQ(pc.SetNummer("_SURN", 5), 0);
  EXPECT_EQ(record_codec::Encode(InBoom(Familie::kTom)), tom);

  PersonComplete niemand(&boom, 0, true);
  EXPECT_EQ(niemand.SetTekst("_SURN", "Spook").tekst, "");
  // The weight belongs to the birth record and not to the person, so this call would add to the
  // birth count below if a view of person 0 were allowed to write.
  EXPECT_EQ(niemand.SetTekst("_BIRTWEIG", "3000").tekst, "");
  EXPECT_FALSE(niemand.SetVlag("_DEAT", true));
  EXPECT_EQ(niemand.SetNummer("_MHALL", 3), 0);
  // The id is valid here but there is no tree to write to, which is a different gap from person 0
  // and needs its own check.
  PersonComplete zonderBoom(nullptr, Familie::kPieter, true);
  EXPECT_EQ(zonderBoom.SetTekst("_SURN", "Spook").tekst, "");

  EXPECT_EQ(boom.Records(Stamboom::kPersoon).Count(), personen);
  EXPECT_EQ(boom.Records(Stamboom::kHuwelijk).Count(), relaties);
  EXPECT_EQ(boom.Records(Stamboom::kMateriaal).Count(), materiaal);
  EXPECT_EQ(boom.Records(Stamboom::kGeboorte).Count(), geboorten);
}

// The plain flags of the person: each tag its own bit.
TEST_F(PersonTagsTest, EveryPersonFlagIsWrittenToItsBit) {
  using namespace persoon_vlag;
  // The pointer to member tells which flag byte holds the bit, so one loop can test flags spread
  // over flagsA to flagsD.
  struct {
    const char* tag;
    uint8_t PERSOON::*byte;
    uint8_t bit;
  } gevallen[] = {
      {"_PERSBOLD", &PERSOON::flagsA, kAVet},
      {"_PERSITAL", &PERSOON::flagsA, kACursief},
      {"_PERSUNDE", &PERSOON::flagsA, kAOnderstreept},
      {"_INQUBIRT", &PERSOON::flagsA, kAUitzoekenGeboorte},
      {"_INQURELA", &PERSOON::flagsA, kAUitzoekenRelatie},
      {"_INQUCHIL", &PERSOON::flagsA, kAUitzoekenKinderen},
      {"_INQUDEAT", &PERSOON::flagsA, kAUitzoekenOverlijden},
      {"_INQUVAR1", &PERSOON::flagsB, kBUitzoeken1},
      {"_INQUVAR2", &PERSOON::flagsB, kBUitzoeken2},
      {"_INQUVAR3", &PERSOON::flagsB, kBUitzoeken3},
      {"_DEAT", &PERSOON::flagsB, kBOverleden},
      {"_PRIV", &PERSOON::flagsB, kBNietPubliceren},
      {"_RELASORT", &PERSOON::flagsC, kCPartnerVolgorde},
      {"_CHILSORT", &PERSOON::flagsC, kCKinderVolgorde},
      {"_EXCLVERI", &PERSOON::flagsC, kCGeenControle},
      {"_PERMCHCK", &PERSOON::flagsC, kCToestemmingPubliceren},
      {"_PERSCOLO", &PERSOON::flagsD, kDEigenKleur},
  };
  // One view serves all rows. Each row clears its own bit again, so the next starts from the same
  // flags.
  PersonComplete pc(&boom, Familie::kTom, true);
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tag);
    const PERSOON voor = InBoom(Familie::kTom);
    // The last argument is the opposite of the expected answer, here and after setting, so an
    // implementation that merely handed it back would fail.
    EXPECT_FALSE(pc.AccessVlag(false, g.tag, true));
    EXPECT_TRUE(pc.SetVlag(g.tag, true));
    EXPECT_TRUE(pc.AccessVlag(false, g.tag, false));
    PERSOON na = InBoom(Familie::kTom);
    // The expected byte is the old one with the bit added, so neighbouring flags in the same byte
    // must survive the write.
    EXPECT_EQ(na.*g.byte, (voor.*g.byte) | g.bit);
    // No other byte changed.
    na.*g.byte = voor.*g.byte;
    EXPECT_EQ(na.flagsA, voor.flagsA);
    EXPECT_EQ(na.flagsB, voor.flagsB);
    EXPECT_EQ(na.flagsC, voor.flagsC);
    EXPECT_EQ(na.flagsD, voor.flagsD);

    EXPECT_FALSE(pc.SetVlag(g.tag, false));
    EXPECT_EQ(InBoom(Familie::kTom).*g.byte, voor.*g.byte);
  }
}

// The online-match marks change only the working person; the person's next
// write takes them to the tree.
TEST_F(PersonTagsTest, MatchMarksReachTheTreeWithTheNextWrite) {
  PersonComplete pc(&boom, Familie::kTom, true);
  const auto voor = record_codec::Encode(InBoom(Familie::kTom));
  EXPECT_TRUE(pc.SetVlag("_MHSRCH", true));
  EXPECT_TRUE(pc.SetVlag("_MHSRCHERR", true));
  EXPECT_TRUE(pc.AccessVlag(false, "_MHSRCH", false));
  // The view already answers true for the mark while the encoded person in the tree is still the
  // old one. A caller that sets a mark and stops there has changed nothing in the tree.
  EXPECT_EQ(record_codec::Encode(InBoom(Familie::kTom)), voor);

  // An ordinary note is enough to carry both marks along, because the working person is written as
  // a whole.
  pc.SetTekst("_NOTE", "Gezocht");
  const PERSOON na = InBoom(Familie::kTom);
  EXPECT_TRUE(na.Has(na.flagsD, persoon_vlag::kDOnlineGezocht));
  EXPECT_TRUE(na.Has(na.flagsD, persoon_vlag::kDOnlineMislukt));
}

// Clearing the deceased mark is refused while anything of a death is
// recorded; each kind alone is enough.
TEST_F(PersonTagsTest, DeceasedCannotBeClearedWhileADeathIsRecorded) {
  struct {
    const char* tag;
    const char* waarde;
  } gevallen[] = {
      {"_DEATDATE", "1990"},  {"_DEATPLAC", "Gouda"},    {"_BURIDATE", "1990"},
      {"_BURIPLAC", "Gouda"}, {"_DEATNOTE", "Notitie"},  {"_DEATTIME", "12:00"},
      {"_DEATCAUS", "Griep"}, {"_DEATSOUR", "Akte"},     {"_DEARDATE", "1990"},
      {"_DEARSOUR", "Akte"},  {"_BURISOUR", "Register"},
  };
  PersonComplete pc(&boom, Familie::kTom, true);
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tag);
    // An empty value does not mark a living person deceased.
    pc.SetTekst(g.tag, "");
    ASSERT_FALSE(Overleden(Familie::kTom));
    pc.SetTekst(g.tag, g.waarde);
    ASSERT_TRUE(Overleden(Familie::kTom));
    const auto voor = record_codec::Encode(InBoom(Familie::kTom));
    // Returns true because the mark still stands: the value is the resulting state, not success.
    // The encoded person must not change on a refusal.
    EXPECT_TRUE(pc.SetVlag("_DEAT", false));
    EXPECT_EQ(record_codec::Encode(InBoom(Familie::kTom)), voor);
    EXPECT_TRUE(pc.AccessVlag(false, "_DEAT", false));

    // Emptied before the next row, so that what blocks the clearing there is that row's field
    // alone and not a leftover from this one.
    pc.SetTekst(g.tag, "");
    EXPECT_FALSE(pc.SetVlag("_DEAT", false));
    EXPECT_FALSE(Overleden(Familie::kTom));
  }
  // With nothing of a death recorded, the mark can still be set by hand.
  EXPECT_TRUE(pc.SetVlag("_DEAT", true));
  EXPECT_TRUE(Overleden(Familie::kTom));
}

TEST_F(PersonTagsTest, StillbornMarksDeceasedAndKeepsItWhenCleared) {
  PersonComplete pc(&boom, Familie::kTom, true);
  // One flag sets two marks, checked separately below, since the stillborn mark implies the
  // deceased one.
  EXPECT_TRUE(pc.SetVlag("_STIL", true));
  PERSOON p = InBoom(Familie::kTom);
  EXPECT_TRUE(p.Levenloos());
  EXPECT_TRUE(p.Overleden());
  // The stillborn mark itself refuses the clearing of deceased.
  EXPECT_TRUE(pc.SetVlag("_DEAT", false));

  // The reverse does not hold: dropping stillborn leaves deceased on, and that has to be cleared
  // by its own tag. After this that clearing is no longer refused.
  EXPECT_FALSE(pc.SetVlag("_STIL", false));
  // p is a copy taken before the change, so it has to be fetched again.
  p = InBoom(Familie::kTom);
  EXPECT_FALSE(p.Levenloos());
  EXPECT_TRUE(p.Overleden());
  EXPECT_FALSE(pc.SetVlag("_DEAT", false));
  EXPECT_FALSE(Overleden(Familie::kTom));
}

// The menu items pass their check state; each click turns the flag over.
TEST_F(PersonTagsTest, ChildlessAndUnmarriedTurnOverWhateverIsPassed) {
  PersonComplete pc(&boom, Familie::kTom, true);
  EXPECT_TRUE(pc.SetVlag("_CHILLESS", true));
  EXPECT_TRUE(
      InBoom(Familie::kTom).Has(InBoom(Familie::kTom).flagsB, persoon_vlag::kBGeenKinderen));
  // The same argument as before gives the opposite result. A setter that stored the value passed
  // would return true twice.
  EXPECT_FALSE(pc.SetVlag("_CHILLESS", true));
  EXPECT_FALSE(
      InBoom(Familie::kTom).Has(InBoom(Familie::kTom).flagsB, persoon_vlag::kBGeenKinderen));
  // Here false is passed both times, which shows that switching on does not depend on the argument
  // either.
  EXPECT_TRUE(pc.SetVlag("_RELALESS", false));
  EXPECT_TRUE(InBoom(Familie::kTom).Has(InBoom(Familie::kTom).flagsC, persoon_vlag::kCGeenPartner));
  EXPECT_FALSE(pc.SetVlag("_RELALESS", false));
  EXPECT_FALSE(pc.AccessVlag(false, "_RELALESS", true));
}

// Burial kind and sex: the tag chooses the value, whatever is passed.
TEST_F(PersonTagsTest, ChoiceTagsSetTheirValue) {
  struct {
    const char* tag;
    uint8_t PERSOON::*veld;
    uint8_t waarde;
  } gevallen[] = {
      {"_CREM", &PERSOON::burialKind, kGecremeerd},
      {"_SCIE", &PERSOON::burialKind, kTerBeschikking},
      {"_LOST", &PERSOON::burialKind, kVermist},
      {"_UNBU", &PERSOON::burialKind, kBegrafenisOnbekend},
      {"_BURI", &PERSOON::burialKind, kBegraven},
      {"_FEMA", &PERSOON::sex, kVrouw},
      {"_SEXUN", &PERSOON::sex, kGeslachtOnbekend},
      {"_MALE", &PERSOON::sex, kMan},
  };
  PersonComplete pc(&boom, Familie::kTom, true);
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tag);
    // False is passed throughout, yet the choice is made and true returned: the value comes from
    // the tag.
    EXPECT_TRUE(pc.SetVlag(g.tag, false));
    EXPECT_EQ(InBoom(Familie::kTom).*g.veld, g.waarde);
    for (const auto& ander : gevallen) {
      // Burial kind and sex are independent, so only tags for the same field are compared. Within
      // a field exactly the chosen value may read as true, which makes the tags behave like radio
      // buttons.
      if (ander.veld == g.veld) {
        EXPECT_EQ(pc.AccessVlag(false, ander.tag, false), ander.waarde == g.waarde) << ander.tag;
      }
    }
  }
}

TEST_F(PersonTagsTest, RelationFormsAreWrittenToTheCurrentRelation) {
  struct {
    const char* tag;
    uint16_t vorm;
  } gevallen[] = {
      {"_REGI", kGeregistreerdPartnerschap}, {"_TOGE", kSamenleven}, {"_OTHE", kOverigeRelatie},
      {"_UNRE", kOnbekendeRelatievorm},      {"_MARR", kHuwelijk},
  };
  PersonComplete pc(&boom, Familie::kPieter, true);
  // No relation is selected by hand here; the test relies on the marriage with Els being current
  // right after loading.
  ASSERT_EQ(pc.huidigeRelatieId, Familie::kRelatieElsPieter);
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tag);
    EXPECT_TRUE(pc.SetVlag(g.tag, false));
    EXPECT_EQ(Relatie(Familie::kRelatieElsPieter).form, g.vorm);
    // The view keeps the form in its partner list as well as in the relation record, and both must
    // follow the write.
    EXPECT_EQ(pc.partners[0].relatie.vorm, g.vorm);
    for (const auto& ander : gevallen) {
      EXPECT_EQ(pc.AccessVlag(false, ander.tag, false), ander.vorm == g.vorm) << ander.tag;
    }
  }
  // The other relation is not touched.
  EXPECT_EQ(Relatie(Familie::kRelatieSophiePieter).form, kSamenleven);
}

TEST_F(PersonTagsTest, NoRelationEmptiesTheRelationAndMarriageDoesNotBringItBack) {
  PersonComplete pc(&boom, Familie::kEls, true);
  ASSERT_EQ(pc.huidigeRelatieId, Familie::kRelatieElsPieter);
  // Fills the relation so that emptying it has something to remove. "1950" serves as a year for
  // the date tags and as plain text for the others. The civil date is not in this list; the
  // assertion below relies on the tree already holding one.
  for (const char* tag :
       {"_MARLDATE", "_MARLPLAC", "_MARLSOUR", "_RELAPLAC", "_RELASOUR", "_MARCPLAC", "_MARCSOUR",
        "_DIVDATE", "_DIVPLAC", "_DIVREAS", "_DIVSOUR", "_RELANOTE"}) {
    pc.SetTekst(tag, "1950");
  }
  pc.SetVlag("_DIVSPOK", true);
  HUWELIJK vol = Relatie(Familie::kRelatieElsPieter);
  // Guards against an empty test: if the fields had never been filled, a relation left untouched
  // could pass for an emptied one.
  ASSERT_NE(vol.civilDate, 0u);
  ASSERT_NE(vol.divorceReason, 0u);
  ASSERT_EQ(vol.Scheiding(), kUitgesproken);
  // Set on the record directly and not through a tag, so the view has to load again to see it. It
  // adds one more property that "_NORE" must wipe.
  vol.SetKinderloos(true);
  ASSERT_TRUE(boom.UpdateHuwelijk(vol));
  pc.Load(true);

  EXPECT_TRUE(pc.SetVlag("_NORE", true));
  // The expected record is built from a blank one: the two persons, the relation id and the form
  // survive, and any other leftover shows up in the encoded comparison.
  HUWELIJK leeg;
  leeg.partner1 = vol.partner1;
  leeg.partner2 = vol.partner2;
  leeg.relationId = vol.relationId;
  leeg.form = kGeenRelatie;
  EXPECT_EQ(record_codec::Encode(Relatie(Familie::kRelatieElsPieter)), record_codec::Encode(leeg));
  EXPECT_EQ(pc.AccessTekst(false, "_RELASTAR", ""), "");

  EXPECT_TRUE(pc.SetVlag("_MARR", false));
  // Compared with the same blank record with just the form changed: choosing marriage again sets
  // the form and brings back none of the earlier dates, places or sources.
  leeg.form = kHuwelijk;
  EXPECT_EQ(record_codec::Encode(Relatie(Familie::kRelatieElsPieter)), record_codec::Encode(leeg));
}

// A partner link without a relation record: marriage gives the record its
// relation id and its persons, the man (here the partner) first.
TEST_F(PersonTagsTest, MarriageGivesARelationWithoutRecordItsIdentity) {
  constexpr uint32_t kRelatie = 9;
  f.Koppel(Familie::kLisa, Familie::kHenk, kPartner, kRelatie);
  f.SchrijfIndexen();
  PersonComplete lisa(&boom, Familie::kLisa, true);
  // The link alone must already make the relation current, otherwise "_MARR" would have no target.
  ASSERT_EQ(lisa.huidigeRelatieId, kRelatie);
  EXPECT_TRUE(lisa.SetVlag("_MARR", true));
  HUWELIJK h = Relatie(kRelatie);
  EXPECT_EQ(h.relationId, kRelatie);
  // The order goes by sex and not by whose view is open: Lisa's view does the writing, yet Henk
  // ends up as partner1.
  EXPECT_EQ(h.partner1, Familie::kHenk);
  EXPECT_EQ(h.partner2, Familie::kLisa);
  EXPECT_EQ(h.form, kHuwelijk);

  // Seen from the man, he comes first.
  PersonComplete henk(&boom, Familie::kHenk, true);
  ASSERT_EQ(henk.huidigeRelatieId, kRelatie);
  // A second write from the other side must find the existing order right and leave it, not swap
  // the persons.
  EXPECT_TRUE(henk.SetVlag("_MARR", true));
  h = Relatie(kRelatie);
  EXPECT_EQ(h.partner1, Familie::kHenk);
  EXPECT_EQ(h.partner2, Familie::kLisa);
}

TEST_F(PersonTagsTest, KindOfDivorce) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  // The steps build on one another and must stay in this order. The kind of divorce is a single
  // value: "_DIVREG" switched off clears it even though "_DIVSPOK" had set it, and switching one
  // kind on replaces the other.
  struct {
    const char* tag;
    bool waarde;
    bool terug;
    uint8_t scheiding;
  } stappen[] = {
      {"_DIVSPOK", true, true, kUitgesproken},    {"_DIVREG", false, false, kGeenScheiding},
      {"_DIVREG", true, true, kGeregistreerd},    {"_DIVSPOK", true, true, kUitgesproken},
      {"_DIVSPOK", false, false, kGeenScheiding},
  };
  for (const auto& s : stappen) {
    SCOPED_TRACE(std::string(s.tag) + (s.waarde ? " aan" : " uit"));
    EXPECT_EQ(pc.SetVlag(s.tag, s.waarde), s.terug);
    EXPECT_EQ(Relatie(Familie::kRelatieElsPieter).Scheiding(), s.scheiding);
  }
}

TEST_F(PersonTagsTest, PublishMarkOfMaterialWithAndWithoutShift) {
  VoegMateriaalToe(Familie::kPieter, 3);
  PersonComplete pc(&boom, Familie::kPieter, true);
  // Taken from the view instead of assuming 3, since the person may have had material of his own;
  // the test needs at least three items.
  const size_t n = pc.materiaal.size();
  ASSERT_GE(n, 3u);
  ASSERT_EQ(pc.SetMateriaalIndex(1), 1);
  for (ARCHIVE& a : Materiaal(Familie::kPieter)) ASSERT_FALSE(a.Publiek());

  EXPECT_TRUE(pc.SetVlag("_PHOTPRIV", true));
  std::vector<ARCHIVE> lijst = Materiaal(Familie::kPieter);
  // Without the third argument just the current item, index 1, may change.
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(lijst[i].Publiek(), i == 1) << i;

  // With the third argument true the mark goes to all items of the person, whichever is current.
  EXPECT_TRUE(pc.SetVlag("_PHOTPRIV", true, true));
  for (const ARCHIVE& a : Materiaal(Familie::kPieter)) EXPECT_TRUE(a.Publiek());

  ASSERT_EQ(pc.SetMateriaalIndex(0), 0);
  EXPECT_FALSE(pc.SetVlag("_PHOTPRIV", false));
  lijst = Materiaal(Familie::kPieter);
  // Clearing at index 0 leaves the others public. Starting from a list that is fully marked shows
  // that clearing is limited to the current item too.
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(lijst[i].Publiek(), i != 0) << i;
  EXPECT_FALSE(pc.SetVlag("_PHOTPRIV", false, true));
  for (const ARCHIVE& a : Materiaal(Familie::kPieter)) EXPECT_FALSE(a.Publiek());
}

TEST_F(PersonTagsTest, ColourAndMatchCountByNumber) {
  PersonComplete pc(&boom, Familie::kTom, true);
  // Setting the number does not switch the flag on: the colour is stored while "_PERSCOLO" still
  // reads as false, and it takes the separate SetVlag call for the person to count as having a
  // colour.
  EXPECT_EQ(pc.SetNummer("_PERSCOLO", 0x123456), 0x123456);
  EXPECT_EQ(InBoom(Familie::kTom).colour, 0x123456u);
  // The number is the colour, the flag whether it is used.
  EXPECT_EQ(pc.AccessNummer(false, "_PERSCOLO", 0), 0x123456);
  EXPECT_FALSE(pc.AccessVlag(false, "_PERSCOLO", false));
  EXPECT_TRUE(pc.SetVlag("_PERSCOLO", true));
  EXPECT_TRUE(InBoom(Familie::kTom).HeeftEigenKleur());

  // The returned value, the raw field and the reading by tag must agree; unlike "_MHVLAD", this
  // count can be read back.
  EXPECT_EQ(pc.SetNummer("_MHALL", 12), 12);
  EXPECT_EQ(InBoom(Familie::kTom).matchCount, 12);
  EXPECT_EQ(pc.AccessNummer(false, "_MHALL", 0), 12);
}

}  // namespace
