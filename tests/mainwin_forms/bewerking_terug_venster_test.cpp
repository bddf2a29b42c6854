// A partner added through the menus of the main window on a disk that
// fills while the command links her children: the command is refused with
// the file and the system's reason, and the window and the tree show her
// as before it, without the partner and without a father for any child.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

#include "fixtures/familie_venster.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/systeem_invoer.h"
#include "mainwin/nep_familie_dialoog.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/codes.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;
using fixtures::NepFamilieDialoog;
using Stap = NepFamilieDialoog::Stap;

class BewerkingTerugVenster : public fixtures::FamilieVensterTest {
 protected:
  // Truus gains three children without a father, one of them named in
  // Cyrillic, before the window opens at her.
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    Stamboom& boom = familie_.Boom();
    for (const char* naam : {"Anna", "Документы", "Bram"}) {
      PERSOON_REC p = familie_.Persoon(familie_.Index().NextId(), naam, "Kovács", kVrouw);
      ASSERT_TRUE(boom.AddPersoon(p));
      Koppeling k{};
      k.personA = Familie::kTruus;
      k.personB = p.persoon.id;
      k.kind = kKind;
      k.subKind = kBiologisch;
      ASSERT_TRUE(boom.AddKoppeling(k));
      kinderen_.push_back(p.persoon.id);
    }
    OpenVenster(Familie::kTruus);
    W().RelatieDialoog = &dialoog_;
  }

  // The item at the end of a path of menus from the menu bar, each opened
  // by a click on its title, and the item clicked.
  void KiesInMenu(std::initializer_list<const char*> pad) {
    TFrmPersoon& w = W();
    fixtures::Activeer(w);
    auto it = pad.begin();
    QMenu* menu = w.Menu(QString::fromLatin1(*it));
    ASSERT_NE(menu, nullptr) << *it;
    fixtures::SysteemKlik(w.menuBar(), w.menuBar()->actionGeometry(menu->menuAction()).center());
    for (++it; it != pad.end(); ++it) {
      ASSERT_TRUE(fixtures::Tot([&] { return menu->isVisible(); })) << *it;
      QAction* gekozen = nullptr;
      for (QAction* a : menu->actions()) {
        const QString naam = a->menu() != nullptr ? a->menu()->objectName() : a->objectName();
        if (naam == QLatin1String(*it)) gekozen = a;
      }
      ASSERT_NE(gekozen, nullptr) << *it;
      ASSERT_TRUE(gekozen->isEnabled()) << *it;
      fixtures::SysteemKlik(menu, menu->actionGeometry(gekozen).center());
      if (gekozen->menu() != nullptr) menu = gekozen->menu();
    }
    fixtures::NagekomenWerk();
  }

  // What the command may change, as the tree in memory holds it.
  std::vector<std::vector<uint8_t>> Stand() {
    std::vector<std::vector<uint8_t>> s;
    Stamboom& boom = familie_.Boom();
    for (const Koppeling& k : boom.koppelingen.ToVector()) {
      const auto b = record_codec::Encode(k);
      s.emplace_back(b.begin(), b.end());
    }
    for (const uint32_t id : kinderen_) {
      const auto b = record_codec::Encode(*boom.Personen().FindPersoon(id));
      s.emplace_back(b.begin(), b.end());
    }
    s.push_back({static_cast<uint8_t>(boom.huwelijkIndex.size())});
    return s;
  }

  NepFamilieDialoog dialoog_{familie_};
  std::vector<uint32_t> kinderen_;
};

TEST_F(BewerkingTerugVenster, APartnerRefusedAtTheSecondChildLeavesWindowAndTreeAsTheyWere) {
  const auto voor = Stand();
  ASSERT_TRUE(W().HuidigePersoon->partners.empty());
  ASSERT_EQ(W().GrdKind->model()->rowCount(), 3);
  const int relatieRijen = W().GrdRelatie->model()->rowCount();
  // Henk as her partner, and the father of her children: the second
  // child's record finds the disk full.
  dialoog_.script.push_back(Stap{kDialoogOk, Familie::kHenk, "", "", kMan, kHuwelijk});
  vraag_.antwoorden.push_back(VraagAntwoord{1, false});
  platform::InjectFault(platform::FaultOp::Write, "_sp", 2, ENOSPC);
  KiesInMenu({"MenuPersoon", "Gezin1", "MenuGezinToevoegenOuder", "MenuGezinToevoegenPartner"});
  platform::ClearFaults();

  std::vector<std::string> fouten;
  bool vraag = false;
  for (const VraagVerzoek& v : vraag_.gevraagd) {
    if (v.soort == VraagSoort::Vraag) vraag = true;
    if (v.soort == VraagSoort::Fout) fouten.push_back(v.tekst);
  }
  EXPECT_TRUE(vraag) << "the father question was asked";
  ASSERT_EQ(fouten.size(), 1u);
  EXPECT_NE(fouten[0].find("Helmrod kan het record niet schrijven."), std::string::npos)
      << fouten[0];
  EXPECT_NE(fouten[0].find("Geen ruimte meer op de schijf"), std::string::npos) << fouten[0];
  EXPECT_NE(fouten[0].find("_sp"), std::string::npos) << "the file: " << fouten[0];

  EXPECT_TRUE(Stand() == voor) << "the tree in memory";
  for (const uint32_t kind : kinderen_) EXPECT_EQ(familie_.Boom().GetVader(kind), 0u);
  EXPECT_TRUE(W().HuidigePersoon->partners.empty());
  EXPECT_EQ(W().GrdRelatie->model()->rowCount(), relatieRijen) << "the window shows no partner";
  EXPECT_EQ(W().GrdKind->model()->rowCount(), 3);
}

}  // namespace
