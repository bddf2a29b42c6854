// The window blocks that this program once kept in another order (width
// before height for the check, notes and plug-in windows, left before top
// for the preview): a settings file read while the registry does not know
// it as written in the table's order is turned once; a file that needed an
// upgrade, a file read without a registry and a file written since are not.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/registry.h"
#include "fixtures/temp_dir.h"
#include "settings/configuratie.h"

namespace {

struct StilVenster : ConfiguratieVenster {
  void SetStandaardKolommen(CONFIGURATIE_REC&) override {}
  void PlaatsVenster(int, int, int, int) override {}
};

using Blok = std::array<int32_t, 4>;

Blok Lees(const int32_t* p) { return {p[0], p[1], p[2], p[3]}; }

// A settings file of the given record size (the full one or an older one)
// with the four blocks as given.
void Schrijf(const std::string& pad, size_t recordGrootte) {
  auto rec = std::make_unique<CONFIGURATIE_REC>();
  VOORKEUR_REC& v = rec->Voorkeur;
  for (int32_t* b : {v.ControleVenster, v.NotitieVenster, v.PluginVenster, v.PreviewVenster}) {
    b[0] = 100;
    b[1] = 200;
    b[2] = 300;
    b[3] = 400;
  }
  std::vector<uint8_t> record(kConfiguratieGrootte);
  EncodeConfiguratie(*rec,
                     std::span<uint8_t, kConfiguratieGrootte>(record.data(), kConfiguratieGrootte));
  record.resize(recordGrootte);
  std::vector<uint8_t> bestand(24, 0);
  bestand.insert(bestand.end(), record.begin(), record.end());
  // The program leaves its settings file read-only: a user replaces it.
  std::filesystem::remove(pad);
  std::ofstream uit(pad, std::ios::binary);
  uit.write(reinterpret_cast<const char*>(bestand.data()),
            static_cast<std::streamsize>(bestand.size()));
  ASSERT_TRUE(uit.good()) << pad;
}

class VensterBlokken : public ::testing::Test {
 protected:
  void SetUp() override {
    omgeving_.documenten_map = dir_.File("docs");
    omgeving_.programma_titel = "Helmrod";
    omgeving_.programma_map = dir_.File("programma") + "/";
    omgeving_.temp_map = dir_.File("tmp");
    SetRegister(&register_);
  }
  void TearDown() override { SetRegister(nullptr); }

  const VOORKEUR_REC& Laad() {
    rec_ = std::make_unique<CONFIGURATIE_REC>();
    LoadConfiguratie(*rec_, pad_, omgeving_, venster_);
    return rec_->Voorkeur;
  }

  fixtures::TempDir dir_;
  const std::string pad_ = dir_.File("helmrod.cfg");
  ConfiguratieOmgeving omgeving_;
  StilVenster venster_;
  GeheugenRegister register_;
  std::unique_ptr<CONFIGURATIE_REC> rec_;
};

TEST_F(VensterBlokken, OnlyAFullFileOfBeforeIsTurnedAndOnlyUntilItIsWritten) {
  Schrijf(pad_, kConfiguratieGrootte);
  for (int keer = 0; keer < 2; ++keer) {
    SCOPED_TRACE(keer);
    const VOORKEUR_REC& v = Laad();
    EXPECT_EQ(Lees(v.ControleVenster), (Blok{100, 200, 400, 300}));
    EXPECT_EQ(Lees(v.NotitieVenster), (Blok{100, 200, 400, 300}));
    EXPECT_EQ(Lees(v.PluginVenster), (Blok{100, 200, 400, 300}));
    EXPECT_EQ(Lees(v.PreviewVenster), (Blok{200, 100, 300, 400}));
  }
  // Written in the table's order: read as it stands from now on.
  SchrijfConfiguratie(*rec_, pad_);
  const VOORKEUR_REC& v = Laad();
  EXPECT_EQ(Lees(v.ControleVenster), (Blok{100, 200, 400, 300}));
  EXPECT_EQ(Lees(v.PreviewVenster), (Blok{200, 100, 300, 400}));

  // A file that needed an upgrade, and one read without a registry, stay.
  EXPECT_TRUE(register_.DeleteKey(kHelmrodKey));
  Schrijf(pad_, 10584);  // an older size: its version wrote the table's order
  EXPECT_EQ(Lees(Laad().ControleVenster), (Blok{100, 200, 300, 400}));
  EXPECT_EQ(Lees(Laad().ControleVenster), (Blok{100, 200, 300, 400}));

  SetRegister(nullptr);
  Schrijf(pad_, kConfiguratieGrootte);
  EXPECT_EQ(Lees(Laad().NotitieVenster), (Blok{100, 200, 300, 400}));
}

}  // namespace
