// The groups window and the group dialog on a full disk, clicked through
// the window system: a rule added and OK, and a group deleted, are refused
// with the system's reason, and the group stays as it stood in the tree, on
// the screen and in the tree saved once there is room again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/frm_hint.h"
#include "app/globals.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/temp_dir.h"
#include "groups/forms/cmp_selectie.h"
#include "groups/forms/dlg_selectie.h"
#include "groups/forms/dlg_wijzig_groepnaam.h"
#include "groups/forms/frm_groep.h"
#include "groups/forms/groep_dialoog.h"
#include "groups/selectie.h"
#include "mainwin/forms/frm_info.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "ui/html_grid.h"

namespace {

using fixtures::SysteemKlik;

class GroepVolleSchijf : public ::testing::Test {
 protected:
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&vraag_);
    FrmInfo = new TFrmInfo();
    FrmHint = new TFrmHint();
    venster_ = std::make_unique<TFrmPersoon>();
    FrmPersoon = venster_.get();
    venster_->ToonModaal = [](QDialog&) { return 0; };
    venster_->resize(1024, 720);
    venster_->show();
    QApplication::processEvents();
    MaakBoom();
  }
  void TearDown() override {
    GroepDialoogTonen = nullptr;
    delete FrmGroep;
    FrmGroep = nullptr;
    delete FrmInfo;
    FrmInfo = nullptr;
    delete FrmHint;
    FrmHint = nullptr;
    FrmPersoon = nullptr;
    schijf_.MaakRuimte();
    fixtures::RuimHoofdvensterOp(venster_);
  }

  // Six persons; "Regels" with one rule, and "A" and "B" with three
  // members each.
  void MaakBoom() {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Create(pad_, std::nullopt));
    ASSERT_TRUE(boom.Open(pad_));
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, (i < 3 ? "Smit" : "Bakker")));
    }
    std::vector<uint32_t> ids;
    for (const PERSOON* p : boom.Personen().Zichtbaar()) ids.push_back(p->id);
    ASSERT_EQ(ids.size(), 6u);
    const auto groep = [&](const char* naam, uint8_t soort) {
      GROEP g{};
      g.kind = soort;
      g.name = boom.Pool(PoolSlot(kPoolGroepnaam))->AddText(naam, true);
      EXPECT_TRUE(boom.AddGroep(g));
      return g.groupId;
    };
    regels_ = groep("Regels", kGroepCondities);
    SelectieCriterium regel = SelectieCriterium::Zoekregel();
    regel.SetWaarde("Smit");
    Conditie c = ZoekConditie(regel);
    c.groupId = regels_;
    ASSERT_TRUE(boom.AddConditie(c));
    boom.Groepen().Vervang(regels_, {ids[0], ids[1], ids[2]});
    a_ = groep("A", kGroepVast);
    b_ = groep("B", kGroepVast);
    boom.Groepen().Vervang(a_, {ids[0], ids[1], ids[2]});
    boom.Groepen().Vervang(b_, {ids[3], ids[4], ids[5]});
    ASSERT_TRUE(boom.Save(""));
  }

  Stamboom& B() { return *venster_->OpenStamboom; }
  TFrmGroep& Venster() {
    venster_->Actie(QStringLiteral("ActVensterGroep"))->trigger();
    QApplication::processEvents();
    EXPECT_NE(FrmGroep, nullptr);
    return *FrmGroep;
  }
  int Rij(TFrmGroep& v, uint32_t groepId) {
    for (size_t i = 0; i < v.Groepen().size(); ++i) {
      if (v.Groepen()[i].groupId == groepId) return static_cast<int>(i) + 1;
    }
    return -1;
  }
  // The group's row alone selected, by clicks: a click turns a row's
  // selection on or off.
  void KlikRij(TFrmGroep& v, uint32_t groepId) {
    const int rij = Rij(v, groepId);
    ASSERT_GT(rij, 0);
    const auto klik = [&](int r) {
      SysteemKlik(v.GrdGroep->viewport(), v.GrdGroep->CellRect(1, r).center());
    };
    for (int r : v.GrdGroep->SelectedRows()) {
      if (r != rij) klik(r);
    }
    if (v.GrdGroep->SelectedRows() != std::vector<int>{rij}) klik(rij);
    ASSERT_EQ(v.GrdGroep->SelectedRows(), std::vector<int>{rij});
    ASSERT_EQ(v.GekozenGroep(), groepId);
  }
  // A command of the window's tool bars, clicked.
  void KlikKnop(TFrmGroep& v, const char* naam) {
    QAction* actie = v.findChild<QAction*>(QString::fromLatin1(naam));
    ASSERT_NE(actie, nullptr) << naam;
    for (QToolBar* balk : v.ToolBars) {
      if (QWidget* knop = balk->widgetForAction(actie)) {
        ASSERT_TRUE(knop->isVisible() && knop->isEnabled()) << naam;
        SysteemKlik(knop);
        return;
      }
    }
    ADD_FAILURE() << naam << " is on no tool bar";
  }
  std::vector<std::string> Gevraagd() {
    std::vector<std::string> r = vraag_.Teksten();
    vraag_.gevraagd.clear();
    return r;
  }
  // Saved, closed and opened again: what the tree keeps.
  void BewaarSluitEnOpen() {
    delete FrmGroep;
    FrmGroep = nullptr;
    venster_->Actie(QStringLiteral("MitOpslaan"))->trigger();
    venster_->Actie(QStringLiteral("menuBestandSluiten"))->trigger();
    ASSERT_EQ(venster_->OpenStamboom, nullptr);
    EXPECT_EQ(Gevraagd(), std::vector<std::string>{});
    venster_->OpenBestand(pad_);
    ASSERT_NE(venster_->OpenStamboom, nullptr);
  }

  fixtures::TempDir map_;
  fixtures::KleineSchijf schijf_{map_.File("schijf")};
  std::string pad_ = map_.File("schijf/Smit.hrdf");
  GeheugenRegister register_;
  NepVraagHandler vraag_;
  std::unique_ptr<TFrmPersoon> venster_;
  uint32_t regels_ = 0, a_ = 0, b_ = 0;
};

// Writes in place still find room; the journal, the side files of a
// checkpoint and new files do not.
constexpr std::initializer_list<const char*> kVol = {".jrn", ".nieuw-", ".tmp~", "$$$",
                                                     ".helmrod.basis"};

void ExpectWeigering(const std::vector<std::string>& gevraagd, const std::string& kop) {
  ASSERT_EQ(gevraagd.size(), 1u);
  EXPECT_EQ(gevraagd[0].rfind(kop + "\r\n\r\n", 0), 0u) << gevraagd[0];
  EXPECT_NE(gevraagd[0].find("Geen ruimte meer op de schijf"), std::string::npos) << gevraagd[0];
}

TEST_F(GroepVolleSchijf, ARuleAddedOnAFullDiskIsRefusedInWordsAndTheGroupKeepsItsRule) {
  venster_->OpenBestand(pad_);
  ASSERT_NE(venster_->OpenStamboom, nullptr);
  TFrmGroep& v = Venster();
  KlikRij(v, regels_);
  int getoond = 0;
  std::vector<int> rijen;
  GroepDialoogTonen = [&](QDialog& d) {
    if (auto* regel = dynamic_cast<TDlgSelectie*>(&d)) {
      // The rule dialog: a value typed, and OK.
      regel->show();
      EXPECT_TRUE(fixtures::Tot([&] { return regel->isActiveWindow(); }));
      SysteemKlik(regel->cmpSelectie->TxtWaarde);
      fixtures::SysteemTyp(regel->cmpSelectie->TxtWaarde, QStringLiteral("Bakker"));
      SysteemKlik(regel->ButOK);
      return regel->result();
    }
    auto& groep = dynamic_cast<TDlgWijzigGroepnaam&>(d);
    groep.show();
    QApplication::processEvents();
    rijen.push_back(groep.GrdConditie->RowCount());
    if (getoond++ == 0) {
      SysteemKlik(groep.ButToevoegen);
      EXPECT_EQ(groep.GrdConditie->RowCount(), 2);
      EXPECT_TRUE(schijf_.VulOfNaagebootst(kVol));
      Gevraagd();
      SysteemKlik(groep.ButOK);
      ExpectWeigering(Gevraagd(), "De groep is niet opgeslagen.");
      // The dialog keeps the rules typed, for another try.
      EXPECT_TRUE(groep.isVisible());
      EXPECT_EQ(groep.GrdConditie->RowCount(), 2);
    }
    groep.reject();
    return groep.result();
  };
  KlikKnop(v, "ButWijzig");
  ASSERT_EQ(getoond, 1);
  std::vector<Conditie> condities;
  B().GetCondities(regels_, condities);
  EXPECT_EQ(condities.size(), 1u);
  // On the screen: the dialog opened again shows the one rule.
  KlikKnop(v, "ButWijzig");
  EXPECT_EQ(rijen, (std::vector<int>{1, 1}));

  // Once there is room, the tree saved keeps the one rule too.
  schijf_.MaakRuimte();
  BewaarSluitEnOpen();
  B().GetCondities(regels_, condities);
  ASSERT_EQ(condities.size(), 1u);
  EXPECT_EQ(condities[0].criterium.Waarde(), "Smit");
}

TEST_F(GroepVolleSchijf, AGroupDeletedOnAFullDiskIsRefusedInWordsAndStaysWithItsMembers) {
  venster_->OpenBestand(pad_);
  ASSERT_NE(venster_->OpenStamboom, nullptr);
  TFrmGroep& v = Venster();
  KlikRij(v, a_);
  ASSERT_TRUE(v.GrdGroep->CelTekst(1, Rij(v, a_)).contains(QStringLiteral("A (3)")));
  EXPECT_TRUE(schijf_.VulOfNaagebootst(kVol));
  Gevraagd();
  vraag_.antwoorden.push_back(fixtures::kJa);
  KlikKnop(v, "ButVerwijder");
  std::vector<std::string> gevraagd = Gevraagd();
  ASSERT_EQ(gevraagd.size(), 2u);
  EXPECT_EQ(gevraagd[0], "Geselecteerde groepen verwijderen?");
  ExpectWeigering({gevraagd[1]}, "De groep is niet verwijderd.");
  ASSERT_EQ(v.Groepen().size(), 3u);
  EXPECT_TRUE(v.GrdGroep->CelTekst(1, Rij(v, a_)).contains(QStringLiteral("A (3)")))
      << v.GrdGroep->CelTekst(1, Rij(v, a_)).toStdString();
  EXPECT_EQ(B().Groepen().Find(a_).Ids().size(), 3u);

  // With room again, the next group change writes the list from the tree
  // as it stands: B goes, A keeps its members.
  schijf_.MaakRuimte();
  KlikRij(v, b_);
  vraag_.antwoorden.push_back(fixtures::kJa);
  KlikKnop(v, "ButVerwijder");
  EXPECT_EQ(Gevraagd(), std::vector<std::string>{"Geselecteerde groepen verwijderen?"});
  ASSERT_EQ(v.Groepen().size(), 2u);
  EXPECT_TRUE(v.GrdGroep->CelTekst(1, Rij(v, a_)).contains(QStringLiteral("A (3)")));
  BewaarSluitEnOpen();
  EXPECT_EQ(B().GetGroep(a_).groupId, a_);
  EXPECT_EQ(B().Groepen().Find(a_).Ids().size(), 3u);
  EXPECT_EQ(B().GetGroep(b_).groupId, 0u);
}

}  // namespace
