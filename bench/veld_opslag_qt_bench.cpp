// Storing one data field of the main window and writing a new person through
// the add-or-link dialog's rules, offscreen on synthetic trees of 10 000,
// 100 000 and 1 000 000 persons:
//   BM_VeldOpslaanMetHerbouw  a first name typed and left: SaveVeld, the
//                             rebuild with the other lists, and the paint;
//   BM_VeldOpslaan            the store alone (the person record written and
//                             the person lists kept in order);
//   BM_NieuwPersoonSchrijven  a new person validated, its texts stored and
//                             the person with its birth and death records
//                             written, as "OK" does it.
// A field store touches the person's own records, so it should not grow
// with the tree; whatever grows is the writes of whole index files.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench_sizes.h"
#include "describe/person_complete.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/relatie_verzoek.h"
#include "mainwin/veld_opslag.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"
#include "ui/form_translator.h"

namespace {

synthetic::FamilieBoom& Boom(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<synthetic::FamilieBoom>> bomen;
  auto& boom = bomen[personen];
  if (!boom) {
    boom = std::make_unique<synthetic::FamilieBoom>(static_cast<size_t>(personen));
    if (!boom->IsOpen()) std::abort();
  }
  return *boom;
}

// A person from the middle of the tree.
uint32_t Gewoon(Stamboom& b) {
  const auto& alle = b.Personen().Alle();
  return alle[alle.size() / 2]->id;
}

void BM_VeldOpslaanMetHerbouw(benchmark::State& state) {
  Stamboom& b = Boom(state.range(0)).Tree();
  TFrmPersoon venster;
  venster.OpenStamboom = &b;
  venster.HuidigePersoon = new PersonComplete(&b, Gewoon(b), true);
  venster.resize(1100, 760);
  venster.show();
  venster.BuildVenster(true, true);
  QApplication::processEvents();
  auto* veld = qobject_cast<QLineEdit*>(venster.DataVeld(QStringLiteral("_NAMEFIRS")));
  if (veld == nullptr) {
    state.SkipWithError("no first-name field");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    venster.VeldEnter(veld);
    veld->setText(QString::fromLatin1(++n % 2 == 0 ? "Aaltje" : "Berend"));
    venster.VeldExit(veld);
    QApplication::processEvents();
  }
  if (QStringToCp1252(veld->text()) != (n % 2 == 0 ? "Aaltje" : "Berend")) {
    state.SkipWithError("the field was not stored");
  }
  delete venster.HuidigePersoon;
  venster.HuidigePersoon = nullptr;
  venster.OpenStamboom = nullptr;
}

void BM_VeldOpslaan(benchmark::State& state) {
  Stamboom& b = Boom(state.range(0)).Tree();
  PersonComplete p(&b, Gewoon(b), true);
  using veld_opslag::VeldKlasse;
  int n = 0;
  for (auto _ : state) {
    const bool even = ++n % 2 == 0;
    const veld_opslag::Uitkomst u =
        veld_opslag::SlaOp(p, "_NAMEFIRS", {VeldKlasse::Tekst, even ? "Aaltje" : "Berend", false},
                           {VeldKlasse::Tekst, even ? "Berend" : "Aaltje", false});
    if (!u.opgeslagen) state.SkipWithError("nothing stored");
  }
}

void BM_NieuwPersoonSchrijven(benchmark::State& state) {
  Stamboom& b = Boom(state.range(0)).Tree();
  relatie_verzoek::Invoer invoer;
  invoer.geslacht = 1;
  invoer.achternaam = "Hofstede";
  invoer.voornamen = "Gerrit";
  invoer.geborenDatum = "12-3-1901";
  invoer.geborenPlaats = "Kampen";
  NieuwPersoon vraag;
  vraag.relatieSoort = 1;
  vraag.toevoegen = 0;
  for (auto _ : state) {
    relatie_verzoek::Verzoek v;
    v.Laad(&b, vraag, true);
    if (!v.Bevestig(invoer)) state.SkipWithError("not written");
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Configuratie.Voorkeur.AutomatischTabbladen = 0;
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  const auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); };
  bench::PerSize("BM_VeldOpslaanMetHerbouw", BM_VeldOpslaanMetHerbouw, {10000, 100000, 1000000},
                 ms);
  bench::PerSize("BM_VeldOpslaan", BM_VeldOpslaan, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_NieuwPersoonSchrijven", BM_NieuwPersoonSchrijven, {10000, 100000, 1000000},
                 us);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
