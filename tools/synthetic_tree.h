// A synthetic family tree of any size for benchmarks: a tree object over a
// scratch folder with its name pools in memory, n persons in its person
// index (names drawn from a fixed vocabulary, birth dates, online-match
// counts) and the parent and child links of a family of generations: every
// person past the first generation has a father and a mother in the
// generation before. The same seed gives the same tree.
//
// Header-only, so that any benchmark can include it. Main thread only.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/datum.h"
#include "model/personen.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace synthetic {

class Boom {
 public:
  // generatie: the number of persons of one generation.
  Boom(size_t personen, uint32_t seed = 1, size_t generatie = 1000) {
    static int teller = 0;
    map_ = std::filesystem::temp_directory_path() /
           ("helmrod_synth_" + std::to_string(::getpid()) + "_" + std::to_string(teller++));
    std::filesystem::create_directories(map_);
    boom_ = std::make_unique<Stamboom>(nullptr, false);
    boom_->SetPaden(map_.string() + "/", "Synth", ".hrdf");
    boom_->SetWerkmap(map_.string());
    std::mt19937 rnd(seed);
    const auto achternamen = Pool(kPoolAchternaam, 2000, rnd);
    const auto voornamen = Pool(kPoolVoornaam, 500, rnd);
    const auto voorvoegsels = Pool(kPoolVoorvoegsel, 6, rnd);

    Personen& index = boom_->Personen();
    for (size_t i = 0; i < personen; ++i) {
      PERSOON_REC p;
      PERSOON& q = p.persoon;
      q.id = static_cast<uint32_t>(i + 1);
      q.recordNr = static_cast<uint32_t>(i);
      q.sex = static_cast<uint8_t>(i % 2 == 0 ? kMan : kVrouw);
      // A few surnames are common, most are rare.
      const size_t r = rnd() % achternamen.size();
      q.surname = achternamen[(r * r) / achternamen.size()];
      q.givenNames = voornamen[rnd() % voornamen.size()];
      if (rnd() % 5 == 0) q.prefix = voorvoegsels[rnd() % voorvoegsels.size()];
      q.birthDate =
          Datum::Maak(1600 + static_cast<int>(i / generatie) * 25 + static_cast<int>(rnd() % 25),
                      1 + static_cast<int>(rnd() % 12), 1 + static_cast<int>(rnd() % 28))
              .GetWaarde();
      q.matchCount = static_cast<int32_t>(rnd() % 1000);
      index.AddUnsorted(p);
    }

    std::vector<Koppeling> links;
    links.reserve(personen * 4);
    for (size_t i = generatie; i < personen; ++i) {
      const size_t vorige = (i / generatie - 1) * generatie;
      // Even positions are men: a father at an even, a mother at an odd one.
      const uint32_t vader = static_cast<uint32_t>(vorige + 2 * (rnd() % (generatie / 2)) + 1);
      const uint32_t moeder = vader + 1;
      for (uint32_t ouder : {vader, moeder}) {
        Koppeling k;
        k.personA = static_cast<uint32_t>(i + 1);
        k.personB = ouder;
        k.kind = kOuder;
        links.push_back(k);
        links.push_back(k.Spiegel());
      }
    }
    std::sort(links.begin(), links.end(),
              [](const Koppeling& a, const Koppeling& b) { return CompareKoppeling(a, b) < 0; });
    boom_->koppelingen.Assign(links);
  }

  ~Boom() {
    boom_.reset();
    std::error_code ec;
    std::filesystem::remove_all(map_, ec);
  }
  Boom(const Boom&) = delete;
  Boom& operator=(const Boom&) = delete;

  Stamboom& Tree() { return *boom_; }
  Personen& Index() { return boom_->Personen(); }

 private:
  // A pool in memory holding n made-up words; their ids.
  std::vector<uint32_t> Pool(int nummer, size_t n, std::mt19937& rnd) {
    const size_t slot = PoolSlot(nummer);
    const std::string pad = boom_->TabelPad(kPools[slot].suffix);
    auto pool = std::make_unique<TxtFile>(pad, kPools[slot].alias, false);
    if (!pool->Create()) throw std::runtime_error("synthetische stamboom: Create mislukt");
    pool->Open(nummer, StandaardHoofdlettergevoelig(nummer));
    std::vector<uint32_t> ids;
    static const char* kLetters = "aeioubdghklmnprstvwz";
    while (ids.size() < n) {
      std::string woord(1, static_cast<char>('A' + rnd() % 26));
      const size_t lengte = 3 + rnd() % 8;
      while (woord.size() < lengte) woord += kLetters[rnd() % 20];
      const uint32_t id = pool->AddText(woord, false);
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    boom_->SetPool(slot, std::move(pool));
    return ids;
  }

  std::filesystem::path map_;
  std::unique_ptr<Stamboom> boom_;
};

}  // namespace synthetic
