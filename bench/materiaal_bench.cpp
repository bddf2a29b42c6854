// The material commands on synthetic trees, for a person with fifty items:
// linking a file that lies in the material folder behind the middle item
// (every later item gets its new order written) and "Vooraan" on the last
// item (all fifty are rewritten), each with the reload of the person that
// the window's rebuild makes. What a pass changed is undone untimed, so that
// every pass sees the same tree. BM_MateriaalRecordsSchrijven is the write
// of fifty material records alone, the share of the format in both.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "app/vraag.h"
#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "mainwin/materiaal_regels.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/stamboom_header.h"
#include "synthetic_family_tree.h"

namespace {

constexpr int kItems = 50;

struct Opzet {
  explicit Opzet(size_t n) : familie(n) {
    if (!familie.IsOpen()) std::abort();
    Stamboom& b = familie.Tree();
    map = std::filesystem::temp_directory_path() /
          ("helmrod_materiaal_bench_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    std::filesystem::create_directories(map);
    bestand = (map / "nieuw.jpg").string();
    std::ofstream(bestand) << "x";
    synthetic::Vereist(StamboomHeader::SetTekst(b.Header().materialFolder, map.string() + "/"),
                       "SetTekst");
    PERSOON_REC nieuw = familie.Persoon(kMan, 1950);
    nieuw.persoon.id = b.Personen().NextId();
    if (!b.AddPersoon(nieuw)) std::abort();
    persoon = nieuw.persoon.id;
    TxtFile* pool = b.Pool(PoolSlot(kPoolMateriaal));
    for (int i = 0; i < kItems; ++i) {
      ARCHIVE a;
      a.personId = persoon;
      a.path = pool->AddText("foto" + std::to_string(i) + ".jpg", true);
      a.description = pool->AddText("Foto " + std::to_string(i), true);
      a.flags = ARCHIVE::kPubliek;
      a.kind = kFoto;
      a.position = static_cast<uint32_t>(i);
      if (!b.AddMateriaal(persoon, a)) std::abort();
    }
  }
  ~Opzet() {
    std::error_code ec;
    std::filesystem::remove_all(map, ec);
  }
  synthetic::FamilieBoom familie;
  std::filesystem::path map;
  std::string bestand;
  uint32_t persoon = 0;
};

Opzet& Boom(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Opzet>> bomen;
  auto& o = bomen[n];
  if (!o) o = std::make_unique<Opzet>(static_cast<size_t>(n));
  return *o;
}

void BM_MateriaalKoppelen(benchmark::State& state) {
  const PrivacycontroleScope filter(1);
  Opzet& o = Boom(state.range(0));
  Stamboom& b = o.familie.Tree();
  PersonComplete p(&b, o.persoon, true);
  if (p.materiaal.size() != kItems) state.SkipWithError("geen vijftig items");
  materiaal::KoppelKeuzes keuzes;
  keuzes.kiesBestand = [&](const std::string&) { return std::optional<std::string>(o.bestand); };
  keuzes.buitenMap = [] { return 2; };
  for (auto _ : state) {
    p.SetMateriaalIndex(kItems / 2);
    if (!materiaal::MateriaalCommandos(b, p).Koppel(keuzes)) state.SkipWithError("niet gekoppeld");
    p.Load(false);
    state.PauseTiming();
    // Out again, with the old orders.
    const ARCHIVE nieuw = p.materiaal[static_cast<size_t>(p.huidigMateriaal)];
    synthetic::Vereist(b.DeleteMateriaal(o.persoon, nieuw.recordNr), "DeleteMateriaal");
    for (ARCHIVE a : p.materiaal) {
      if (a.recordNr == nieuw.recordNr || a.position <= nieuw.position) continue;
      --a.position;
      synthetic::Vereist(b.UpdateMateriaal(a), "UpdateMateriaal");
    }
    p.Load(false);
    state.ResumeTiming();
  }
  bench::PerCommando(state);
}

void BM_MateriaalVooraan(benchmark::State& state) {
  const PrivacycontroleScope filter(1);
  Opzet& o = Boom(state.range(0));
  Stamboom& b = o.familie.Tree();
  PersonComplete p(&b, o.persoon, true);
  for (auto _ : state) {
    p.SetMateriaalIndex(kItems - 1);
    if (!materiaal::MateriaalCommandos(b, p).Herorden(materiaal::Herordening::Vooraan)) {
      state.SkipWithError("niet verplaatst");
    }
    p.Load(false);
    state.PauseTiming();
    p.SetMateriaalIndex(0);
    materiaal::MateriaalCommandos(b, p).Herorden(materiaal::Herordening::Achteraan);
    p.Load(false);
    state.ResumeTiming();
  }
  bench::PerCommando(state);
}

void BM_MateriaalRecordsSchrijven(benchmark::State& state) {
  const PrivacycontroleScope filter(1);
  Opzet& o = Boom(state.range(0));
  Stamboom& b = o.familie.Tree();
  std::vector<ARCHIVE> items;
  b.GetMateriaal(o.persoon, items);
  uint32_t stap = 0;
  for (auto _ : state) {
    // Every write must differ from the record on disk, or it is skipped.
    stap ^= 1000;
    for (ARCHIVE a : items) {
      a.position += stap;
      synthetic::Vereist(b.UpdateMateriaal(a), "UpdateMateriaal");
    }
  }
  bench::PerCommando(state);
}

const bool registered = [] {
  bench::RegistreerCommandos({{"BM_MateriaalKoppelen", BM_MateriaalKoppelen},
                              {"BM_MateriaalVooraan", BM_MateriaalVooraan},
                              {"BM_MateriaalRecordsSchrijven", BM_MateriaalRecordsSchrijven}});
  return true;
}();

}  // namespace
