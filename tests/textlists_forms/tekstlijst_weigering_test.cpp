// The text-list window's writes while the disk refuses them, clicked and
// keyed through the window system: a rename, a sort key, the removal of
// unused texts, Shift+Delete and the case switch. Each is refused in words
// with the file and the system's reason, and the list on the screen, the
// pool, the persons and the tree saved once there is room again are as
// before the step.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/elders_gemeld.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "mainwin/forms/dlg_eigenschappen.h"
#include "mainwin/forms/frm_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"
#include "textlists/forms/frm_string.h"
#include "ui/html_grid.h"

namespace {

using fixtures::SysteemKlik;

enum class TekstStap { Wijzig, Sorteer, Opruimen, ShiftDelete, Hoofdletters };

class TekstLijstWeigering : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    MaakBoom();
    venster_ = std::make_unique<TFrmPersoon>();
    fixtures::ToonHoofdvenster(W(), 1280, 760);
    TFrmString::VraagTekst = [this](QWidget*, const std::string&, std::string& tekst) {
      tekst = antwoord_;
      return true;
    };
  }
  void TearDown() override {
    TFrmString::VraagTekst = nullptr;
    schijf_.MaakRuimte();
    fixtures::RuimHoofdvensterOp(venster_);
  }

  // Two persons who died in Delft and Leiden; Overbodig and Zwolle used by
  // none; surnames Smit and Bakker.
  void MaakBoom() {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Create(pad_, std::nullopt));
    ASSERT_TRUE(boom.Open(pad_));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Smit"));
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Bakker"));
    TxtFile* plaatsen = boom.Pool(PoolSlot(kPoolPlaats));
    const char* plaats[] = {"Delft", "Leiden"};
    int i = 0;
    for (const PERSOON* p : boom.Personen().Zichtbaar()) {
      const PERSOON_REC oud = boom.Personen().GetPersoon(p->id);
      PERSOON_REC nieuw = oud;
      nieuw.persoon.deathPlace = plaatsen->AddText(plaats[i++], true);
      ASSERT_TRUE(boom.SavePersoon(oud, nieuw, false));
    }
    plaatsen->AddText("Overbodig", true);
    plaatsen->AddText("Zwolle", true);
    boom.SetModified(true);
    ASSERT_TRUE(boom.Save(""));
  }

  TFrmPersoon& W() { return *venster_; }
  void Open() {
    W().OpenBestand(pad_);
    ASSERT_NE(W().OpenStamboom, nullptr);
  }
  // Through the main window's menu item, as the user opens it.
  TFrmString* Lijst(const char* actie) {
    W().Actie(QString::fromLatin1(actie))->trigger();
    const auto vensters = W().findChildren<TFrmString*>();
    EXPECT_FALSE(vensters.empty());
    if (vensters.empty()) return nullptr;
    TFrmString* v = vensters.back();
    v->resize(900, 500);
    v->activateWindow();
    EXPECT_TRUE(fixtures::Tot([&] { return v->isActiveWindow(); }));
    return v;
  }
  // The row of a text clicked.
  void KlikTekst(TFrmString* v, const std::string& tekst) {
    // Both lists have a header row above their texts.
    const int rij = v->Bestand->FindRow(tekst) + 1;
    v->GrdLijst->SetTopRow(rij);
    QApplication::processEvents();
    SysteemKlik(v->GrdLijst->viewport(), v->GrdLijst->CellRect(0, rij).center());
    ASSERT_EQ(v->GrdLijst->CurrentRow(), rij);
  }
  // The pool's texts with their sort keys.
  static std::set<std::string> Teksten(const TxtFile& pool) {
    std::set<std::string> uit;
    for (int32_t rij = 0; rij < pool.count(); ++rij) {
      uint32_t id = 0;
      uint32_t link = 0;
      const std::string tekst(pool.GetRow(rij, &id, &link).value_or(""));
      uit.insert(tekst + " -> " +
                 (link != 0 && link != id ? std::string(pool.GetText(link).value_or("?")) : ""));
    }
    return uit;
  }
  // The death places of the persons, in the list's order.
  std::vector<std::string> Plaatsen() {
    std::vector<std::string> uit;
    Stamboom& b = *W().OpenStamboom;
    for (const PERSOON* p : b.Personen().Zichtbaar()) {
      uit.emplace_back(b.Pool(PoolSlot(kPoolPlaats))
                           ->GetText(b.Personen().GetPersoon(p->id).persoon.deathPlace)
                           .value_or("?"));
    }
    return uit;
  }
  // The error messages since the last call; the information messages go
  // to informatie_.
  std::vector<std::string> Gevraagd() {
    std::vector<std::string> r;
    informatie_.clear();
    for (const VraagVerzoek& v : vraag_.gevraagd) {
      if (v.soort == VraagSoort::Fout) r.push_back(v.tekst);
      if (v.soort == VraagSoort::Informatie) informatie_.push_back(v.tekst);
    }
    vraag_.gevraagd.clear();
    return r;
  }

  fixtures::TempDir map_;
  fixtures::KleineSchijf schijf_{map_.File("schijf")};
  std::string pad_ = map_.File("schijf/Смит.hrdf");
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
  std::string antwoord_;
  fixtures::EldersGemeld elders_;
  std::vector<std::string> informatie_;
};

TEST_F(TekstLijstWeigering, EveryWriteOfTheWindowIsRefusedInWordsAndLeavesTheListAsItWas) {
  struct Geval {
    const char* wat;
    TekstStap stap;
    const char* lijst;  // the menu item that opens the list
    int pool;           // the pool whose file refuses
    int schrijfNr;      // its write that is refused
    const char* tekst;  // the text the step works on
    const char* antwoord;
    const char* kop;  // the message begins with it
  };
  const Geval gevallen[] = {
      {"a rename whose new wording the pool cannot take", TekstStap::Wijzig, "Plaats1", kPoolPlaats,
       1, "Delft", "Delft (ZH)",
       "Er is een fout geconstateerd bij het aanpassen van de tekst. Probeer het nogmaals."},
      {"a respelling the pool cannot take", TekstStap::Wijzig, "Plaats1", kPoolPlaats, 1, "Delft",
       "DELFT",
       "Er is een fout geconstateerd bij het aanpassen van de tekst. Probeer het nogmaals."},
      {"a sort key the pool cannot take", TekstStap::Sorteer, "Plaats1", kPoolPlaats, 1, "Zwolle",
       "Zw", "Kan recordinformatie niet schrijven naar "},
      {"a sort key added but not linked", TekstStap::Sorteer, "Plaats1", kPoolPlaats, 2, "Zwolle",
       "Zw", "Kan recordinformatie niet schrijven naar "},
      {"a removal run whose first removal is refused", TekstStap::Opruimen, "Plaats1", kPoolPlaats,
       1, "Zwolle", "", "Kan tekst niet verwijderen in "},
      {"Shift+Delete of an unused text", TekstStap::ShiftDelete, "Plaats1", kPoolPlaats, 1,
       "Zwolle", "", "Kan tekst niet verwijderen in "},
      {"the case switch of the surnames", TekstStap::Hoofdletters, "Achternaam1", kPoolAchternaam,
       1, "Smit", "", "Kan recordinformatie niet schrijven naar "},
      // Removed in place, the texts find room on a full disk; the pool is
      // compacted another time.
      {"a removal run on a full disk", TekstStap::Opruimen, "Plaats1", kPoolPlaats, 0, "Zwolle", "",
       nullptr},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    Open();
    TFrmString* v = Lijst(g.lijst);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Bestand->pool_number(), g.pool);
    KlikTekst(v, g.tekst);
    const std::set<std::string> teksten = Teksten(*v->Bestand);
    const std::vector<std::string> plaatsen = Plaatsen();
    const int rijen = v->GrdLijst->RowCount();
    const int rij = v->GrdLijst->CurrentRow();
    const bool hoofdletters = v->Bestand->case_sensitive();
    const std::string bestand = v->Bestand->path();
    Gevraagd();
    elders_.Teksten();
    antwoord_ = g.antwoord;

    if (g.schrijfNr > 0) {
      platform::InjectFault(platform::FaultOp::Write, bestand, g.schrijfNr, ENOSPC);
    } else {
      ASSERT_TRUE(schijf_.VulOfNaagebootst({".jrn", ".nieuw-", ".tmp~", "$$$", ".helmrod.basis"}));
    }
    switch (g.stap) {
      case TekstStap::Wijzig:
        SysteemKlik(v->ButModify);
        break;
      case TekstStap::Sorteer:
        SysteemKlik(v->butSort);
        break;
      case TekstStap::Opruimen:
        SysteemKlik(v->ButOnderhoud);
        break;
      case TekstStap::ShiftDelete:
        fixtures::SysteemToets(v->GrdLijst, Qt::Key_Delete, Qt::ShiftModifier);
        break;
      case TekstStap::Hoofdletters:
        ASSERT_TRUE(v->chkCase->isEnabled());
        ASSERT_FALSE(v->chkCase->isChecked());
        SysteemKlik(v->chkCase);
        break;
    }
    fixtures::NagekomenWerk();
    schijf_.MaakRuimte();
    const std::vector<std::string> gezegd = Gevraagd();
    EXPECT_EQ(elders_.Teksten(), std::vector<std::string>{});
    // What the pool holds after the step: as before, or without the
    // unused texts when the removal held.
    std::set<std::string> na = teksten;
    if (g.kop == nullptr) {
      EXPECT_EQ(gezegd, std::vector<std::string>{});
      EXPECT_EQ(informatie_,
                std::vector<std::string>{"Er zijn 2 overbodige teksten verwijderd. Zie het "
                                         "log-bestand voor meer informatie."});
      na.erase("Overbodig -> ");
      na.erase("Zwolle -> ");
      EXPECT_EQ(v->GrdLijst->RowCount(), rijen - 2);
    } else {
      ASSERT_EQ(gezegd.size(), 1u);
      EXPECT_EQ(gezegd[0].rfind(g.kop, 0), 0u) << gezegd[0];
      // The file and the system's reason.
      EXPECT_NE(gezegd[0].find("Kan niet schrijven naar " + platform::PathToMessageText(bestand) +
                               " (Geen ruimte meer op de schijf)"),
                std::string::npos)
          << gezegd[0];
      // The screen as before.
      EXPECT_EQ(v->GrdLijst->RowCount(), rijen);
      EXPECT_EQ(v->GrdLijst->CurrentRow(), rij);
      EXPECT_EQ(v->chkCase->isChecked(), hoofdletters);
    }
    // The pool and the persons.
    EXPECT_EQ(Teksten(*v->Bestand), na);
    EXPECT_EQ(v->Bestand->case_sensitive(), hoofdletters);
    EXPECT_EQ(Plaatsen(), plaatsen);

    // And so the tree keeps it.
    v->close();
    W().Actie(QStringLiteral("MitOpslaan"))->trigger();
    W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
    ASSERT_EQ(W().OpenStamboom, nullptr);
    EXPECT_EQ(Gevraagd(), std::vector<std::string>{});
    Open();
    EXPECT_EQ(Teksten(*W().OpenStamboom->Pool(PoolSlot(g.pool))), na);
    EXPECT_EQ(W().OpenStamboom->Pool(PoolSlot(g.pool))->case_sensitive(), hoofdletters);
    EXPECT_EQ(Plaatsen(), plaatsen);
    W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
    ASSERT_EQ(W().OpenStamboom, nullptr);
  }
}

// The same switch in the tree's properties: refused in words, the box
// shows the rule the pool kept, and Annuleer leaves the tree unchanged.
TEST_F(TekstLijstWeigering, ThePropertiesCaseSwitchIsRefusedInWords) {
  Open();
  TxtFile& achternamen = *W().OpenStamboom->Pool(PoolSlot(kPoolAchternaam));
  ASSERT_FALSE(achternamen.case_sensitive());
  ASSERT_FALSE(W().OpenStamboom->IsModified());
  Gevraagd();
  int getoond = 0;
  W().ToonEigenschappen = [&](TDlgEigenschappen& d) {
    ++getoond;
    d.show();
    EXPECT_TRUE(fixtures::Tot([&] { return d.isActiveWindow(); }));
    EXPECT_FALSE(d.chkAchternaam->isChecked());
    platform::InjectFault(platform::FaultOp::Write, achternamen.path(), 1, ENOSPC);
    // On the box itself: the widget may be wider than its text.
    const int h = d.chkAchternaam->height();
    SysteemKlik(d.chkAchternaam, QPoint(h / 2, h / 2));
    platform::ClearFaults();
    EXPECT_FALSE(d.chkAchternaam->isChecked());
    d.hide();
    return false;
  };
  W().Actie(QStringLiteral("Eigenschappen1"))->trigger();
  W().ToonEigenschappen = nullptr;
  ASSERT_EQ(getoond, 1);
  EXPECT_EQ(elders_.Teksten(), std::vector<std::string>{});
  const std::vector<std::string> gezegd = Gevraagd();
  ASSERT_EQ(gezegd.size(), 1u);
  EXPECT_EQ(gezegd[0].rfind("Kan recordinformatie niet schrijven naar ", 0), 0u) << gezegd[0];
  EXPECT_NE(
      gezegd[0].find("Kan niet schrijven naar " + platform::PathToMessageText(achternamen.path()) +
                     " (Geen ruimte meer op de schijf)"),
      std::string::npos)
      << gezegd[0];
  EXPECT_FALSE(achternamen.case_sensitive());
  EXPECT_FALSE(W().OpenStamboom->IsModified());
}

// A merge whose persons the disk refuses keeps both texts and the
// persons' places, says once why, and the same rename once there is room
// completes it.
TEST_F(TekstLijstWeigering, AMergeTheDiskRefusesSaysWhyOnceAndCompletesWhenRunAgain) {
  Open();
  // Both persons died in Delft.
  Stamboom& boom = *W().OpenStamboom;
  const uint32_t delft = boom.Pool(PoolSlot(kPoolPlaats))->FindId("Delft");
  for (const PERSOON* p : boom.Personen().Zichtbaar()) {
    const PERSOON_REC oud = boom.Personen().GetPersoon(p->id);
    PERSOON_REC nieuw = oud;
    nieuw.persoon.deathPlace = delft;
    ASSERT_TRUE(boom.SavePersoon(oud, nieuw, false));
  }
  TFrmString* v = Lijst("Plaats1");
  ASSERT_NE(v, nullptr);
  KlikTekst(v, "Delft");
  const std::string personen = boom.Records(Stamboom::kPersoon).path();
  Gevraagd();
  antwoord_ = "Leiden";
  for (int k = 0; k < 10; ++k) {
    platform::InjectFault(platform::FaultOp::Write, personen, 1, ENOSPC);
  }
  SysteemKlik(v->ButModify);
  fixtures::NagekomenWerk();
  platform::ClearFaults();
  EXPECT_EQ(elders_.Teksten(), std::vector<std::string>{});
  // The person's save says it could not write, the rename that not all
  // were changed; both name the file and the reason.
  const std::string reden = "\r\n\r\nKan niet schrijven naar " +
                            platform::PathToMessageText(personen) +
                            " (Geen ruimte meer op de schijf)";
  EXPECT_EQ(Gevraagd(), (std::vector<std::string>{
                            "Helmrod kan het record niet schrijven." + reden,
                            "Niet alle records konden worden aangepast. Zie het log-bestand en "
                            "probeer het nogmaals." +
                                reden}));
  EXPECT_EQ(Plaatsen(), (std::vector<std::string>{"Delft", "Delft"}));
  EXPECT_TRUE(Teksten(*v->Bestand).contains("Delft -> "));

  KlikTekst(v, "Delft");
  SysteemKlik(v->ButModify);
  fixtures::NagekomenWerk();
  EXPECT_EQ(Gevraagd(), std::vector<std::string>{});
  EXPECT_EQ(Plaatsen(), (std::vector<std::string>{"Leiden", "Leiden"}));
  EXPECT_FALSE(Teksten(*v->Bestand).contains("Delft -> "));
}

}  // namespace
