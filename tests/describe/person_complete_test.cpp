/*
 * Tests the object that gathers one person's record, relatives, events, facts, material and groups
 * out of the family tree. The family tests put extra persons, links and records into the tree
 * first and then construct the object, which loads at once in its constructor. Changes made to the
 * tree afterwards are read with a further Load, and the tests then follow what becomes of the
 * selected relation and the selected material. A shared helper checks the rules that tie those
 * selections to their lists, after loads as well as after selections. The last test needs no tree
 * and checks only the ordering of life course rows.
 */
#include "describe/person_complete.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "records/tag_tabel.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

// Persons and relations the tests add to the family.
constexpr uint32_t kBas = 20;   // Els's son, Pieter's stepson
constexpr uint32_t kMila = 21;  // Pieter's and Sophie's, her links name no relation
constexpr uint32_t kKim = 22;   // Pieter's and Ria's; Ria is no partner of his
constexpr uint32_t kRia = 23;

// Gives the raw number in which the records hold a date, so it can be assigned to and compared
// with their fields directly. Month and day default to 0, so D(1948) is a date of which only the
// year is given.
uint32_t D(int jaar, int maand = 0, int dag = 0) {
  return Datum::Maak(jaar, maand, dag).GetWaarde();
}

// Keeps the order of the list, so comparing the result with a literal vector checks the order as
// well as the members. Where the order does not matter the caller sorts the result first.
std::vector<uint32_t> Ids(const PERSOON_RELATIE& lijst) {
  std::vector<uint32_t> ids;
  for (const PEREL& e : lijst) ids.push_back(e.persoon.persoon.id);
  return ids;
}

// What must hold after every load and every successful selection.
void VerwachtInvarianten(const PersonComplete& pc) {
  SCOPED_TRACE("invarianten");
  // The selected index and the selected relation id go together: without partners they are -1 and
  // 0, otherwise the id is that of the partner link at the index.
  if (pc.partners.empty()) {
    EXPECT_EQ(pc.huidigeRelatie, -1);
    EXPECT_EQ(pc.huidigeRelatieId, 0u);
  } else {
    // Fatal, because the index is cast to size_t and used as a subscript below, where -1 would
    // become a huge number. A fatal failure leaves this helper only; the calling test goes on.
    ASSERT_GE(pc.huidigeRelatie, 0);
    ASSERT_LT(static_cast<size_t>(pc.huidigeRelatie), pc.partners.size());
    EXPECT_EQ(pc.huidigeRelatieId,
              pc.partners[static_cast<size_t>(pc.huidigeRelatie)].koppeling.relationId);
  }
  if (pc.materiaal.empty()) {
    EXPECT_EQ(pc.huidigMateriaal, -1);
  } else {
    EXPECT_GE(pc.huidigMateriaal, 0);
    EXPECT_LT(static_cast<size_t>(pc.huidigMateriaal), pc.materiaal.size());
  }
  // relaties and partners run parallel: the same index means the same relation in both. The sizes
  // must agree before the loop may subscript the two lists with one counter.
  ASSERT_EQ(pc.relaties.size(), pc.partners.size());
  for (size_t i = 0; i < pc.partners.size(); ++i) {
    EXPECT_EQ(pc.relaties[i].huwelijk.relationId, pc.partners[i].koppeling.relationId);
  }
  // A load leaves persoon and opgeslagen equal. The record part is compared in its encoded form,
  // the PersoonGeheugen part with its own operator==, which the casts select.
  EXPECT_EQ(record_codec::Encode(pc.persoon.persoon), record_codec::Encode(pc.opgeslagen.persoon));
  EXPECT_TRUE(static_cast<const PersoonGeheugen&>(pc.persoon) ==
              static_cast<const PersoonGeheugen&>(pc.opgeslagen));
}

// GoogleTest makes a new fixture object for each test, so what one test adds to the family does
// not reach the next. f has to be declared before boom, since members are initialised in the order
// of declaration and boom refers to the tree of f.
class PersonCompleteTest : public ::testing::Test {
 protected:
  Familie f;
  Stamboom& boom = f.Boom();

  void Persoon(uint32_t id, const char* naam, uint8_t geslacht, uint32_t geboren) {
    f.VoegToe(f.Persoon(id, naam, "Smit", geslacht, geboren));
    f.Index().Sort(true);
  }
  // Links go into the list and, through SchrijfIndexen, into the file.
  void Kind(uint32_t kind, uint32_t ouder, uint32_t relatie, int32_t soort = kBiologisch) {
    // One call makes the link to one parent, so a child with two parents takes two calls, each
    // with its own kind of parenthood. A relatie of 0 makes a link that names no relation.
    f.Koppel(kind, ouder, kOuder, relatie, soort);
    f.SchrijfIndexen();
  }
};

TEST_F(PersonCompleteTest, LoadGathersEverythingOfAPersonWithTwoRelations) {
  Persoon(kBas, "Bas", kMan, D(1948));
  Kind(kBas, Familie::kEls, Familie::kRelatieElsPieter);
  Kind(kBas, Familie::kPieter, Familie::kRelatieElsPieter, kStief);
  f.Koppel(Familie::kHenk, Familie::kPieter, kIsGetuigeGeboorte, 0, 1);
  f.Koppel(Familie::kTom, Familie::kPieter, kIsGetuigeOverlijden, 0, 0);
  f.SchrijfIndexen();
  // SavePersoon takes the old and the new record. The new one starts as a full copy, so only the
  // baptism and burial fields set below differ.
  PERSOON_REC pieter = boom.Personen().GetPersoon(Familie::kPieter);
  PERSOON_REC bewerkt = pieter;
  bewerkt.persoon.baptismDate = D(1925, 6, 7);
  bewerkt.persoon.baptismPlace = f.Tekst(kPoolPlaats, "Delft");
  bewerkt.persoon.burialDate = D(1990);
  bewerkt.persoon.burialPlace = f.Tekst(kPoolPlaats, "Gouda");
  bewerkt.persoon.burialKind = kGecremeerd;
  ASSERT_TRUE(boom.SavePersoon(pieter, bewerkt, true));
  GEBOORTE g;
  g.personId = Familie::kPieter;
  g.weight = 3500;
  g.length = 51;
  ASSERT_TRUE(boom.AddGeboorte(g));
  // Two occupations, the later one first, beside the address of 1955.
  for (int jaar : {1960, 1950}) {
    FEIT feit;
    feit.personId = Familie::kPieter;
    feit.type = kFeitBeroep;
    feit.fromDate = D(jaar);
    ASSERT_TRUE(boom.AddFeit(Familie::kPieter, feit));
  }
  MyHeritageMatch m;
  m.personId = Familie::kPieter;
  m.kind = 1;
  m.count = 4;
  ASSERT_TRUE(boom.AddMatch(m, true));
  // matchKind decides in which list a value add ends up. Kind 1 gets field 1 + 3 = 4 and is found
  // alone in recordValueAdds; the two of kind 2 make up smartValueAdds.
  for (uint8_t soort : {1, 2, 2}) {
    MyHeritageValueAdd v;
    v.personId = Familie::kPieter;
    v.kind = 1;
    v.matchKind = soort;
    v.field = static_cast<uint8_t>(soort + 3);
    ASSERT_TRUE(boom.AddValueAdd(v, true));
  }

  // Comes after all the additions above, because the constructor already reads the tree.
  PersonComplete pc(&boom, Familie::kPieter, true);

  VerwachtInvarianten(pc);
  EXPECT_EQ(pc.persoonId, Familie::kPieter);
  EXPECT_EQ(pc.persoon.persoon.baptismDate, D(1925, 6, 7));
  EXPECT_EQ(Ids(pc.ouders), (std::vector<uint32_t>{Familie::kJan, Familie::kMaria}));
  // Partners by relation date; the married one first, with its witness.
  EXPECT_EQ(Ids(pc.partners), (std::vector<uint32_t>{Familie::kEls, Familie::kSophie}));
  EXPECT_EQ(pc.huidigeRelatie, 0);
  EXPECT_EQ(pc.huidigeRelatieId, Familie::kRelatieElsPieter);
  EXPECT_EQ(pc.relaties[0].huwelijk.form, kHuwelijk);
  EXPECT_EQ(Ids(pc.relaties[0].getuigen), (std::vector<uint32_t>{Familie::kHenk}));
  EXPECT_EQ(pc.relaties[1].huwelijk.form, kSamenleven);
  EXPECT_TRUE(pc.relaties[1].getuigen.empty()) << "only marriages and registrations";

  // Children by birth, each with the partner that is its other parent and
  // that partner's kind of parenthood.
  struct Kind {
    uint32_t id;
    // Taken from the child's link with Pieter, while andereSoort comes from the link with the
    // other parent. For Bas they differ: kStief for Pieter, kBiologisch for Els.
    int32_t eigenSoort;
    uint32_t andereOuder;
    int32_t andereSoort;
  };
  // From its declaration on, the local type Kind hides the fixture's method Kind(), so links made
  // with that method have to come earlier in this test.
  const Kind verwacht[] = {
      {kBas, kStief, Familie::kEls, kBiologisch},
      {Familie::kTom, kBiologisch, Familie::kEls, kBiologisch},
      {Familie::kLisa, kBiologisch, Familie::kEls, kBiologisch},
      {Familie::kFenna, kPleeg, Familie::kEls, kPleeg},
      {Familie::kLevenloos, kBiologisch, Familie::kEls, kBiologisch},
      {Familie::kBram, kBiologisch, Familie::kSophie, kBiologisch},
      {Familie::kDaan, kBiologisch, Familie::kSophie, kAdoptie},
  };
  // Fatal, because the loop subscripts verwacht with the index of the loaded list.
  ASSERT_EQ(pc.kinderen.size(), std::size(verwacht));
  for (size_t i = 0; i < pc.kinderen.size(); ++i) {
    const PEREL& kind = pc.kinderen[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(kind.persoon.persoon.id, verwacht[i].id);
    EXPECT_EQ(kind.koppeling.subKind, verwacht[i].eigenSoort);
    EXPECT_EQ(kind.relatie.andereOuder, verwacht[i].andereOuder);
    EXPECT_EQ(kind.relatie.andereOuderSoort, verwacht[i].andereSoort);
  }
  // The list holds Pieter himself beside his brother and sister. It is sorted by id, so the check
  // does not depend on the order in which the load delivers them.
  std::vector<uint32_t> gezin = Ids(pc.gezin);
  std::sort(gezin.begin(), gezin.end());
  EXPECT_EQ(gezin, (std::vector<uint32_t>{Familie::kPieter, Familie::kWillem, Familie::kGreet}));
  EXPECT_EQ(Ids(pc.geboorteGetuigen), (std::vector<uint32_t>{Familie::kHenk}));
  EXPECT_EQ(pc.geboorteGetuigen[0].koppeling.subKind, 1);
  EXPECT_EQ(Ids(pc.overlijdenGetuigen), (std::vector<uint32_t>{Familie::kTom}));
  EXPECT_TRUE(pc.getuigenissen.empty());

  EXPECT_EQ(pc.geboorte.personId, Familie::kPieter);
  EXPECT_EQ(pc.geboorte.weight, 3500u);
  EXPECT_EQ(pc.geboorte.length, 51u);
  EXPECT_EQ(pc.geboorte.reserved8, D(1925, 6, 7)) << "copy of the baptism date";
  EXPECT_EQ(pc.geboorte.reserved24, pc.persoon.persoon.baptismPlace);
  EXPECT_EQ(pc.overlijden.personId, Familie::kPieter) << "even without a death record";
  // No death record was added for Pieter. The burial date, kind and place in it come from his
  // person record, as the baptism date and place do in the birth record above.
  EXPECT_EQ(pc.overlijden.reserved8, D(1990));
  EXPECT_EQ(pc.overlijden.marker16, kGecremeerd);
  EXPECT_EQ(pc.overlijden.reserved28, pc.persoon.persoon.burialPlace);

  // Facts by type, within a type by date.
  std::vector<std::pair<int32_t, uint32_t>> feiten;
  // The occupations were added as 1960 and then 1950 but are expected as 1950, 1960, so the order
  // of insertion does not show through.
  for (const FEIT& feit : pc.feiten) feiten.emplace_back(feit.type, feit.fromDate);
  EXPECT_EQ(feiten, (std::vector<std::pair<int32_t, uint32_t>>{
                        {kFeitAdres, D(1955)}, {kFeitBeroep, D(1950)}, {kFeitBeroep, D(1960)}}));
  ASSERT_EQ(pc.materiaal.size(), 2u);
  EXPECT_EQ(pc.huidigMateriaal, 0);
  EXPECT_EQ(pc.materiaal[0].position, 1u);
  std::vector<uint32_t> groepen;
  for (const GROEP& groep : pc.groepen) groepen.push_back(groep.groupId);
  std::sort(groepen.begin(), groepen.end());
  EXPECT_EQ(groepen, (std::vector<uint32_t>{Familie::kGroepKleineB, Familie::kGroepGroteA}));

  EXPECT_EQ(pc.match.personId, Familie::kPieter);
  EXPECT_EQ(pc.match.count, 4);
  ASSERT_EQ(pc.recordValueAdds.size(), 1u);
  EXPECT_EQ(pc.recordValueAdds[0].field, 4);
  EXPECT_EQ(pc.smartValueAdds.size(), 2u);
}

// Looks at witness links from both ends. For Henk, the witness, getuigenissen lists the persons
// whose events he attended, with the link telling which event; for Tom the same birth link yields
// Henk in geboorteGetuigen.
TEST_F(PersonCompleteTest, AWitnessSeesTheEventsItWitnessed) {
  PersonComplete henk(&boom, Familie::kHenk, true);
  VerwachtInvarianten(henk);
  // By date: the marriage of 1950, the birth registration of 1952.
  ASSERT_EQ(Ids(henk.getuigenissen), (std::vector<uint32_t>{Familie::kPieter, Familie::kTom}));
  EXPECT_EQ(henk.getuigenissen[0].koppeling.kind, kIsGetuigeHuwelijk);
  EXPECT_EQ(henk.getuigenissen[0].koppeling.relationId, Familie::kRelatieElsPieter);
  EXPECT_EQ(henk.getuigenissen[1].koppeling.kind, kIsGetuigeGeboorte);
  EXPECT_TRUE(henk.partners.empty());
  EXPECT_TRUE(henk.kinderen.empty());
  PersonComplete tom(&boom, Familie::kTom, true);
  EXPECT_EQ(Ids(tom.geboorteGetuigen), (std::vector<uint32_t>{Familie::kHenk}));
}

TEST_F(PersonCompleteTest, LoadKeepsTheLifeCourseUnlessAskedAndEmptiesTheRest) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  Levensloop rij;
  rij.persoon = Familie::kTom;
  pc.levensloop.push_back(rij);
  pc.groepPersonen.push_back(Familie::kTom);
  PERSOON_REC tom = boom.Personen().GetPersoon(Familie::kTom);
  // The maps hold plain pointers to this local record. Load has to empty them: tom is destroyed
  // before pc, as it was declared later.
  pc.uitsluiten1[Familie::kTom] = &tom;
  pc.uitsluiten2[Familie::kTom] = &tom;

  pc.Load(false);
  EXPECT_EQ(pc.levensloop.size(), 1u);
  EXPECT_TRUE(pc.groepPersonen.empty());
  EXPECT_TRUE(pc.uitsluiten1.empty());
  EXPECT_TRUE(pc.uitsluiten2.empty());
  pc.Load(true);
  EXPECT_TRUE(pc.levensloop.empty());
}

// A load finds the selected relation again by huidigeRelatieId and adjusts the index to it. Sophie
// is selected at index 1, moves to index 0 by the manual order, and stays selected. Only when her
// link is deleted does the index take over: 0 is still inside the list, and the id becomes that of
// Els's relation.
TEST_F(PersonCompleteTest, TheSelectedRelationFollowsItsIdWhenThePartnersAreReordered) {
  PersonComplete pc(&boom, Familie::kPieter, true);
  ASSERT_TRUE(pc.SelectHuidige(Tag("_RELA"), 1));
  VerwachtInvarianten(pc);
  ASSERT_EQ(pc.huidigeRelatieId, Familie::kRelatieSophiePieter);

  // Manual order with Sophie first: the selection moves with her.
  pc.SetPartnerVolgordeHandmatig();
  for (const Koppeling& k : boom.koppelingen.ToVector()) {
    if (k.personA == Familie::kPieter && k.kind == kPartner) {
      Koppeling nieuw = k;
      // Reverses the order by date, in which Els (1950) comes before Sophie (1960). Only the links
      // with Pieter as personA are changed.
      nieuw.position = k.personB == Familie::kSophie ? 1 : 2;
      int i = 0;
      // Searches with the unchanged link k, since that is what the list still holds. The index
      // found is then used to replace it in place.
      ASSERT_TRUE(ZoekKoppeling(boom.koppelingen, k, i));
      boom.koppelingen.Zet(static_cast<size_t>(i), nieuw);
    }
  }
  pc.Load(false);
  VerwachtInvarianten(pc);
  EXPECT_EQ(Ids(pc.partners), (std::vector<uint32_t>{Familie::kSophie, Familie::kEls}));
  EXPECT_EQ(pc.huidigeRelatie, 0);
  EXPECT_EQ(pc.huidigeRelatieId, Familie::kRelatieSophiePieter);

  // The selected relation gone: the index stays in the list, the id follows.
  ASSERT_TRUE(boom.DeleteKoppeling(pc.partners[0].koppeling));
  pc.Load(false);
  VerwachtInvarianten(pc);
  EXPECT_EQ(pc.huidigeRelatie, 0);
  EXPECT_EQ(pc.huidigeRelatieId, Familie::kRelatieElsPieter);
}

// The same stored number goes into weight and length, which have different limits: a weight is
// kept up to 30000 and a length up to 1000, and anything above reads as 0. So 30000 loads as
// weight 30000 and length 0, and 1001 as weight 1001 and length 0. The fields are unsigned, so a
// stored -1 is above both limits.
TEST_F(PersonCompleteTest, ImplausibleWeightsAndLengthsReadAsZero) {
  struct Geval {
    uint32_t opgeslagen;
    uint32_t gewicht;  // as loaded
    uint32_t lengte;
  };
  const Geval gevallen[] = {
      {30000, 30000, 0}, {30001, 0, 0},       {1000, 1000, 1000},
      {1001, 1001, 0},   {0xFFFFFFFFu, 0, 0},  // -1 in the record
  };
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.opgeslagen);
    GEBOORTE g;
    g.personId = Familie::kTom;
    g.weight = geval.opgeslagen;
    g.length = geval.opgeslagen;
    ASSERT_TRUE(boom.UpdateGeboorte(g));
    PersonComplete pc(&boom, Familie::kTom, true);
    EXPECT_EQ(pc.geboorte.weight, geval.gewicht);
    EXPECT_EQ(pc.geboorte.length, geval.lengte);
  }
}

// SetMateriaalIndex returns the index it really selected: the nearest one inside the list, or -1
// when the list is empty.
TEST_F(PersonCompleteTest, TheMaterialIndexStaysInsideTheList) {
  PersonComplete leeg(&boom, Familie::kTom, true);
  EXPECT_EQ(leeg.SetMateriaalIndex(2), -1) << "nothing to select";
  for (uint32_t positie : {1u, 2u, 3u}) {
    ARCHIVE a;
    a.personId = Familie::kTom;
    a.position = positie;
    ASSERT_TRUE(boom.AddMateriaal(Familie::kTom, a));
  }
  PersonComplete pc(&boom, Familie::kTom, true);
  struct Geval {
    int32_t index;
    int32_t verwacht;
  };
  // Three items give the indexes 0 to 2, so -5 becomes 0 while 3 and 99 become 2. The cases run on
  // one object; the last one shows that 0 can be chosen again after a higher index.
  for (const Geval geval : {Geval{-5, 0}, Geval{1, 1}, Geval{3, 2}, Geval{99, 2}, Geval{0, 0}}) {
    EXPECT_EQ(pc.SetMateriaalIndex(geval.index), geval.verwacht) << geval.index;
    EXPECT_EQ(pc.huidigMateriaal, geval.verwacht);
  }
  // A load keeps the selection, or clamps it when items went away.
  pc.SetMateriaalIndex(1);
  pc.Load(false);
  EXPECT_EQ(pc.huidigMateriaal, 1);
  // Both record numbers come from the list of the last load. With one item left the selected index
  // 1 is clamped to 0, and once that item is gone too it becomes -1.
  ASSERT_TRUE(boom.DeleteMateriaal(Familie::kTom, pc.materiaal[2].recordNr));
  ASSERT_TRUE(boom.DeleteMateriaal(Familie::kTom, pc.materiaal[1].recordNr));
  pc.Load(false);
  EXPECT_EQ(pc.huidigMateriaal, 0);
  ASSERT_TRUE(boom.DeleteMateriaal(Familie::kTom, pc.materiaal[0].recordNr));
  pc.Load(false);
  EXPECT_EQ(pc.huidigMateriaal, -1);
}

// A child selects the partner of the relation its link names. If the link names none, the partner
// who is the child's other parent is taken, and if there is no such partner the selection stays as
// it was. That last case still counts as success; only an index outside the list returns false.
TEST_F(PersonCompleteTest, SelectHuidigeByPartnerOrByChild) {
  // Mila's links name no relation, but her other parent is Sophie; Kim's
  // other parent Ria is no partner of Pieter.
  Persoon(kMila, "Mila", kVrouw, D(1963));
  Persoon(kKim, "Kim", kVrouw, D(1970));
  Persoon(kRia, "Ria", kVrouw, D(1945));
  Kind(kMila, Familie::kPieter, 0);
  Kind(kMila, Familie::kSophie, 0);
  Kind(kKim, Familie::kPieter, 0);
  Kind(kKim, kRia, 0);
  PersonComplete basis(&boom, Familie::kPieter, true);
  // Turns a person id into an index in the loaded list of children. For an id that is not there it
  // gives the size of the list, one past the last child, which the assertion on Kim below rules
  // out.
  const auto kind = [&basis](uint32_t id) {
    const auto ids = Ids(basis.kinderen);
    return static_cast<int32_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  };
  ASSERT_LT(static_cast<size_t>(kind(kKim)), basis.kinderen.size());
  ASSERT_EQ(basis.kinderen[static_cast<size_t>(kind(kMila))].relatie.andereOuder, Familie::kSophie);
  // 0 although Kim does have a second parent: Ria is linked to her but is no partner of Pieter.
  ASSERT_EQ(basis.kinderen[static_cast<size_t>(kind(kKim))].relatie.andereOuder, 0u);

  struct Geval {
    const char* naam;
    int32_t vooraf;  // selected partner before
    int16_t tag;
    int32_t index;
    bool resultaat;
    int32_t huidig;  // selected partner after
  };
  // The child indexes are computed from basis and used on other objects, which works because these
  // load the same person from an unchanged tree. Kim appears with each partner selected
  // beforehand, to show that her case keeps the selection rather than falling back to the first
  // partner.
  const Geval gevallen[] = {
      {"partner 1", 0, Tag("_RELA"), 1, true, 1},
      {"the partner selected already", 1, Tag("_RELA"), 1, true, 1},
      {"one past the last partner", 0, Tag("_RELA"), 2, false, 0},
      {"a negative partner index", 1, Tag("_RELA"), -1, false, 1},
      {"Daan: by the relation of his link", 0, Tag("_CHIL"), kind(Familie::kDaan), true, 1},
      {"Tom: by the relation of his link", 1, Tag("_CHIL"), kind(Familie::kTom), true, 0},
      {"Mila: by her other parent", 0, Tag("_CHIL"), kind(kMila), true, 1},
      {"Kim, a child of a non-partner", 1, Tag("_CHIL"), kind(kKim), true, 1},
      {"Kim with the other partner selected", 0, Tag("_CHIL"), kind(kKim), true, 0},
      {"one past the last child", 0, Tag("_CHIL"), static_cast<int32_t>(basis.kinderen.size()),
       false, 0},
      {"another tag changes nothing", 0, Tag("_FATH"), 1, true, 0},
  };
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    // A new object for each case, so no selection carries over from the previous one. The starting
    // partner is set with the method under test, hence the fatal check on that step.
    PersonComplete pc(&boom, Familie::kPieter, true);
    ASSERT_TRUE(pc.SelectHuidige(Tag("_RELA"), geval.vooraf));
    EXPECT_EQ(pc.SelectHuidige(geval.tag, geval.index), geval.resultaat);
    EXPECT_EQ(pc.huidigeRelatie, geval.huidig);
    VerwachtInvarianten(pc);
  }

  // Without partners a child selects nothing and is no failure.
  PersonComplete ria(&boom, kRia, true);
  // Index 0 is valid here, since Kim is Ria's child. With no partner to select, the index stays -1
  // and the call still succeeds.
  EXPECT_TRUE(ria.SelectHuidige(Tag("_CHIL"), 0));
  EXPECT_EQ(ria.huidigeRelatie, -1);
  VerwachtInvarianten(ria);
}

// A missing tree, id 0 and an unknown id must all end in the same state: default values in the
// record, empty lists, and both selected indexes at -1.
TEST_F(PersonCompleteTest, NoTreeOrNoPersonGivesAnEmptyObject) {
  struct Geval {
    const char* naam;
    Stamboom* boom;
    uint32_t id;
  };
  const Geval gevallen[] = {
      {"null tree", nullptr, Familie::kPieter},
      {"id 0", &boom, 0},
      {"an id the tree lacks", &boom, 99},
  };
  for (const Geval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    PersonComplete pc(geval.boom, geval.id, true);
    VerwachtInvarianten(pc);
    EXPECT_EQ(pc.persoon.persoon.id, 0u);
    EXPECT_EQ(pc.persoon.persoon.sex, kGeslachtOnbekend);
    EXPECT_EQ(pc.persoon.persoon.burialKind, kBegraven);
    EXPECT_EQ(pc.huidigeRelatie, -1);
    EXPECT_EQ(pc.huidigMateriaal, -1);
    EXPECT_EQ(pc.huidigeRelatieId, 0u);
    EXPECT_TRUE(pc.partners.empty() && pc.kinderen.empty() && pc.ouders.empty() &&
                pc.gezin.empty() && pc.feiten.empty() && pc.materiaal.empty() &&
                pc.relaties.empty() && pc.getuigenissen.empty());
    EXPECT_EQ(pc.match.personId, 0u);
    EXPECT_EQ(pc.SetMateriaalIndex(3), -1);
    EXPECT_FALSE(pc.SelectHuidige(Tag("_RELA"), 0));
    // With the null tree there is nothing to write to, so these two calls must return without
    // doing anything.
    pc.MoveKind(0, 1);
    pc.SetKindVolgordeHandmatig();
    EXPECT_EQ(pc.persoon.persoon.id, 0u) << "an empty object writes nothing";
  }
}

// Rows compare by date, then volgorde1, relatieId and volgorde3. In the first three cases the keys
// after the deciding one point the other way, such as 9 against 0, so a comparison that skipped
// the deciding key would fail.
TEST(Levensloop, RowsSortByDateThenTheirThreeKeys) {
  const auto rij = [](uint32_t datum, int32_t k1, uint32_t relatie, int16_t k3) {
    Levensloop r;
    r.datum = Datum(datum);
    r.volgorde1 = k1;
    r.relatieId = relatie;
    r.volgorde3 = k3;
    return r;
  };
  struct Geval {
    const char* naam;
    Levensloop a;
    Levensloop b;
  };
  // The values also pin down signedness. Read as unsigned, -1 and -2 would be large and sort last;
  // read as signed, 0x80000000 would be negative and sort before 1.
  const Geval kleiner[] = {
      {"earlier date", rij(D(1950), 9, 9, 9), rij(D(1951), 0, 0, 0)},
      {"first key, signed", rij(D(1950), -1, 9, 9), rij(D(1950), 0, 0, 0)},
      {"relation id, unsigned", rij(D(1950), 0, 1, 9), rij(D(1950), 0, 0x80000000u, 0)},
      {"third key, signed", rij(D(1950), 0, 1, -2), rij(D(1950), 0, 1, 1)},
  };
  for (const Geval& geval : kleiner) {
    SCOPED_TRACE(geval.naam);
    EXPECT_TRUE(geval.a < geval.b);
    EXPECT_FALSE(geval.b < geval.a);
  }
  const Levensloop gelijk = rij(D(1950), 1, 2, 3);
  // A row must not be less than an equal one; std::sort requires such a strict ordering.
  EXPECT_FALSE(gelijk < gelijk);
}

}  // namespace
