// The batch entry points of bulk work against the single calls they stand
// for, on the family of the fixture: persons added in one write, births and
// deaths read for many persons in one pass, links added with their mirrors,
// relations read in one pass and added in one write.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "fixtures/familie.h"
#include "model/bulk_toevoegen.h"
#include "model/record_indexes.h"
#include "model/relaties_test_util.h"
#include "model/toevoegen_familie.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "store/index_journaal.h"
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
    static_cast<void>(b.AddOverlijden(o));  // refused for a person who has one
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
  // An id far beyond the others spreads them too far for a table by id.
  std::vector<uint32_t> verspreid = alle;
  verspreid.push_back(0xF0000000u);
  const std::vector<std::vector<uint32_t>> vragen = {
      alle, verspreid, {Familie::kTom}, {Familie::kLisa}, {Familie::kGreet}, {}};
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

HUWELIJK Relatie(uint32_t id, uint32_t partner1, uint32_t partner2) {
  HUWELIJK h{};
  h.relationId = id;
  h.partner1 = partner1;
  h.partner2 = partner2;
  h.form = 1;
  h.civilDate = 19000101 + id;
  h.note = id;
  return h;
}

TEST(Reeksen, HuwelijkenLezenAlsGetHuwelijk) {
  toevoegen_test::BoomMetFamilie t;
  Stamboom& b = t.boom;
  // Twenty relations beside the family's, one with Tom, whom the filter
  // hides; the record of relation 15 is a deleted slot behind its entry.
  for (uint32_t id = 10; id < 30; ++id) {
    ASSERT_TRUE(
        b.SaveHuwelijk(Relatie(id, id == 12 ? Familie::kTom : Familie::kJan, Familie::kAnna)));
  }
  for (const HuwelijkIndexEntry& e : b.huwelijkIndex) {
    if (e.relationId == 15) ASSERT_TRUE(b.Records(Stamboom::kHuwelijk).Delete(e.recordNr, true));
  }
  // Out of order, an unknown id and an id asked twice; one relation alone
  // is looked up, many take the pass over the table.
  std::vector<Koppeling> alle = {Link(Familie::kTom, Familie::kAnna, kPartner, 12),
                                 Link(Familie::kHenk, Familie::kTruus, kPartner, 4711),
                                 Link(Familie::kTom, Familie::kAnna, kPartner, 12)};
  for (uint32_t id = 29; id >= 10; --id)
    alle.push_back(Link(Familie::kJan, Familie::kAnna, kPartner, id));
  alle.push_back(Link(Familie::kPieter, Familie::kEls, kPartner, Familie::kRelatieElsPieter));
  const std::vector<std::vector<Koppeling>> vragen = {alle, {alle[0]}, {alle[1]}, {alle[5]}, {}};
  for (const int modus : {0, 1, 2}) {
    SCOPED_TRACE(modus);
    std::optional<toevoegen_test::Privacy> privacy;
    if (modus > 0) {
      privacy.emplace(modus == 1 ? toevoegen_test::Privacy::kUitsluiten
                                 : toevoegen_test::Privacy::kAlleenNaam);
    }
    PrivacycontroleScope controle(0);
    for (const auto& links : vragen) {
      SCOPED_TRACE(links.size());
      const std::vector<HUWELIJK> reeks = b.LeesHuwelijken(links);
      ASSERT_EQ(reeks.size(), links.size());
      for (size_t i = 0; i < links.size(); ++i) {
        HUWELIJK los{};
        b.GetHuwelijk(links[i].relationId, links[i].personA, links[i].personB, los);
        EXPECT_EQ(Bytes(reeks[i]), Bytes(los)) << links[i].relationId;
      }
    }
  }
}

TEST(Reeksen, HuwelijkenToevoegenAlsSaveHuwelijk) {
  // A few go into the index one by one, more in one merge, the most in
  // more than one run of the table; ids out of order.
  for (const size_t aantal : {3u, 100u, 4096u + 10}) {
    SCOPED_TRACE(aantal);
    std::vector<HUWELIJK> nieuw;
    for (size_t k = 0; k < aantal; ++k) {
      const auto id = static_cast<uint32_t>(100 + (k * 7919) % aantal);
      nieuw.push_back(Relatie(id, Familie::kJan, k % 3 == 0 ? 0u : Familie::kAnna));
    }
    Familie los;
    Familie f;
    // Thousands of single saves go to memory, not each to the disk.
    if (aantal > 4096) los.Boom().SetDirectMode(false, false);
    for (const HUWELIJK& h : nieuw) ASSERT_TRUE(los.Boom().SaveHuwelijk(h));
    ASSERT_TRUE(f.Boom().AddHuwelijken(nieuw));
    EXPECT_EQ(Bestand(f.Boom(), Stamboom::kHuwelijk), Bestand(los.Boom(), Stamboom::kHuwelijk));
    EXPECT_EQ(f.Boom().IndexBytes(Stamboom::kHuwelijkIdx),
              los.Boom().IndexBytes(Stamboom::kHuwelijkIdx));
  }

  Familie f;
  Stamboom& b = f.Boom();
  const auto zonderPartner = [&b] {
    std::vector<uint32_t> ids;
    b.zonderPartner.VoorPersoon(
        Familie::kJan, b.huwelijkIndex,
        [&ids](const HuwelijkIndexEntry& e) { ids.push_back(e.relationId); });
    return ids;
  };
  ASSERT_TRUE(zonderPartner().empty());
  const uint32_t slots = b.Records(Stamboom::kHuwelijk).Count();
  const auto index = b.IndexBytes(Stamboom::kHuwelijkIdx);
  // A relation id that is stored, or given twice: nothing is added.
  const std::vector<HUWELIJK> geweigerd[] = {
      {Relatie(50, Familie::kJan, 0), Relatie(Familie::kRelatieJanMaria, Familie::kJan, 0)},
      {Relatie(50, Familie::kJan, 0), Relatie(50, Familie::kJan, 0)},
  };
  for (const auto& reeks : geweigerd) {
    EXPECT_FALSE(b.AddHuwelijken(reeks));
    EXPECT_EQ(b.Records(Stamboom::kHuwelijk).Count(), slots);
    EXPECT_EQ(b.IndexBytes(Stamboom::kHuwelijkIdx), index);
  }
  // An index file that cannot be written: the entries go, the slots are
  // marked deleted.
  platform::InjectFault(platform::FaultOp::Write, IndexJournaal::kExtensie);
  EXPECT_FALSE(b.AddHuwelijken(std::vector<HUWELIJK>{Relatie(50, Familie::kJan, 0)}));
  platform::ClearFaults();
  EXPECT_EQ(b.IndexBytes(Stamboom::kHuwelijkIdx), index);
  std::vector<uint8_t> slot(HUWELIJK::kSize);
  EXPECT_EQ(b.Records(Stamboom::kHuwelijk).Count(), slots + 1);
  EXPECT_FALSE(b.Records(Stamboom::kHuwelijk).Read(slot, slots));
  EXPECT_TRUE(zonderPartner().empty());
  // The relations without a second partner follow the batch.
  ASSERT_TRUE(b.AddHuwelijken(std::vector<HUWELIJK>{Relatie(51, Familie::kJan, 0),
                                                    Relatie(52, Familie::kJan, Familie::kAnna)}));
  EXPECT_EQ(zonderPartner(), std::vector<uint32_t>{51});
}

}  // namespace
