// The web site that the report wizard's description makes (whole tree,
// surname and initial-letter index, the program's own fragment files), run
// headless over synthetic trees of 1,000 to 100,000 persons. Prints the
// pages written per second ("paginas_per_s"), which should not fall as the
// tree grows, the flushes to the disk per run ("flushes"): one, however
// many pages, and the system calls per page ("aanroepen_per_pagina") of one
// more run, counted by strace attached to this process (-1 without strace).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_sizes.h"
#include "een_boom.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io_observer.h"
#include "platform/folders.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/wizard_web.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"

extern char** environ;

namespace {

bool AlleDradenGevolgd(const std::vector<std::string>& draden) {
  for (const std::string& tid : draden) {
    std::ifstream status("/proc/self/task/" + tid + "/status");
    std::string regel;
    bool gevolgd = false;
    while (std::getline(status, regel)) {
      if (regel.rfind("TracerPid:", 0) == 0) gevolgd = std::stol(regel.substr(10)) != 0;
    }
    if (!gevolgd) return false;
  }
  return true;
}

// The system calls of every thread of this process while werk runs, as
// strace -c counts them; -1 when strace is missing or may not attach.
int64_t SysteemAanroepen(const std::function<void()>& werk) {
  const std::string uit = (std::filesystem::temp_directory_path() /
                           ("wizard_web_bench_strace_" + std::to_string(::getpid())))
                              .string();
  std::vector<std::string> draden;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
    draden.push_back(e.path().filename().string());
  std::vector<std::string> woorden{"strace", "-c", "-f", "-o", uit};
  for (const std::string& tid : draden) {
    woorden.push_back("-p");
    woorden.push_back(tid);
  }
  std::vector<char*> argv;
  for (std::string& w : woorden) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acties;
  posix_spawn_file_actions_init(&acties);
  posix_spawn_file_actions_addopen(&acties, 2, "/dev/null", O_WRONLY, 0);
  pid_t strace = 0;
  const int fout = posix_spawnp(&strace, "strace", &acties, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acties);
  if (fout != 0) return -1;
  // Yama's ptrace scope lets only an ancestor trace: strace is a child.
  ::prctl(PR_SET_PTRACER, strace, 0, 0, 0);
  const auto tot = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!AlleDradenGevolgd(draden)) {
    int staat = 0;
    if (std::chrono::steady_clock::now() > tot || ::waitpid(strace, &staat, WNOHANG) != 0) {
      ::kill(strace, SIGKILL);
      ::waitpid(strace, &staat, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  werk();
  ::kill(strace, SIGINT);
  int staat = 0;
  ::waitpid(strace, &staat, 0);
  // The summary's last line: "100.00 seconds usecs/call calls [errors] total".
  std::ifstream in(uit);
  std::string regel;
  int64_t aanroepen = -1;
  while (std::getline(in, regel)) {
    std::istringstream woord(regel);
    std::vector<std::string> delen;
    for (std::string w; woord >> w;) delen.push_back(w);
    if (delen.size() >= 5 && delen.back() == "total") aanroepen = std::stoll(delen[3]);
  }
  std::filesystem::remove(uit);
  return aanroepen;
}

void BM_WizardWebsite(benchmark::State& state) {
  synthetic::FamilieBoom& familie = bench::EenBoom(state.range(0));
  Stamboom& boom = familie.Tree();
  const std::filesystem::path map = std::filesystem::temp_directory_path() /
                                    ("wizard_web_bench_" + std::to_string(state.range(0)));
  std::filesystem::remove_all(map);
  std::filesystem::create_directories(map / "uitvoer");
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, (map / "uitvoer").string());

  WizardWebKeuzes keuzes;
  keuzes.plaats = platform::PathToProgramText((map / "uitvoer" / "site").string());
  keuzes.extraNaam = true;
  keuzes.extraHoofd = true;
  WizardMappen mappen;
  mappen.fragmenten = platform::ProgramDataFolder() + "/Helmrod bestanden";
  std::string beschrijving;
  if (!WizardWebTekst(beschrijving, mappen, keuzes)) {
    state.SkipWithError("fragments missing");
    return;
  }
  const std::string sjabloon = (map / "site.hsj").string();
  if (!platform::WriteWholeFileAtomic(sjabloon, beschrijving.data(), beschrijving.size())) {
    state.SkipWithError("cannot write the description");
    return;
  }

  const auto site = [&]() -> HarnasUitkomst {
    ExportResultaten res;
    res.sjabloon = sjabloon;
    res.data_map = (map / "uitvoer").string();
    res.uniek_nummer = [] { return 1u; };
    PERSOON_REC start = boom.Personen().GetPersoon(1);
    return DraaiSjabloon(&boom, &start, res);
  };
  size_t paginas = 0;
  const uint64_t flushes = platform::FlushCount();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(map / "uitvoer" / "site");
    state.ResumeTiming();
    const HarnasUitkomst u = site();
    if (u.fouten != 0) {
      state.SkipWithError(u.log.substr(0, 300).c_str());
      break;
    }
    paginas += u.bestanden.size();
  }
  const uint64_t flushes_na = platform::FlushCount();
  // Once more, outside the timing, with its system calls counted.
  std::filesystem::remove_all(map / "uitvoer" / "site");
  size_t geteld = 0;
  const int64_t aanroepen = SysteemAanroepen([&] { geteld = site().bestanden.size(); });
  state.counters["aanroepen_per_pagina"] =
      aanroepen < 0 || geteld == 0 ? -1.0
                                   : static_cast<double>(aanroepen) / static_cast<double>(geteld);
  state.counters["paginas_per_s"] =
      benchmark::Counter(static_cast<double>(paginas), benchmark::Counter::kIsRate);
  state.counters["flushes"] = static_cast<double>(flushes_na - flushes) /
                              static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["paginas"] =
      static_cast<double>(paginas) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  std::error_code fout;
  std::filesystem::remove_all(map, fout);
}

const bool registered = [] {
  bench::PerSize("BM_WizardWebsite", BM_WizardWebsite, {1000, 10000, 100000},
                 [](benchmark::internal::Benchmark* b) {
                   b->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
                 });
  return true;
}();

}  // namespace
