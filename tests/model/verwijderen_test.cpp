/*
 * Deletes persons from a family tree and checks that nothing still refers to them, while what
 * belongs to others stays. The main test first attaches records of many kinds to one person,
 * deletes that person and then calls VerwachtNietsVan, which searches the arrays, conditions,
 * groups and header and compares the index files with the arrays. The other tests use ids that
 * belong to nobody and a person hidden by the privacy check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/toevoegen_familie.h"
#include "records/codes.h"
#include "records/conditie.h"
#include "records/feit.h"
#include "records/groep.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;
using toevoegen_test::BoomMetFamilie;

// Every index array and its file hold no entry that names the person.
void VerwachtNietsVan(Stamboom& boom, uint32_t id) {
  for (const Koppeling& k : boom.koppelingen) {
    EXPECT_NE(k.personA, id);
    EXPECT_NE(k.personB, id);
  }
  // These four indexes share one entry type, in which the key is the id of the person.
  for (const auto* index :
       {&boom.geboorteIndex, &boom.overlijdenIndex, &boom.feitIndex, &boom.materiaalIndex}) {
    for (const IndexEntry& e : *index) EXPECT_NE(e.key, id);
  }
  // A relation names two persons, so the id has to be absent on both sides.
  for (const HuwelijkIndexEntry& e : boom.huwelijkIndex) {
    EXPECT_NE(e.partner1, id);
    EXPECT_NE(e.partner2, id);
  }
  for (const MatchIndexEntry& e : boom.matchIndex) EXPECT_NE(e.personId, id);
  for (const ValueAddIndexEntry& e : boom.valueAddIndex) EXPECT_NE(e.personId, id);
  std::vector<Conditie> condities;
  // Group number 0 does not limit the result to one group: the main test finds Tom's condition in
  // group 1 this way.
  boom.GetCondities(0, condities);
  for (const Conditie& c : condities) EXPECT_NE(c.referencePersonId, id);
  for (const auto& k : boom.Groepen().Groepen()) {
    const auto& ids = k->Ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "groep " << k->GroepId();
  }
  EXPECT_EQ(boom.Personen().FindPersoon(id), nullptr);
  // A cleared header field holds 0, so these two checks only make sense for a real, nonzero id.
  EXPECT_NE(boom.Header().lastPersonId, id);
  EXPECT_NE(boom.Header().referencePersonId, id);
  // The index files on disk hold exactly the arrays.
  for (size_t slot = 0; slot < Stamboom::kAantalIndexBestanden; ++slot) {
    // The arrays are written out before the file is read, so the comparison does not depend on
    // when an index was last saved.
    EXPECT_TRUE(boom.SchrijfIndexen());
    IndexFile& f = boom.Index(slot);
    std::vector<uint8_t> bestand(static_cast<size_t>(f.Count()) * f.entry_size());
    if (!bestand.empty()) f.ReadAll(bestand);
    EXPECT_EQ(bestand, boom.IndexBytes(slot)) << f.alias();
  }
}

// Sets a single choice and leaves the others at their defaults. The main test uses only the keuze
// part and passes the person separately.
Conditie Verwanten(uint32_t referentie) {
  Conditie c;
  c.referencePersonId = referentie;
  c.keuze.composition1 = verwanten_vlag::k1Nazaten;
  return c;
}

TEST(DeletePersoon, TakesEverythingThatRefersToThePerson) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  const uint32_t pieter = Familie::kPieter;

  GEBOORTE g;
  g.personId = pieter;
  ASSERT_TRUE(boom.AddGeboorte(g));
  OVERLIJDEN o;
  o.personId = pieter;
  ASSERT_TRUE(boom.AddOverlijden(o));
  // Two facts, so that a delete which stops after the first one is noticed.
  for (int i = 0; i < 2; ++i) {
    FEIT f;
    f.personId = pieter;
    f.type = kFeitBeroep;
    ASSERT_TRUE(boom.AddFeit(pieter, f));
  }
  FEIT vanTom;
  vanTom.personId = Familie::kTom;
  ASSERT_TRUE(boom.AddFeit(Familie::kTom, vanTom));
  ARCHIVE foto;
  foto.personId = pieter;
  ASSERT_TRUE(boom.AddMateriaal(pieter, foto));
  MyHeritageMatch m;
  m.personId = pieter;
  m.kind = 1;
  ASSERT_TRUE(boom.AddMatch(m, true));
  // The two records differ only in matchKind, and both have to go with the person.
  for (uint8_t soort : {0, 2}) {
    MyHeritageValueAdd v;
    v.personId = pieter;
    v.kind = 1;
    v.matchKind = soort;
    ASSERT_TRUE(boom.AddValueAdd(v, true));
  }

  // Group 1 holds Pieter and Tom and composes Pieter's relatives twice and
  // Tom's once; group 2 has no members and composes Pieter's relatives.
  GROEP a;
  a.kind = kGroepVast;
  ASSERT_TRUE(boom.AddGroep(a));
  GROEP b;
  b.kind = kGroepVast;
  ASSERT_TRUE(boom.AddGroep(b));
  ASSERT_TRUE(boom.AddVerwantenConditie(a.groupId, pieter, Verwanten(pieter).keuze));
  ASSERT_TRUE(boom.AddVerwantenConditie(a.groupId, Familie::kTom, Verwanten(Familie::kTom).keuze));
  ASSERT_TRUE(boom.AddVerwantenConditie(a.groupId, pieter, Verwanten(pieter).keuze));
  // Group 2 cannot be found through its members, so this condition only disappears if the
  // conditions themselves are searched for the person.
  ASSERT_TRUE(boom.AddVerwantenConditie(b.groupId, pieter, Verwanten(pieter).keuze));
  Koppel& leden = boom.Groepen().Nieuw(a.groupId);
  leden.Add(pieter);
  leden.Add(Familie::kTom);
  boom.Groepen().Save();

  boom.Header().lastPersonId = pieter;
  boom.Header().referencePersonId = pieter;
  std::vector<uint32_t> vergeten;
  // Collects the ids in a list instead of setting a flag, so that the check below also fails if
  // the callback runs twice.
  boom.verwijderUitHistorie = [&](uint32_t id) { vergeten.push_back(id); };
  // Read before the delete, because afterwards the person can no longer be found to ask for the
  // slot.
  const uint32_t slot = boom.Personen().FindPersoon(pieter)->recordNr;

  boom.DeletePersoon(pieter);

  VerwachtNietsVan(boom, pieter);
  EXPECT_EQ(vergeten, std::vector<uint32_t>{pieter});
  EXPECT_EQ(boom.Header().lastPersonId, 0u);
  EXPECT_EQ(boom.Header().referencePersonId, 0u);
  PERSOON p;
  EXPECT_FALSE(t.LeesSlot(slot, p));
  // Both relations went with their partner links.
  for (uint32_t r : {Familie::kRelatieElsPieter, Familie::kRelatieSophiePieter}) {
    EXPECT_TRUE(std::none_of(boom.huwelijkIndex.begin(), boom.huwelijkIndex.end(),
                             [r](const HuwelijkIndexEntry& e) { return e.relationId == r; }));
  }
  // What belongs to others stays: Tom's fact, membership and composition,
  // the children's links to their mothers.
  EXPECT_TRUE(boom.HeeftFeiten(Familie::kTom));
  EXPECT_TRUE(boom.IsPersoonInGroep(Familie::kTom, a.groupId));
  std::vector<Conditie> condities;
  boom.GetCondities(0, condities);
  // Of the four conditions added, the three about Pieter are gone and Tom's is left.
  ASSERT_EQ(condities.size(), 1u);
  EXPECT_EQ(condities[0].referencePersonId, Familie::kTom);
  EXPECT_EQ(boom.GetKoppelingTussen(Familie::kTom, Familie::kEls, kOuder).personB, Familie::kEls);
  EXPECT_EQ(boom.GetKoppelingTussen(Familie::kDaan, Familie::kSophie, kOuder).personB,
            Familie::kSophie);

  // A new person who gets the id inherits nothing.
  PERSOON_REC nieuw;
  // An id still in use is refused, so a successful add also shows that the id has been freed.
  // Anything left under the old id would now turn up as belonging to the new person.
  nieuw.persoon.id = pieter;
  ASSERT_TRUE(boom.AddPersoon(nieuw));
  EXPECT_FALSE(boom.HeeftFeiten(pieter));
  EXPECT_FALSE(boom.HeeftKoppelingen(pieter));
  EXPECT_EQ(boom.GetMatchVanPersoon(pieter, 1).personId, 0u);
}

TEST(DeletePersoon, AnUnknownIdChangesNothing) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  const auto links = boom.koppelingen.size();
  const auto slots = boom.Records(Stamboom::kPersoon).Count();
  const auto aantal = boom.Personen().Aantal();
  bool geroepen = false;
  boom.verwijderUitHistorie = [&](uint32_t) { geroepen = true; };
  boom.DeletePersoon(999);
  // 0 is what a record without an id of its own carries, so it must not match anyone either.
  boom.DeletePersoon(0);
  EXPECT_EQ(boom.koppelingen.size(), links);
  EXPECT_EQ(boom.Records(Stamboom::kPersoon).Count(), slots);
  EXPECT_EQ(boom.Personen().Aantal(), aantal);
  EXPECT_FALSE(geroepen);
}

TEST(DeletePersoon, APersonTheFilterWithholdsIsDeletedWhole) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  {
    // The block switches the check back before the final search. With it still on, a filtered
    // lookup such as GetPersoon would give the empty record for a person who is still there.
    toevoegen_test::Privacy privacy;
    // Lisa, born 1955 and living, is withheld while a publishing run has
    // the check on; her lookup then gives the empty record.
    PrivacycontroleScope controle(0);
    ASSERT_EQ(boom.Personen().GetPersoon(Familie::kLisa).persoon.id, 0u);
    boom.DeletePersoon(Familie::kLisa);
    // The delete must leave the setting as it found it, even though it has to reach a withheld
    // person.
    EXPECT_EQ(GeenPrivacycontrole, 0);
  }
  VerwachtNietsVan(boom, Familie::kLisa);
}

}  // namespace
