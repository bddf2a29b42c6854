// Importing a GEDCOM file into a new tree through the dialog's road, from
// the file to complete table files on disk ("import_s"; the pack into the
// container beside it as "pak_s"), and exporting the imported tree again.
// Two files from outside, each replicated 10, 100 and 1000 times; the size
// column is about the number of persons (178 and 2,145 a copy). "per_stuk"
// is the time per megabyte and should stay the same between the sizes.
// BM_GedcomImportDoel is the goal: the CP437 file 47 times (100,815 persons,
// about 18 MB) imported in at most 5 seconds ("gehaald" 1). The replicated
// files are written beside this program, in the build folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/progress.h"
#include "bench_sizes.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom/import/import_rit.h"
#include "gedcom_vermenigvuldig.h"
#include "model/personen.h"
#include "model/stamboom.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchMap() {
  const fs::path map = fs::read_symlink("/proc/self/exe").parent_path() / "gedcom_bench";
  fs::create_directories(map);
  return map;
}

std::string LeesBestand(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The replicated file, made once in the build folder.
fs::path Vermenigvuldigd(const char* naam, size_t kopieen) {
  const fs::path pad = BenchMap() / (std::string(naam) + ".x" + std::to_string(kopieen) + ".ged");
  if (!fs::exists(pad)) {
    const fs::path bron =
        fs::path(HELMROD_SOURCE_DIR) / ".." / "shared" / "fixtures" / "gedcom" / "encoding" / naam;
    const std::string groot = vermenigvuldig::Vermenigvuldig(LeesBestand(bron), kopieen);
    std::ofstream uit(pad, std::ios::binary);
    uit.write(groot.data(), static_cast<std::streamsize>(groot.size()));
  }
  return pad;
}

fs::path Doel() {
  const fs::path doel = BenchMap() / "import.hrdf";
  std::error_code ec;
  fs::permissions(doel, fs::perms::owner_write, fs::perm_options::add, ec);
  fs::remove(doel, ec);
  fs::remove(BenchMap() / "import.log", ec);
  return doel;
}

gedcom::ImportAfloop Importeer(benchmark::State& state, const fs::path& ged, const fs::path& doel) {
  gedcom::ImportOpdracht o;
  o.gedcom = ged.string();
  o.doel = doel.string();
  gedcom::Gedcom g;
  gedcom::ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, {});
  if (!a.gelukt) state.SkipWithError(a.fout.c_str());
  return a;
}

void Import(benchmark::State& state, const fs::path& ged, double doelSeconden) {
  const double mb = static_cast<double>(fs::file_size(ged)) / 1e6;
  gedcom::ImportAfloop a;
  double import = 0, pak = 0;
  int64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path doel = Doel();
    state.ResumeTiming();
    a = Importeer(state, ged, doel);
    import += a.secondenImport;
    pak += a.secondenPak;
    ++n;
  }
  if (n == 0 || !a.gelukt) return;
  state.counters["MB_per_s"] =
      benchmark::Counter(mb, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["personen_per_s"] = benchmark::Counter(
      static_cast<double>(a.personen), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_stuk"] = benchmark::Counter(
      mb, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB"] = mb;
  state.counters["personen"] = static_cast<double>(a.personen);
  state.counters["import_s"] = import / static_cast<double>(n);
  state.counters["pak_s"] = pak / static_cast<double>(n);
  if (doelSeconden > 0) {
    state.counters["doel_s"] = doelSeconden;
    state.counters["gehaald"] = import / static_cast<double>(n) <= doelSeconden ? 1 : 0;
  }
}

void Export(benchmark::State& state, const fs::path& ged) {
  const fs::path doel = Doel();
  const gedcom::ImportAfloop a = Importeer(state, ged, doel);
  if (!a.gelukt) return;
  Stamboom boom(nullptr, true);
  if (!boom.Open(doel.string())) {
    state.SkipWithError("de stamboom gaat niet open");
    return;
  }
  std::vector<uint32_t> personen;
  for (const PERSOON* p : boom.Personen().Zichtbaar()) personen.push_back(p->id);
  const fs::path uit = BenchMap() / "export.ged";
  int64_t bytes = 0;
  for (auto _ : state) {
    GeenVoortgang voortgang;
    gedcom::GedcomExporter exporter(boom, gedcom::ExportOpties{});
    const gedcom::ExportResultaat r = exporter.Export(uit.string(), personen, voortgang, {});
    if (!r.Gereed()) {
      state.SkipWithError(r.Kop().c_str());
      break;
    }
    bytes = static_cast<int64_t>(fs::file_size(uit));
  }
  const double mb = static_cast<double>(bytes) / 1e6;
  state.counters["MB_per_s"] =
      benchmark::Counter(mb, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["personen_per_s"] = benchmark::Counter(
      static_cast<double>(personen.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_stuk"] = benchmark::Counter(
      static_cast<double>(personen.size()) / 1e3,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["personen"] = static_cast<double>(personen.size());
  boom.Close();
}

constexpr const char* kFtm = "ansi-cp1252-ftm17.ged";
constexpr const char* kBroskeep = "ibmpc-cp437-broskeep.ged";

size_t Kopieen(benchmark::State& state, size_t perKopie) {
  return static_cast<size_t>(state.range(0)) / perKopie;
}

void BM_GedcomImportFtm(benchmark::State& state) {
  Import(state, Vermenigvuldigd(kFtm, Kopieen(state, 100)), 0);
}
void BM_GedcomImportBroskeep(benchmark::State& state) {
  Import(state, Vermenigvuldigd(kBroskeep, Kopieen(state, 1000)), 0);
}
void BM_GedcomExportFtm(benchmark::State& state) {
  Export(state, Vermenigvuldigd(kFtm, Kopieen(state, 100)));
}
void BM_GedcomExportBroskeep(benchmark::State& state) {
  Export(state, Vermenigvuldigd(kBroskeep, Kopieen(state, 1000)));
}
// 47 copies of 2,145 persons: 100,815, in the 100000 column.
void BM_GedcomImportDoel(benchmark::State& state) {
  Import(state, Vermenigvuldigd(kBroskeep, 47), 5.0);
}

const bool registered = [] {
  const auto zet = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
  };
  // Sizes 1000 .. 100000 are 10 .. 1000 copies of 178 persons.
  bench::PerSize("BM_GedcomImportFtm", BM_GedcomImportFtm, {1000, 10000, 100000}, zet);
  bench::PerSize("BM_GedcomExportFtm", BM_GedcomExportFtm, {1000, 10000, 100000}, zet);
  // Sizes 10000 .. 1000000 are 10 .. 1000 copies of 2,145 persons.
  bench::PerSize("BM_GedcomImportBroskeep", BM_GedcomImportBroskeep, {10000, 100000, 1000000}, zet);
  bench::PerSize("BM_GedcomExportBroskeep", BM_GedcomExportBroskeep, {10000, 100000, 1000000}, zet);
  bench::PerSize("BM_GedcomImportDoel", BM_GedcomImportDoel, {100000},
                 [](benchmark::internal::Benchmark* b) {
                   b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
                 });
  return true;
}();

}  // namespace
