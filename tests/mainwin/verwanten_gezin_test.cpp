// The family members that complete the relatives set: which are added, with
// which mark and word, and through which link.
#include "mainwin/verwanten_gezin.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/persoon_helpers.h"
#include "records/codes.h"

namespace {

using fixtures::Familie;
using Lid = std::pair<uint32_t, std::string>;

// Kim, Tom's daughter: a great-grandchild of Jan.
constexpr uint32_t kKim = 19;
// Bart, a foster son of Sophie, who adopted Daan.
constexpr uint32_t kBart = 20;

// Kim is linked without a kind, which counts as a biological link and gives words without a mark;
// Bart is linked as kPleeg. Both people are added and the index is sorted before the links are
// made, and the indexes are written once after the last link.
void Breid(Familie& f) {
  f.VoegToe(f.Persoon(kKim, "Kim", "Smit", kVrouw, Datum::Maak(1980, 2, 2).GetWaarde()));
  f.VoegToe(f.Persoon(kBart, "Bart", "Jansen", kMan, Datum::Maak(1963, 5, 5).GetWaarde()));
  f.Index().Sort(true);
  f.Koppel(kKim, Familie::kTom, kOuder, 0);
  f.Koppel(kBart, Familie::kSophie, kOuder, 0, kPleeg);
  f.SchrijfIndexen();
}

// The members the completion added beyond those the set already held, in
// the order of addition, with their words.
std::vector<Lid> Toegevoegd(const objPersonen& set, size_t al) {
  // Additions go to the end of the set, so everything from position al on is new. When nothing was
  // added the result is empty.
  std::vector<Lid> leden;
  for (size_t i = al; i < set.Count(); ++i) {
    leden.emplace_back(set.Get(i).persoon.id, set.Get(i).verwantschapTekst);
  }
  return leden;
}

// One person, the set before the call and the members expected after it. Since verwacht is a list,
// it fixes the order of addition as well as the words.
struct Geval {
  const char* wat;
  uint32_t persoon;
  // How far down descendants are added: for Jan, 3 reaches the great-grandchild Kim, 2 stops at
  // the grandchildren and 1 adds neither.
  int maxGraad;
  std::vector<uint32_t> al;  // in the set before, the person itself first
  std::vector<Lid> verwacht;
};

// Biological parents and children are not added by this step: in Pieter's case his daughter by
// foster care is listed and his grandchild Kim too, but not Tom, through whom Kim is found. A mark
// names the kind of link, and [...] stands where different kinds meet: Bart is a foster son of
// Sophie, who is herself Daan's adoptive mother.
TEST(AddGezinsleden, AddsMarkedFamilyMembersWithTheirWords) {
  Familie f;
  // All cases share this one tree; only the set is made anew for each of them.
  Breid(f);
  const Geval gevallen[] = {
      {"a biological parent's foster child; an adoptive mother, her own son "
       "and her foster son",
       Familie::kDaan,
       3,
       {Familie::kDaan},
       {{Familie::kFenna, "[pleeg] zus"},
        {Familie::kSophie, "[adoptie] moeder"},
        {Familie::kBram, "[adoptie] broer"},
        {kBart, "[...] broer"}}},
      {"foster parents and their own children, a child of unknown sex",
       Familie::kFenna,
       3,
       {Familie::kFenna},
       {{Familie::kPieter, "[pleeg] vader"},
        {Familie::kTom, "[pleeg] broer"},
        {Familie::kLisa, "[pleeg] zus"},
        {Familie::kLevenloos, "[pleeg] broer of zus"},
        {Familie::kBram, "[pleeg] broer"},
        {Familie::kDaan, "[pleeg] broer"},
        {Familie::kEls, "[pleeg] moeder"}}},
      {"non-biological parents already in the set: neither added nor a way to "
       "their children",
       Familie::kFenna,
       3,
       {Familie::kFenna, Familie::kPieter, Familie::kEls},
       {}},
      {"a grandchild, a foster child and the partners, an ended relation as "
       "ex-partner",
       Familie::kPieter,
       3,
       {Familie::kPieter},
       {{kKim, "kleindochter"},
        {Familie::kFenna, "[pleeg] dochter"},
        {Familie::kEls, "echtgenote"},
        {Familie::kSophie, "ex-partner"}}},
      {"grandchildren and a great-grandchild; the running mark turns to "
       "[...] after the foster granddaughter",
       Familie::kJan,
       3,
       {Familie::kJan},
       {{Familie::kTom, "kleinzoon"},
        {kKim, "achterkleindochter"},
        {Familie::kLisa, "kleindochter"},
        {Familie::kFenna, "[pleeg] kleindochter"},
        {Familie::kLevenloos, "[...] kleinkind"},
        {Familie::kBram, "[...] kleinzoon"},
        {Familie::kDaan, "[...] kleinzoon"},
        {Familie::kMaria, "echtgenote"}}},
      {"degree 2: grandchildren but no great-grandchild",
       Familie::kJan,
       2,
       {Familie::kJan},
       {{Familie::kTom, "kleinzoon"},
        {Familie::kLisa, "kleindochter"},
        {Familie::kFenna, "[pleeg] kleindochter"},
        {Familie::kLevenloos, "[...] kleinkind"},
        {Familie::kBram, "[...] kleinzoon"},
        {Familie::kDaan, "[...] kleinzoon"},
        {Familie::kMaria, "echtgenote"}}},
      {"degree 1: no descendants",
       Familie::kJan,
       1,
       {Familie::kJan},
       {{Familie::kMaria, "echtgenote"}}},
      {"a grandchild in the set is passed over with what lies below it",
       Familie::kJan,
       3,
       {Familie::kJan, Familie::kTom, Familie::kPieter, Familie::kWillem, Familie::kGreet},
       {{Familie::kLisa, "kleindochter"},
        {Familie::kFenna, "[pleeg] kleindochter"},
        {Familie::kLevenloos, "[...] kleinkind"},
        {Familie::kBram, "[...] kleinzoon"},
        {Familie::kDaan, "[...] kleinzoon"},
        {Familie::kMaria, "echtgenote"}}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    objPersonen set;
    // The members go in as plain records, in the order of al, so the count of al is also the
    // position of the first addition.
    for (uint32_t id : g.al) set.Add(f.Index().GetPersoon(id));
    AddGezinsleden(f.Boom(), g.persoon, set, g.maxGraad);
    // For the last case the missing Kim matters as much as what is listed: Tom is already in the
    // set, so the search does not go on below him.
    EXPECT_EQ(Toegevoegd(set, g.al.size()), g.verwacht);
  }
}

TEST(AddGezinsleden, AMemberCarriesTheLinkItWasReachedThroughAsItsAffinity) {
  // The family is used without Kim and Bart here; Els and Fenna are enough to show a partner link
  // and a child link.
  Familie f;
  objPersonen set;
  set.Add(f.Index().GetPersoon(Familie::kPieter));
  AddGezinsleden(f.Boom(), Familie::kPieter, set, 3);
  const PERSOON_REC& els = set.GetPersoon(Familie::kEls);
  EXPECT_EQ(GetAanverwantschap(els), kPartner);  // a partner reached through a partner link
  // The first three words describe the step taken: from Pieter, to Els, by way of their relation
  // record.
  EXPECT_EQ(els.aanverwantschap.woord1[0], Familie::kPieter);
  EXPECT_EQ(els.aanverwantschap.woord1[1], Familie::kEls);
  EXPECT_EQ(els.aanverwantschap.woord1[2], Familie::kRelatieElsPieter);
  const PERSOON_REC& fenna = set.GetPersoon(Familie::kFenna);
  EXPECT_EQ(GetAanverwantschap(fenna), kKind);
  // For a child the kind of link is kept too, and that is where the mark [pleeg] of the first test
  // has its counterpart in the record.
  EXPECT_EQ(fenna.aanverwantschap.woord2[0], static_cast<uint32_t>(kPleeg));
  // The record itself is the tree's.
  EXPECT_EQ(fenna.persoon.birthDate, f.Index().GetPersoon(Familie::kFenna).persoon.birthDate);
  EXPECT_EQ(fenna.persoon.givenNames, f.Index().GetPersoon(Familie::kFenna).persoon.givenNames);
}

}  // namespace
