#include <gtest/gtest.h>

#include "describe/online_match_status.h"
#include "model/stamboom.h"
#include "model/tovan_entry.h"

namespace {

TovanEntry Entry(uint32_t persoonId, int32_t relatieCode) {
  TovanEntry e;
  e.persoonId = persoonId;
  e.relatieCode = relatieCode;
  return e;
}

TEST(TovanWachtrij, FindGivesTheOneBasedPlaceOfTheFirstEntry) {
  Stamboom boom(nullptr, true);
  EXPECT_EQ(boom.FindTovanEntry(5), 0u);
  EXPECT_EQ(boom.FindTovanEntry(0), 0u);

  // A batch for person 5: itself, a partner, and 5 again as a parent of 9.
  boom.tovanWachtrij = {Entry(5, kTovanPersoon), Entry(7, kTovanPartner), Entry(9, kTovanKind),
                        Entry(5, kTovanOuder)};
  EXPECT_EQ(boom.FindTovanEntry(5), 1u);
  EXPECT_EQ(boom.FindTovanEntry(7), 2u);
  EXPECT_EQ(boom.FindTovanEntry(9), 3u);
  EXPECT_EQ(boom.FindTovanEntry(8), 0u);

  // The front request done: the second entry of 5 is found.
  boom.tovanWachtrij.pop_front();
  EXPECT_EQ(boom.FindTovanEntry(5), 3u);
}

TEST(TovanWachtrij, StateOfANewTreeObject) {
  // Matching rests switched off until the online settings are applied.
  EXPECT_EQ(OnlineMatchStatus, kOnlineMatchUit);
  const Stamboom boom(nullptr, true);
  EXPECT_TRUE(boom.tovanWachtrij.empty());
  EXPECT_EQ(boom.matchCollectie, 1);
  EXPECT_FALSE(boom.matchBatch);
  EXPECT_FALSE(boom.onlineMatching);
  EXPECT_FALSE(boom.personenlijstActief);
  EXPECT_TRUE(boom.geopendeMatchPaginas.empty());
  const TovanEntry e;
  EXPECT_EQ(e.volgendeDatum, 0u);
  EXPECT_EQ(e.volgendeTijd, 0u);
  EXPECT_FALSE(e.bezig);
}

}  // namespace
