// A material command refused part-way, in a child that is killed right
// after the refusal: the tree opened again holds the person's material as
// it stood before the command, with no text and no order of the refused
// step left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/kill_punten.h"
#include "fixtures/materiaal_boom.h"
#include "fixtures/temp_dir.h"
#include "mainwin/materiaal_regels.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace {

namespace fs = std::filesystem;

// The person's material as a tree holds it: each stored name with its
// order, and the material list's texts.
struct MateriaalStand {
  std::vector<std::pair<std::string, uint32_t>> items;
  std::set<std::string> teksten;
  bool operator==(const MateriaalStand&) const = default;
};

MateriaalStand StandVan(Stamboom& boom, uint32_t persoon) {
  MateriaalStand s;
  const TxtFile* pool = boom.Pool(PoolSlot(kPoolMateriaal));
  std::vector<ARCHIVE> items;
  boom.GetMateriaal(persoon, items);
  for (const ARCHIVE& a : items) {
    s.items.emplace_back(pool->GetText(a.path).value_or("?"), a.position);
  }
  for (int32_t rij = 0; rij < pool->count(); ++rij) {
    uint32_t id = 0;
    s.teksten.emplace(pool->GetRowText(rij, &id, false).value_or(""));
  }
  return s;
}

class MateriaalHeelTest : public ::testing::Test {
 protected:
  // One person with three photos of the material folder linked.
  void SetUp() override {
    fs::create_directories(map_);
    for (const char* naam : {"Foto een.jpg", "Foto twee.jpg", "Foto drie.jpg", "Foto vier.jpg"}) {
      std::ofstream(map_ + "/" + naam, std::ios::binary) << "beeld";
    }
    persoon_ =
        fixtures::MaakMateriaalBoom(pad_, map_, {"Foto een.jpg", "Foto twee.jpg", "Foto drie.jpg"});
    ASSERT_NE(persoon_, 0u);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad_));
    voor_ = StandVan(boom, persoon_);
    ASSERT_EQ(voor_.items.size(), 3u);
  }

  // In a child: the tree opened, the second item current, the material
  // file's n-th write refused during the command, and a kill once the
  // refusal came. True when the command was refused in words and the
  // person's material in memory stood as before.
  bool Draai(int schrijfNr, const std::function<void(materiaal::MateriaalCommandos&)>& commando) {
    return kill_punten::MeldEnDood([&](const std::function<void(uint8_t)>& meld) {
             SetUserInterface(&vraag_);
             vraag_.antwoorden.push_back(VraagAntwoord{1, false});
             Stamboom boom(nullptr, true);
             if (!boom.Open(pad_)) ::_exit(2);
             PersonComplete persoon(&boom, persoon_, true);
             persoon.SetMateriaalIndex(1);
             const std::vector<ARCHIVE> vooraf = persoon.materiaal;
             uint8_t goed = 0;
             platform::InjectFault(platform::FaultOp::Write,
                                   boom.Records(Stamboom::kMateriaal).path(), schrijfNr, ENOSPC);
             try {
               materiaal::MateriaalCommandos c(boom, persoon);
               commando(c);
             } catch (const Exception& e) {
               goed = e.Message().find("Geen ruimte meer op de schijf") != std::string::npos;
             }
             platform::ClearFaults();
             std::vector<uint32_t> orders, ervoor;
             for (const ARCHIVE& a : persoon.materiaal) orders.push_back(a.position);
             for (const ARCHIVE& a : vooraf) ervoor.push_back(a.position);
             if (orders != ervoor || persoon.huidigMateriaal != 1) goed = 0;
             meld(goed);
           }) == 1;
  }

  fixtures::TempDir tmp_;
  std::string map_ = tmp_.File("Документы");
  std::string pad_ = tmp_.File("Smit.hrdf");
  PrivacycontroleScope filter_{1};
  NepVraagHandler vraag_;
  uint32_t persoon_ = 0;
  MateriaalStand voor_;
};

TEST_F(MateriaalHeelTest, ACommandRefusedPartWayLeavesTheTreeAsBeforeAfterAKill) {
  const std::string vier = map_ + "/Foto vier.jpg";
  const auto koppel = [&](materiaal::MateriaalCommandos& c) {
    materiaal::KoppelKeuzes k;
    k.kiesBestand = [&](const std::string&) -> std::optional<std::string> { return vier; };
    static_cast<void>(c.Koppel(k));
  };
  const struct {
    const char* wat;
    int schrijfNr;
    std::function<void(materiaal::MateriaalCommandos&)> commando;
  } gevallen[] = {
      {"a link whose later line is refused", 1, koppel},
      {"a link whose own line is refused after the later one moved", 2, koppel},
      {"an unlink whose moved-up line is refused", 1,
       [](materiaal::MateriaalCommandos& c) { static_cast<void>(c.Ontkoppel()); }},
      {"a reorder whose second line is refused after the first", 2,
       [](materiaal::MateriaalCommandos& c) {
         static_cast<void>(c.Herorden(materiaal::Herordening::Vooraan));
       }},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    EXPECT_TRUE(Draai(g.schrijfNr, g.commando));
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad_));
    EXPECT_TRUE(StandVan(boom, persoon_) == voor_);
    boom.Close();
  }
}

}  // namespace
