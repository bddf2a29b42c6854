/*
 * Checks how a family tree stores match records and their value adds: adding, updating, looking up
 * and deleting. The two builders make records that agree on kind 1, so a match and a value add
 * belong together when their person is the same too. Each test starts with its own BoomMetFamilie
 * and checks the results through return values, the in-memory indexes and the dirty flags of the
 * files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/toevoegen_familie.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"

namespace {

using fixtures::Familie;
using toevoegen_test::BoomMetFamilie;

// Only person and count vary between the matches made here. The request id takes four bytes with
// its terminator, so a change at byte 20 lies past the end of the text.
MyHeritageMatch Match(uint32_t persoon, int32_t aantal) {
  MyHeritageMatch m;
  m.personId = persoon;
  m.kind = 1;
  m.count = aantal;
  std::strcpy(m.requestId.data(), "abc");
  return m;
}

MyHeritageValueAdd ValueAdd(uint32_t persoon, uint8_t matchSoort, uint8_t veld) {
  MyHeritageValueAdd v;
  v.personId = persoon;
  v.kind = 1;
  v.matchKind = matchSoort;
  v.field = veld;
  return v;
}

// An update without a stored match returns false and leaves both index and data file empty. With a
// stored match it returns true even when nothing is written, so only realdirty tells a real write
// from a comparison that found no difference.
TEST(Matches, UpdateComparesFieldsAndNeverAdds) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  EXPECT_FALSE(boom.UpdateMatch(Match(Familie::kTom, 1), true));
  EXPECT_TRUE(boom.matchIndex.empty());
  EXPECT_EQ(boom.Records(Stamboom::kMatch).Count(), 0u);

  MyHeritageMatch m = Match(Familie::kTom, 1);
  ASSERT_TRUE(boom.AddMatch(m, true));
  DataFile& bestand = boom.Records(Stamboom::kMatch);
  struct Geval {
    const char* naam;
    void (*wijzig)(MyHeritageMatch&);
    bool geschreven;
  };
  // The cases mark where the comparison ends. Bit 20 of the settings word is ignored while bit 13
  // counts, and 'z' at byte 20 of "abc" is ignored while "aBc" counts.
  const Geval gevallen[] = {
      {"same", [](MyHeritageMatch&) {}, false},
      {"bytes after the request id's end", [](MyHeritageMatch& x) { x.requestId[20] = 'z'; },
       false},
      {"high half of the settings word", [](MyHeritageMatch& x) { x.settings |= 1u << 20; }, false},
      {"reserved bytes", [](MyHeritageMatch& x) { x.reserved61[0] = 9; }, false},
      {"bit 13 of the settings word", [](MyHeritageMatch& x) { x.settings |= 1u << 13; }, true},
      {"request id", [](MyHeritageMatch& x) { x.requestId[1] = 'B'; }, true},
      {"a count", [](MyHeritageMatch& x) { x.allRejected = 3; }, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    MyHeritageMatch nieuw = m;
    g.wijzig(nieuw);
    // Cleared for each case, because the add above and the restoring update below write to the
    // same file.
    bestand.realdirty = false;
    EXPECT_TRUE(boom.UpdateMatch(nieuw, true));
    EXPECT_EQ(bestand.realdirty, g.geschreven);
    EXPECT_EQ(boom.GetMatch(Familie::kTom, 1).allRejected, nieuw.allRejected);
    if (g.geschreven) {
      ASSERT_TRUE(boom.UpdateMatch(m, true));  // back for the next case
    }
  }
}

// The records get numbers 0, 1 and 2 in order of addition. The second one of kTom goes in front of
// his first, so the index begins with records 2 and 0 and the lookup returns count 2.
TEST(Matches, ASecondRecordOfOneKeyIsFoundFirst) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  ASSERT_TRUE(boom.AddMatch(Match(Familie::kTom, 1), true));
  ASSERT_TRUE(boom.AddMatch(Match(Familie::kLisa, 5), true));
  ASSERT_TRUE(boom.AddMatch(Match(Familie::kTom, 2), true));
  ASSERT_EQ(boom.matchIndex.size(), 3u);
  EXPECT_EQ(boom.GetMatchVanPersoon(Familie::kTom, 1).count, 2);
  EXPECT_EQ(boom.matchIndex[0].recordNr, 2u);
  EXPECT_EQ(boom.matchIndex[1].recordNr, 0u);
}

TEST(Matches, DeleteTakesTheValueAddsOfItsKind) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  ASSERT_TRUE(boom.AddMatch(Match(Familie::kTom, 1), true));
  ASSERT_TRUE(boom.AddMatch(Match(Familie::kLisa, 1), true));
  // Three value adds of one person and kind that differ only in matchKind. All three are listed
  // for the match, and all three go when it is deleted.
  for (uint8_t soort : {0, 2, 1})
    ASSERT_TRUE(boom.AddValueAdd(ValueAdd(Familie::kTom, soort, 3), true));
  ASSERT_TRUE(boom.AddValueAdd(ValueAdd(Familie::kLisa, 0, 4), true));
  EXPECT_EQ(boom.GetValueAdds(boom.GetMatch(Familie::kTom, 1), 0).size(), 3u);

  EXPECT_FALSE(boom.DeleteMatch(Match(Familie::kDaan, 1), true));
  EXPECT_TRUE(boom.DeleteMatch(Match(Familie::kTom, 1), true));
  EXPECT_FALSE(boom.DeleteMatch(Match(Familie::kTom, 1), true));
  // A lookup that finds nothing gives a record with person id 0.
  EXPECT_EQ(boom.GetMatch(Familie::kTom, 1).personId, 0u);
  ASSERT_EQ(boom.valueAddIndex.size(), 1u);
  EXPECT_EQ(boom.valueAddIndex[0].personId, Familie::kLisa);
  // After the delete, the index files on disk must hold the same bytes as the indexes in memory.
  for (size_t slot : {Stamboom::kMatchIdx, Stamboom::kValueAddIdx}) {
    EXPECT_TRUE(boom.SchrijfIndexen());
    IndexFile& f = boom.Index(slot);
    std::vector<uint8_t> bestand(f.Count() * f.entry_size());
    f.ReadAll(bestand);
    EXPECT_EQ(bestand, boom.IndexBytes(slot)) << f.alias();
  }
}

TEST(Matches, TheCallerDecidesWhetherTheWritesCountAsChanges) {
  for (bool wijziging : {false, true}) {
    SCOPED_TRACE(wijziging);
    BoomMetFamilie t;
    Stamboom& boom = t.boom;
    DataFile* bestanden[] = {&boom.Records(Stamboom::kMatch), &boom.Records(Stamboom::kValueAdd)};
    IndexFile* indexen[] = {&boom.Index(Stamboom::kMatchIdx), &boom.Index(Stamboom::kValueAddIdx)};
    // Cleared so that the check at the end sees only the four operations below.
    for (DataFile* f : bestanden) f->dirty = false;
    for (IndexFile* f : indexen) f->dirty = false;
    MyHeritageMatch m = Match(Familie::kTom, 1);
    ASSERT_TRUE(boom.AddMatch(m, wijziging));
    ASSERT_TRUE(boom.AddValueAdd(ValueAdd(Familie::kTom, 0, 1), wijziging));
    // The count must differ from the stored 1, or the update would write nothing.
    m.count = 9;
    ASSERT_TRUE(boom.UpdateMatch(m, wijziging));
    ASSERT_TRUE(boom.DeleteMatch(m, wijziging));
    for (DataFile* f : bestanden) {
      EXPECT_EQ(f->dirty, wijziging) << f->alias();
      // realdirty is set whatever the caller passed; only dirty follows the argument.
      EXPECT_TRUE(f->realdirty) << f->alias();
    }
    for (IndexFile* f : indexen) EXPECT_EQ(f->dirty, wijziging) << f->alias();
  }
}

}  // namespace
