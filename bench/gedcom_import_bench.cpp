// Importing a GEDCOM file into a new tree through the dialog's road, from
// the file to complete table files on disk ("import_s"; the pack into the
// container beside it as "pak_s"), and exporting the imported tree again.
// Two files from outside, replicated; the size column is about the number
// of persons (178 and 2,145 a copy).
// "per_stuk" is the time per megabyte and should stay the same between the
// sizes.
//
// Each import runs in a child process of its own, so that its memory peak
// is that of a fresh process: piek_MiB is the child's resident peak,
// container_MiB the size of the tree it made and piek_per_container their
// ratio (the goal: at most 2). The export reports beside its own time the
// import of the same file (import_s plus pak_s, as the user waits for it)
// and export_per_import, the ratio of the two (the goal: at most 1).
// BM_GedcomImportDoel is the goal of the import time: the CP437 file 47
// times (100,815 persons, about 18 MB) imported in at most 5 seconds
// ("gehaald" 1). The replicated files are written beside this program, in
// the build folder.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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
#include "status_kb.h"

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

// What the child of an import hands back.
struct ImportMeting {
  bool gelukt = false;
  int64_t personen = 0;
  double import = 0, pak = 0;
  int64_t piekKb = 0;
  int64_t containerBytes = 0;
  char fout[256] = {};
};

// Imports ged into a new tree at doel in a child process; its resident
// peak starts from what it shares with this process.
ImportMeting ImporteerInKind(const fs::path& ged, const fs::path& doel) {
  ImportMeting m;
  int pijp[2];
  if (::pipe(pijp) != 0) return m;
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(pijp[0]);
    std::ofstream("/proc/self/clear_refs") << "5";
    gedcom::ImportOpdracht o;
    o.gedcom = ged.string();
    o.doel = doel.string();
    gedcom::Gedcom g;
    const gedcom::ImportAfloop a = gedcom::VoerImportUit(g, o, nullptr, {});
    ImportMeting uit;
    uit.gelukt = a.gelukt;
    uit.personen = a.personen;
    uit.import = a.secondenImport;
    uit.pak = a.secondenPak;
    uit.piekKb = StatusKb("VmHWM");
    std::error_code ec;
    uit.containerBytes = static_cast<int64_t>(fs::file_size(doel, ec));
    std::strncpy(uit.fout, a.fout.c_str(), sizeof uit.fout - 1);
    const bool goed = ::write(pijp[1], &uit, sizeof uit) == static_cast<ssize_t>(sizeof uit);
    std::_Exit(goed ? 0 : 1);
  }
  ::close(pijp[1]);
  if (kind > 0) {
    if (::read(pijp[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m = ImportMeting{};
    int status = 0;
    ::waitpid(kind, &status, 0);
  }
  ::close(pijp[0]);
  if (!m.gelukt && m.fout[0] == 0) std::strncpy(m.fout, "import mislukt", sizeof m.fout - 1);
  return m;
}

void Import(benchmark::State& state, const fs::path& ged, double doelSeconden) {
  const double mb = static_cast<double>(fs::file_size(ged)) / 1e6;
  ImportMeting m;
  double import = 0, pak = 0;
  int64_t piekKb = 0, n = 0;
  for (auto _ : state) {
    m = ImporteerInKind(ged, Doel());
    if (!m.gelukt) {
      state.SkipWithError(m.fout);
      break;
    }
    state.SetIterationTime(m.import + m.pak);
    import += m.import;
    pak += m.pak;
    piekKb = std::max(piekKb, m.piekKb);
    ++n;
  }
  if (n == 0 || !m.gelukt) return;
  state.counters["MB_per_s"] =
      benchmark::Counter(mb, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["personen_per_s"] = benchmark::Counter(
      static_cast<double>(m.personen), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_stuk"] = benchmark::Counter(
      mb, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB"] = mb;
  state.counters["personen"] = static_cast<double>(m.personen);
  state.counters["import_s"] = import / static_cast<double>(n);
  state.counters["pak_s"] = pak / static_cast<double>(n);
  const double container = static_cast<double>(m.containerBytes) / 1048576.0;
  state.counters["piek_MiB"] = static_cast<double>(piekKb) / 1024.0;
  state.counters["container_MiB"] = container;
  state.counters["piek_per_container"] =
      container > 0 ? static_cast<double>(piekKb) / 1024.0 / container : 0;
  if (doelSeconden > 0) {
    state.counters["doel_s"] = doelSeconden;
    state.counters["gehaald"] = import / static_cast<double>(n) <= doelSeconden ? 1 : 0;
  }
}

void Export(benchmark::State& state, const fs::path& ged) {
  const fs::path doel = Doel();
  const ImportMeting m = ImporteerInKind(ged, doel);
  if (!m.gelukt) {
    state.SkipWithError(m.fout);
    return;
  }
  Stamboom boom(nullptr, true);
  if (!boom.Open(doel.string())) {
    state.SkipWithError("de stamboom gaat niet open");
    return;
  }
  std::vector<uint32_t> personen;
  for (const PERSOON* p : boom.Personen().Zichtbaar()) personen.push_back(p->id);
  const fs::path uit = BenchMap() / "export.ged";
  int64_t bytes = 0;
  double uitvoer = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto van = std::chrono::steady_clock::now();
    GeenVoortgang voortgang;
    gedcom::GedcomExporter exporter(boom, gedcom::ExportOpties{});
    const gedcom::ExportResultaat r = exporter.Export(uit.string(), personen, voortgang, {});
    if (!r.Gereed()) {
      state.SkipWithError(r.Kop().c_str());
      break;
    }
    uitvoer += std::chrono::duration<double>(std::chrono::steady_clock::now() - van).count();
    ++n;
    bytes = static_cast<int64_t>(fs::file_size(uit));
  }
  if (n > 0) {
    state.counters["export_s"] = uitvoer / static_cast<double>(n);
    state.counters["import_s"] = m.import + m.pak;
    state.counters["export_per_import"] = uitvoer / static_cast<double>(n) / (m.import + m.pak);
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
  Import(state, Vermenigvuldigd(kFtm, Kopieen(state, 178)), 0);
}
void BM_GedcomImportBroskeep(benchmark::State& state) {
  Import(state, Vermenigvuldigd(kBroskeep, Kopieen(state, 2145)), 0);
}
void BM_GedcomExportFtm(benchmark::State& state) {
  Export(state, Vermenigvuldigd(kFtm, Kopieen(state, 178)));
}
void BM_GedcomExportBroskeep(benchmark::State& state) {
  Export(state, Vermenigvuldigd(kBroskeep, Kopieen(state, 2145)));
}
// 47 copies of 2,145 persons: 100,815, in the 100000 column.
void BM_GedcomImportDoel(benchmark::State& state) {
  Import(state, Vermenigvuldigd(kBroskeep, 47), 5.0);
}

const bool registered = [] {
  const auto zet = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();
  };
  const auto import = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
  };
  // Sizes 1000 .. 100000 are 5 .. 561 copies of 178 persons.
  bench::PerSize("BM_GedcomImportFtm", BM_GedcomImportFtm, {1000, 10000, 100000}, import);
  bench::PerSize("BM_GedcomExportFtm", BM_GedcomExportFtm, {1000, 10000, 100000}, zet);
  // Sizes 10000 .. 1000000 are 4 .. 466 copies of 2,145 persons.
  bench::PerSize("BM_GedcomImportBroskeep", BM_GedcomImportBroskeep, {10000, 100000, 1000000},
                 import);
  bench::PerSize("BM_GedcomExportBroskeep", BM_GedcomExportBroskeep, {10000, 100000, 1000000}, zet);
  bench::PerSize("BM_GedcomImportDoel", BM_GedcomImportDoel, {100000},
                 [](benchmark::internal::Benchmark* b) {
                   b->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
                 });
  return true;
}();

}  // namespace
