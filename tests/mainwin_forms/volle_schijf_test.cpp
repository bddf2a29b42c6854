// Saving through the real main window on a disk that is full: the message
// names the full disk and what to do, and the edits come back at the next
// open once there is room again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/frm_log.h"
#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

using fixtures::KleineSchijf;

class VolleSchijf : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    venster_ = std::make_unique<TFrmPersoon>();
    W().ToonModaal = [](QDialog&) { return 0; };
    W().resize(1024, 720);
    W().show();
    QApplication::processEvents();
  }
  void TearDown() override { fixtures::RuimHoofdvensterOp(venster_); }
  TFrmPersoon& W() { return *venster_; }
  std::vector<std::string> Gevraagd() {
    std::vector<std::string> r = vraag_.Teksten();
    vraag_.gevraagd.clear();
    return r;
  }

  fixtures::TempDir map_;
  KleineSchijf schijf_{map_.File("schijf")};
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
};

// Persons alone, without births or deaths: their record and their surname
// text, no index.
void VoegPersonenToe(Stamboom& boom, const std::string& naam, int aantal) {
  for (int i = 0; i < aantal; ++i) {
    PERSOON_REC rec;
    rec.persoon.surname =
        boom.Pool(PoolSlot(kPoolAchternaam))->AddText(naam + " " + std::to_string(i), true);
    ASSERT_TRUE(boom.AddPersoon(rec));
  }
}

TEST_F(VolleSchijf, TheSaveCommandNamesTheFullDiskAndTheEditsComeBack) {
  const std::string boom = map_.File("schijf/Smit.hrdf");
  {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(boom, std::nullopt));
  }
  {
    // A tree with some years of work in it: its new container takes more
    // than the journal of one session gives back.
    Stamboom eerder(nullptr, true);
    ASSERT_TRUE(eerder.Open(boom));
    VoegPersonenToe(eerder, "Eerder", 2000);
    ASSERT_TRUE(eerder.Save(""));
  }
  W().OpenBestand(boom);
  ASSERT_NE(W().OpenStamboom, nullptr);
  VoegPersonenToe(*W().OpenStamboom, "Vol", 200);
  const size_t personen = W().OpenStamboom->Personen().Aantal();
  ASSERT_EQ(personen, 2200u);
  std::printf("Full disk: %s\n", schijf_.Gemount() ? "a tmpfs of 16 MB" : "the fault seam");
  if (schijf_.Gemount()) {
    ASSERT_TRUE(schijf_.Vul());
  } else {
    // No file system of our own here: the disk answers as a full one would.
    platform::InjectFault(platform::FaultOp::Write, "Smit.hrdf_tmp", 1, ENOSPC);
    platform::InjectDiskFree(0);
  }
  Gevraagd();

  W().UpdateMenus();
  ASSERT_TRUE(W().Actie(QStringLiteral("MitOpslaan"))->isEnabled());
  W().Actie(QStringLiteral("MitOpslaan"))->trigger();
  const auto gevraagd = Gevraagd();
  ASSERT_EQ(gevraagd.size(), 1u);
  EXPECT_EQ(
      gevraagd[0],
      "Er is een fout opgetreden tijdens het bewaren.\r\n\r\nKan niet schrijven naar " +
          map_.File("schijf/Smit.hrdf_tmp") +
          " (Geen ruimte meer op de schijf)\r\n\r\nDe schijf is vol: om de "
          "stamboom te bewaren is 1 Mb vrije ruimte nodig. Maak ruimte vrij op de schijf en "
          "bewaar de stamboom opnieuw. Tot dan blijven uw wijzigingen bewaard in de "
          "tijdelijke map van de stamboom; ook na het afsluiten van Helmrod worden ze bij het "
          "volgende openen van de stamboom weer gebruikt.");
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_TRUE(W().OpenStamboom->IsModified());

  // Closed without saving, as the message allows.
  vraag_.antwoorden.push_back({2, false});
  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  EXPECT_EQ(Gevraagd(), std::vector<std::string>{"Wijzigingen opslaan?"});
  ASSERT_EQ(W().OpenStamboom, nullptr);
  platform::ClearFaults();
  platform::ClearDiskFree();
  schijf_.MaakRuimte();

  W().OpenBestand(boom);
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_TRUE(Gevraagd().empty());
  EXPECT_TRUE(W().OpenStamboom->IsModified());
  EXPECT_EQ(W().OpenStamboom->Personen().Aantal(), personen);
  W().Actie(QStringLiteral("MitOpslaan"))->trigger();
  EXPECT_TRUE(Gevraagd().empty());
  EXPECT_FALSE(W().OpenStamboom->IsModified());
}

}  // namespace
