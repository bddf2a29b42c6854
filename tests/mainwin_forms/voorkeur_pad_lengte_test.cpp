// A path kept in a fixed field of the settings is kept whole or not at all:
// a form cut to the field reads back as another path. Typed into the
// preferences, one too long is refused in words at OK; a default the
// program works out itself is then not kept, and found again next time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/getypte_invoer.h"
#include "fixtures/omgeving_variabelen.h"
#include "fixtures/temp_dir.h"
#include "gedcom/forms/dlg_export.h"
#include "mainwin/forms/voorkeuren.h"
#include "mainwin/stamboom_sluiten.h"
#include "mainwin/voorkeuren_model.h"
#include "platform/cp1252.h"
#include "platform/stored_path.h"
#include "reports/engine/uitvoer_map.h"
#include "settings/configuratie.h"

namespace {

namespace fs = std::filesystem;

// "日本日本" (12 bytes of UTF-8): letters Windows-1252 lacks, so the path
// is kept in its marked form, two bytes longer than the path itself.
const std::string kJapans = "\xE6\x97\xA5\xE6\x9C\xAC\xE6\x97\xA5\xE6\x9C\xAC";

// A path on disk of exactly lengte bytes below basis: folders of Japanese
// letters, the last one filled up with 'a'.
std::string LangPad(const fs::path& basis, size_t lengte) {
  const std::string deel = "/" + kJapans + kJapans + kJapans;
  std::string pad = basis.string();
  while (pad.size() + deel.size() + 1 + kJapans.size() < lengte) pad += deel;
  pad += "/" + kJapans;
  EXPECT_LE(pad.size(), lengte);
  if (pad.size() < lengte) pad += std::string(lengte - pad.size(), 'a');
  return pad;
}

size_t StoredSize(const std::string& pad) {
  return platform::PathToStoredText(pad).value_or(std::string()).size();
}

// Environment variables set for one row, put back after it.
using LangeOmgeving = fixtures::OmgevingVariabelen;

class VoorkeurPadLengte : public ::testing::Test {
 protected:
  void SetUp() override {
    bewaard_ = Configuratie;
    Configuratie = CONFIGURATIE_REC{};
    SetRegister(&register_);
    SetUserInterface(&kijker_);
  }
  void TearDown() override {
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Configuratie = bewaard_;
  }

  fixtures::TempDir tmp_;
  GeheugenRegister register_;
  fixtures::Kijker kijker_;
  CONFIGURATIE_REC bewaard_;
};

// Typed into its field on the preferences, then OK from another page: a path
// whose stored form the field holds is kept and reads back as the same path;
// one a byte longer is refused with the path named as on disk, on its page
// with the focus in its field, and the settings stay as they were.
TEST_F(VoorkeurPadLengte, ThePreferencesKeepATypedPathWholeOrRefuseIt) {
  struct Geval {
    const char* veld;
    char (VOORKEUR_REC::*opslag)[260];
    bool map;     // a folder gets a separator after its stored form
    size_t vorm;  // bytes of the stored form of what is typed
    bool bewaard;
  };
  // 260 bytes hold 259 and the NUL; a folder's separator takes one of them.
  const Geval gevallen[] = {
      {"EdtMapOverzichten", &VOORKEUR_REC::RapportMap, true, 258, true},
      {"EdtMapOverzichten", &VOORKEUR_REC::RapportMap, true, 259, false},
      {"edtSjabloonVG", &VOORKEUR_REC::SjabloonVoorgeslacht, false, 259, true},
      {"edtSjabloonVG", &VOORKEUR_REC::SjabloonVoorgeslacht, false, 260, false},
  };
  VOORKEUR_REC blok{};
  ZetVeldTekst(blok.RapportMap, tmp_.File("oud") + "/");
  ZetVeldTekst(blok.SjabloonVoorgeslacht, tmp_.File("oud.hsj"));
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.veld) + " " + std::to_string(g.vorm));
    const std::string pad = LangPad(tmp_.Path() / std::to_string(g.vorm), g.vorm - 2);
    ASSERT_EQ(StoredSize(pad), g.vorm);
    if (g.map) {
      fs::create_directories(pad);
    } else {
      fs::create_directories(fs::path(pad).parent_path());
      std::ofstream(pad) << "sjabloon";
    }
    int pagina = -1;
    for (const VoorkeurTekst& t : VoorkeurTeksten()) {
      if (std::string(t.naam) == g.veld) pagina = t.pagina;
    }
    ASSERT_NE(pagina, kPaginaAlgemeen);
    TVoorkeuren d;
    d.ProgrammaMap = tmp_.File("programma") + "/";
    d.LoadInstellingen(blok);
    d.ZetPagina(pagina);
    d.show();
    QApplication::processEvents();
    QLineEdit* veld = d.Tekst(QString::fromLatin1(g.veld));
    veld->clear();
    veld->setFocus();
    fixtures::Typ(veld, QString::fromStdString(pad));
    ASSERT_EQ(veld->text(), QString::fromStdString(pad));
    d.ZetPagina(kPaginaAlgemeen);
    d.ButOK->setFocus();
    kijker_.Wis();
    const VOORKEUR_REC voor = blok;
    d.ButOK->click();
    if (g.bewaard) {
      EXPECT_TRUE(kijker_.gevraagd.empty()) << kijker_.gevraagd.front().tekst;
      EXPECT_FALSE(d.isVisible());
      ASSERT_TRUE(d.SaveInstellingen(blok));
      const std::string terug = platform::ProgramTextToPath(VeldTekst(blok.*g.opslag));
      EXPECT_EQ(terug, g.map ? pad + "/" : pad);
      EXPECT_TRUE(fs::equivalent(terug, pad));
      // Shown again and OK once more, unchanged: it still fits as it was.
      d.LoadInstellingen(blok);
      d.show();
      d.ButOK->click();
      EXPECT_TRUE(kijker_.gevraagd.empty()) << kijker_.gevraagd.front().tekst;
      ASSERT_TRUE(d.SaveInstellingen(blok));
      EXPECT_EQ(platform::ProgramTextToPath(VeldTekst(blok.*g.opslag)), terug);
      continue;
    }
    ASSERT_EQ(kijker_.gevraagd.size(), 1u);
    EXPECT_EQ(kijker_.gevraagd[0].soort, VraagSoort::Fout);
    EXPECT_EQ(kijker_.gevraagd[0].tekst,
              "Dit pad is te lang om op te slaan: " + platform::PathToMessageText(pad));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Pagina(), pagina);
    EXPECT_EQ(d.focusWidget(), veld);
    EXPECT_EQ(veld->text(), QString::fromStdString(pad));
    EXPECT_EQ(std::memcmp(&voor, &blok, sizeof voor), 0);
    d.hide();
  }
}

// The folders the program works out or remembers itself, one byte over and
// just within the field: over, the field stays empty (and the folder is
// worked out again next time); within, it reads back as the folder used.
TEST_F(VoorkeurPadLengte, AFolderTheProgramKeepsForItselfIsKeptWholeOrNotAtAll) {
  struct Geval {
    const char* naam;
    // Works the folder out below basis (or, with basis empty, below a
    // short folder) and gives the path on disk it used.
    std::function<std::string(const std::string& basis)> werk;
    std::span<char> (*veld)(CONFIGURATIE_REC&);
    bool gemarkeerd = true;  // kept in its stored form, else as it is on disk
  };
  const std::string kort = tmp_.File("k");
  fs::create_directories(kort);
  const Geval gevallen[] = {
      {"veiligheidskopie",
       [&](const std::string& basis) {
         LangeOmgeving omgeving;
         omgeving.Zet("XDG_DATA_HOME", basis.empty() ? kort : basis);
         return VeiligheidskopieMap();
       },
       [](CONFIGURATIE_REC& c) { return std::span<char>(c.Voorkeur.MapVeiligheidskopie); }},
      {"rapportuitvoer",
       [&](const std::string& basis) {
         LangeOmgeving omgeving;
         omgeving.Zet("TMPDIR", basis.empty() ? kort : basis);
         return platform::ProgramTextToPath(RapportMapOfTemp());
       },
       [](CONFIGURATIE_REC& c) { return std::span<char>(c.Voorkeur.RapportMap); }},
      {"sjabloon van nieuwe instellingen",
       [&](const std::string& basis) {
         ConfiguratieOmgeving o;
         o.documenten_map = tmp_.File("documenten");
         o.programma_titel = "Helmrod";
         o.programma_map = (basis.empty() ? kort : basis) + "/";
         o.huidige_map = kort;
         o.temp_map = kort;
         ZetStandaardWaarden(Configuratie.Voorkeur, o);
         return o.programma_map + "Helmrod sjablonen/Helmrod rapporten/Kwartierstaat.hsj";
       },
       [](CONFIGURATIE_REC& c) { return std::span<char>(c.Voorkeur.SjabloonVoorgeslacht); }},
      {"gedcom-exportmap",
       [&](const std::string& basis) {
         const std::string map = basis.empty() ? kort : basis;
         TDlgExport d;
         d.KiesBestand = [&](const std::string&) { return map + "/uit.ged"; };
         d.ButPath->click();
         return map;
       },
       [](CONFIGURATIE_REC& c) { return std::span<char>(c.Voorkeur.GedcomExportMap); }, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Configuratie = CONFIGURATIE_REC{};
    const std::string achter = g.werk({}).substr(kort.size());
    for (const bool past : {false, true}) {
      SCOPED_TRACE(past ? "past" : "een te veel");
      Configuratie = CONFIGURATIE_REC{};
      // The field holds 259 bytes of text; the marks take two.
      const size_t vorm = past ? 259 : 260;
      const size_t marks = g.gemarkeerd ? 2 : 0;
      const std::string basis =
          LangPad(tmp_.Path() / (std::string(g.naam, 4) + std::to_string(vorm)),
                  vorm - marks - achter.size());
      fs::create_directories(basis);
      const std::string pad = g.werk(basis);
      ASSERT_EQ(pad, basis + achter);
      ASSERT_EQ(g.gemarkeerd ? StoredSize(pad) : pad.size(), vorm);
      const std::span<char> veld = g.veld(Configuratie);
      const std::string tekst(veld.data(), strnlen(veld.data(), veld.size()));
      if (past) {
        EXPECT_EQ(g.gemarkeerd ? platform::ProgramTextToPath(tekst) : tekst, pad);
      } else {
        EXPECT_EQ(tekst, "");
      }
    }
  }
}

}  // namespace
