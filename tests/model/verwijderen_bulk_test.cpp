// Deleting persons takes every link that names them out of the link list in
// one pass, also inside a bulk scope, where the person lists are sorted
// only when persons were added.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/bulk_toevoegen.h"
#include "model/record_indexes.h"
#include "model/toevoegen_familie.h"
#include "records/codes.h"

namespace {

using fixtures::Familie;
using toevoegen_test::BoomMetFamilie;

size_t KoppelingenMet(const Stamboom& boom, uint32_t id) {
  return static_cast<size_t>(
      std::count_if(boom.koppelingen.begin(), boom.koppelingen.end(),
                    [id](const Koppeling& k) { return k.personA == id || k.personB == id; }));
}

void VerwachtBestandGelijk(Stamboom& boom) {
  EXPECT_TRUE(boom.SchrijfIndexen());
  IndexFile& f = boom.Index(Stamboom::kKoppelingIdx);
  std::vector<uint8_t> bestand(static_cast<size_t>(f.Count()) * f.entry_size());
  if (!bestand.empty()) f.ReadAll(bestand);
  EXPECT_EQ(bestand, boom.IndexBytes(Stamboom::kKoppelingIdx));
}

// A damaged tree may hold a link to the person without its mirror; it must
// not outlive the person.
TEST(DeletePersoonKoppelingen, ALinkWithoutMirrorGoesWithThePerson) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  Koppeling los;
  los.personA = Familie::kHenk;
  los.personB = Familie::kDaan;
  los.kind = kGetuigeGeboorte;
  int i = 0;
  ASSERT_FALSE(ZoekKoppeling(boom.koppelingen, los, i));
  boom.koppelingen.insert(boom.koppelingen.begin() + i, los);
  const size_t anderen = boom.koppelingen.size() - KoppelingenMet(boom, Familie::kDaan);

  boom.DeletePersoon(Familie::kDaan);

  EXPECT_EQ(KoppelingenMet(boom, Familie::kDaan), 0u);
  EXPECT_EQ(boom.koppelingen.size(), anderen);
  EXPECT_TRUE(std::is_sorted(
      boom.koppelingen.begin(), boom.koppelingen.end(),
      [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; }));
  VerwachtBestandGelijk(boom);
}

TEST(DeletePersoonKoppelingen, DeletesAndAddsInOneBulkScope) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  const size_t voor = boom.Personen().Aantal();
  {
    BulkToevoegen bulk(boom);
    boom.DeletePersoon(Familie::kPieter);
    boom.DeletePersoon(Familie::kTom);
    ASSERT_TRUE(boom.AddPersoon(t.fam.Persoon(0, "Bram", "Aalders", kMan)));
    EXPECT_TRUE(bulk.Finish());
  }
  for (uint32_t id : {Familie::kPieter, Familie::kTom}) EXPECT_EQ(KoppelingenMet(boom, id), 0u);
  // Every link left still has its mirror.
  for (const Koppeling& k : boom.koppelingen) {
    int i = 0;
    EXPECT_TRUE(ZoekKoppeling(boom.koppelingen, k.Spiegel(), i));
  }
  VerwachtBestandGelijk(boom);
  const Personen& personen = boom.Personen();
  ASSERT_EQ(personen.Alle().size(), voor - 1);
  ASSERT_EQ(personen.Zichtbaar().size(), voor - 1);
  for (size_t i = 1; i < personen.Alle().size(); ++i) {
    EXPECT_LT(personen.ComparePersonen(*personen.Alle()[i - 1], *personen.Alle()[i]), 0);
    EXPECT_EQ(personen.Zichtbaar()[i], personen.Alle()[i]);
  }
}

// A scope without added persons keeps a visible selection as it was.
TEST(DeletePersoonKoppelingen, ABulkScopeWithoutAddsKeepsTheSelection) {
  BoomMetFamilie t;
  Stamboom& boom = t.boom;
  Personen& personen = boom.Personen();
  for (uint32_t id : {Familie::kJan, Familie::kTom, Familie::kHenk, Familie::kEls}) {
    personen.RemoveFromFilter(*personen.FindPersoon(id));
  }
  const std::vector<PERSOON*> selectie(personen.Zichtbaar().begin(), personen.Zichtbaar().end());
  {
    BulkToevoegen bulk(boom);
    boom.DeletePersoon(Familie::kTom);
    EXPECT_TRUE(bulk.Finish());
  }
  EXPECT_EQ(std::vector<PERSOON*>(personen.Zichtbaar().begin(), personen.Zichtbaar().end()),
            selectie);
}

}  // namespace

namespace {

// Deleting several persons at once leaves the tree as deleting them one by
// one does, partners of one another included.
TEST(DeletePersoonKoppelingen, ManyAtOnceAsOneByOne) {
  const std::vector<uint32_t> weg = {Familie::kPieter, Familie::kEls, Familie::kDaan};
  BoomMetFamilie ineens;
  BoomMetFamilie los;
  ineens.boom.DeletePersonen(weg);
  for (uint32_t id : weg) los.boom.DeletePersoon(id);

  for (uint32_t id : weg) {
    EXPECT_EQ(KoppelingenMet(ineens.boom, id), 0u);
    EXPECT_EQ(ineens.boom.Personen().FindPersoon(id), nullptr);
  }
  EXPECT_EQ(ineens.boom.IndexBytes(Stamboom::kKoppelingIdx),
            los.boom.IndexBytes(Stamboom::kKoppelingIdx));
  for (size_t slot = 0; slot < Stamboom::kAantalIndexBestanden; ++slot) {
    EXPECT_EQ(ineens.boom.IndexBytes(slot), los.boom.IndexBytes(slot)) << slot;
  }
  const auto ids = [](const PersonenFilter& lijst) {
    std::vector<uint32_t> uit;
    for (const PERSOON* p : lijst) uit.push_back(p->id);
    return uit;
  };
  EXPECT_EQ(ids(ineens.boom.Personen().Alle()), ids(los.boom.Personen().Alle()));
  EXPECT_EQ(ids(ineens.boom.Personen().Zichtbaar()), ids(los.boom.Personen().Zichtbaar()));
  for (uint32_t id : weg) EXPECT_FALSE(ineens.boom.HeeftFeiten(id));
  VerwachtBestandGelijk(ineens.boom);
}

}  // namespace
