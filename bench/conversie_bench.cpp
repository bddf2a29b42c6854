// The conversion of old-format trees of 10 000, 40 000 and 160 000 persons:
// couples with two children each, their partner and parent links, relation
// records and name and place texts. The counters give the time per person
// of each phase (between the step texts) and of the whole; equal figures
// across the sizes mean the conversion stays linear.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "app/progress.h"
#include "bench_sizes.h"
#include "convert/conversie.h"
#include "tests/convert/oude_boom.h"

namespace {

namespace fs = std::filesystem;
using Klok = std::chrono::steady_clock;

std::string SchrijfBoom(int64_t personen) {
  const std::string dir =
      (fs::temp_directory_path() / ("helmrod_conversie_bench_" + std::to_string(personen)))
          .string();
  fs::remove_all(dir);
  oud::Boom b(dir, "Bench");
  uint32_t rel = 1;
  for (uint32_t id = 1; id + 3 <= uint32_t(personen); id += 4) {
    b.Persoon(id, "Jan", "Vries" + std::to_string(id % 997), 1);
    b.Persoon(id + 1, "Marie", "Bakker" + std::to_string(id % 991), 0);
    b.Persoon(id + 2, "Kees", "Vries" + std::to_string(id % 997), 1);
    b.Persoon(id + 3, "Anna", "Vries" + std::to_string(id % 997), 0);
    b.Relatie(id, id + 1, rel);
    b.Koppel(id, id + 1, 1, rel);
    for (uint32_t k : {id + 2, id + 3}) {
      b.Koppel(k, id, 2, rel);
      b.Koppel(k, id + 1, 2, rel);
    }
    ++rel;
  }
  b.Write();
  return b.Basis();
}

class FaseKlok final : public Voortgang {
 public:
  void SetMax(int) override {}
  void SetPos(int) override {}
  void SetTekst(const std::string& t) override {
    Sluit();
    fase_ = t;
    begin_ = Klok::now();
  }
  bool Gestopt() override { return false; }
  void Sluit() {
    if (!fase_.empty())
      tijden[fase_] += std::chrono::duration<double>(Klok::now() - begin_).count();
    fase_.clear();
  }
  std::map<std::string, double> tijden;

 private:
  std::string fase_;
  Klok::time_point begin_;
};

void BM_Conversie(benchmark::State& state) {
  const int64_t personen = state.range(0);
  const std::string basis = SchrijfBoom(personen);
  FaseKlok klok;
  for (auto _ : state) {
    const auto u = Convert(basis, &klok, nullptr);
    klok.Sluit();
    if (!u.gelukt) state.SkipWithError(u.fout.c_str());
  }
  for (const auto& [fase, s] : klok.tijden)
    state.counters["us_per_persoon " + fase] =
        1e6 * s / double(state.iterations()) / double(personen);
  state.SetItemsProcessed(int64_t(state.iterations()) * personen);
  fs::remove_all(fs::path(basis).parent_path().parent_path());
}

const bool registered = [] {
  bench::PerSize(
      "BM_Conversie", BM_Conversie, {10000, 40000, 160000},
      [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });
  return true;
}();

}  // namespace
