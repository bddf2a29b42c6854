#include "reports/rapport_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/user_interface.h"
#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "platform/cp1252.h"

namespace fs = std::filesystem;

namespace {

void Schrijf(const fs::path& pad, const std::string& inhoud = "x") {
  fs::create_directories(pad.parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// A shell link that holds only a relative path (flags HasRelativePath and
// IsUnicode), as Windows writes one.
std::string ShellLink(const std::string& relatief) {
  std::string b(76, '\0');
  b[0] = 0x4C;
  const char clsid[] = "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46";
  b.replace(4, 16, clsid, 16);
  b[20] = static_cast<char>(0x88);
  b += static_cast<char>(relatief.size());
  b += '\0';
  for (char c : relatief) {
    b += c;
    b += '\0';
  }
  return b;
}

// A menu as one line: folders as "name{...}", templates as "name" with
// ":kind" when it differs from the menu's.
std::string Tekst(const RapportMenuItem& m) {
  std::string s;
  for (const RapportMenuItem& i : m.items) {
    if (!s.empty()) s += ' ';
    s += i.caption;
    if (i.map) {
      s += '{' + Tekst(i) + '}';
    } else if (i.soort != m.soort) {
      s += ':' + std::to_string(i.soort);
    }
  }
  return s;
}

class RapportMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path g = dir_.Path() / "gebruiker";
    const fs::path s = dir_.Path() / "Helmrod sjablonen";
    Schrijf(g / "-x" / "verborgen.hsj");
    Schrijf(g / "lib User" / "bibliotheek.hsj");
    Schrijf(g / "b.hsj");
    Schrijf(g / "Abd" / "twee.hsj");
    Schrijf(g / "abc" / "een.hsj");
    Schrijf(g / "abc" / "lees mij.txt");
    fs::create_directories(g / "leeg");
    Schrijf(g / "pakket" / "pakket.hplg");
    Schrijf(g / "pakket" / "deel" / "diep" / "pak.hsj");
    Schrijf(g / "via link.lnk", ShellLink("abc\\een.hsj"));
    Schrijf(g / "via tekst.hlnk", "Abd\\twee.hsj\r\n");
    Schrijf(g / "naar buiten.hlnk", "..\\buiten.hsj\r\n");
    Schrijf(dir_.Path() / "buiten.hsj");
    Schrijf(s / "direct.hsj");
    Schrijf(s / "Helmrod rapporten" / "Persoonskaart.hsj");
    Schrijf(s / "ZUV rapporten" / "Gezinsblad (ZUV).hsj");
    Schrijf(s / "Overig" / "niet.hsj");
    Schrijf(s / "Grafische rapporten" / "Kwartierstaat (Grafisch).hsj");
    Schrijf(s / "Grafische rapporten" / "Extra" / "Waaier.hsj");
    mappen_.standaard = s.string();
    mappen_.gebruiker = g.string();
  }

  fixtures::TempDir dir_;
  RapportMappen mappen_;
};

TEST_F(RapportMenuTest, ThreeMenusInTheirOrder) {
  const RapportMenus m = BuildRapportMenu(mappen_);
  // Folders first, then templates, each without regard to A-Z case; "-x",
  // "lib User", an empty folder and other files never appear.
  EXPECT_EQ(Tekst(m.gebruiker),
            "abc{een} Abd{twee} pakket{deel{diep{pak}}} b naar buiten:4 via link:3 via tekst:4");
  // A template directly in the standard folder and a folder of no report
  // kind are offered nowhere.
  EXPECT_EQ(Tekst(m.tekst), "Helmrod rapporten{Persoonskaart} ZUV rapporten{Gezinsblad (ZUV)}");
  // The graphic folder shows no level of its own; its subfolders do.
  EXPECT_EQ(Tekst(m.grafisch), "Extra{Waaier} Kwartierstaat (Grafisch)");
}

TEST_F(RapportMenuTest, MissingFoldersAddNothing) {
  const RapportMenus m = BuildRapportMenu({dir_.File("weg"), ""});
  EXPECT_TRUE(m.tekst.items.empty());
  EXPECT_TRUE(m.grafisch.items.empty());
  EXPECT_TRUE(m.gebruiker.items.empty());
}

TEST_F(RapportMenuTest, PathsOfItems) {
  struct Geval {
    std::vector<RapportMenuStap> keten;
    std::string pad;
  };
  const Geval gevallen[] = {
      {{{"Persoons&kaart", ""}, {"Helmrod &rapporten", ""}, {"x", "MenuOverzichtenTekst"}},
       "Helmrod rapporten/Persoonskaart"},
      // A "&" of a file name shows doubled and stays part of the name.
      {{{"Jan && Piet", ""}, {"Tom && Els", ""}, {"Overige rapporten", "MenuGebruiker"}},
       "Tom & Els/Jan & Piet"},
      {{{"&&", ""}, {"&a&&b", ""}}, "a&b/&"},
      {{{"een", ""}, {"abc", ""}, {"Overige rapporten", "menugebruiker"}}, "abc/een"},
      // A popup of fixed items ends at its root, whose caption is empty.
      {{{"Kwartierstaat", ""}, {"", "PupVoorgeslacht"}}, "Kwartierstaat"},
      // A caption that would leave its folder runs nothing.
      {{{"..", ""}, {"abc", ""}}, ""},
      {{{"een", ""}, {"../abc", ""}}, ""},
      {{{"a\\b", ""}}, ""},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(GetRapportMenuPad(g.keten), g.pad) << g.keten.front().caption;
  }
}

TEST_F(RapportMenuTest, TemplateFilesByKind) {
  const std::string s = mappen_.standaard + "/";
  const std::string g = mappen_.gebruiker + "/";
  EXPECT_EQ(GetRapportBestand(mappen_, "Helmrod rapporten/Persoonskaart", 0),
            s + "Helmrod rapporten/Persoonskaart.hsj");
  EXPECT_EQ(GetRapportBestand(mappen_, "Extra/Waaier", 1),
            s + "Grafische rapporten/Extra/Waaier.hsj");
  EXPECT_EQ(GetRapportBestand(mappen_, "abc/een", 2), g + "abc/een.hsj");
  EXPECT_EQ(GetRapportBestand(mappen_, "/elders/x.hsj", 7), "/elders/x.hsj");
  EXPECT_TRUE(fs::equivalent(GetRapportBestand(mappen_, "via link", 3), g + "abc/een.hsj"));
  EXPECT_TRUE(fs::equivalent(GetRapportBestand(mappen_, "via tekst", 4), g + "Abd/twee.hsj"));
  // A link whose target leaves the template folders is refused, saying why.
  std::string weigering;
  EXPECT_EQ(GetRapportBestand(mappen_, "naar buiten", 4, &weigering), "");
  EXPECT_NE(weigering.find("buiten de sjabloonmappen"), std::string::npos);
  EXPECT_EQ(GetRapportBestand(mappen_, "bestaat niet", 4), "");
  // Inside the folders, but no template: refused as well.
  Schrijf(fs::path(g) / "geen sjabloon.hlnk", "abc\\lees mij.txt\r\n");
  weigering.clear();
  EXPECT_EQ(GetRapportBestand(mappen_, "geen sjabloon", 4, &weigering), "");
  EXPECT_NE(weigering.find("abc/lees mij.txt"), std::string::npos);
}

TEST_F(RapportMenuTest, TemplatePathsBelowTheFoldersIgnoreLetterCase) {
  const std::string s = mappen_.standaard + "/";
  const std::string g = mappen_.gebruiker + "/";
  const std::string een = platform::ProgramTextToPath("\xC9\xE9n.hsj");
  Schrijf(fs::path(g) / een);
  // "Отчёт.hsj": a name whose letters Windows-1252 lacks.
  const std::string otchet = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.hsj";
  Schrijf(fs::path(g) / otchet);
  struct Geval {
    std::string pad;
    std::string gevonden;
  };
  const Geval gevallen[] = {
      // The person card's popup names its folder "ZUV Rapporten".
      {s + "ZUV Rapporten/Gezinsblad (ZUV).hsj", s + "ZUV rapporten/Gezinsblad (ZUV).hsj"},
      {s + "zuv RAPPORTEN/gezinsblad (zuv).HSJ", s + "ZUV rapporten/Gezinsblad (ZUV).hsj"},
      {s + "Helmrod rapporten/Persoonskaart.hsj", s + "Helmrod rapporten/Persoonskaart.hsj"},
      {g + "ABC/EEN.hsj", g + "abc/een.hsj"},
      // Accented capitals fold as the program's texts do.
      {g + platform::ProgramTextToPath("\xC9\xC9N.HSJ"), g + een},
      // Another name of as many letters Windows-1252 lacks is another name
      // ("Отчет", "Мойка"); the same one in other capitals of A-Z matches.
      {g + "\xD0\x9E\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.hsj",
       g + "\xD0\x9E\xD1\x82\xD1\x87\xD0\xB5\xD1\x82.hsj"},
      {g + "\xD0\x9C\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB0.hsj",
       g + "\xD0\x9C\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB0.hsj"},
      {g + "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.HSJ", g + otchet},
      // Nothing that matches, or a path outside the folders: unchanged.
      {s + "ZUV Rapporten/Weg.hsj", s + "ZUV Rapporten/Weg.hsj"},
      {dir_.File("BUITEN.hsj"), dir_.File("BUITEN.hsj")},
      {s + "../BUITEN.hsj", s + "../BUITEN.hsj"},
      {"", ""},
  };
  for (const Geval& geval : gevallen) {
    EXPECT_EQ(ZoekSjabloonPad(mappen_, geval.pad), geval.gevonden) << geval.pad;
  }
  // The menus and the overview find their templates through it.
  EXPECT_EQ(GetRapportBestand(mappen_, "ZUV Rapporten/Gezinsblad (ZUV)", 0),
            s + "ZUV rapporten/Gezinsblad (ZUV).hsj");
  EXPECT_EQ(GetRapportBestand(mappen_, "EXTRA/waaier", 1),
            s + "Grafische rapporten/Extra/Waaier.hsj");
  EXPECT_TRUE(fs::equivalent(GetRapportBestand(mappen_, "VIA TEKST", 4), g + "Abd/twee.hsj"));
}

TEST_F(RapportMenuTest, ReportLinksStartOnlyTemplatesOfTheTemplateFolders) {
  const std::string s = mappen_.standaard;
  const std::string g = mappen_.gebruiker;
  fs::create_symlink(dir_.Path() / "buiten.hsj", fs::path(g) / "snelweg.hsj");
  struct Geval {
    std::string adres;
    std::string paginaMap;
    std::string sjabloon;  // empty: refused
  };
  const std::string kaart = s + "/Helmrod rapporten/Persoonskaart.hsj";
  const Geval gevallen[] = {
      {"[REPORT]" + s + "/Helmrod%20rapporten/Persoonskaart.hsj", "", kaart},
      // Relative to the page, the marker in any case, Windows separators.
      {"[report]Helmrod%20rapporten\\Persoonskaart.hsj", s, kaart},
      {"[REPORT]file://" + s + "/Helmrod%20rapporten/Persoonskaart.hsj", "", kaart},
      {"[REPORT]" + s + "/zuv%20rapporten/GEZINSBLAD%20(ZUV).hsj", "",
       s + "/ZUV rapporten/Gezinsblad (ZUV).hsj"},
      {"[REPORT]" + g + "/via%20tekst.hlnk", "", g + "/Abd/twee.hsj"},
      // Refused: a target outside, a way out, not a template, a link that
      // leads outside, a symbolic link out of the folder.
      {"[REPORT]" + g + "/naar%20buiten.hlnk", "", ""},
      {"[REPORT]" + dir_.File("buiten.hsj"), "", ""},
      {"[REPORT]" + s + "/../buiten.hsj", "", ""},
      {"[REPORT]../buiten.hsj", s, ""},
      {"[REPORT]" + g + "/abc/lees%20mij.txt", "", ""},
      {"[REPORT]" + g + "/via%20link.lnk", "", ""},
      {"[REPORT]/bin/sh", "", ""},
      {"[REPORT]", s, ""},
      {"[REPORT]" + g + "/snelweg.hsj", "", ""},
  };
  for (const Geval& geval : gevallen) {
    const RapportLinkDoel doel = BeoordeelRapportLink(mappen_, geval.adres, geval.paginaMap);
    EXPECT_TRUE(doel.rapportLink) << geval.adres;
    if (geval.sjabloon.empty()) {
      EXPECT_EQ(doel.sjabloon, "") << geval.adres;
      EXPECT_NE(doel.weigering.find("sjabloonmappen: "), std::string::npos) << geval.adres;
    } else {
      EXPECT_TRUE(!doel.sjabloon.empty() && fs::equivalent(doel.sjabloon, geval.sjabloon))
          << geval.adres << " -> " << doel.sjabloon;
      EXPECT_EQ(doel.weigering, "");
    }
  }
  // The refusal names the path with its spaces.
  EXPECT_NE(BeoordeelRapportLink(mappen_, "[REPORT]" + g + "/abc/lees%20mij.txt", "")
                .weigering.find("abc/lees mij.txt"),
            std::string::npos);
  // Any other address is not a report link.
  EXPECT_FALSE(BeoordeelRapportLink(mappen_, "Standaard rapporten.html", s).rapportLink);
}

TEST_F(RapportMenuTest, DataFolders) {
  const std::string g = mappen_.gebruiker;
  EXPECT_EQ(GetRapportDataMap(mappen_, g + "/b.hsj"), "");
  EXPECT_EQ(GetRapportDataMap(mappen_, g + "/abc/een.hsj"), "");
  EXPECT_EQ(GetRapportDataMap(mappen_, g + "/pakket/deel/diep/pak.hsj"), g + "/pakket/Lib");
  // A user folder given with its separator is the same folder.
  RapportMappen met = mappen_;
  met.gebruiker += "/";
  EXPECT_EQ(GetRapportDataMap(met, g + "/b.hsj"), "");
}

class RapportRunTest : public RapportMenuTest {
 protected:
  void SetUp() override {
    RapportMenuTest::SetUp();
    SetUserInterface(&vragen_);
    GeenPrivacycontrole = 1;
    stappen_.privacyVraag = [this] {
      ++privacy_vragen_;
      return antwoord_;
    };
    stappen_.rapport = [this](const std::string& s, const std::string& d, bool, bool) {
      gezien_ = GeenPrivacycontrole;
      gerund_ = s + "|" + d;
    };
    stappen_.dataMap = [this](const std::string& s) { return GetRapportDataMap(mappen_, s); };
  }
  void TearDown() override { SetUserInterface(nullptr); }

  NepVraagHandler vragen_;
  RapportRunStappen stappen_;
  int privacy_vragen_ = 0;
  PrivacyKeuze antwoord_ = PrivacyKeuze::MetFilter;
  int gezien_ = -1;
  std::string gerund_;
};

TEST_F(RapportRunTest, PrivacyQuestionOnlyWithTheFilterOn) {
  const std::string sjabloon = mappen_.gebruiker + "/pakket/deel/diep/pak.hsj";
  struct Geval {
    bool filter;
    PrivacyKeuze antwoord;
    int vragen;
    int geenControle;  // -1: the report did not run
  };
  for (const Geval g :
       {Geval{false, PrivacyKeuze::MetFilter, 0, 1}, Geval{true, PrivacyKeuze::ZonderFilter, 1, 1},
        Geval{true, PrivacyKeuze::MetFilter, 1, 0}, Geval{true, PrivacyKeuze::Gestopt, 1, -1}}) {
    privacy_vragen_ = 0;
    gezien_ = -1;
    gerund_.clear();
    antwoord_ = g.antwoord;
    EXPECT_EQ(RunRapport(stappen_, sjabloon, false, false, false, g.filter), g.geenControle >= 0);
    EXPECT_EQ(privacy_vragen_, g.vragen);
    EXPECT_EQ(gezien_, g.geenControle);
    EXPECT_EQ(GeenPrivacycontrole, 1);
    EXPECT_EQ(gerund_,
              g.geenControle < 0 ? "" : sjabloon + "|" + mappen_.gebruiker + "/pakket/Lib");
  }
}

TEST_F(RapportRunTest, FilterSetAgainAfterARunThatThrows) {
  stappen_.rapport = [](const std::string&, const std::string&, bool, bool) {
    EXPECT_EQ(GeenPrivacycontrole, 0);
    throw std::runtime_error("kapot");
  };
  EXPECT_THROW(RunRapport(stappen_, mappen_.gebruiker + "/b.hsj", false, false, false, true),
               std::runtime_error);
  EXPECT_EQ(GeenPrivacycontrole, 1);
}

TEST_F(RapportRunTest, MissingTemplateShiftAndCtrlShift) {
  EXPECT_FALSE(RunRapport(stappen_, mappen_.gebruiker + "/weg.hsj", false, false, false, true));
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].soort, VraagSoort::Fout);
  EXPECT_NE(vragen_.gevraagd[0].tekst.find("Rapport niet gevonden: "), std::string::npos);
  EXPECT_EQ(privacy_vragen_, 0);
  EXPECT_EQ(gerund_, "");

  // Shift: the preferences first, on the graphic page for a graphic
  // template; cancelled, nothing runs.
  std::vector<bool> paginas;
  bool ok = false;
  stappen_.voorkeuren = [&](bool grafisch) {
    paginas.push_back(grafisch);
    return ok;
  };
  const std::string grafisch = mappen_.standaard + "/Grafische rapporten/Extra/Waaier.hsj";
  EXPECT_FALSE(RunRapport(stappen_, grafisch, false, true, false, false));
  EXPECT_EQ(gerund_, "");
  ok = true;
  EXPECT_TRUE(RunRapport(stappen_, mappen_.gebruiker + "/b.hsj", false, true, false, false));
  EXPECT_EQ(paginas, (std::vector<bool>{true, false}));
  EXPECT_NE(gerund_, "");

  // Ctrl+Shift opens the template as a text and runs nothing.
  gerund_.clear();
  std::string geopend;
  stappen_.openTekst = [&](const std::string& p) { geopend = p; };
  EXPECT_FALSE(RunRapport(stappen_, grafisch, true, true, false, false));
  EXPECT_EQ(geopend, grafisch);
  EXPECT_EQ(gerund_, "");
}

}  // namespace
