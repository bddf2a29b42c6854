// doel_meting SOORT BOOM.hrdf: one measurement of the goal table of
// scripts/bench (bench/doelen.py), in a fresh process as the user meets it.
// It opens the tree and prints "personen N" and "open S" (the seconds of
// the open, which ends where the first window could show), then per SOORT:
//   bewaar       the first save straight after the open: "bewaar S" and
//                "flushes N" (fdatasync and folder fsync of that save);
//                then a steady save, one delete after it: "opnieuw S" and
//                "flushes_opnieuw N";
//   toevoegen    the first add of a person straight after the open, while
//                the person sort of the open may still run: "toevoegen S";
//   verwijderen  likewise the first delete ("verwijderen S"), then, once the
//                sort is done, 50 deletes one after the other: "volgende"
//                with the seconds of each.
// The person added is a copy of an existing one; the persons deleted are
// spread over the tree, the same in every run. Exits 0 after a complete
// measurement; the tree stays as it is left (the caller throws the copy
// away).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/personen.h"
#include "model/stamboom.h"
#include "persoon_keuze.h"
#include "platform/file_io_observer.h"

namespace {

using Klok = std::chrono::steady_clock;

constexpr int kVolgende = 50;

double Seconden(Klok::time_point van) {
  return std::chrono::duration<double>(Klok::now() - van).count();
}

uint64_t Flushes() { return platform::FlushCount() + platform::FolderFlushCount(); }

int Fout(const char* tekst, const char* pad) {
  std::fprintf(stderr, "%s: %s\n", tekst, pad);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string soort = argc == 3 ? argv[1] : "";
  if (soort != "bewaar" && soort != "toevoegen" && soort != "verwijderen") {
    std::fprintf(stderr, "gebruik: doel_meting bewaar|toevoegen|verwijderen STAMBOOM.hrdf\n");
    return 2;
  }
  const char* pad = argv[2];
  Stamboom boom(nullptr, true);
  const auto van = Klok::now();
  if (!boom.Open(pad)) return Fout("de stamboom kan niet worden geopend", pad);
  const double open = Seconden(van);
  Personen& index = boom.Personen();
  std::printf("personen %zu\nopen %.6f\n", index.Aantal(), open);
  if (soort == "bewaar") {
    const uint64_t f0 = Flushes();
    const auto v = Klok::now();
    if (!boom.Save("")) return Fout("bewaren mislukt", pad);
    const double tijd = Seconden(v);
    std::printf("bewaar %.6f\nflushes %llu\n", tijd,
                static_cast<unsigned long long>(Flushes() - f0));
    index.WachtOpSortering();
    boom.DeletePersoon(bench::VerspreidePersoon(index, 1));
    const uint64_t f1 = Flushes();
    const auto w = Klok::now();
    if (!boom.Save("")) return Fout("opnieuw bewaren mislukt", pad);
    const double opnieuw = Seconden(w);
    std::printf("opnieuw %.6f\nflushes_opnieuw %llu\n", opnieuw,
                static_cast<unsigned long long>(Flushes() - f1));
  } else if (soort == "toevoegen") {
    const PERSOON_REC nieuw = bench::NieuwePersoonZoals(index, bench::VerspreidePersoon(index, 1));
    const auto v = Klok::now();
    if (!boom.AddPersoon(nieuw)) return Fout("toevoegen mislukt", pad);
    std::printf("toevoegen %.6f\n", Seconden(v));
  } else {
    uint64_t i = 1;
    const uint32_t eerste = bench::VerspreidePersoon(index, i++);
    const auto v = Klok::now();
    boom.DeletePersoon(eerste);
    std::printf("verwijderen %.6f\nvolgende", Seconden(v));
    index.WachtOpSortering();
    for (int k = 0; k < kVolgende; ++k) {
      const uint32_t id = bench::VerspreidePersoon(index, i++);
      const auto w = Klok::now();
      boom.DeletePersoon(id);
      std::printf(" %.6f", Seconden(w));
    }
    std::printf("\n");
  }
  std::fflush(stdout);
  // Closing costs time that no measurement asks for.
  std::_Exit(0);
}
