// Reading a GEDCOM file: load, decode and lex (the import's check pass) of two
// files from outside, each replicated 10, 100 and 1000 times. The size column
// is about the number of persons of the replicated file (178 and 2,145 persons
// a copy). "per_stuk" is the time per megabyte and should stay the same
// between the sizes; MB_per_s and regels_per_s are the rates. The replicated
// files are written beside this program, in the build folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_sizes.h"
#include "gedcom/format/tekenset.h"
#include "gedcom/import/gedcom_import.h"
#include "gedcom_vermenigvuldig.h"

namespace {

namespace fs = std::filesystem;

std::string LeesBestand(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The replicated file, made once per run in the build folder.
fs::path Vermenigvuldigd(const char* naam, size_t kopieen) {
  const fs::path map = fs::read_symlink("/proc/self/exe").parent_path() / "gedcom_bench";
  fs::create_directories(map);
  const fs::path pad = map / (std::string(naam) + ".x" + std::to_string(kopieen) + ".ged");
  if (!fs::exists(pad)) {
    const fs::path bron =
        fs::path(HELMROD_SOURCE_DIR) / ".." / "shared" / "fixtures" / "gedcom" / "encoding" / naam;
    const std::string groot = vermenigvuldig::Vermenigvuldig(LeesBestand(bron), kopieen);
    std::ofstream uit(pad, std::ios::binary);
    uit.write(groot.data(), static_cast<std::streamsize>(groot.size()));
  }
  return pad;
}

void Lees(benchmark::State& state, const char* naam, size_t personenPerKopie) {
  const size_t kopieen = static_cast<size_t>(state.range(0)) / personenPerKopie;
  const fs::path pad = Vermenigvuldigd(naam, kopieen);
  size_t bytes = 0, regels = 0;
  int64_t personen = 0;
  for (auto _ : state) {
    gedcom::GedcomBuffer inhoud;
    std::string fout;
    if (!gedcom::LeesGedcomBytes(pad.string(), inhoud, fout)) {
      state.SkipWithError(fout.c_str());
      return;
    }
    bytes = inhoud.size();
    gedcom::Gedcom g;
    g.Reset();
    g.Load(std::move(inhoud));
    g.Check();
    regels = g.AantalRegels();
    personen = g.countPersons;
    benchmark::DoNotOptimize(regels);
  }
  const double mb = static_cast<double>(bytes) / 1e6;
  state.counters["MB_per_s"] =
      benchmark::Counter(mb, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["regels_per_s"] = benchmark::Counter(
      static_cast<double>(regels), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_stuk"] = benchmark::Counter(
      mb, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB"] = mb;
  state.counters["personen"] = static_cast<double>(personen);
}

void BM_GedcomLezenFtm(benchmark::State& state) { Lees(state, "ansi-cp1252-ftm17.ged", 100); }
void BM_GedcomLezenBroskeep(benchmark::State& state) {
  Lees(state, "ibmpc-cp437-broskeep.ged", 1000);
}

const bool registered = [] {
  const auto zet = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(0.5);
  };
  // Sizes 1000, 10000, 100000 are 10, 100 and 1000 copies of 178 persons.
  bench::PerSize("BM_GedcomLezenFtm", BM_GedcomLezenFtm, {1000, 10000, 100000}, zet);
  // Sizes 10000 .. 1000000 are 10 .. 1000 copies of 2,145 persons.
  bench::PerSize("BM_GedcomLezenBroskeep", BM_GedcomLezenBroskeep, {10000, 100000, 1000000}, zet);
  return true;
}();

}  // namespace
