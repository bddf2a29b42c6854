// The synthetic trees of the benchmarks that work on a tree file: each
// size made once and kept as a container in $HELMROD_BENCH_TREES (default
// build-release/bench-trees), every run on a copy of it; and the peak of
// the resident memory of a measured part.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "model/stamboom.h"
#include "status_kb.h"
#include "synthetic_family_tree.h"

namespace bench {

namespace fs = std::filesystem;

// The seed of every cached tree.
inline constexpr uint32_t kZaad = 5;

// The peak of the resident memory from its construction on.
class Piek {
 public:
  Piek() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = StatusKb("VmRSS");
  }
  void Meld(benchmark::State& state) const {
    const int64_t piek = StatusKb("VmHWM");
    state.counters["piek_MiB"] = static_cast<double>(piek) / 1024.0;
    state.counters["extra_MiB"] = static_cast<double>(std::max<int64_t>(0, piek - start_)) / 1024.0;
  }

 private:
  int64_t start_ = 0;
};

inline fs::path BomenMap() {
  const char* map = std::getenv("HELMROD_BENCH_TREES");
  return fs::absolute(map && *map ? fs::path(map) : fs::path("build-release/bench-trees"));
}

inline fs::path Gecachet(size_t n) { return BomenMap() / std::to_string(n) / "Synth.hrdf"; }

// Makes the tree of n persons and saves its container; the time of the
// making alone. The container is kept in the cache.
inline double MaakBoom(size_t n) {
  const auto van = std::chrono::steady_clock::now();
  synthetic::FamilieBoom boom(n, kZaad);
  const double tijd = std::chrono::duration<double>(std::chrono::steady_clock::now() - van).count();
  if (!boom.IsOpen() || !boom.Tree().Save("")) std::abort();
  const fs::path doel = Gecachet(n);
  fs::create_directories(doel.parent_path());
  const fs::path tijdelijk = doel.string() + ".nieuw";
  fs::copy_file(boom.Tree().Folder() + boom.Tree().Naam() + ".hrdf", tijdelijk,
                fs::copy_options::overwrite_existing);
  fs::rename(tijdelijk, doel);
  return tijd;
}

// A scratch folder holding a copy of the cached container of n persons.
class Kopie {
 public:
  explicit Kopie(size_t n) {
    static int teller = 0;
    map_ = fs::temp_directory_path() /
           ("helmrod_schaal_" + std::to_string(::getpid()) + "_" + std::to_string(teller++));
    fs::create_directories(map_);
    if (!fs::exists(Gecachet(n))) MaakBoom(n);
    fs::copy_file(Gecachet(n), Pad());
  }
  ~Kopie() {
    std::error_code ec;
    fs::remove_all(map_, ec);
  }
  Kopie(const Kopie&) = delete;
  Kopie& operator=(const Kopie&) = delete;
  std::string Pad() const { return (map_ / "Synth.hrdf").string(); }

 private:
  fs::path map_;
};

// The cached tree of n persons, made in a child process when missing, so
// that the making leaves this process as it was.
inline bool ZorgVoorBoom(size_t n) {
  if (fs::exists(Gecachet(n))) return true;
  const pid_t kind = ::fork();
  if (kind < 0) return false;
  if (kind == 0) {
    MaakBoom(n);
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(Gecachet(n));
}

}  // namespace bench
