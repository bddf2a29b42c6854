// The batch entry points of bulk work against the single calls they stand
// for, on the family of the fixture: persons added in one write, births and
// deaths read for many persons in one pass, links added with their mirrors.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "fixtures/familie.h"
#include "model/bulk_toevoegen.h"
#include "model/record_indexes.h"
#include "model/relaties_test_util.h"
#include "records/record_codec.h"
#include "store/store_test_util.h"

namespace {

using fixtures::Familie;
using relaties_test::Link;

template <class Rec>
std::vector<uint8_t> Bytes(const Rec& r) {
  const auto b = record_codec::Encode(r);
  return {b.begin(), b.end()};
}

std::vector<uint8_t> Bestand(Stamboom& b, size_t slot) {
  b.Records(slot).Flush();
  return store_test::Bytes(b.Records(slot).path());
}

// What the single read gives, as the batch read gives it.
template <class Rec>
std::optional<Rec> Los(Stamboom& b, uint32_t id, bool (Stamboom::*lees)(uint32_t, Rec&)) {
  Rec r{};
  if (!(b.*lees)(id, r)) return std::nullopt;
  return r;
}

template <class Rec>
void VerwachtAlsLos(Stamboom& b, const std::vector<uint32_t>& ids,
                    const std::vector<std::optional<Rec>>& reeks,
                    bool (Stamboom::*lees)(uint32_t, Rec&)) {
  ASSERT_EQ(reeks.size(), ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto los = Los(b, ids[i], lees);
    ASSERT_EQ(reeks[i].has_value(), los.has_value()) << ids[i];
    if (los) EXPECT_EQ(Bytes(*reeks[i]), Bytes(*los)) << ids[i];
  }
}

TEST(Reeksen, GeboortenEnOverlijdensLezenAlsDeLosseLezing) {
  Familie f;
  Stamboom& b = f.Boom();
  // A birth and a death for every person but Greet; Tom and Truus get a
  // second, newer birth; Lisa's only birth and Daan's death are deleted
  // slots behind their index entries.
  for (uint32_t id = Familie::kJan; id <= Familie::kTruus; ++id) {
    if (id == Familie::kGreet) continue;
    GEBOORTE g{};
    g.personId = id;
    g.weight = 1000 + id;
    ASSERT_TRUE(b.AddGeboorte(g));
    OVERLIJDEN o{};
    o.personId = id;
    o.registrationDate = 2000 + id;
    b.AddOverlijden(o);  // refused for a person who has one
  }
  for (const uint32_t id : {Familie::kTom, Familie::kTruus}) {
    GEBOORTE g{};
    g.personId = id;
    g.weight = 5000 + id;
    ASSERT_TRUE(b.AddGeboorte(g));
  }
  const auto slotVan = [](const IndexArray<IndexEntry>& index, uint32_t id) {
    return std::find_if(index.begin(), index.end(),
                        [id](const IndexEntry& e) { return e.key == id; })
        ->recordNr;
  };
  ASSERT_TRUE(
      b.Records(Stamboom::kGeboorte).Delete(slotVan(b.geboorteIndex, Familie::kLisa), true));
  // Truus's newer birth is deleted: the older one behind it is not read.
  ASSERT_TRUE(
      b.Records(Stamboom::kGeboorte).Delete(slotVan(b.geboorteIndex, Familie::kTruus), true));
  ASSERT_TRUE(
      b.Records(Stamboom::kOverlijden).Delete(slotVan(b.overlijdenIndex, Familie::kDaan), true));

  // Out of order, an unknown id and an id asked twice; one person alone
  // is looked up, many take the pass over the table.
  std::vector<uint32_t> alle = {4711, Familie::kTruus, Familie::kTom};
  for (uint32_t id = Familie::kJan; id <= Familie::kTruus; ++id) alle.push_back(id);
  const std::vector<std::vector<uint32_t>> vragen = {
      alle, {Familie::kTom}, {Familie::kLisa}, {Familie::kGreet}, {}};
  for (const auto& ids : vragen) {
    SCOPED_TRACE(ids.size());
    VerwachtAlsLos(b, ids, b.LeesGeboorten(ids), &Stamboom::GetGeboorte);
    VerwachtAlsLos(b, ids, b.LeesOverlijdens(ids), &Stamboom::GetOverlijden);
  }
  // The pass finds the newest birth, as the single read does.
  const auto tom = b.LeesGeboorten(alle)[2];
  ASSERT_TRUE(tom.has_value());
  EXPECT_EQ(tom->weight, 5000u + Familie::kTom);
}

std::vector<PERSOON> NieuwePersonen(Familie& f) {
  std::vector<PERSOON> uit;
  // An id of 0 takes the next free one, also after an id given in the batch.
  for (const uint32_t id : {0u, 40u, 0u, 25u}) {
    PERSOON p = f.Persoon(id, "Nieuw", "Persoon", kMan).persoon;
    p.entryDate = 20240101;
    p.origin = kHerkomstProgramma;
    uit.push_back(p);
  }
  return uit;
}

std::vector<uint32_t> IdsInVolgorde(Familie& f) {
  std::vector<uint32_t> ids;
  for (const PERSOON* p : f.Index().Alle()) ids.push_back(p->id);
  return ids;
}

TEST(Reeksen, PersonenAlsLosseToevoegingen) {
  for (const bool bulk : {false, true}) {
    SCOPED_TRACE(bulk);
    Familie los;
    Familie reeks;
    for (const PERSOON& p : NieuwePersonen(los)) {
      PERSOON_REC rec;
      rec.persoon = p;
      ASSERT_TRUE(los.Boom().AddPersoon(rec));
    }
    {
      std::optional<BulkToevoegen> scope;
      if (bulk) scope.emplace(reeks.Boom());
      ASSERT_TRUE(reeks.Boom().AddPersonen(NieuwePersonen(reeks)));
      if (scope) ASSERT_TRUE(scope->Finish());
    }
    EXPECT_EQ(Bestand(reeks.Boom(), Stamboom::kPersoon), Bestand(los.Boom(), Stamboom::kPersoon));
    EXPECT_EQ(IdsInVolgorde(reeks), IdsInVolgorde(los));
    for (const uint32_t id : {19u, 40u, 41u, 25u}) {
      const PERSOON* p = reeks.Index().FindPersoon(id);
      ASSERT_NE(p, nullptr) << id;
      EXPECT_EQ(Bytes(*p), Bytes(*los.Index().FindPersoon(id))) << id;
    }
  }
}

TEST(Reeksen, PersonenMetEenBezetOfDubbelNummerKomenNietBinnen) {
  Familie f;
  Stamboom& b = f.Boom();
  const uint32_t slots = b.Records(Stamboom::kPersoon).Count();
  const size_t aantal = f.Index().Aantal();
  auto bezet = NieuwePersonen(f);
  bezet.back().id = Familie::kJan;
  auto dubbel = NieuwePersonen(f);
  dubbel.back().id = 40;
  for (auto& reeks : {bezet, dubbel}) {
    EXPECT_FALSE(b.AddPersonen(reeks));
    EXPECT_EQ(b.Records(Stamboom::kPersoon).Count(), slots);
    EXPECT_EQ(f.Index().Aantal(), aantal);
    EXPECT_EQ(f.Index().FindPersoon(40), nullptr);
  }
}

TEST(Reeksen, KoppelingenMetSpiegelsAlsAddKoppelingen) {
  const std::vector<Koppeling> nieuw = {
      Link(Familie::kHenk, Familie::kTruus, kPartner, 9),
      Link(Familie::kFenna, Familie::kHenk, kOuder, 9, kPleeg),
      Link(Familie::kBram, Familie::kWillem, kPartner, 8),
  };
  std::vector<Koppeling> metSpiegels;
  for (const Koppeling& k : nieuw) {
    metSpiegels.push_back(k);
    metSpiegels.push_back(k.Spiegel());
  }
  const auto kleiner = [](const Koppeling& a, const Koppeling& b) {
    return CompareKoppeling(a, b) < 0;
  };
  std::vector<Koppeling> gesorteerd = metSpiegels;
  std::sort(gesorteerd.begin(), gesorteerd.end(), kleiner);
  // Links given twice are stored once, links out of order are sorted.
  std::vector<Koppeling> dubbel = gesorteerd;
  dubbel.insert(dubbel.begin() + 2, gesorteerd[2]);
  for (const auto& reeks : {gesorteerd, metSpiegels, dubbel}) {
    Familie los;
    Familie f;
    ASSERT_TRUE(los.Boom().AddKoppelingen(nieuw));
    ASSERT_TRUE(f.Boom().AddKoppelingenMetSpiegels(reeks));
    const auto verwacht = los.Boom().koppelingen.ToVector();
    const auto gekregen = f.Boom().koppelingen.ToVector();
    ASSERT_EQ(gekregen.size(), verwacht.size());
    for (size_t i = 0; i < verwacht.size(); ++i) EXPECT_EQ(Bytes(gekregen[i]), Bytes(verwacht[i]));
    EXPECT_EQ(f.Boom().IndexBytes(Stamboom::kKoppelingIdx),
              los.Boom().IndexBytes(Stamboom::kKoppelingIdx));
  }

  // One link of the batch is stored already: nothing changes.
  Familie f;
  const auto voor = f.Boom().koppelingen.ToVector();
  std::vector<Koppeling> metBestaande = gesorteerd;
  const Koppeling bestaand =
      Link(Familie::kPieter, Familie::kEls, kPartner, Familie::kRelatieElsPieter);
  metBestaande.push_back(bestaand);
  metBestaande.push_back(bestaand.Spiegel());
  EXPECT_FALSE(f.Boom().AddKoppelingenMetSpiegels(metBestaande));
  const auto na = f.Boom().koppelingen.ToVector();
  ASSERT_EQ(na.size(), voor.size());
  for (size_t i = 0; i < voor.size(); ++i) EXPECT_EQ(Bytes(na[i]), Bytes(voor[i]));
}

}  // namespace
