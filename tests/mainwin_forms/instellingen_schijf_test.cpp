// The settings file and the registry beside it when their folder refuses
// writes (read-only, or its disk full), on the program as it starts for a
// user whose home is named in other scripts: the preferences' OK keeps the
// dialog open with its edits and says why, and a start says once that the
// settings cannot be kept, then runs as ever.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/alleen_lezen.h"
#include "fixtures/familie.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/geweigerde_map.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/kleine_schijf.h"
#include "fixtures/systeem_dialoog.h"
#include "fixtures/systeem_invoer.h"
#include "fixtures/vreemde_thuis.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/voorkeuren_model.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"
#include "ui/registry.h"

namespace {

namespace fs = std::filesystem;
using fixtures::SysteemKlik;
using fixtures::SysteemToets;
using fixtures::ZodraActief;

std::string LeesBytes(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using fixtures::Weigering;

class InstellingenSchijf : public ::testing::Test {
 protected:
  void TearDown() override { fixtures::RuimHoofdvensterOp(venster_); }

  // The program started as it starts, with the registry file of the user.
  void Start(const std::string& boom) {
    register_ = std::make_unique<IniRegister>(IniRegister::StandaardPad());
    SetRegister(register_.get());
    SetUserInterface(&kijker_);
    Configuratie = CONFIGURATIE_REC{};
    venster_ = std::make_unique<TFrmPersoon>();
    venster_->CtrlIngedrukt = [zonder = boom.empty()] { return zonder; };
    fixtures::ToonHoofdvenster(*venster_);
    venster_->Startup(boom);
    QApplication::processEvents();
  }
  void Stop() {
    fixtures::RuimHoofdvensterOp(venster_);
    register_.reset();
  }
  TFrmPersoon& W() { return *venster_; }
  std::string ConfigMap() const { return thuis_.Home() + "/.config/helmrod"; }
  // What a message says of the settings file that failed: the file, and
  // the side file the disk refused with the system's reason.
  std::string Niet(const std::string& reden) const {
    const std::string bestand = ConfiguratieBestandsnaam();
    return "Kan stamboomconfiguratie niet opslaan in " + bestand +
           "\r\n\r\nKan niet schrijven naar " + bestand + ".nieuw~ (" + reden + ")";
  }
  std::vector<std::string> Meldingen() const {
    std::vector<std::string> m;
    for (const VraagVerzoek& v : kijker_.gevraagd)
      m.push_back(platform::MessageTextToUtf8(v.tekst));
    return m;
  }

  fixtures::VreemdeThuis thuis_;
  std::unique_ptr<IniRegister> register_;
  fixtures::Kijker kijker_;
  std::unique_ptr<TFrmPersoon> venster_;
};

// OK on a changed setting while the settings folder refuses: the user is
// told the file and the reason over the dialog, which stays open with the
// edit; the file and the settings in use are as they were. Once the folder
// takes files again, the same OK keeps the change.
TEST_F(InstellingenSchijf, PreferencesOkThatTheDiskRefusesKeepsTheDialogOpenWithItsEdits) {
  fs::create_directories(ConfigMap());
  fixtures::KleineSchijf schijf(ConfigMap());
  for (const Weigering weigering : {Weigering::AlleenLezen, Weigering::Vol}) {
    SCOPED_TRACE(fixtures::WeigeringNaam(weigering));
    Start("");
    fixtures::Activeer(W());
    const std::string bestand = ConfiguratieBestandsnaam();
    const std::string voor = LeesBytes(bestand);
    ASSERT_EQ(voor.size(), kConfigBestandGrootte);
    const CONFIGURATIE_REC inGebruik = Configuratie;
    const bool update = Configuratie.Voorkeur.ZoekUpdatesBijStart();
    kijker_.Wis();
    fixtures::GeweigerdeMap geweigerd(weigering, ConfigMap(), schijf, {"/.config/helmrod/"});
    bool gezien = false;
    ZodraActief<TVoorkeuren>([&](TVoorkeuren& d) {
      gezien = true;
      d.ZetPagina(kPaginaAlgemeen);
      QAbstractButton* vink = d.Vink(QStringLiteral("ChkUpdate"));
      SysteemKlik(vink);
      SysteemKlik(d.ButOK);
      EXPECT_TRUE(d.isVisible());
      EXPECT_NE(vink->isChecked(), update) << "the edit stays in the dialog";
      EXPECT_EQ(Meldingen(), std::vector<std::string>{Niet(geweigerd.Reden())});
      ASSERT_FALSE(kijker_.gevraagd.empty());
      EXPECT_EQ(kijker_.gevraagd[0].owner, static_cast<void*>(&d));
      EXPECT_EQ(LeesBytes(bestand), voor);
      EXPECT_FALSE(fs::exists(bestand + ".nieuw~"));
      EXPECT_EQ(std::memcmp(&inGebruik, &Configuratie, sizeof inGebruik), 0);
      // Room again: the same OK keeps it.
      geweigerd.Hef();
      kijker_.Wis();
      SysteemKlik(d.ButOK);
      EXPECT_FALSE(d.isVisible());
    });
    SysteemToets(&W(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(gezien);
    EXPECT_TRUE(kijker_.gevraagd.empty()) << Meldingen()[0];
    EXPECT_NE(Configuratie.Voorkeur.ZoekUpdatesBijStart(), update);
    const std::string na = LeesBytes(bestand);
    EXPECT_EQ(na.size(), voor.size());
    EXPECT_NE(na, voor);
    Stop();
  }
}

// A start with the settings folder read-only, for a new user and for one
// with a settings file: the program starts, opens the tree, shows persons
// and closes the tree, and in all that says once, with the file and the
// reason, that the settings cannot be kept. The file stays as it was.
TEST_F(InstellingenSchijf, AStartWithAReadOnlySettingsFolderSaysOnceThatTheSettingsCannotBeKept) {
  fixtures::Familie familie;
  ASSERT_TRUE(familie.Boom().Save(""));
  const std::string boom = thuis_.Home() + "/Smit.hrdf";
  fs::copy_file(familie.Map() / "Smit.hrdf", boom);
  for (const bool bestaand : {false, true}) {
    SCOPED_TRACE(bestaand ? "a settings file from before" : "a new user");
    fs::remove_all(ConfigMap());
    fs::create_directories(ConfigMap());
    if (bestaand) {
      Start("");
      Stop();
    }
    const std::string voor = LeesBytes(ConfiguratieBestandsnaam());
    kijker_.Wis();
    {
      fixtures::AlleenLezen slot(ConfigMap());
      Start(boom);
      ASSERT_NE(W().OpenStamboom, nullptr);
      // A preference default: the tree just opened sets the counter its own way.
      if (!bestaand) {
        EXPECT_EQ(Configuratie.Voorkeur.KGeslachten, 3) << "the defaults of a new file";
      }
      const PersonenFilter& lijst = W().OpenStamboom->Personen().Zichtbaar();
      ASSERT_GE(lijst.size(), 2u);
      for (size_t i = 0; i < 2; ++i) W().GotoPersoon(lijst[i]->id, true);
      W().Actie(QStringLiteral("menuBestandSluiten"))->trigger();
      QApplication::processEvents();
      EXPECT_EQ(W().OpenStamboom, nullptr);
      int gezegd = 0;
      for (const std::string& m : Meldingen()) {
        if (m.find("helmrod.cfg") == std::string::npos &&
            m.find("registry.ini") == std::string::npos)
          continue;
        ++gezegd;
        EXPECT_EQ(m,
                  "De instellingen kunnen niet worden bewaard; ze gelden tot het programma "
                  "sluit. Dit wordt niet opnieuw gemeld.\r\n\r\n" +
                      Niet(slot.Reden()));
      }
      EXPECT_EQ(gezegd, 1);
      Stop();
    }
    EXPECT_EQ(LeesBytes(ConfiguratieBestandsnaam()), voor);
    EXPECT_EQ(fs::exists(ConfiguratieBestandsnaam()), bestaand);
  }
}

// A language chosen from the menu while the registry's folder refuses the
// choice: the language stays, the user is told the file and the reason,
// and the registry keeps the language it had. Then the choice goes through.
TEST_F(InstellingenSchijf, ALanguageChoiceThatCannotBeKeptLeavesTheLanguageAndSaysWhy) {
  fs::create_directories(ConfigMap());
  fixtures::KleineSchijf schijf(ConfigMap());
  for (const Weigering weigering : {Weigering::AlleenLezen, Weigering::Vol}) {
    SCOPED_TRACE(fixtures::WeigeringNaam(weigering));
    Start("");
    ASSERT_TRUE(register_->WriteString(kHelmrodKey, "Language", "nederlands"));
    const std::string ini = IniRegister::StandaardPad().toStdString();
    const std::string voor = LeesBytes(ini);
    auto* engels = W().findChild<QAction*>(QStringLiteral("MenuTaal_english"));
    ASSERT_NE(engels, nullptr) << "the language files are in the templates folder";
    kijker_.Wis();
    {
      fixtures::GeweigerdeMap geweigerd(weigering, ConfigMap(), schijf, {"/.config/helmrod/"});
      engels->trigger();
      EXPECT_EQ(Meldingen(), std::vector<std::string>{
                                 "De taal is niet gewijzigd, omdat de keuze niet kan worden "
                                 "bewaard:\r\nKan niet schrijven naar " +
                                 ini + " (" + geweigerd.Reden() + ")"});
      EXPECT_EQ(register_->ReadString(kHelmrodKey, "Language"), "nederlands");
      EXPECT_EQ(LeesBytes(ini), voor);
    }
    kijker_.Wis();
    engels->trigger();
    EXPECT_TRUE(kijker_.gevraagd.empty()) << Meldingen()[0];
    EXPECT_EQ(IniRegister(QString::fromStdString(ini)).ReadString(kHelmrodKey, "Language"),
              "english");
    Stop();
  }
}

}  // namespace
