// The person-list frame, offscreen, on synthetic family trees of 10,000,
// 100,000 and 1,000,000 persons, with every column shown: filling the frame
// for a person, the texts of one screen of rows and their painting, a header
// click that sorts by surname and given name, and a search keystroke up to
// the selected row. Filling, a screen and a keystroke should stay flat as
// the tree grows and within a frame (16 ms); the header click costs what
// the sort alone (BM_SorteerZonderLijst, as person_sort_bench sorts: the
// same keys from the same scrambled order, on this tree) costs, plus the
// frame's own share. A scroll by a wheel step and by a page (BM_Scrollen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench_sizes.h"
#include "describe/online_match_status.h"
#include "frames/forms/cmp_personenlijst.h"
#include "frames/personenlijst_cel.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"
#include "synthetic_family_tree.h"
#include "ui/html_grid.h"

namespace {

constexpr int kSchermRijen = 36;

// One tree and one frame at a time: the largest tree would not share the
// memory.
struct Opzet {
  std::unique_ptr<synthetic::FamilieBoom> familie;
  std::unique_ptr<TcmpPersonenlijst> lijst;
};

void ZetSleutels(std::initializer_list<int32_t> codes) {
  int32_t* s = Configuratie.Voorkeur.Sorteersleutels;
  std::fill(s, s + kAantalPersonenKolommen, 0);
  int i = 0;
  for (int32_t c : codes) s[i++] = c;
}

int Positie(int soort) {
  for (int i = 0; i < kAantalPersonenKolommen; ++i) {
    if (Configuratie.Voorkeur.KolomVolgorde[i] == soort) return i;
  }
  return 0;
}

std::map<int64_t, Opzet>& Opzetten() {
  static std::map<int64_t, Opzet> opzetten;
  return opzetten;
}

Opzet& Lijst(int64_t personen) {
  std::map<int64_t, Opzet>& opzetten = Opzetten();
  Opzet& o = opzetten[personen];
  if (!o.familie) {
    for (auto& [n, ander] : opzetten) {
      if (n == personen) continue;
      ander.lijst.reset();
      ander.familie.reset();
    }
    SchrijfStandaardKolommen(Configuratie, false);
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    for (int k = 0; k < kAantalPersonenKolommen; ++k) {
      v.KolomZichtbaar[k] = 1;
      v.KolomBreedte[k] = v.KolomBreedteBewaard[k];
    }
    v.SetAanduidingTodoLijst(true);
    v.SetAanduidingNotitieLijst(true);
    v.SetAanduidingFeitenLijst(true);
    v.SetAanduidingBestandLijst(true);
    OnlineMatchStatus = kOnlineMatchActief;
    o.familie = std::make_unique<synthetic::FamilieBoom>(static_cast<size_t>(personen));
    if (!o.familie->IsOpen()) std::abort();
    o.familie->Tree().Personen().SortPersonen();
    o.lijst = std::make_unique<TcmpPersonenlijst>(nullptr, &o.familie->Tree(), false);
    // A screen of a laptop: some 36 rows of the grid.
    o.lijst->resize(1280, 720);
    o.lijst->show();
    o.lijst->FillGrid(nullptr);
    QApplication::processEvents();
  }
  return o;
}

// A person at a random place of the list.
const PERSOON* Ergens(Stamboom& boom, std::mt19937& rnd) {
  const PersonenFilter& lijst = boom.Personen().Zichtbaar();
  return lijst[rnd() % lijst.size()];
}

void BM_LijstVullen(benchmark::State& state) {
  Opzet& o = Lijst(state.range(0));
  Stamboom& boom = o.familie->Tree();
  std::mt19937 rnd(7);
  for (auto _ : state) {
    state.PauseTiming();
    const PERSOON_REC persoon = boom.Personen().Kopie(*Ergens(boom, rnd));
    state.ResumeTiming();
    o.lijst->FillGrid(&persoon);
    benchmark::DoNotOptimize(o.lijst->GetHuidigePersoon());
  }
}

void BM_SchermTeksten(benchmark::State& state) {
  Opzet& o = Lijst(state.range(0));
  Stamboom& boom = o.familie->Tree();
  const size_t n = boom.Personen().Zichtbaar().size();
  std::mt19937 rnd(11);
  size_t tekens = 0;
  for (auto _ : state) {
    const size_t boven = rnd() % (n - kSchermRijen);
    for (size_t r = boven; r < boven + kSchermRijen; ++r) {
      for (int k = 0; k < kAantalPersonenKolommen; ++k) {
        tekens += PersonenlijstCelTekst(boom, Configuratie.Voorkeur, r, k).size();
      }
    }
  }
  benchmark::DoNotOptimize(tekens);
}

void BM_SchermTekenen(benchmark::State& state) {
  Opzet& o = Lijst(state.range(0));
  HtmlGrid* grid = o.lijst->GrdPersonen;
  const int rijen = grid->RowCount();
  std::mt19937 rnd(13);
  QPixmap beeld(grid->viewport()->size());
  for (auto _ : state) {
    state.PauseTiming();
    grid->SetTopRow(1 + static_cast<int>(rnd() % static_cast<unsigned>(rijen - kSchermRijen)));
    state.ResumeTiming();
    grid->viewport()->render(&beeld);
    benchmark::DoNotOptimize(beeld.cacheKey());
  }
  state.counters["rijen"] = grid->VisibleRowCount();
}

void BM_KopKlikSorteren(benchmark::State& state) {
  Opzet& o = Lijst(state.range(0));
  Personen& personen = o.familie->Tree().Personen();
  for (auto _ : state) {
    state.PauseTiming();
    // Scrambled as person_sort_bench scrambles, the settings' key surname.
    PersonenSortering matches;
    matches.sleutels.fill(0);
    matches.sleutels[0] = kKolMatch + 1;
    personen.SortPersonen(matches);
    ZetSleutels({kKolAchternaam + 1});
    state.ResumeTiming();
    o.lijst->GrdPersonenClickCell(0, Positie(kKolVoornaam), true);
  }
  ZetSleutels({kKolAchternaam + 1, kKolVoornaam + 1});
  personen.SortPersonen();
  o.lijst->FillGrid(nullptr);
}

// The same sort without the frame, on the same tree: the header click
// should cost this plus a frame.
void BM_SorteerZonderLijst(benchmark::State& state) {
  Opzet& o = Lijst(state.range(0));
  Personen& personen = o.familie->Tree().Personen();
  for (auto _ : state) {
    state.PauseTiming();
    PersonenSortering matches;
    matches.sleutels.fill(0);
    matches.sleutels[0] = kKolMatch + 1;
    personen.SortPersonen(matches);
    ZetSleutels({kKolAchternaam + 1, kKolVoornaam + 1});
    state.ResumeTiming();
    personen.SortPersonen();
  }
  o.lijst->FillGrid(nullptr);
}

void BM_ZoekToets(benchmark::State& state) {
  Opzet& o = Lijst(state.range(0));
  Stamboom& boom = o.familie->Tree();
  o.lijst->FillGrid(nullptr);
  QLineEdit* edit = o.lijst->Zoekvelden().at(0).edit;
  std::mt19937 rnd(17);
  for (auto _ : state) {
    state.PauseTiming();
    // The first letters of a surname that the tree holds, less the last.
    std::string naam;
    while (naam.size() < 2) {
      const auto tekst = boom.Pool(PoolSlot(kPoolAchternaam))->GetText(Ergens(boom, rnd)->surname);
      naam = tekst ? std::string(*tekst) : std::string();
    }
    const std::string begin = naam.substr(0, std::min<size_t>(naam.size(), 3));
    edit->setText(QString::fromLatin1(begin.substr(0, begin.size() - 1)));
    state.ResumeTiming();
    const QString letter = QString::fromLatin1(begin.substr(begin.size() - 1));
    QKeyEvent druk(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, letter);
    QApplication::sendEvent(edit, &druk);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, letter);
    QApplication::sendEvent(edit, &los);
    o.lijst->TimerTimer();  // what the 333 ms timer runs
    benchmark::DoNotOptimize(o.lijst->GetHuidigePersoon());
  }
}

// Scrolling down by a step of rows from a random place, as the mouse wheel
// (3 rows) or Page Down (a screen) does: the columns follow the texts that
// come into view. A wheel step should cost little; a page brings a whole
// screen of rows never seen before.
void BM_Scrollen(benchmark::State& state) {
  Opzet& o = Lijst(state.range(1));
  HtmlGrid* grid = o.lijst->GrdPersonen;
  const int stap = static_cast<int>(state.range(0));
  const int rijen = grid->RowCount();
  std::mt19937 rnd(19);
  int boven = 1;
  for (auto _ : state) {
    if (boven + stap + kSchermRijen >= rijen) {
      state.PauseTiming();
      boven = 1 + static_cast<int>(rnd() % static_cast<unsigned>(rijen / 2));
      grid->SetTopRow(boven);
      state.ResumeTiming();
    }
    boven += stap;
    grid->SetTopRow(boven);
    benchmark::DoNotOptimize(grid->TopRow());
  }
}

const bool registered = [] {
  const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  const auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); };
  bench::PerSize("BM_LijstVullen", BM_LijstVullen, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_SchermTeksten", BM_SchermTeksten, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_SchermTekenen", BM_SchermTekenen, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_KopKlikSorteren", BM_KopKlikSorteren, {10000, 100000, 1000000},
                 [ms](benchmark::internal::Benchmark* b) {
                   ms(b);
                   b->Iterations(5);
                 });
  bench::PerSize("BM_SorteerZonderLijst", BM_SorteerZonderLijst, {10000, 100000, 1000000},
                 [ms](benchmark::internal::Benchmark* b) {
                   ms(b);
                   b->Iterations(5);
                 });
  bench::PerSize("BM_ZoekToets", BM_ZoekToets, {10000, 100000, 1000000}, us);
  bench::PerSize("BM_Scrollen", BM_Scrollen, {10000, 100000, 1000000},
                 [us](benchmark::internal::Benchmark* b) {
                   us(b);
                   b->ArgNames({"rijen", ""});
                 },
                 {{3, kSchermRijen}});
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Opzetten().clear();  // the widgets go before the application
  return 0;
}
