// The main window's rebuild for its current person, offscreen with no other
// window open, on synthetic trees of 10 000, 100 000 and 1 000 000 persons:
// RefreshPersoon (reload the person view, fill the fields, grids, menus,
// tabs and status bar, then let the window paint) of an ordinary person and
// of a man with 10 partners and 60 children, each followed by the write of
// the settings file that the rebuild makes; beside them that write alone.
// A rebuild reads the person's own records and links, so its time should
// not grow with the tree. Each tree is made once per size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"

namespace {

constexpr int kPartners = 10;
constexpr int kKinderen = 60;

// A synthetic tree with one man of kPartners partners and kKinderen
// children, each of one of the partners.
class GrootGezin {
 public:
  explicit GrootGezin(uint32_t personen) : familie_(personen) {
    if (!familie_.IsOpen()) std::abort();
    Stamboom& b = familie_.Tree();
    BulkToevoegen bulk(b);
    ouder_ = Voeg(kMan, 1900);
    const uint32_t eersteRelatie = b.huwelijkIndex.back().relationId + 1;
    std::vector<uint32_t> partners;
    std::vector<Koppeling> koppelingen;
    for (int i = 0; i < kPartners; ++i) {
      partners.push_back(Voeg(kVrouw, 1902 + i));
      HUWELIJK h;
      h.relationId = eersteRelatie + static_cast<uint32_t>(i);
      h.partner1 = ouder_;
      h.partner2 = partners.back();
      h.civilDate = Datum::Maak(1925 + i, 5, 1).GetWaarde();
      if (!b.SaveHuwelijk(h)) std::abort();
      koppelingen.push_back(Link(ouder_, partners.back(), kPartner, h.relationId));
    }
    for (int i = 0; i < kKinderen; ++i) {
      const uint32_t kind = Voeg(i % 2 == 0 ? kMan : kVrouw, 1926 + i / 3);
      const uint32_t relatie = eersteRelatie + static_cast<uint32_t>(i % kPartners);
      koppelingen.push_back(Link(kind, ouder_, kOuder, relatie));
      koppelingen.push_back(Link(kind, partners[i % kPartners], kOuder, relatie));
    }
    if (!b.AddKoppelingen(koppelingen) || !bulk.Finish()) std::abort();
    // An ordinary person: one with parents from the middle of the tree.
    const auto& alle = b.Personen().Alle();
    for (size_t i = alle.size() / 2; i < alle.size() && gewoon_ == 0; ++i) {
      PersonComplete p(&b, alle[i]->id, true);
      if (!p.ouders.empty() && !p.partners.empty()) gewoon_ = p.persoonId;
    }
    if (gewoon_ == 0) std::abort();
  }

  Stamboom& Boom() { return familie_.Tree(); }
  uint32_t Ouder() const { return ouder_; }
  uint32_t Gewoon() const { return gewoon_; }

 private:
  uint32_t Voeg(uint8_t geslacht, int jaar) {
    PERSOON_REC p = familie_.Persoon(geslacht, jaar);
    p.persoon.id = familie_.Tree().Personen().NextId();
    if (!familie_.Tree().AddPersoon(p)) std::abort();
    return p.persoon.id;
  }
  static Koppeling Link(uint32_t a, uint32_t b, int16_t soort, uint32_t relatie) {
    Koppeling k;
    k.personA = a;
    k.personB = b;
    k.kind = soort;
    k.relationId = relatie;
    return k;
  }

  synthetic::FamilieBoom familie_;
  uint32_t ouder_ = 0;
  uint32_t gewoon_ = 0;
};

GrootGezin& Gezin(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<GrootGezin>> bomen;
  auto& gezin = bomen[personen];
  if (!gezin) gezin = std::make_unique<GrootGezin>(static_cast<uint32_t>(personen));
  return *gezin;
}

// The settings file the rebuild writes, in a scratch folder.
const std::string& InstellingenPad() {
  static QTemporaryDir map;
  static const std::string pad = QDir(map.path()).filePath("helmrod.cfg").toStdString();
  return pad;
}

// The main window shown with the person current; RefreshPersoon and the
// paint that follows, then the settings write.
void Herbouw(benchmark::State& state, bool grootGezin) {
  GrootGezin& g = Gezin(state.range(0));
  TFrmPersoon venster;
  venster.OpenStamboom = &g.Boom();
  venster.HuidigePersoon = new PersonComplete(&g.Boom(), grootGezin ? g.Ouder() : g.Gewoon(), true);
  venster.resize(1100, 760);
  venster.show();
  venster.BuildVenster(true, true);
  QApplication::processEvents();
  if (grootGezin && venster.HuidigePersoon->kinderen.size() != kKinderen) {
    state.SkipWithError("the family is not as made");
  }
  for (auto _ : state) {
    venster.RefreshPersoon(false, true);
    QApplication::processEvents();
    SchrijfConfiguratie(Configuratie, InstellingenPad());
  }
  delete venster.HuidigePersoon;
  venster.HuidigePersoon = nullptr;
  venster.OpenStamboom = nullptr;
}

void BM_RefreshPersoonGewoon(benchmark::State& state) { Herbouw(state, false); }
void BM_RefreshPersoonGrootGezin(benchmark::State& state) { Herbouw(state, true); }

// The settings write alone: the part of a rebuild that is no window work.
void BM_InstellingenSchrijven(benchmark::State& state) {
  Gezin(state.range(0));
  for (auto _ : state) SchrijfConfiguratie(Configuratie, InstellingenPad());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  bench::PerSize("BM_RefreshPersoonGewoon", BM_RefreshPersoonGewoon, {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_RefreshPersoonGrootGezin", BM_RefreshPersoonGrootGezin,
                 {10000, 100000, 1000000}, ms);
  bench::PerSize("BM_InstellingenSchrijven", BM_InstellingenSchrijven, {10000, 100000, 1000000},
                 ms);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
