// Groups, conditions and persons in an open tree: group ids, deletes,
// re-evaluation flags and saving persons.
#include <gtest/gtest.h>

#include "app/datum.h"
#include "app/exception.h"
#include "model/personen.h"
#include "records/record_codec.h"
#include "store/open_test_helpers.h"

namespace {

using open_test::NieuweGroep;
using open_test::Omgeving;

// Opens a new, empty tree for each test. Persons and conditions are put in by the helpers below,
// mostly without going through the save methods, so that those can be tested from a known state.
class GroepenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pad_ = o_.NieuweBoom("Smit");
    ASSERT_TRUE(boom_.Open(pad_));
  }
  // A person stored in the next slot of the person file and in the index.
  static PERSOON_REC Persoon(Stamboom& boom, uint32_t id, const std::string& voornaam) {
    // Writes the person straight to the record file and the index, past SavePersoon, so no group
    // is judged and no date stamped. It is static so that tests which open a tree of their own can
    // use it too.
    PERSOON_REC p;
    p.persoon.id = id;
    p.persoon.givenNames = boom.Pool(PoolSlot(kPoolVoornaam))->AddText(voornaam, true);
    // Count is taken before the Append, which makes it the number of the slot the new record is
    // about to fill.
    p.persoon.recordNr = boom.Records(Stamboom::kPersoon).Count();
    // A fixed value, so that a save that stamps today's date can be told from one that leaves it
    // alone.
    p.persoon.changeDate = 12345;
    EXPECT_TRUE(boom.Records(Stamboom::kPersoon).Append(record_codec::Encode(p.persoon), true));
    boom.Personen().Insert(p);
    return p;
  }
  PERSOON_REC Persoon(uint32_t id, const std::string& voornaam) {
    return Persoon(boom_, id, voornaam);
  }
  static Conditie Regel(Stamboom& boom, uint32_t groep, int32_t token2, uint8_t soort = 1) {
    // The braces set the other fields to 0, so the rule has no operator and no value. The
    // condition is returned as it is after adding.
    Conditie c{};
    c.groupId = groep;
    c.kind = soort;
    c.criterium.veld = token2;
    EXPECT_TRUE(boom.AddConditie(c));
    return c;
  }
  Conditie Regel(uint32_t groep, int32_t token2, uint8_t soort = 1) {
    return Regel(boom_, groep, token2, soort);
  }

  // Members are destroyed in reverse order, so boom_ goes before the environment it was opened in.
  Omgeving o_;
  std::string pad_;
  Stamboom boom_{nullptr, true};
};

TEST_F(GroepenTest, ANewGroupTakesTheHighestIdPlusOne) {
  struct Geval {
    uint32_t verwijder;
    uint32_t volgende;
  };
  // Deleting group 3, the highest, frees its number, so the next group is 3 again. Deleting 2
  // leaves a gap that is not filled: 3 is still the highest and the next group is 4. Each case
  // needs its own tree, because the numbers must start at 1.
  for (const Geval& g : {Geval{3, 3}, Geval{2, 4}}) {
    Omgeving o;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(o.NieuweBoom("Smit")));
    EXPECT_EQ(NieuweGroep(boom, "a"), 1u);
    EXPECT_EQ(NieuweGroep(boom, "b"), 2u);
    EXPECT_EQ(NieuweGroep(boom, "c"), 3u);
    EXPECT_TRUE(boom.DeleteGroep(g.verwijder));
    // A second delete finds no group and reports that by returning false.
    EXPECT_FALSE(boom.DeleteGroep(g.verwijder));
    EXPECT_EQ(NieuweGroep(boom, "d"), g.volgende);
    // An unknown id gives a group with id 0. In the first case number 3 is in use again by now, so
    // 99 is asked for instead.
    EXPECT_EQ(boom.GetGroep(g.verwijder == 3 ? 99 : 2).groupId, 0u);
  }
}

TEST_F(GroepenTest, DeletingAGroupTakesItsConditionsAndMembersWithIt) {
  const uint32_t a = NieuweGroep(boom_, "a");
  const uint32_t b = NieuweGroep(boom_, "b");
  // The rule of b lies between the two of a, so the delete has to skip over a condition it must
  // keep.
  Regel(a, 5);
  Regel(b, 6);
  Regel(a, 7);
  boom_.Groepen().Nieuw(a).Add(1);
  boom_.Groepen().Save();
  std::vector<Conditie> lijst;
  boom_.GetCondities(a, lijst);
  ASSERT_EQ(lijst.size(), 2u);
  // Group id 0 asks for the conditions of all groups. The list is replaced by each call and not
  // added to, as the sizes show: 2, then 3.
  boom_.GetCondities(0, lijst);
  EXPECT_EQ(lijst.size(), 3u);
  ASSERT_TRUE(boom_.DeleteGroep(a));
  boom_.GetCondities(a, lijst);
  EXPECT_TRUE(lijst.empty());
  boom_.GetCondities(0, lijst);
  ASSERT_EQ(lijst.size(), 1u);
  EXPECT_EQ(lijst[0].criterium.veld, 6);
  EXPECT_FALSE(boom_.IsPersoonInGroep(1, a));
  // Read from disk, so deleting the group must also have rewritten the member file, which is empty
  // now that its only list is gone.
  EXPECT_TRUE(store_test::Bytes(boom_.TabelPad("_gl")).empty());
  EXPECT_FALSE(boom_.DeleteConditie(b, 99));
  // The record number comes from the list read after the delete above; the number 99 just before
  // matches no condition and changes nothing.
  EXPECT_TRUE(boom_.DeleteConditie(b, lijst[0].recordNr));
  boom_.GetCondities(0, lijst);
  EXPECT_TRUE(lijst.empty());
}

TEST_F(GroepenTest, FindByNameGivesTheLowerSlotAndRelativesConditionsCopyTheComposition) {
  GROEP g{};
  g.name = 77;
  // The same name may be stored twice. The groups get ids 1 and 2, and the search must return the
  // first.
  ASSERT_TRUE(boom_.AddGroep(g));
  ASSERT_TRUE(boom_.AddGroep(g));
  EXPECT_EQ(boom_.FindGroepByNaam(77).groupId, 1u);
  EXPECT_EQ(boom_.FindGroepByNaam(78).groupId, 0u);

  // A different value in each field, so that two swapped fields would show.
  VerwantenKeuze samenstelling{};
  samenstelling.composition1 = 0x12;
  samenstelling.composition2 = 0x34;
  samenstelling.composition3 = 0x56;
  samenstelling.reserved3 = 0x78;
  samenstelling.degree = 4;
  ASSERT_TRUE(boom_.AddVerwantenConditie(2, 5, samenstelling));
  std::vector<Conditie> lijst;
  boom_.GetCondities(2, lijst);
  ASSERT_EQ(lijst.size(), 1u);
  // The expected condition is written out by hand and compared as encoded bytes, so any stored
  // field that differs fails the test, also the operator -2000 that the caller never passed.
  Conditie verwacht{};
  verwacht.groupId = 2;
  verwacht.referencePersonId = 5;
  verwacht.kind = 2;
  verwacht.criterium.operatorToken = -2000;
  verwacht.keuze = samenstelling;
  EXPECT_EQ(record_codec::Encode(lijst[0]), record_codec::Encode(verwacht));
}

TEST_F(GroepenTest, UpdateGroepWritesOnlyWhenAComparedFieldDiffers) {
  const uint32_t id = NieuweGroep(boom_, "a");
  GROEP g = boom_.GetGroep(id);
  // Creating the group marked the table as changed. That is cleared here, so a mark seen below can
  // only come from UpdateGroep.
  boom_.SetModified(false);
  g.flags |= 0x02;  // not compared
  // Returns true although nothing is written: true means the group was found, not that it was
  // changed.
  EXPECT_TRUE(boom_.UpdateGroep(g));
  EXPECT_FALSE(boom_.Records(Stamboom::kGroep).realdirty);
  g.flags |= GROEP::kHerevalueren;
  EXPECT_TRUE(boom_.UpdateGroep(g));
  EXPECT_TRUE(boom_.GetGroep(id).MoetHerevalueren());
  GROEP onbekend{};
  onbekend.groupId = 42;
  EXPECT_FALSE(boom_.UpdateGroep(onbekend));
}

TEST_F(GroepenTest, GroupsWithTheLoadMarkerAreFlaggedAndNoOthers) {
  const uint32_t regel = NieuweGroep(boom_, "regel", 1);
  const uint32_t verwanten = NieuweGroep(boom_, "verwanten", 2);
  const uint32_t gewoon = NieuweGroep(boom_, "gewoon", 1);
  // The marker stands in the field of a condition. It must be noticed in a rule and in a condition
  // of relatives alike, while an ordinary field such as 12 leaves its group alone.
  Regel(regel, Conditie::kHerevaluerBijLaden);
  Regel(verwanten, Conditie::kHerevaluerBijLaden, 2);
  Regel(gewoon, 12);
  EXPECT_TRUE(boom_.MarkGroepenToUpdate());
  EXPECT_TRUE(boom_.GetGroep(regel).MoetHerevalueren());
  EXPECT_TRUE(boom_.GetGroep(verwanten).MoetHerevalueren());
  EXPECT_FALSE(boom_.GetGroep(gewoon).MoetHerevalueren());
}

TEST_F(GroepenTest, ALinkChangeFlagsTheRelativesGroupsOfThePerson) {
  const PERSOON_REC p = Persoon(5, "Jan");
  const uint32_t verwanten = NieuweGroep(boom_, "verwanten", 2);
  const uint32_t vast = NieuweGroep(boom_, "vast", 2);
  // Only this group gets a condition. The other is of the same kind and has the same member, but
  // without a condition there is nothing to evaluate again, so it must not be flagged.
  Regel(verwanten, 0, 2);
  boom_.Groepen().Nieuw(verwanten).Add(5);
  boom_.Groepen().Nieuw(vast).Add(5);
  EXPECT_TRUE(boom_.UpdateGroepenVanPersoon(p.persoon.id));
  EXPECT_TRUE(boom_.GetGroep(verwanten).MoetHerevalueren());
  EXPECT_FALSE(boom_.GetGroep(vast).MoetHerevalueren());
  std::vector<GROEP> groepen;
  boom_.GetGroepenVanPersoon(5, groepen);
  ASSERT_EQ(groepen.size(), 2u);
  // "vast" comes before "verwanten" in the alphabet although it was made later, so the order is
  // not that of the ids.
  EXPECT_EQ(groepen[0].groupId, vast);  // by name
}

TEST_F(GroepenTest, SavingAPersonChangesOnlyMembershipsThatCanBeJudged) {
  // The rule of these groups (field 12 without an operator) fails for
  // everybody, so a member leaves and a non-member stays out. A rule group
  // without selection rules takes in every person; a fixed group is never
  // touched.
  struct Geval {
    const char* naam;
    uint8_t groepSoort;
    std::vector<uint8_t> condities;  // kinds of the group's conditions
    bool lidVoor;
    bool lidNa;
  };
  const Geval gevallen[] = {
      {"regel, lid", 1, {1}, true, false},
      {"regel, geen lid", 1, {1}, false, false},
      {"regel en samenstelling, lid", 1, {2, 1}, true, false},
      {"geen condities, geen lid", 1, {}, false, true},
      {"geen condities, lid", 1, {}, true, true},
      {"alleen samenstelling, geen lid", 1, {2}, false, true},
      {"vast, lid", 2, {1}, true, true},
      {"vast zonder condities, geen lid", 2, {}, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(o.NieuweBoom("Smit")));
    const PERSOON_REC p = Persoon(boom, 5, "Jan");
    // Person 6 is in the member list from the start and must still be there afterwards, whatever
    // happens to person 5.
    Persoon(boom, 6, "Piet");
    const uint32_t groep = NieuweGroep(boom, "groep", g.groepSoort);
    for (uint8_t soort : g.condities) Regel(boom, groep, 12, soort);
    Koppel& leden = boom.Groepen().Nieuw(groep);
    leden.Add(6);
    if (g.lidVoor) leden.Add(5);
    boom.Groepen().Save();
    // The setup is on disk now. Clearing the marks and keeping the file's bytes gives a clean
    // start for judging what the save does.
    boom.SetModified(false);
    const std::vector<uint8_t> voor = store_test::Bytes(boom.TabelPad("_gl"));
    // The file has to change only when the membership does. For "regel, lid" that is true, since
    // the member leaves; for "geen condities, lid" it is false, and a write to the file is then
    // made to fail.
    const bool herschrijven = g.lidVoor != g.lidNa;
    // A group file that must stay as it is may not even be written.
    if (!herschrijven) platform::InjectFault(platform::FaultOp::Write, "Smit_gl");
    PERSOON_REC nieuw = p;
    // Any difference will do. Without one, SavePersoonIfChanged would do nothing and the groups
    // would not be judged.
    nieuw.persoon.flagsA ^= 0x01;
    bool opgeslagen = false;
    // A failing write of the group file throws, so with the fault in place this also proves that
    // the file was not written.
    EXPECT_NO_THROW(opgeslagen = boom.SavePersoonIfChanged(p, nieuw));
    EXPECT_TRUE(opgeslagen);
    EXPECT_NO_THROW(boom.UpdateGroepenVanPersoon(5));
    platform::ClearFaults();

    EXPECT_EQ(boom.IsPersoonInGroep(5, groep), g.lidNa);
    EXPECT_TRUE(boom.IsPersoonInGroep(6, groep));
    EXPECT_EQ(boom.Groepen().gewijzigd, herschrijven);
    // Reads the member file into a separate list, so that disk and memory are compared and not
    // memory with itself.
    KoppelLijst gelezen;
    gelezen.SetFileName(boom.TabelPad("_gl"));
    gelezen.Load();
    EXPECT_EQ(gelezen.Find(groep).Ids(), boom.Groepen().Find(groep).Ids());
    if (!herschrijven) {
      EXPECT_EQ(store_test::Bytes(boom.TabelPad("_gl")), voor);
    }
  }
}

TEST_F(GroepenTest, SavingAPersonStampsAndStoresOnlyAChange) {
  const PERSOON_REC p = Persoon(5, "Jan");
  boom_.SetModified(false);
  // With nothing changed the answer is still true; the table just stays unmarked.
  EXPECT_TRUE(boom_.SavePersoonIfChanged(p, p));
  EXPECT_FALSE(boom_.Records(Stamboom::kPersoon).realdirty);

  PERSOON_REC nieuw = p;
  nieuw.persoon.flagsD ^= 0x80;
  ASSERT_TRUE(boom_.SavePersoonIfChanged(p, nieuw));
  const PERSOON* opgeslagen = boom_.Personen().FindPersoon(5);
  ASSERT_NE(opgeslagen, nullptr);
  // The date is now today's and no longer the 12345 the helper put in.
  EXPECT_EQ(opgeslagen->changeDate, DatumVandaag().GetWaarde());
  EXPECT_EQ(opgeslagen->flagsD, nieuw.persoon.flagsD);
  std::array<uint8_t, PERSOON::kSize> bytes{};
  // The record in the file must be byte for byte what the index holds, with the new date in both.
  ASSERT_TRUE(boom_.Records(Stamboom::kPersoon).Read(bytes, p.persoon.recordNr));
  EXPECT_EQ(bytes, record_codec::Encode(*opgeslagen));
  EXPECT_EQ(boom_.GetChangedTablesText(), "Persoon ");

  // Without the stamp: the dates stay and nothing counts as a change.
  boom_.SetModified(false);
  PERSOON_REC stil = boom_.Personen().Kopie(*opgeslagen);
  stil.persoon.changeDate = 777;
  stil.persoon.flagsD ^= 0x80;
  // The last argument switches the stamp off, so 777 is kept. The old version is copied out of the
  // index first, because this save replaces what opgeslagen points to.
  ASSERT_TRUE(boom_.SavePersoon(boom_.Personen().Kopie(*opgeslagen), stil, false));
  EXPECT_EQ(boom_.Personen().FindPersoon(5)->changeDate, 777u);
  EXPECT_EQ(boom_.GetChangedTablesText(), "");

  // An empty record is no stored person, so a save that starts from it is refused.
  PERSOON_REC geen;
  EXPECT_FALSE(boom_.SavePersoon(geen, stil, true));
}

TEST_F(GroepenTest, AFailedPersonWriteLeavesTheIndexAsTheFile) {
  const PERSOON_REC p = Persoon(5, "Jan");
  PERSOON_REC nieuw = p;
  nieuw.persoon.givenNames = boom_.Pool(PoolSlot(kPoolVoornaam))->AddText("Piet", true);
  std::array<uint8_t, PERSOON::kSize> voor{};
  ASSERT_TRUE(boom_.Records(Stamboom::kPersoon).Read(voor, p.persoon.recordNr));
  // Takes any earlier messages away, so that the single one expected below belongs to the failed
  // save.
  o_.Meldingen();
  platform::InjectFault(platform::FaultOp::Write, "Smit_sp.hlf");
  // A failed write of the person file is reported with a message and false, not with an exception
  // as for the group file.
  EXPECT_FALSE(boom_.SavePersoon(p, nieuw, true));
  platform::ClearFaults();
  // The message names the file and the system's reason.
  const std::vector<std::string> meldingen = o_.Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  // rfind with position 0 tests whether the message starts with this text.
  EXPECT_EQ(meldingen[0].rfind("Helmrod kan het record niet schrijven.\r\n\r\n", 0), 0u)
      << meldingen[0];
  EXPECT_NE(meldingen[0].find("Smit_sp.hlf"), std::string::npos) << meldingen[0];
  EXPECT_EQ(boom_.Personen().FindPersoon(5)->givenNames, p.persoon.givenNames);
  // Still one entry: the failed save neither dropped the person nor left a second copy under the
  // new name.
  EXPECT_EQ(boom_.Personen().Aantal(), 1u);
  std::array<uint8_t, PERSOON::kSize> na{};
  ASSERT_TRUE(boom_.Records(Stamboom::kPersoon).Read(na, p.persoon.recordNr));
  EXPECT_EQ(na, voor);
}

}  // namespace

namespace {

TEST_F(GroepenTest, AGroupFileThatCannotBeWrittenLeavesThePersonAsItWasStoredAndIndexedAlike) {
  const PERSOON_REC p = Persoon(5, "Jan");
  // Without selection rules the group takes the person in at the save.
  const uint32_t regel = NieuweGroep(boom_, "regel", 1);
  // The empty list is saved before the fault is set, so the only write of the group file that can
  // fail is the one caused by taking person 5 in.
  boom_.Groepen().Nieuw(regel);
  boom_.Groepen().Save();
  PERSOON_REC nieuw = p;
  nieuw.persoon.flagsB ^= 0x10;
  platform::InjectFault(platform::FaultOp::Write, "Smit_gl.hlf");
  // The exception must reach the caller. The cast drops the result, which is of no use when the
  // call throws.
  EXPECT_THROW(static_cast<void>(boom_.SavePersoonIfChanged(p, nieuw)), Exception);
  platform::ClearFaults();
  std::array<uint8_t, PERSOON::kSize> bytes{};
  ASSERT_TRUE(boom_.Records(Stamboom::kPersoon).Read(bytes, p.persoon.recordNr));
  const PERSOON* geindexeerd = boom_.Personen().FindPersoon(5);
  ASSERT_NE(geindexeerd, nullptr);
  // File and index are compared with each other first; the last check then rules out that both
  // hold the new version.
  EXPECT_EQ(bytes, record_codec::Encode(*geindexeerd));
  // Refused as a whole: the person stands as before, in the file and the index.
  EXPECT_EQ(geindexeerd->flagsB, p.persoon.flagsB);
}

}  // namespace
