// Writes that fail, through the real main window offscreen: the message
// names the file and the system's reason, and a cause that refuses every
// add says so once, with the number of adds it refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/relatie_dialoog_nep.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

class Schrijffout : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    ASSERT_TRUE(familie_.Boom().Save(""));
    fs::create_directories(Map());
    fs::copy_file(familie_.Map() / "Smit.hrdf", Boom());
    venster_ = std::make_unique<TFrmPersoon>();
    fixtures::ToonHoofdvenster(W());
  }
  void TearDown() override {
    fs::permissions(Map(), fs::perms::owner_all, fs::perm_options::add);
    fixtures::RuimHoofdvensterOp(venster_);
  }
  TFrmPersoon& W() { return *venster_; }
  std::string Map() const { return map_.File("bomen"); }
  std::string Boom() const { return Map() + "/Smit.hrdf"; }
  // The messages and questions since the last call, each with its kind.
  std::vector<std::pair<VraagSoort, std::string>> Gevraagd() {
    std::vector<std::pair<VraagSoort, std::string>> r;
    for (const VraagVerzoek& v : vraag_.gevraagd) r.emplace_back(v.soort, v.tekst);
    vraag_.gevraagd.clear();
    return r;
  }

  fixtures::TempDir map_;
  fixtures::Familie familie_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
};

// "Ja" at the close after the tree's folder was made read-only: the save
// fails, names the file it could not write and why, and the tree stays open
// with its edit. An ordinary account meets the folder's permission; root,
// whom permissions do not stop, meets the same answer from the fault seam.
TEST_F(Schrijffout, JaAtTheCloseIntoAReadOnlyFolderSaysWhichFileAndWhy) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  PERSOON_REC nieuw;
  ASSERT_TRUE(W().OpenStamboom->AddPersoon(nieuw));
  const size_t personen = W().OpenStamboom->Personen().Aantal();
  fs::permissions(Map(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  if (::geteuid() == 0) {
    platform::InjectFault(platform::FaultOp::Open, "Smit.hrdf_tmp", 1, EACCES);
  }
  Gevraagd();
  vraag_.antwoorden.push_back({1, false});  // "Wijzigingen opslaan?" Ja
  W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
  platform::ClearFaults();
  const auto gevraagd = Gevraagd();
  ASSERT_EQ(gevraagd.size(), 2u);
  EXPECT_EQ(gevraagd[0].second, "Wijzigingen opslaan?");
  EXPECT_EQ(gevraagd[1].first, VraagSoort::Fout);
  EXPECT_EQ(gevraagd[1].second,
            "Er is een fout opgetreden tijdens het bewaren.\r\n\r\nKan niet schrijven naar " +
                Boom() + "_tmp (Geen toegang)");
  ASSERT_NE(W().OpenStamboom, nullptr);
  EXPECT_TRUE(W().OpenStamboom->IsModified());
  EXPECT_EQ(W().OpenStamboom->Personen().Aantal(), personen);
}

// A burst of adds on a disk that is full: the first refused add shows the
// message with the file and the reason, the others while the disk stays
// full are counted, not shown; the first add that is written again, or the
// save, says once how many were refused.
TEST_F(Schrijffout, ABurstOfAddsOnAFullDiskGivesOneMessageAndTheCount) {
  W().OpenBestand(Boom());
  ASSERT_NE(W().OpenStamboom, nullptr);
  const size_t personen = W().OpenStamboom->Personen().Aantal();
  const std::string persoonBestand = W().OpenStamboom->Records(Stamboom::kPersoon).path();
  struct Ronde {
    const char* wat;
    int geweigerd;
    int geschreven;        // adds after the disk has room again
    const char* commando;  // then triggered, or null
  } rondes[] = {
      {"ended by a written add", 200, 1, nullptr},
      {"ended by the save", 3, 0, "MitOpslaan"},
  };
  size_t verwacht = personen;
  W().UpdateMenus();
  QAction* nieuw = W().Actie(QStringLiteral("ActPersoonNieuw"));
  ASSERT_NE(nieuw, nullptr);
  for (const Ronde& r : rondes) {
    SCOPED_TRACE(r.wat);
    // Each add writes the person once; the disk refuses as many as asked.
    for (int i = 0; i < r.geweigerd; ++i) {
      platform::InjectFault(platform::FaultOp::Write, persoonBestand, 1, ENOSPC);
    }
    Gevraagd();
    // Ctrl+N and OK, add after add.
    for (int i = 0; i < r.geweigerd + r.geschreven; ++i) {
      fixtures::NepRelatieDialoog dialoog(
          {fixtures::NepRelatieDialoog::Nieuw(kDialoogOk, 1, "Jan", "Vol " + std::to_string(i))});
      W().RelatieDialoog = &dialoog;
      nieuw->trigger();
      W().RelatieDialoog = nullptr;
      ASSERT_EQ(dialoog.getoond, 1u);
    }
    if (r.commando != nullptr) W().Actie(QString::fromLatin1(r.commando))->trigger();
    platform::ClearFaults();
    const auto gevraagd = Gevraagd();
    ASSERT_EQ(gevraagd.size(), 2u);
    EXPECT_EQ(gevraagd[0].first, VraagSoort::Fout);
    EXPECT_EQ(gevraagd[0].second,
              "Helmrod kan record niet schrijven\r\n\r\nKan niet schrijven naar " + persoonBestand +
                  " (Geen ruimte meer op de schijf)\r\n\r\nZolang dit duurt, worden volgende "
                  "personen die niet kunnen worden geschreven niet steeds gemeld maar geteld. Het "
                  "aantal volgt zodra het schrijven weer lukt of de stamboom wordt bewaard of "
                  "gesloten.");
    EXPECT_EQ(gevraagd[1].first, VraagSoort::Informatie);
    EXPECT_EQ(gevraagd[1].second, "Helmrod kon " + std::to_string(r.geweigerd) +
                                      " nieuwe personen niet schrijven; ze zijn niet "
                                      "toegevoegd.\r\n\r\nKan niet schrijven naar " +
                                      persoonBestand + " (Geen ruimte meer op de schijf)");
    verwacht += static_cast<size_t>(r.geschreven);
    EXPECT_EQ(W().OpenStamboom->Personen().Aantal(), verwacht);
  }
}

}  // namespace
