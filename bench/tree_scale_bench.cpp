// A tree's whole life at 1 000, 10 000, 100 000 and 1 000 000 persons:
// making it (the synthetic family tree of tools/, in one bulk scope),
// opening it (unpack and load), saving it (pack) and closing it; single
// edits in the open tree with the index files written through as the
// program does (add a person, add a link, change a fact, delete a person),
// the first of each kind in a tree just opened (at once, and once the person
// sort of the open is done) and the first save after an open, with the
// flushes (fdatasync and folder fsync), file opens, writes and page faults
// per edit; the same edits 10 000 at a time in one bulk scope, the
// whole-index rewrites those edits need, the person sort and relation
// queries. bewaar is a steady save (one save before it).
//
// Every benchmark is named "<what>/<persons>" and reports its peak memory:
// piek_MiB is the resident peak of the process during the measured part,
// extra_MiB that peak above the resident size at its start (the peak is
// reset before each measurement through /proc/self/clear_refs).
//
// Open is timed in a fresh process per run (this program started again with
// --open-kind): in a process that has built or opened a tree before, the
// freed heap is already touched and the open takes half the time a user
// sees. Its peak is that process's whole peak. Open ends where the first
// window could show, with the person sort still running on its thread;
// gesorteerd_ms is the time until that sort is done too (open and sort
// joined), piek_gesorteerd_MiB the process's peak then. open_generaties
// opens with the generation counts as first sort key.
//
// Each tree is made once per size and kept as a container in
// $HELMROD_BENCH_TREES (default build-release/bench-trees); every benchmark
// works on a copy of it. scripts/bench runs one size per process and prints
// the table with the ratios between the sizes.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_sizes.h"
#include "gecachte_boom.h"
#include "generaties_voorop.h"
#include "model/bulk_toevoegen.h"
#include "model/personen.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "persoon_keuze.h"
#include "platform/file_io_observer.h"
#include "platform/large_memory.h"
#include "records/codes.h"
#include "records/feit.h"
#include "status_kb.h"
#include "synthetic_family_tree.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Klok = std::chrono::steady_clock;

constexpr uint32_t kZaad = 5;
constexpr size_t kBulk = 10000;

using bench::Kopie;
using bench::MaakBoom;
using bench::Piek;
using bench::ZorgVoorBoom;

double Seconden(Klok::time_point van) {
  return std::chrono::duration<double>(Klok::now() - van).count();
}

// A copy of the cached tree, opened as the program opens a tree.
class OpenBoom {
 public:
  explicit OpenBoom(size_t n) : kopie_(n), boom_(std::make_unique<Stamboom>(nullptr, true)) {
    if (!boom_->Open(kopie_.Pad())) std::abort();
  }
  Stamboom& Boom() { return *boom_; }
  // Persons spread over the whole tree, the same for every run; ids that
  // were deleted are passed over.
  uint32_t Persoon(uint64_t i) { return bench::VerspreidePersoon(boom_->Personen(), i); }

 private:
  Kopie kopie_;
  std::unique_ptr<Stamboom> boom_;
};

// One open tree shared by the edit and query benchmarks of a size; the
// edits stay in it, as they would in a session.
OpenBoom& Gedeeld(size_t n) {
  static size_t maat = 0;
  static std::unique_ptr<OpenBoom> boom;
  if (!boom || maat != n) {
    boom.reset();
    boom = std::make_unique<OpenBoom>(n);
    maat = n;
  }
  return *boom;
}

void PerStuk(benchmark::State& state, size_t stuks) {
  state.counters["per_stuk"] =
      benchmark::Counter(static_cast<double>(stuks), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// --- Whole-tree operations -------------------------------------------------

void Maak(benchmark::State& state, size_t n) {
  Piek piek;
  for (auto _ : state) state.SetIterationTime(MaakBoom(n));
  piek.Meld(state);
}

constexpr const char* kOpenKind = "--open-kind";

// The sort keys of open_generaties: generation counts, then the names.
constexpr const char* kGeneratiesSleutel = "generaties";

// The child of Open: opens the tree at pad (with the generation counts as
// first sort key when asked) and prints the seconds of the
// open, the resident peak and the peak above the start, in KiB, then the
// seconds and the peak once the person sort is done as well. The tree is
// left open; the process ends at once.
int OpenInKind(const char* pad, bool generaties) {
  if (generaties) {
    synthetic::ZetGeneratiesVoorop();
  }
  Stamboom boom(nullptr, true);
  const int64_t start = StatusKb("VmRSS");
  const auto van = Klok::now();
  if (!boom.Open(pad)) return 2;
  const double tijd = Seconden(van);
  const int64_t piek = StatusKb("VmHWM");
  boom.Personen().WachtOpSortering();
  const double gesorteerd = Seconden(van);
  const int64_t piekGesorteerd = StatusKb("VmHWM");
  std::cout << tijd << ' ' << piek << ' ' << (piek - start) << ' ' << gesorteerd << ' '
            << piekGesorteerd << std::endl;
  std::_Exit(0);
}

// This program's own file, to start it again.
std::string DitProgramma() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).string();
}

// Runs this program as the child of Open on the container at pad; false
// when it failed.
bool OpenInNieuwProces(const std::string& pad, bool generaties, double& tijd, int64_t& piekKb,
                       int64_t& extraKb, double& gesorteerd, int64_t& piekGesorteerdKb) {
  int pijp[2];
  if (::pipe(pijp) != 0) return false;
  const std::string programma = DitProgramma();
  posix_spawn_file_actions_t acties;
  posix_spawn_file_actions_init(&acties);
  posix_spawn_file_actions_adddup2(&acties, pijp[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&acties, pijp[0]);
  std::string a0 = programma, a1 = kOpenKind, a2 = pad, a3 = kGeneratiesSleutel;
  char* argv[] = {a0.data(), a1.data(), a2.data(), generaties ? a3.data() : nullptr, nullptr};
  pid_t kind = 0;
  const int fout = posix_spawn(&kind, programma.c_str(), &acties, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&acties);
  ::close(pijp[1]);
  std::string uit;
  char buf[256];
  for (ssize_t r; fout == 0 && (r = ::read(pijp[0], buf, sizeof buf)) > 0;)
    uit.append(buf, static_cast<size_t>(r));
  ::close(pijp[0]);
  if (fout != 0) return false;
  int status = 0;
  ::waitpid(kind, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::istringstream in(uit);
  return static_cast<bool>(in >> tijd >> piekKb >> extraKb >> gesorteerd >> piekGesorteerdKb);
}

void OpenMet(benchmark::State& state, size_t n, bool generaties) {
  int64_t piekKb = 0;
  int64_t extraKb = 0;
  int64_t piekGesorteerdKb = 0;
  std::vector<double> gesorteerdeTijden;
  if (!ZorgVoorBoom(n)) state.SkipWithError("boom niet gemaakt");
  for (auto _ : state) {
    Kopie kopie(n);
    double tijd = 0;
    int64_t piek = 0;
    int64_t extra = 0;
    double gesorteerd = 0;
    int64_t piekGesorteerd = 0;
    if (!OpenInNieuwProces(kopie.Pad(), generaties, tijd, piek, extra, gesorteerd,
                           piekGesorteerd)) {
      state.SkipWithError("openen mislukt");
      break;
    }
    state.SetIterationTime(tijd);
    piekKb = std::max(piekKb, piek);
    extraKb = std::max(extraKb, extra);
    piekGesorteerdKb = std::max(piekGesorteerdKb, piekGesorteerd);
    gesorteerdeTijden.push_back(gesorteerd);
  }
  state.counters["piek_MiB"] = static_cast<double>(piekKb) / 1024.0;
  state.counters["extra_MiB"] = static_cast<double>(extraKb) / 1024.0;
  state.counters["piek_gesorteerd_MiB"] = static_cast<double>(piekGesorteerdKb) / 1024.0;
  if (!gesorteerdeTijden.empty()) {
    std::sort(gesorteerdeTijden.begin(), gesorteerdeTijden.end());
    state.counters["gesorteerd_ms"] = gesorteerdeTijden[gesorteerdeTijden.size() / 2] * 1000.0;
  }
}

void Open(benchmark::State& state, size_t n) { OpenMet(state, n, false); }
void OpenGeneraties(benchmark::State& state, size_t n) { OpenMet(state, n, true); }

// A steady save: the first save after the open unpacked nothing yet and
// costs more (eerste_bewaar), so one goes before the timing.
void Bewaar(benchmark::State& state, size_t n) {
  OpenBoom& b = Gedeeld(n);
  if (!b.Boom().Save("")) state.SkipWithError("bewaren mislukt");
  Piek piek;
  for (auto _ : state) {
    const auto van = Klok::now();
    if (!b.Boom().Save("")) state.SkipWithError("bewaren mislukt");
    state.SetIterationTime(Seconden(van));
  }
  piek.Meld(state);
}

// The first save straight after an open, each in a fresh copy, with its
// flushes (fdatasync and folder fsync).
void EersteBewaar(benchmark::State& state, size_t n) {
  uint64_t flushes = 0;
  Piek piek;
  for (auto _ : state) {
    OpenBoom b(n);
    const uint64_t f0 = platform::FlushCount() + platform::FolderFlushCount();
    const auto van = Klok::now();
    if (!b.Boom().Save("")) state.SkipWithError("bewaren mislukt");
    state.SetIterationTime(Seconden(van));
    flushes += platform::FlushCount() + platform::FolderFlushCount() - f0;
  }
  piek.Meld(state);
  state.counters["flushes"] =
      benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
}

void Sluit(benchmark::State& state, size_t n) {
  Piek piek;
  for (auto _ : state) {
    OpenBoom b(n);
    const auto van = Klok::now();
    b.Boom().Close();
    state.SetIterationTime(Seconden(van));
  }
  piek.Meld(state);
}

// The container's bytes copied as they are, for comparison with open and
// save.
void Kopieer(benchmark::State& state, size_t n) {
  Kopie bron(n);
  const std::string doel = bron.Pad() + ".kopie";
  for (auto _ : state) {
    const auto van = Klok::now();
    fs::copy_file(bron.Pad(), doel, fs::copy_options::overwrite_existing);
    state.SetIterationTime(Seconden(van));
  }
  state.counters["MiB"] = static_cast<double>(fs::file_size(bron.Pad())) / (1024.0 * 1024.0);
}

// --- Edits -------------------------------------------------------------------

// A new person like an existing one, without id.
PERSOON_REC NieuwePersoon(OpenBoom& b, uint64_t i) {
  return bench::NieuwePersoonZoals(b.Boom().Personen(), b.Persoon(i));
}

// A witness link between two persons far apart.
Koppeling NieuweKoppeling(OpenBoom& b, uint64_t i) {
  Koppeling k;
  k.personA = b.Persoon(i);
  k.personB = b.Persoon(i + 500009);
  if (k.personB == k.personA) k.personB = b.Persoon(i + 1);
  k.kind = kIsGetuigeGeboorte;
  k.subKind = static_cast<int32_t>(i % 1000);  // keeps the keys apart
  return k;
}

// The first fact of a person with facts, changed so that it differs from
// what is stored.
bool GewijzigdFeit(OpenBoom& b, uint64_t& i, FEIT& feit) {
  std::vector<FEIT> feiten;
  for (int poging = 0; poging < 1000; ++poging, ++i) {
    b.Boom().GetFeiten(b.Persoon(i), feiten, -1, false);
    if (feiten.empty()) continue;
    feit = feiten.front();
    feit.fromDate = feit.fromDate + 1;
    ++i;
    return true;
  }
  return false;
}

enum class Bewerking { kPersoon, kKoppeling, kFeit, kVerwijder };

// One edit; false when it failed.
bool Bewerk(OpenBoom& b, Bewerking soort, uint64_t& i) {
  switch (soort) {
    case Bewerking::kPersoon:
      return b.Boom().AddPersoon(NieuwePersoon(b, i++));
    case Bewerking::kKoppeling:
      return b.Boom().AddKoppeling(NieuweKoppeling(b, i++));
    case Bewerking::kFeit: {
      FEIT f;
      return GewijzigdFeit(b, i, f) && b.Boom().UpdateFeit(f);
    }
    case Bewerking::kVerwijder:
      b.Boom().DeletePersoon(b.Persoon(i++));
      return true;
  }
  return false;
}

// The edits after the first, apart in a profile.
[[gnu::noinline]] bool BewerkDaarna(OpenBoom& b, Bewerking soort, uint64_t& i) {
  const bool goed = Bewerk(b, soort, i);
  benchmark::ClobberMemory();  // no tail call: a frame of its own
  return goed;
}

// Each benchmark keeps its own run of persons, so that edits of one kind
// do not meet those of another.
uint64_t& Teller(Bewerking soort) {
  static uint64_t tellers[4] = {1, 100003, 200003, 300007};
  return tellers[static_cast<int>(soort)];
}

// The minor page faults of this thread so far (not those of the person
// sort): a first write to a page of a file view or of fresh memory.
uint64_t Paginafouten() {
  rusage r{};
  ::getrusage(RUSAGE_THREAD, &r);
  return static_cast<uint64_t>(r.ru_minflt);
}

// What edits cost the disk: flushes to it (fdatasync and folder fsync),
// files opened and writes, per edit from its construction on; and the
// page faults.
class Schijf {
 public:
  Schijf()
      : flushes_(Flushes()),
        opens_(platform::OpenCount()),
        writes_(platform::WriteCount()),
        fouten_(Paginafouten()) {}
  void Meld(benchmark::State& state) const {
    const auto per = [](uint64_t n) {
      return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["flushes"] = per(Flushes() - flushes_);
    state.counters["opens"] = per(platform::OpenCount() - opens_);
    state.counters["writes"] = per(platform::WriteCount() - writes_);
    state.counters["paginafouten"] = per(Paginafouten() - fouten_);
  }

 private:
  static uint64_t Flushes() { return platform::FlushCount() + platform::FolderFlushCount(); }
  uint64_t flushes_;
  uint64_t opens_;
  uint64_t writes_;
  uint64_t fouten_;
};

void Enkel(benchmark::State& state, size_t n, Bewerking soort) {
  OpenBoom& b = Gedeeld(n);
  uint64_t& i = Teller(soort);
  Piek piek;
  Schijf schijf;
  for (auto _ : state) {
    if (!Bewerk(b, soort, i)) state.SkipWithError("bewerking mislukt");
  }
  schijf.Meld(state);
  piek.Meld(state);
}

// What a user does between two edits, as far as the caches and the page
// tables are concerned: a walk over memory of other work, page by page,
// that leaves none of the edit's own lines and translations behind.
class AnderWerk {
 public:
  AnderWerk() : data_(static_cast<uint8_t*>(platform::AllocateLarge(kBytes))) {
    platform::GewonePaginas(data_, kBytes);
    std::memset(data_, 1, kBytes);
  }
  ~AnderWerk() { platform::FreeLarge(data_, kBytes); }
  AnderWerk(const AnderWerk&) = delete;
  AnderWerk& operator=(const AnderWerk&) = delete;
  void Doe() {
    uint64_t som = 0;
    for (size_t k = 0; k < kBytes; k += 64) som += data_[k];
    benchmark::DoNotOptimize(som);
  }

 private:
  static constexpr size_t kBytes = size_t{128} << 20;
  uint8_t* data_;
};

// The median of five edits of a kind, each after other work when ander is
// given, else one straight after the other.
double MediaanDaarna(OpenBoom& b, Bewerking soort, uint64_t& i, benchmark::State& state,
                     AnderWerk* ander) {
  std::array<double, 5> tijden{};
  for (double& t : tijden) {
    if (ander) ander->Doe();
    const auto v = Klok::now();
    if (!BewerkDaarna(b, soort, i)) state.SkipWithError("bewerking mislukt");
    t = Seconden(v);
  }
  std::ranges::sort(tijden);
  return tijden[tijden.size() / 2];
}

// The first edit of a kind in a tree just opened, each time in a fresh
// copy: what the user's first change costs. At once after the open (the
// edit may wait for the person sort), or once that sort is done
// (gesorteerd): what the edit itself costs the first time, beside the
// median of the five edits straight after it (volgende_us) and of five
// more, each after other work (volgende_koud_us).
void Eerste(benchmark::State& state, size_t n, Bewerking soort, bool gesorteerd) {
  uint64_t flushes = 0;
  uint64_t opens = 0;
  uint64_t writes = 0;
  uint64_t fouten = 0;
  double volgende = 0;
  double volgendeKoud = 0;
  AnderWerk ander;
  for (auto _ : state) {
    OpenBoom b(n);
    if (gesorteerd) b.Boom().Personen().WachtOpSortering();
    uint64_t i = Teller(soort);
    const uint64_t f0 = platform::FlushCount() + platform::FolderFlushCount();
    const uint64_t o0 = platform::OpenCount();
    const uint64_t w0 = platform::WriteCount();
    const uint64_t p0 = Paginafouten();
    const auto van = Klok::now();
    if (!Bewerk(b, soort, i)) state.SkipWithError("bewerking mislukt");
    state.SetIterationTime(Seconden(van));
    flushes += platform::FlushCount() + platform::FolderFlushCount() - f0;
    opens += platform::OpenCount() - o0;
    writes += platform::WriteCount() - w0;
    fouten += Paginafouten() - p0;
    // The edits after it, in the same tree: what the first is held to.
    volgende += MediaanDaarna(b, soort, i, state, nullptr);
    volgendeKoud += MediaanDaarna(b, soort, i, state, &ander);
  }
  const auto per = [](uint64_t x) {
    return benchmark::Counter(static_cast<double>(x), benchmark::Counter::kAvgIterations);
  };
  state.counters["volgende_us"] =
      benchmark::Counter(volgende * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["volgende_koud_us"] =
      benchmark::Counter(volgendeKoud * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["flushes"] = per(flushes);
  state.counters["opens"] = per(opens);
  state.counters["writes"] = per(writes);
  state.counters["paginafouten"] = per(fouten);
}

// A small tree cannot lose 10 000 persons: there half of them go.
size_t BulkAantal(size_t n, Bewerking soort) {
  if (soort != Bewerking::kVerwijder) return kBulk;
  return std::min(kBulk, n / 2);
}

void Bulk(benchmark::State& state, size_t n, Bewerking soort) {
  OpenBoom& b = Gedeeld(n);
  uint64_t& i = Teller(soort);
  const size_t aantal = BulkAantal(n, soort);
  Piek piek;
  for (auto _ : state) {
    BulkToevoegen bulk(b.Boom());
    if (soort == Bewerking::kVerwijder) {
      // Likewise the persons to delete: the link list is walked once.
      std::vector<uint32_t> ids;
      ids.reserve(aantal);
      for (size_t k = 0; k < aantal; ++k) ids.push_back(b.Persoon(i++));
      b.Boom().DeletePersonen(ids);
    } else if (soort == Bewerking::kKoppeling) {
      // Bulk work hands its links over at once: one pass over the list.
      std::vector<Koppeling> links;
      links.reserve(aantal);
      for (size_t k = 0; k < aantal; ++k) links.push_back(NieuweKoppeling(b, i++));
      if (!b.Boom().AddKoppelingen(links)) state.SkipWithError("bewerking mislukt");
    } else {
      for (size_t k = 0; k < aantal; ++k) {
        if (!Bewerk(b, soort, i)) state.SkipWithError("bewerking mislukt");
      }
    }
    if (!bulk.Finish()) state.SkipWithError("indexen niet geschreven");
  }
  piek.Meld(state);
  PerStuk(state, aantal);
  state.counters["aantal"] = static_cast<double>(aantal);
}

// The rewrite of one whole index file from its array, which the file format
// asks of every change of that index outside a bulk scope.
void Herschrijf(benchmark::State& state, size_t n, Stamboom::IndexSlot slot) {
  OpenBoom& b = Gedeeld(n);
  Piek piek;
  for (auto _ : state) {
    if (!b.Boom().Index(slot).Save(b.Boom().IndexBytes(slot), true))
      state.SkipWithError("schrijven mislukt");
  }
  piek.Meld(state);
}

// --- Sort and queries ------------------------------------------------------

void Sorteer(benchmark::State& state, size_t n) {
  OpenBoom& b = Gedeeld(n);
  Personen& index = b.Boom().Personen();
  PersonenSortering anders;
  anders.sleutels.fill(0);
  anders.sleutels[0] = 19;
  const PersonenSortering standaard;
  Piek piek;
  for (auto _ : state) {
    state.PauseTiming();
    index.SortPersonen(anders);
    state.ResumeTiming();
    index.SortPersonen(standaard);
  }
  piek.Meld(state);
  PerStuk(state, index.Aantal());
}

// The children of a person, and the brothers and sisters (the children of
// the person's parents).
void Relaties(benchmark::State& state, size_t n) {
  OpenBoom& b = Gedeeld(n);
  PERSOON_RELATIE kinderen;
  PERSOON_RELATIE ouders;
  PERSOON_RELATIE broers;
  uint64_t i = 7;
  Piek piek;
  for (auto _ : state) {
    const uint32_t id = b.Persoon(i++);
    b.Boom().GetRelaties(id, kKind, 0, kinderen);
    b.Boom().LoadRelaties(id, kOuder, 0, ouders);
    b.Boom().GetKinderenVanRelaties(ouders, broers, 0);
    benchmark::DoNotOptimize(broers.data());
  }
  piek.Meld(state);
}

// --- Registration ----------------------------------------------------------

// Iterations of a single edit: about the same total work at every size.
int64_t Keren(size_t n, int64_t klein) {
  return std::max<int64_t>(5, std::min<int64_t>(klein, static_cast<int64_t>(20000000 / n)));
}

void Registreer() {
  for (const int64_t maat : bench::Sizes({1000, 10000, 100000, 1000000})) {
    const auto n = static_cast<size_t>(maat);
    std::string m = "/";
    m += std::to_string(n);
    const auto ms = benchmark::kMillisecond;
    const auto heel = [&](const char* naam, void (*f)(benchmark::State&, size_t), int64_t keren) {
      benchmark::RegisterBenchmark((std::string(naam) + m).c_str(),
                                   [f, n](benchmark::State& s) { f(s, n); })
          ->Unit(ms)
          ->UseManualTime()
          ->Iterations(keren);
    };
    const int64_t vaak = n >= 1000000 ? 1 : 3;
    heel("maak", Maak, 1);
    heel("kopieer", Kopieer, 3);
    // Each run a fresh process: a few of them cost little even at 1M.
    heel("open", Open, 3);
    heel("open_generaties", OpenGeneraties, 3);
    // Before the shared tree is opened, so that its peak is that of one tree.
    heel("sluit", Sluit, vaak);
    heel("eerste_bewaar", EersteBewaar, vaak);
    heel("bewaar", Bewaar, vaak);

    const struct {
      const char* naam;
      Stamboom::IndexSlot slot;
    } indexen[] = {{"herschrijf_koppelingen", Stamboom::kKoppelingIdx},
                   {"herschrijf_relaties", Stamboom::kHuwelijkIdx},
                   {"herschrijf_feiten", Stamboom::kFeitIdx}};
    for (const auto& x : indexen) {
      const Stamboom::IndexSlot slot = x.slot;
      benchmark::RegisterBenchmark((std::string(x.naam) + m).c_str(),
                                   [slot, n](benchmark::State& s) { Herschrijf(s, n, slot); })
          ->Unit(benchmark::kMicrosecond)
          ->Iterations(Keren(n, 200));
    }
    benchmark::RegisterBenchmark(("sorteer" + m).c_str(),
                                 [n](benchmark::State& s) { Sorteer(s, n); })
        ->Unit(ms)
        ->Iterations(vaak);
    benchmark::RegisterBenchmark(("relaties" + m).c_str(),
                                 [n](benchmark::State& s) { Relaties(s, n); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(20000);
    const struct {
      const char* naam;
      Bewerking soort;
    } bewerkingen[] = {{"persoon_toevoegen", Bewerking::kPersoon},
                       {"koppeling_toevoegen", Bewerking::kKoppeling},
                       {"feit_wijzigen", Bewerking::kFeit},
                       {"persoon_verwijderen", Bewerking::kVerwijder}};
    for (const auto& w : bewerkingen) {
      const Bewerking soort = w.soort;
      benchmark::RegisterBenchmark((std::string(w.naam) + m).c_str(),
                                   [soort, n](benchmark::State& s) { Enkel(s, n, soort); })
          ->Unit(benchmark::kMicrosecond)
          ->Iterations(soort == Bewerking::kVerwijder ? std::min<int64_t>(Keren(n, 2000), n / 10)
                                                      : Keren(n, 2000));
    }
    for (const bool gesorteerd : {false, true}) {
      for (const auto& w : bewerkingen) {
        const Bewerking soort = w.soort;
        const std::string naam =
            std::string(gesorteerd ? "eerste_gesorteerd_" : "eerste_") + w.naam;
        benchmark::RegisterBenchmark(
            (naam + m).c_str(),
            [soort, n, gesorteerd](benchmark::State& s) { Eerste(s, n, soort, gesorteerd); })
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(vaak);
      }
    }
    for (const auto& w : bewerkingen) {
      const Bewerking soort = w.soort;
      benchmark::RegisterBenchmark((std::string("bulk_") + w.naam + m).c_str(),
                                   [soort, n](benchmark::State& s) { Bulk(s, n, soort); })
          ->Unit(ms)
          ->Iterations(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == kOpenKind)
    return OpenInKind(argv[2], argc == 4 && std::string(argv[3]) == kGeneratiesSleutel);
  Registreer();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
