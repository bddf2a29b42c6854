// The template engine over large templates: the syntax pass (which also
// merges 18 libraries) and a whole run, on lines of plain text and tags
// (about 100 bytes a line, so 10 000 lines are 1 MB) and on short lines.
// The size is the number of lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_sizes.h"
#include "records/persoon_rec.h"
#include "reports/engine/sjabloon_harnas.h"

namespace {

// Measures template throughput on files generated for each run. Maak writes a template into a
// temporary folder and counts its bytes; the benchmark then has a new engine read it in every
// iteration, and removes the folder after the loop. The syntax pass calls Controleer directly,
// while the whole run goes through DraaiSjabloon, with Waarden supplying fixed tag values in place
// of a tree. Both take the line shape as range(0) and the line count as range(1).
constexpr int kBibliotheken = 18;

const char* const kRegel =
    "Naam: _NAME _SURN [&(_NAMEFIRS)&] geslacht _SEX(\"n;m;v\") _NAME._UPPE en nog wat tekst.\n";

struct Sjabloon {
  std::filesystem::path map;
  std::string pad;
  int64_t bytes = 0;
};

// Writes the template: the lines spread over the template and its libraries.
Sjabloon Maak(int64_t regels, bool kort) {
  Sjabloon s;
  // The name holds size and shape, so 10000 long lines go to sjabloon_bench_10000m and short ones
  // to sjabloon_bench_10000k.
  s.map = std::filesystem::temp_directory_path() /
          ("sjabloon_bench_" + std::to_string(regels) + (kort ? "k" : "m"));
  std::filesystem::create_directories(s.map);
  const int delen = kort ? 1 : kBibliotheken + 1;
  std::string regel = kort ? "x _NAME\n" : kRegel;
  for (int d = 0; d < delen; ++d) {
    std::string tekst;
    // Only the main template names the libraries; a short template has one part, so this loop adds
    // nothing.
    if (d == 0)
      for (int b = 1; b < delen; ++b) tekst += "_USES(lib" + std::to_string(b) + ")\n";
    // Integer division drops the remainder: 10000 lines over 19 parts give 526 each, 9994 in all.
    for (int64_t r = 0; r < regels / delen; ++r) tekst += regel;
    s.bytes += static_cast<int64_t>(tekst.size());
    const std::string naam = d == 0 ? "t.hsj" : "lib" + std::to_string(d) + ".hsjl";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // benchmark reads it.
    std::ofstream(s.map / naam, std::ios::binary) << tekst;
  }
  s.pad = (s.map / "t.hsj").string();
  return s;
}

void Waarden(Sjab& s) {
  SjabWaarde w;
  w.tekst = "Jan";
  s.ZetVasteWaarde(Tag("_NAME"), w);
  w.tekst = "";
  s.ZetVasteWaarde(Tag("_SURN"), w);
  w.tekst = "Jan Piet";
  s.ZetVasteWaarde(Tag("_NAMEFIRS"), w);
  SjabWaarde g;
  g.soort = 0;
  g.getal = 1;
  s.ZetVasteWaarde(Tag("_SEX"), g);
}

void BM_SyntaxPass(benchmark::State& state) {
  const bool kort = state.range(0) == 1;
  const Sjabloon s = Maak(state.range(1), kort);
  int64_t tokens = 0;
  for (auto _ : state) {
    HarnasGebruiker gebruiker("");
    ExportResultaten res;
    res.sjabloon = s.pad;
    // Built anew inside the timed loop, so each pass reads and merges the libraries again.
    Sjab sjab(nullptr, gebruiker, res);
    extendedFile in(s.pad, extendedFile::kGewoon);
    in.Open("rb");
    extendedFile log(&gebruiker);
    log.Open("w");
    if (sjab.Controleer(in, log) != 0) state.SkipWithError("syntax errors");
    tokens = sjab.tokens();
  }
  // The byte count includes the libraries, not just the main template.
  state.SetBytesProcessed(state.iterations() * s.bytes);
  // Holds the count of the last pass; the flag multiplies it by the iterations, which is right
  // because every pass reads the same files.
  state.counters["tokens_per_s"] = benchmark::Counter(
      static_cast<double>(tokens), benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(s.map);
}

void BM_WholeRun(benchmark::State& state) {
  const bool kort = state.range(0) == 1;
  const Sjabloon s = Maak(state.range(1), kort);
  PERSOON_REC persoon{};
  for (auto _ : state) {
    ExportResultaten res;
    res.sjabloon = s.pad;
    // Output lands inside the template's folder, so the final remove_all clears it too.
    res.data_map = (s.map / "uit").string();
    res.uitvoer_type = "HTML";
    const HarnasUitkomst u = DraaiSjabloon(nullptr, &persoon, res, Waarden);
    if (u.fouten != 0) state.SkipWithError("errors");
    benchmark::DoNotOptimize(u.log.data());
  }
  state.SetBytesProcessed(state.iterations() * s.bytes);
  std::filesystem::remove_all(s.map);
}

// Initialising this constant registers the benchmarks before main runs.
const int registered = [] {
  auto instellen = [](benchmark::internal::Benchmark* b) {
    b->ArgNames({"short", ""})->Unit(benchmark::kMillisecond);
  };
  bench::PerSize("BM_SyntaxPass", BM_SyntaxPass, {10000, 100000}, instellen, {{0, 1}});
  bench::PerSize("BM_WholeRun", BM_WholeRun, {10000, 100000}, instellen, {{0, 1}});
  return 0;
}();

}  // namespace
