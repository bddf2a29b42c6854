// The person sort of a load runs on a thread of its own. Opened through the
// program's own open, with that thread held back before it sorts: whatever
// reads the order right after the open sees every person in the
// comparator's order, and edits made while the sort would still run end in
// complete, sorted lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "../../tools/generaties_voorop.h"
#include "../../tools/synthetic_family_tree.h"
#include "fixtures/sortering_rem.h"
#include "model/personen.h"
#include "platform/dispatcher.h"
#include "records/codes.h"
#include "records/koppeling.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"

namespace {

namespace fs = std::filesystem;

// A saved synthetic tree, copied for each open.
class Bron {
 public:
  Bron() : boom_(1500, 5) {
    EXPECT_TRUE(boom_.IsOpen());
    EXPECT_TRUE(boom_.Tree().Save(""));
  }
  std::string Container() { return boom_.Tree().Folder() + boom_.Tree().Naam() + ".hrdf"; }

 private:
  synthetic::FamilieBoom boom_;
};

Bron& GedeeldeBron() {
  static Bron bron;
  return bron;
}

using Rem = fixtures::SorteringRem;

// Opens a fresh copy of the source tree while the sorting thread waits a
// while before it starts (or until rem lets it go, or runs haak), so that
// the first reader comes before the sort.
class TrageOpen {
 public:
  explicit TrageOpen(Rem* rem = nullptr)
      : TrageOpen(rem ? rem->Haak()
                      : [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }) {}
  explicit TrageOpen(std::function<void()> haak) {
    static int teller = 0;
    map_ = fs::temp_directory_path() /
           ("helmrod_achtergrond_" + std::to_string(::getpid()) + "_" + std::to_string(teller++));
    fs::create_directories(map_);
    const std::string pad = (map_ / "Synth.hrdf").string();
    fs::copy_file(GedeeldeBron().Container(), pad);
    Personen::voorAchtergrondSortering = std::move(haak);
    boom_ = std::make_unique<Stamboom>(nullptr, true);
    open_ = boom_->Open(pad);
  }
  ~TrageOpen() {
    boom_.reset();
    Personen::voorAchtergrondSortering = nullptr;
    std::error_code ec;
    fs::remove_all(map_, ec);
  }
  bool IsOpen() const { return open_; }
  Stamboom& Boom() { return *boom_; }

 private:
  fs::path map_;
  std::unique_ptr<Stamboom> boom_;
  bool open_ = false;
};

std::vector<const PERSOON*> Kopie(const PersonenFilter& lijst) {
  return std::vector<const PERSOON*>(lijst.begin(), lijst.end());
}

// Every person of the index once, each before the next by the comparator
// (a total order: this is the one sorted list).
void ExpectVolledigGesorteerd(const Personen& personen, const std::vector<const PERSOON*>& lijst) {
  ASSERT_EQ(lijst.size(), personen.Aantal());
  for (size_t i = 1; i < lijst.size(); ++i) {
    ASSERT_LT(personen.ComparePersonen(*lijst[i - 1], *lijst[i]), 0) << "op plaats " << i;
  }
}

TEST(PersonenAchtergrond, TheFirstReaderAfterAnOpenSeesTheWholeOrder) {
  const struct {
    const char* naam;
    std::function<std::vector<const PERSOON*>(Stamboom&)> lees;
  } lezers[] = {
      {"alle", [](Stamboom& b) { return Kopie(b.Personen().Alle()); }},
      {"zichtbaar", [](Stamboom& b) { return Kopie(b.Personen().Zichtbaar()); }},
      {"eigen volgorde met dezelfde sleutels",
       [](Stamboom& b) {
         const EigenVolgorde eigen(b, b.Personen(), SorteringUitConfiguratie());
         return Kopie(eigen.Lijst());
       }},
      {"plaats in de lijst",
       [](Stamboom& b) {
         // The person with the lowest id, found where the order puts it.
         const PERSOON* p = b.Personen().FindPersoon(1);
         const int plaats = b.Personen().GetFilterIndex(*p);
         std::vector<const PERSOON*> uit = Kopie(b.Personen().Zichtbaar());
         EXPECT_EQ(uit.at(static_cast<size_t>(plaats)), p);
         return uit;
       }},
  };
  for (const auto& lezer : lezers) {
    SCOPED_TRACE(lezer.naam);
    TrageOpen open;
    ASSERT_TRUE(open.IsOpen());
    ASSERT_TRUE(open.Boom().Personen().SorteertOpAchtergrond());
    const std::vector<const PERSOON*> gelezen = lezer.lees(open.Boom());
    ExpectVolledigGesorteerd(open.Boom().Personen(), gelezen);
  }
}

TEST(PersonenAchtergrond, EditsRightAfterAnOpenWaitForTheSort) {
  const uint32_t kNieuw = 900000;
  const struct {
    const char* naam;
    std::function<void(Stamboom&)> bewerk;
    uint32_t weg = 0;    // a person that must be gone
    uint32_t erbij = 0;  // a person that must be there
  } gevallen[] = {
      {"tekst in een naampool",
       [](Stamboom& b) {
         b.Pool(PoolSlot(kPoolAchternaam))->AddText("Aaaberg", true);
         // The pool waited for the sort before it changed.
         EXPECT_FALSE(b.Personen().SorteertOpAchtergrond());
       }},
      {"persoon toevoegen",
       [&](Stamboom& b) {
         PERSOON_REC rec;
         rec.persoon.id = kNieuw;
         rec.persoon.surname = b.Pool(PoolSlot(kPoolAchternaam))->AddText("Aaaberg", true);
         ASSERT_TRUE(b.AddPersoon(rec));
       },
       0, kNieuw},
      {"persoon wijzigen",
       [](Stamboom& b) {
         const PERSOON_REC oud = b.Personen().GetPersoon(7);
         PERSOON_REC nieuw = oud;
         nieuw.persoon.surname = b.Pool(PoolSlot(kPoolAchternaam))->AddText("Zzzwart", true);
         ASSERT_TRUE(b.SavePersoon(oud, nieuw, true));
       },
       0, 7},
      {"persoon verwijderen", [](Stamboom& b) { b.DeletePersoon(11); }, 11, 0},
      {"andere sorteersleutels",
       [](Stamboom& b) {
         PersonenSortering s;
         s.sleutels = {5, 3};  // birth date, given names
         b.Personen().SortPersonen(s);
       }},
      {"zichtbare lijst inperken",
       [](Stamboom& b) {
         b.Personen().RemoveFromFilter(*b.Personen().FindPersoon(3));
         b.Personen().AddToFilter(*b.Personen().FindPersoon(3));
       }},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TrageOpen open;
    ASSERT_TRUE(open.IsOpen());
    Stamboom& boom = open.Boom();
    ASSERT_TRUE(boom.Personen().SorteertOpAchtergrond());
    g.bewerk(boom);
    const Personen& personen = boom.Personen();
    const std::vector<const PERSOON*> alle = Kopie(personen.Alle());
    ExpectVolledigGesorteerd(personen, alle);
    EXPECT_EQ(Kopie(personen.Zichtbaar()), alle);
    if (g.weg != 0) EXPECT_EQ(personen.FindPersoon(g.weg), nullptr);
    if (g.erbij != 0) {
      const PERSOON* p = personen.FindPersoon(g.erbij);
      ASSERT_NE(p, nullptr);
      EXPECT_NE(std::find(alle.begin(), alle.end(), p), alle.end());
    }
  }
}

// Adds and deletes of persons right after the open, while the sort is held:
// none waits for it, each is found (or gone) by id at once, and once the
// sort ends the lists are exactly those of a whole sort.
TEST(PersonenAchtergrond, AddsAndDeletesDuringTheSortDoNotWaitAndEndInTheWholeOrder) {
  Rem rem;
  TrageOpen open(&rem);
  ASSERT_TRUE(open.IsOpen());
  Stamboom& boom = open.Boom();
  Personen& personen = boom.Personen();
  ASSERT_TRUE(personen.SorteertOpAchtergrond());
  // A new person with the texts of a stored one: no pool changes.
  const auto voegToe = [&](uint32_t zoals) {
    PERSOON_REC rec = personen.Kopie(*personen.FindPersoon(zoals));
    rec.persoon.id = 0;
    const uint32_t id = personen.NextId();
    EXPECT_TRUE(boom.AddPersoon(rec));
    return id;
  };
  const uint32_t eerste = voegToe(3);
  const uint32_t tweede = voegToe(40);
  const uint32_t derde = voegToe(40);
  boom.DeletePersoon(12);
  boom.DeletePersoon(tweede);  // added while the sort ran
  boom.DeletePersoon(12);      // already gone
  const PERSOON_REC oud = personen.GetPersoon(25);
  PERSOON_REC nieuw = oud;
  nieuw.persoon.surname = personen.FindPersoon(700)->surname;
  ASSERT_TRUE(boom.SavePersoon(oud, nieuw, true));
  const uint32_t vierde = voegToe(12 + 1);

  // Nothing waited: the thread is still held.
  EXPECT_TRUE(personen.SorteertOpAchtergrond());
  EXPECT_FALSE(personen.VolgordeBekend());
  for (const uint32_t id : {eerste, derde, vierde, 25u})
    EXPECT_NE(personen.FindPersoon(id), nullptr) << id;
  for (const uint32_t id : {tweede, 12u}) EXPECT_EQ(personen.FindPersoon(id), nullptr) << id;
  EXPECT_EQ(personen.FindPersoon(25)->surname, nieuw.persoon.surname);
  EXPECT_EQ(personen.AantalAlle(), personen.Aantal());
  EXPECT_EQ(personen.AantalZichtbaar(), personen.Aantal());

  rem.Los();
  const std::vector<const PERSOON*> alle = Kopie(personen.Alle());
  ExpectVolledigGesorteerd(personen, alle);
  EXPECT_EQ(Kopie(personen.Zichtbaar()), alle);
  for (const uint32_t id : {eerste, derde, vierde, 25u}) {
    EXPECT_NE(std::find(alle.begin(), alle.end(), personen.FindPersoon(id)), alle.end()) << id;
  }
  // The same order as a whole sort of what the tree now holds.
  personen.SortPersonen(SorteringUitConfiguratie());
  EXPECT_EQ(Kopie(personen.Alle()), alle);
  EXPECT_EQ(Kopie(personen.Zichtbaar()), alle);
}

TEST(PersonenAchtergrond, ACloseRightAfterAnOpenWaitsForTheSort) {
  TrageOpen open;
  ASSERT_TRUE(open.IsOpen());
  ASSERT_TRUE(open.Boom().Personen().SorteertOpAchtergrond());
  open.Boom().Close();
  EXPECT_FALSE(open.Boom().Personen().SorteertOpAchtergrond());
}

TEST(PersonenAchtergrond, CountsAndTheEndOfTheSortAreKnownWithoutWaiting) {
  Rem rem;
  TrageOpen open(&rem);
  ASSERT_TRUE(open.IsOpen());
  Personen& personen = open.Boom().Personen();
  int gemeld = 0;
  personen.BijSorteringKlaar([&] { ++gemeld; });
  platform::PumpMainThread();
  // Both counts while the thread is held: nothing waited for it.
  EXPECT_EQ(personen.AantalAlle(), personen.Aantal());
  EXPECT_EQ(personen.AantalZichtbaar(), personen.Aantal());
  EXPECT_EQ(open.Boom().AantalZichtbarePersonen(), personen.Aantal());
  EXPECT_FALSE(personen.VolgordeBekend());
  EXPECT_TRUE(personen.SorteertOpAchtergrond());
  EXPECT_EQ(gemeld, 0);

  rem.Los();
  for (int i = 0; i < 2000 && !personen.VolgordeBekend(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(personen.VolgordeBekend());
  // The end is told on the main thread, once, and the order is then read
  // without a wait that matters.
  for (int i = 0; i < 200 && gemeld == 0; ++i)
    platform::WaitAndPumpMainThread(std::chrono::milliseconds(10));
  EXPECT_EQ(gemeld, 1);
  ExpectVolledigGesorteerd(personen, Kopie(personen.Zichtbaar()));
  EXPECT_EQ(personen.AantalZichtbaar(), personen.Zichtbaar().size());
}

TEST(PersonenAchtergrond, NoMessageReachesAnIndexThatIsGone) {
  Rem rem;
  int gemeld = 0;
  {
    TrageOpen open(&rem);
    ASSERT_TRUE(open.IsOpen());
    open.Boom().Personen().BijSorteringKlaar([&] { ++gemeld; });
    rem.Los();
  }
  for (int i = 0; i < 10; ++i) platform::WaitAndPumpMainThread(std::chrono::milliseconds(5));
  EXPECT_EQ(gemeld, 0);
}

TEST(PersonenAchtergrond, ReadersOnSeveralThreadsWaitForTheOneSort) {
  Rem rem;
  TrageOpen open(&rem);
  ASSERT_TRUE(open.IsOpen());
  const Personen& personen = open.Boom().Personen();
  // A worker (a report, a search) may be the first reader, beside the
  // main thread.
  std::atomic<int> klaar{0};
  std::vector<std::vector<const PERSOON*>> gelezen(3);
  std::vector<std::thread> lezers;
  for (size_t i = 0; i < 2; ++i) {
    lezers.emplace_back([&, i] {
      gelezen[i] = Kopie(personen.Alle());
      ++klaar;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(klaar.load(), 0);
  rem.Los();
  gelezen[2] = Kopie(personen.Zichtbaar());
  for (std::thread& t : lezers) t.join();
  for (const auto& lijst : gelezen) ExpectVolledigGesorteerd(personen, lijst);
}

// The generation counts as first sort key, as the settings hold them,
// for as long as it lives.
class GeneratiesVoorop {
 public:
  GeneratiesVoorop() : bewaard_(Configuratie) { synthetic::ZetGeneratiesVoorop(); }
  ~GeneratiesVoorop() { Configuratie = bewaard_; }

 private:
  const CONFIGURATIE_REC bewaard_;
};

// With the generation counts as a key the sorting thread counts them along
// the links: a change of the links waits for it, and a thread that failed
// leaves the counting to the next reader.
TEST(PersonenAchtergrond, WithGenerationCountsTheThreadCountsAndLinkChangesWaitForIt) {
  GeneratiesVoorop generaties;
  {
    Rem rem;
    TrageOpen open(&rem);
    ASSERT_TRUE(open.IsOpen());
    Stamboom& boom = open.Boom();
    ASSERT_TRUE(boom.Personen().SorteertOpAchtergrond());
    std::atomic<bool> losgelaten{false};
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      losgelaten = true;
      rem.Los();
    });
    Koppeling k;
    k.personA = 5;
    k.personB = 9;
    k.kind = kIsGetuigeGeboorte;
    const bool toegevoegd = boom.AddKoppeling(k);
    const bool naSortering = losgelaten.load();
    later.join();
    EXPECT_TRUE(toegevoegd);
    EXPECT_TRUE(naSortering) << "the links changed while the thread could still count them";
    ExpectVolledigGesorteerd(boom.Personen(), Kopie(boom.Personen().Alle()));
  }
  {
    TrageOpen open([] { throw std::bad_alloc(); });
    ASSERT_TRUE(open.IsOpen());
    Personen& personen = open.Boom().Personen();
    const std::vector<const PERSOON*> gelezen = Kopie(personen.Alle());
    ExpectVolledigGesorteerd(personen, gelezen);
    // The same order as a sort that counts afresh.
    personen.SortPersonen(SorteringUitConfiguratie());
    EXPECT_EQ(Kopie(personen.Alle()), gelezen);
  }
}

}  // namespace
