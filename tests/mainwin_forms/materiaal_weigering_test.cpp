// A person's material changed through the main window while the disk or a
// folder refuses: linking a photo (copied or moved in from outside, or from
// the material folder), unlinking it and changing its order. Each step
// either holds whole or is refused in words with the file and the system's
// reason, and then the panel, the person's material, the material folder
// and the tree saved once there is room again are as before the step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "describe/person_complete.h"
#include "fixtures/elders_gemeld.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/materiaal_boom.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "ui/form_translator.h"

namespace fs = std::filesystem;

namespace {

using fixtures::SysteemKlik;

// Writes in place still find room on a full disk; the journal, the side
// files of a checkpoint and new files do not, nor the material folder.
constexpr std::initializer_list<const char*> kVolMateriaal = {
    ".jrn", ".nieuw-", ".tmp~", "$$$", ".helmrod.basis", "Документы"};

enum class Weigert {
  VolleSchijf,           // the disk is full
  AlleenLezenMateriaal,  // the material folder is read-only
  AlleenLezenBron,       // the folder a file is moved from is read-only
  MateriaalRecord,       // the material records' file refuses its n-th write
};

enum class MateriaalStap { KopieVanBuiten, VerplaatsVanBuiten, KoppelUitMap, Ontkoppel, Vooraan };

class MateriaalWeigering : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Configuratie.Voorkeur.MateriaalZichtbaar = 1;
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    fs::create_directories(materiaal_);
    fs::create_directories(bron_);
    for (const char* naam : {"Foto een.jpg", "Foto twee.jpg", "Foto drie.jpg", "Foto vier.jpg"}) {
      Maak(materiaal_ + "/" + naam);
    }
    Maak(bron_ + "/Foto vijf.jpg");
    MaakBoom();
    venster_ = std::make_unique<TFrmPersoon>();
    fixtures::ToonHoofdvenster(W(), 1400, 1000);
    W().KiesMateriaalBestand = [this](const std::string&) -> std::optional<std::string> {
      return gekozen_;
    };
    W().ToonBuitenMateriaalMap = [this] { return buitenKeuze_; };
  }
  void TearDown() override {
    fs::permissions(materiaal_, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(bron_, fs::perms::owner_all, fs::perm_options::add);
    schijf_.MaakRuimte();
    fixtures::RuimHoofdvensterOp(venster_);
  }

  static void Maak(const std::string& pad) {
    QImage beeld(160, 120, QImage::Format_RGB32);
    beeld.fill(QColor(40, 120, 200));
    ASSERT_TRUE(beeld.save(QString::fromStdString(pad), "JPG")) << pad;
  }

  // One person with the first three photos of the folder linked.
  void MaakBoom() {
    ASSERT_NE(fixtures::MaakMateriaalBoom(pad_, materiaal_,
                                          {"Foto een.jpg", "Foto twee.jpg", "Foto drie.jpg"}),
              0u);
  }

  TFrmPersoon& W() { return *venster_; }
  void Open() {
    W().OpenBestand(pad_);
    ASSERT_NE(W().OpenStamboom, nullptr);
    ASSERT_NE(W().HuidigePersoon, nullptr);
    // The person's panel beside the list, wide enough for the material.
    W().Splitter2->setSizes({400, W().Splitter2->width() - 400});
    QApplication::processEvents();
  }

  // The person's material as the window holds it: stored names in order.
  std::vector<std::string> Namen() {
    std::vector<std::string> uit;
    const TxtFile* pool = W().OpenStamboom->Pool(PoolSlot(kPoolMateriaal));
    for (const ARCHIVE& a : W().HuidigePersoon->materiaal) {
      uit.emplace_back(pool->GetText(a.path).value_or("?"));
    }
    return uit;
  }
  // The description field as shown.
  std::string Omschrijving() {
    return QStringToCp1252(
        qobject_cast<QPlainTextEdit*>(W().DataVeld(QStringLiteral("_PHOTTITL")))->toPlainText());
  }
  // The texts of the material list.
  std::set<std::string> Teksten() {
    std::set<std::string> uit;
    const TxtFile* pool = W().OpenStamboom->Pool(PoolSlot(kPoolMateriaal));
    for (int32_t rij = 0; rij < pool->count(); ++rij) {
      uint32_t id = 0;
      uit.emplace(pool->GetRowText(rij, &id, false).value_or(""));
    }
    return uit;
  }
  static std::set<std::string> Bestanden(const std::string& map) {
    std::set<std::string> uit;
    for (const auto& e : fs::directory_iterator(map)) uit.insert(e.path().filename().string());
    return uit;
  }

  // An item of the material panel's menu, opened with its arrow button and
  // chosen with a click.
  void PanelKeuze(const char* item) {
    QMenu* menu = W().Menu(QStringLiteral("PupFoto"));
    ASSERT_NE(menu, nullptr);
    SysteemKlik(W().ButMatDown);
    ASSERT_TRUE(fixtures::Tot([&] { return menu->isVisible(); }));
    QAction* gekozen = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->objectName() == QLatin1String(item)) gekozen = a;
    }
    ASSERT_NE(gekozen, nullptr) << item;
    ASSERT_TRUE(gekozen->isEnabled()) << item;
    SysteemKlik(menu, menu->actionGeometry(gekozen).center());
    if (menu->isVisible()) menu->close();
    fixtures::NagekomenWerk();
  }

  void Doe(MateriaalStap stap) {
    switch (stap) {
      case MateriaalStap::KopieVanBuiten:
      case MateriaalStap::VerplaatsVanBuiten:
        gekozen_ = bron_ + "/Foto vijf.jpg";
        buitenKeuze_ = stap == MateriaalStap::KopieVanBuiten ? 1 : 4;
        PanelKeuze("MitMatToevoegen");
        break;
      case MateriaalStap::KoppelUitMap:
        gekozen_ = materiaal_ + "/Foto vier.jpg";
        PanelKeuze("MitMatToevoegen");
        break;
      case MateriaalStap::Ontkoppel:
        vraag_.antwoorden.push_back(VraagAntwoord{1, false});
        PanelKeuze("MitMatVerwijderen");
        break;
      case MateriaalStap::Vooraan:
        PanelKeuze("MitMatVooraan");
        break;
    }
  }

  void Weiger(Weigert wat, int schrijfNr) {
    const bool root = ::geteuid() == 0;
    switch (wat) {
      case Weigert::VolleSchijf:
        ASSERT_TRUE(schijf_.VulOfNaagebootst(kVolMateriaal));
        break;
      case Weigert::AlleenLezenMateriaal:
      case Weigert::AlleenLezenBron: {
        // An ordinary account meets the folder's permissions; root, whom
        // they do not stop, the same answer from the file layer's seam.
        const std::string map = wat == Weigert::AlleenLezenMateriaal ? materiaal_ : bron_;
        fs::permissions(map,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        for (int k = 0; root && k < 100; ++k) {
          platform::InjectFault(platform::FaultOp::Open, map + "/", 1, EACCES);
          platform::InjectFault(platform::FaultOp::Rename, map + "/", 1, EACCES);
        }
        break;
      }
      case Weigert::MateriaalRecord:
        platform::InjectFault(platform::FaultOp::Write,
                              W().OpenStamboom->Records(Stamboom::kMateriaal).path(), schrijfNr,
                              ENOSPC);
        break;
    }
  }

  std::vector<std::string> Gevraagd() {
    std::vector<std::string> r;
    for (const VraagVerzoek& v : vraag_.gevraagd) {
      if (v.soort == VraagSoort::Fout) r.push_back(v.tekst);
    }
    vraag_.gevraagd.clear();
    return r;
  }

  // Saved, closed and opened again: what the tree keeps.
  void BewaarSluitEnOpen() {
    W().Actie(QStringLiteral("MitOpslaan"))->trigger();
    W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
    ASSERT_EQ(W().OpenStamboom, nullptr);
    EXPECT_EQ(Gevraagd(), std::vector<std::string>{});
    Open();
  }

  fixtures::TempDir map_;
  fixtures::KleineSchijf schijf_{map_.File("schijf")};
  std::string pad_ = map_.File("schijf/Smit.hrdf");
  std::string materiaal_ = map_.File("schijf/Документы");
  std::string bron_ = map_.File("Источник");
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
  std::optional<std::string> gekozen_;
  int buitenKeuze_ = 1;
  fixtures::EldersGemeld elders_;
};

TEST_F(MateriaalWeigering, EveryStepHoldsWholeOrIsRefusedInWordsAndLeavesAllAsItWas) {
  const std::string vijf = platform::PathToMessageText(bron_ + "/Foto vijf.jpg");
  const std::string doel = platform::PathToMessageText(materiaal_ + "/Foto vijf.jpg");
  struct Geval {
    const char* wat;
    MateriaalStap stap;
    Weigert weigert;
    int schrijfNr;                    // MateriaalRecord: the write that is refused
    std::string kop;                  // the message begins with it; empty: the step holds
    const char* reden;                // the system's reason in the message
    std::vector<std::string> daarna;  // the names after a step that holds
  };
  const std::vector<Geval> gevallen = {
      {"a photo copied in onto a full disk",
       MateriaalStap::KopieVanBuiten,
       Weigert::VolleSchijf,
       0,
       "Kan bestand niet kopi\xEBren: " + doel,
       "Geen ruimte meer op de schijf",
       {}},
      {"a photo copied into a read-only material folder",
       MateriaalStap::KopieVanBuiten,
       Weigert::AlleenLezenMateriaal,
       0,
       "Kan bestand niet kopi\xEBren: " + doel,
       "Geen toegang",
       {}},
      {"a photo moved out of a read-only folder",
       MateriaalStap::VerplaatsVanBuiten,
       Weigert::AlleenLezenBron,
       0,
       "Kan bestand niet verplaatsen: " + vijf,
       "Geen toegang",
       {}},
      {"a photo of the folder whose line the disk refuses",
       MateriaalStap::KoppelUitMap,
       Weigert::MateriaalRecord,
       1,
       "Kan recordinformatie niet ",
       "Geen ruimte meer op de schijf",
       {}},
      {"a photo of the folder whose later lines move up and the line is refused",
       MateriaalStap::KoppelUitMap,
       Weigert::MateriaalRecord,
       2,
       "Kan recordinformatie niet ",
       "Geen ruimte meer op de schijf",
       {}},
      {"an order whose second line the disk refuses",
       MateriaalStap::Vooraan,
       Weigert::MateriaalRecord,
       2,
       "Kan recordinformatie niet ",
       "Geen ruimte meer op de schijf",
       {}},
      {"an unlink whose moved-up line the disk refuses",
       MateriaalStap::Ontkoppel,
       Weigert::MateriaalRecord,
       1,
       "Kan recordinformatie niet ",
       "Geen ruimte meer op de schijf",
       {}},
      // Rewritten in place, the order finds room on a full disk.
      {"an order on a full disk",
       MateriaalStap::Vooraan,
       Weigert::VolleSchijf,
       0,
       "",
       "",
       {"Foto twee.jpg", "Foto een.jpg", "Foto drie.jpg"}},
  };
  std::printf("Full disk: %s\n", schijf_.Gemount() ? "a tmpfs of 16 MB" : "the fault seam");
  const std::vector<std::string> voor = {"Foto een.jpg", "Foto twee.jpg", "Foto drie.jpg"};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    fs::remove(materiaal_ + "/Foto vijf.jpg");
    if (!fs::exists(bron_ + "/Foto vijf.jpg")) Maak(bron_ + "/Foto vijf.jpg");
    Open();
    // The second photo is current.
    SysteemKlik(W().ButFotoNext);
    ASSERT_EQ(W().LblMateriaal->text().toStdString(), "2:3");
    ASSERT_EQ(Namen(), voor);
    const std::set<std::string> teksten = Teksten();
    const std::set<std::string> inMap = Bestanden(materiaal_);
    const std::set<std::string> inBron = Bestanden(bron_);
    Gevraagd();
    elders_.Teksten();

    Weiger(g.weigert, g.schrijfNr);
    Doe(g.stap);
    const std::vector<std::string> gezegd = Gevraagd();
    EXPECT_EQ(elders_.Teksten(), std::vector<std::string>{});
    schijf_.MaakRuimte();
    platform::ClearFaults();
    fs::permissions(materiaal_, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(bron_, fs::perms::owner_all, fs::perm_options::add);

    if (g.kop.empty()) {
      EXPECT_EQ(gezegd, std::vector<std::string>{});
      EXPECT_EQ(Namen(), g.daarna);
      BewaarSluitEnOpen();
      EXPECT_EQ(Namen(), g.daarna);
    } else {
      ASSERT_EQ(gezegd.size(), 1u);
      EXPECT_EQ(gezegd[0].rfind(g.kop, 0), 0u) << gezegd[0];
      // The file and the system's reason below it.
      EXPECT_NE(gezegd[0].find("\r\n\r\n"), std::string::npos) << gezegd[0];
      EXPECT_NE(gezegd[0].find(g.reden), std::string::npos) << gezegd[0];
      // The screen, memory and the folders as before the step.
      EXPECT_EQ(W().LblMateriaal->text().toStdString(), "2:3");
      EXPECT_EQ(Omschrijving(), "Foto twee.jpg");
      EXPECT_EQ(Namen(), voor);
      EXPECT_EQ(Teksten(), teksten);
      EXPECT_EQ(Bestanden(materiaal_), inMap);
      EXPECT_EQ(Bestanden(bron_), inBron);
      // And so the tree keeps it.
      BewaarSluitEnOpen();
      EXPECT_EQ(Namen(), voor);
      EXPECT_EQ(Teksten(), teksten);
    }
    W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
    ASSERT_EQ(W().OpenStamboom, nullptr);
    // The next case starts from the tree as it was.
    if (!g.kop.empty()) continue;
    fs::remove(pad_);
    MaakBoom();
  }
}

}  // namespace
