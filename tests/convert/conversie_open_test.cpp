// Opening an old tree: the conversion runs, and the tree opens only when it
// completed; a failed conversion opens and packs nothing and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/hrd_version.h"
#include "app/progress.h"
#include "app/vraag.h"
#include "convert/conversie.h"
#include "convert/oude_boom.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "model/bestandsherstel.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "model/stamboom_open.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "store/stamboom_header.h"

namespace fs = std::filesystem;

namespace {

// The engine's conversion step as the program's interface runs it, without
// its window; messages are recorded.
class ConversieUi final : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& v) override {
    meldingen.push_back(v.tekst);
    return {};
  }
  bool Converteer(Stamboom&, const std::string& basis, ConversieUitkomst& u) override {
    u = Convert(basis, nullptr, nullptr);
    return true;
  }
  std::vector<std::string> meldingen;
};

oud::Boom OudeBoom(const std::string& dir) {
  oud::Boom b(dir, "Jan");
  b.Persoon(1, "Piet", "Vries", 1);
  b.Persoon(2, "Marie", "Bakker", 0);
  b.Koppel(1, 2, 1);
  StamboomHeader h{};
  h.formatWord = 0x5E1B7300;
  h.programVersion = HrdVersion(3, 3, 2, 0).ToNumber();
  const auto bytes = record_codec::Encode(h);
  b.hoofdBestand.assign(bytes.begin(), bytes.end());
  return b;
}

class ConversieOpen : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&ui_); }
  void TearDown() override {
    SetUserInterface(nullptr);
    platform::ClearFaults();
    ConversieKlaar = false;
  }
  fixtures::TempDir map_;
  ConversieUi ui_;
};

TEST_F(ConversieOpen, ACompleteConversionOpensPacksAndRemovesOnlyTheOldTables) {
  auto b = OudeBoom(map_.Path().string());
  b.Write();
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(map_.File("Jan.hrd"))) << (ui_.meldingen.empty() ? "" : ui_.meldingen[0]);
  EXPECT_TRUE(ConversieKlaar);
  EXPECT_NE(boom.Personen().FindPersoon(1), nullptr);
  EXPECT_NE(boom.Personen().FindPersoon(2), nullptr);
  EXPECT_TRUE(fs::exists(map_.File("Jan.hrdf")));
  for (const char* blijft :
       {"Jan.hrd", "Jan.log", "veiligheidskopie conversie 34 Jan.hrx", "conversie.html"})
    EXPECT_TRUE(fs::exists(map_.File(blijft))) << blijft;
  for (const auto& pad : OudeTabelBestanden(b.Basis())) EXPECT_FALSE(fs::exists(pad)) << pad;
  EXPECT_FALSE(fs::exists(map_.File("Genealogie/.helmrod.lock")));

  // Closed, the emptied old folder is gone with the work folder in it. The
  // old main file opened again finds no tables: it converts nothing and
  // leaves the converted container as it was.
  boom.Close();
  EXPECT_FALSE(fs::exists(map_.File("Genealogie")));
  const auto container = fs::last_write_time(map_.File("Jan.hrdf"));
  ConversieKlaar = false;
  ui_.meldingen.clear();
  Stamboom weer(nullptr, true);
  EXPECT_FALSE(weer.Open(map_.File("Jan.hrd")));
  EXPECT_FALSE(ConversieKlaar);
  EXPECT_EQ(fs::last_write_time(map_.File("Jan.hrdf")), container);
  ASSERT_EQ(ui_.meldingen.size(), 1u);
  EXPECT_NE(ui_.meldingen[0].find("ontbreekt"), std::string::npos) << ui_.meldingen[0];
}

// A folder of the old tree that holds more than its tables stays, with what
// else it holds, and without the conversion's lock file.
TEST_F(ConversieOpen, TheOldFolderStaysWhenItHoldsMoreThanTheTree) {
  auto b = OudeBoom(map_.Path().string());
  b.Write();
  std::ofstream(map_.File("Genealogie/lees mij.txt")) << "eigen";
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(map_.File("Jan.hrd")));
  }
  EXPECT_TRUE(fs::exists(map_.File("Genealogie/lees mij.txt")));
  EXPECT_FALSE(fs::exists(map_.File("Genealogie/.helmrod.lock")));
  EXPECT_EQ(std::distance(fs::directory_iterator(map_.File("Genealogie")), {}), 1);
}

TEST_F(ConversieOpen, AFailedConversionOpensNothingPacksNothingAndSaysWhy) {
  auto b = OudeBoom(map_.Path().string());
  b.Write();
  platform::InjectFault(platform::FaultOp::Write, "veiligheidskopie");
  Stamboom boom(nullptr, true);
  EXPECT_FALSE(boom.Open(map_.File("Jan.hrd")));
  EXPECT_FALSE(ConversieKlaar);
  EXPECT_FALSE(fs::exists(map_.File("Jan.hrdf")));
  ASSERT_EQ(ui_.meldingen.size(), 1u);
  EXPECT_NE(ui_.meldingen[0].find("veiligheidskopie"), std::string::npos) << ui_.meldingen[0];
  for (const auto& pad : OudeTabelBestanden(b.Basis())) {
    if (pad.find(".xpn") == std::string::npos && pad.find(".xgi") == std::string::npos) {
      EXPECT_TRUE(fs::exists(pad)) << pad;
    }
  }
}

TEST_F(ConversieOpen, TheConvertedAnomaliesPassTheThoroughFileRepairUnchanged) {
  auto b = oud::AfwijkendeBoom(map_.Path().string());
  StamboomHeader h{};
  h.formatWord = 0x5E1B7300;
  h.programVersion = HrdVersion(3, 3, 2, 0).ToNumber();
  const auto bytes = record_codec::Encode(h);
  b.hoofdBestand.assign(bytes.begin(), bytes.end());
  b.Write();
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(map_.File("Jan.hrd")));
  LogOpvang log;
  GeenVoortgang stil;
  BestandsherstelStappen herstel(boom, true, stil, stil);
  ASSERT_TRUE(herstel.Run());
  ASSERT_FALSE(log.regels.empty());  // the repair did run its steps
  for (const auto& regel : log.regels) {
    EXPECT_EQ(regel.find("verwijderd"), std::string::npos) << regel;
    EXPECT_EQ(regel.find("niet gevonden"), std::string::npos) << regel;
  }
  for (uint32_t id : {1u, 2u, 3u, 4u}) EXPECT_NE(boom.Personen().FindPersoon(id), nullptr) << id;
}

}  // namespace
