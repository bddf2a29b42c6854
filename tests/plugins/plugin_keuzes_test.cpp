// The decisions of the plug-in windows without their widgets: the refusals
// of a descriptor, what removal may delete, which "[PLUGIN]" links count,
// the tree's look and the automatic-update text.
#include "plugins/plugin_keuzes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Builds a record from descriptor lines alone, starting without a name or folder. A descriptor
// that does not parse fails the test but still returns the record, so the checks after it run on.
Plugin Beschrijving(const std::vector<std::string>& regels) {
  Plugin p("", "");
  EXPECT_TRUE(Plugin::Parse(p, regels));
  return p;
}

// An installed record with a fixed version-file address and author Jan, the values that the cases
// of CheckCompatible are held against. extra takes the place of the info line, for instance to
// switch on automatic updates.
Plugin Geinstalleerd(const std::string& naam, const std::string& versie, const std::string& map,
                     const std::string& extra = "") {
  Plugin p(naam, map + "/");
  Plugin::Parse(p, {"pluginname=" + naam, "version=" + versie, "versionfile=http://h/v.txt",
                    "author=Jan", extra.empty() ? "info=x" : extra});
  // Name and folder are set again after Parse, so they hold whatever the descriptor lines did to
  // them.
  p.naam = naam;
  p.bestand = map + "/";
  return p;
}

TEST(PluginKeuzes, CheckCompatibleRefusesAndPasses) {
  fixtures::TempDir tmp;
  const std::string sj = tmp.File("sjablonen");
  // Bezet gets a folder but no record in the list, which makes the case of a folder in use without
  // an add-on; Vrij has neither and is free.
  fs::create_directories(sj + "/Kaart");
  fs::create_directories(sj + "/Bezet");
  fs::create_directories(sj + "/Auto");
  const std::vector<Plugin> lijst = {
      Geinstalleerd("Kaart", "1.2", sj + "/Kaart"),
      Geinstalleerd("Auto", "1.0", sj + "/Auto", "checkautoupdate=true"),
  };
  const HrdVersion programma(4, 2, 0, 0);
  struct Geval {
    const char* wat;
    std::vector<std::string> regels;
    bool ok;
    const char* melding;  // a piece of it
  };
  // The cases for Kaart repeat the installed version-file address where another rule is meant to
  // refuse. Authors are compared without regard to case, as JAN passes for Jan. KAART passes with
  // version 1 although Kaart 1.2 is installed, so the two names are not taken for the same add-on.
  const std::vector<Geval> gevallen = {
      {"program too old",
       {"pluginname=Nieuw", "version=1", "helmrodversion=9.0"},
       false,
       "alleen geschikt vanaf Helmrodversie 9"},
      {"kept up to date automatically",
       {"pluginname=Auto", "version=2"},
       false,
       "wordt automatisch bijgewerkt"},
      {"another version-file address",
       {"pluginname=Kaart", "version=2", "versionfile=http://ander/v.txt"},
       false,
       "komt van een andere locatie"},
      {"same version",
       {"pluginname=Kaart", "version=1.2", "versionfile=http://h/v.txt"},
       false,
       "Kaart 1.2 is al ge\xEFnstalleerd."},
      {"older version",
       {"pluginname=Kaart", "version=1.1", "versionfile=http://h/v.txt"},
       false,
       "is ouder dan de ge\xEFnstalleerde versie"},
      {"another author",
       {"pluginname=Kaart", "version=3", "versionfile=http://h/v.txt", "author=Piet"},
       false,
       "door iemand anders is gemaakt"},
      {"folder in use without an add-on",
       {"pluginname=Bezet", "version=1"},
       false,
       "is in gebruik, maar bevat geen invoegtoepassing"},
      {"empty name is the templates folder",
       {"version=1", "pluginname="},
       false,
       "sjablonen/ is in gebruik"},
      {"a name that leaves its folder",
       {"pluginname=..", "version=1"},
       false,
       "geen geldige mapnaam"},
      {"newer version, same author",
       {"pluginname=Kaart", "version=2", "versionfile=http://h/v.txt", "author=JAN"},
       true,
       ""},
      {"other letter case, same author", {"pluginname=KAART", "version=1", "author=jan"}, true, ""},
      {"a new add-on in a free folder", {"pluginname=Vrij", "version=1"}, true, ""},
  };
  for (const Geval& g : gevallen) {
    const PluginOordeel o = CheckCompatible(Beschrijving(g.regels), lijst, sj, programma);
    EXPECT_EQ(o.ok, g.ok) << g.wat;
    EXPECT_NE(o.melding.find(g.melding), std::string::npos) << g.wat << ": " << o.melding;
  }
  // The message about an add-on that updates itself is marked as information, even when the
  // offered version is much newer.
  EXPECT_TRUE(CheckInstalled(Beschrijving({"pluginname=Auto", "version=9"}), lijst).informatie);
}

TEST(PluginKeuzes, RemovalOnlyOfAnExistingAddOnFolder) {
  fixtures::TempDir tmp;
  const std::string sj = tmp.File("sjablonen");
  fs::create_directories(sj + "/Kaart");
  // Only the first record may yield a folder. The one with the empty name points at the templates
  // folder itself, whose removal would take every add-on along; the others lie outside it or one
  // level too deep.
  std::vector<Plugin> lijst = {Geinstalleerd("Kaart", "1", sj + "/Kaart"),
                               Geinstalleerd("", "1", sj),
                               Geinstalleerd("Buiten", "1", tmp.File("elders")),
                               Geinstalleerd("Diep", "1", sj + "/Kaart/sub")};
  // The record's folder ends in a slash, but the path comes back without it.
  EXPECT_EQ(TeVerwijderenMap(lijst, "Kaart", sj), sj + "/Kaart");
  for (const char* naam : {"Onbekend", "", "Buiten", "Diep"})
    EXPECT_EQ(TeVerwijderenMap(lijst, naam, sj), "") << naam;
  lijst[0].soort = 0;  // the program's own entry is never removed
  EXPECT_EQ(TeVerwijderenMap(lijst, "Kaart", sj), "");
}

TEST(PluginKeuzes, PluginLinksNameOnlyWebAddresses) {
  struct Geval {
    const char* link;
    bool genomen;
    bool plugin;
    const char* locatie;
  };
  // genomen tells whether the address is accepted and plugin whether the marker was found, so a
  // marked link to a local path gives false and true. The marker may be in any letter case and may
  // follow other text, and %20 in the address is decoded to a space.
  for (const Geval& g : std::vector<Geval>{
           {"[plugin]https://h/a%20b.hplg", true, true, "https://h/a b.hplg"},
           {"x:[PLUGIN]http://h/k.hplg", true, true, "http://h/k.hplg"},
           {"[PLUGIN]/etc/passwd", false, true, ""},
           {"[PLUGIN]C:\\pakket.zip", false, true, ""},
           {"[PLUGIN]file:///tmp/k.hplg", false, true, ""},
           {"https://h/page.html", false, false, ""},
       }) {
    // Declared inside the loop, so a refused link cannot show the address of the link before it.
    std::string locatie;
    bool plugin = false;
    EXPECT_EQ(PluginLinkLocatie(g.link, locatie, plugin), g.genomen) << g.link;
    EXPECT_EQ(plugin, g.plugin) << g.link;
    EXPECT_EQ(locatie, g.locatie) << g.link;
  }
}

TEST(PluginKeuzes, TreeImagesOrderAndUpdateRule) {
  Plugin bij = Beschrijving({"pluginname=a", "version=1", "currentversion=2", "helmrodversion=5"});
  Plugin auto_ = Beschrijving({"pluginname=b", "version=1", "checkautoupdate=true"});
  Plugin gewoon = Beschrijving({"pluginname=c", "version=1"});
  // bij, which has a newer version on offer, gives 7 with both pairs of arguments, while gewoon
  // changes from 0 to 10 when the pair changes from 2, 1 to 1, 2.
  EXPECT_EQ(PluginAfbeelding(bij, 2, 0), 7);
  EXPECT_EQ(PluginAfbeelding(bij, 1, 2), 7);
  EXPECT_EQ(PluginAfbeelding(auto_, 2, 1), 1);
  EXPECT_EQ(PluginAfbeelding(gewoon, 2, 1), 0);
  EXPECT_EQ(PluginAfbeelding(gewoon, 1, 2), 10);
  // Upper case sorts before lower case here, as Z is 0x5A and a is 0x61. Equal names give false,
  // which a comparison used for sorting must do.
  EXPECT_TRUE(PluginNaamVoor("Zebra", "aap"));
  EXPECT_TRUE(PluginNaamVoor("zebra", "\xE9"));  // bytes, not signed chars
  EXPECT_FALSE(PluginNaamVoor("aap", "aap"));
  // bij needs program version 5: 4.9 is too old and exactly 5.0 is enough.
  EXPECT_FALSE(KanBijwerken(bij, HrdVersion(4, 9, 0, 0)));
  EXPECT_TRUE(KanBijwerken(bij, HrdVersion(5, 0, 0, 0)));
  EXPECT_EQ(NieuwsteVersie(gewoon).tekst, "Niet gecontroleerd");
  auto_.versie_onbekend = 1;
  EXPECT_EQ(NieuwsteVersie(auto_).tekst, "Onbekend");
  bij.auto_update = 1;
  bij.versie_onbekend = 0;
  const NieuwsteVersieTekst t = NieuwsteVersie(bij);
  // The text joins the version on offer, 2, with the program version it needs, 5.
  EXPECT_EQ(t.tekst, "2 (vanaf 5)");
  EXPECT_TRUE(t.rood);
}

TEST(PluginKeuzes, OutcomeInWordsForEveryRecord) {
  Plugin p("Kaart", "");
  p.uitkomst = PluginUitkomst::Geinstalleerd;
  EXPECT_EQ(InstallUitkomst(p).melding, "Kaart is ge\xEFnstalleerd.");
  for (PluginUitkomst u :
       {PluginUitkomst::DownloadMislukt, PluginUitkomst::Beschadigd, PluginUitkomst::Geweigerd,
        PluginUitkomst::InGebruik, PluginUitkomst::NietOpgenomen, PluginUitkomst::NietGedaan}) {
    p.uitkomst = u;
    const PluginOordeel o = InstallUitkomst(p);
    EXPECT_FALSE(o.ok);
    // The full stop belongs to the search text: it marks the sentence that reports success, which
    // no failure may contain.
    EXPECT_EQ(o.melding.find("is ge\xEFnstalleerd."), std::string::npos) << o.melding;
    EXPECT_NE(o.melding.find("niet ge\xEFnstalleerd"), std::string::npos);
  }
}

TEST(PluginKeuzes, ZipSignature) {
  fixtures::TempDir tmp;
  std::ofstream(tmp.File("a.zip"), std::ios::binary) << std::string("PK\x03\x04rest", 8);
  // This file contains PK too, but not at its start, so a search through the whole text would
  // wrongly accept it.
  std::ofstream(tmp.File("b.hplg"), std::ios::binary) << "pluginname=PK\r\n";
  EXPECT_TRUE(IsZipBestand(tmp.File("a.zip")));
  EXPECT_FALSE(IsZipBestand(tmp.File("b.hplg")));
  // A file that does not exist gives false and no exception.
  EXPECT_FALSE(IsZipBestand(tmp.File("geen")));
}

std::vector<std::string> Teksten(const std::vector<AutoUpdateRegel>& r) {
  std::vector<std::string> t;
  for (const AutoUpdateRegel& l : r) t.push_back(l.tekst);
  return t;
}

TEST(PluginKeuzes, AutoUpdateTextSingularPluralAndWarning) {
  const HrdVersion programma(4, 0, 0, 0);
  // Offers version 2 over an installed version 1, so that the needed program version alone decides
  // whether the update counts.
  const auto entry = [](const std::string& naam, const std::string& nodig) {
    return Beschrijving(
        {"pluginname=" + naam, "version=1", "currentversion=2", "helmrodversion=" + nodig});
  };
  std::vector<size_t> te;
  // One add-on on offer, the rest of the list up to date or too new.
  std::vector<Plugin> een = {Beschrijving({"pluginname=Helmrod", "version=1"}),
                             Beschrijving({"pluginname=Help", "version=1"}),
                             Beschrijving({"pluginname=Rapporten", "version=1"}),
                             entry("Kaart", "3"), entry("Te nieuw", "5")};
  // The first three records have no newer version and "Te nieuw" needs program 5 while this is 4,
  // so Kaart remains and te holds its index in the list, 3.
  std::vector<AutoUpdateRegel> r = AutoUpdateTekst(een, false, programma, te);
  EXPECT_EQ(Teksten(r)[0], "Nieuwe versie beschikbaar");
  EXPECT_NE(Teksten(r)[2].find("Van het onderstaande onderdeel"), std::string::npos);
  EXPECT_EQ(te, (std::vector<size_t>{3}));
  EXPECT_EQ(Teksten(r).back(), "Kaart: 2");
  for (const AutoUpdateRegel& l : r) EXPECT_FALSE(l.rood);

  // Four: the program's three parts and one add-on, with the red warning
  // for the program.
  std::vector<Plugin> vier = {entry("Helmrod", "3"), entry("Help", "3"), entry("Rapporten", "3"),
                              entry("Kaart", "3")};
  // te still holds the 3 of the first call; the expected 0 to 3 shows that it is filled anew and
  // not added to.
  r = AutoUpdateTekst(vier, false, programma, te);
  const std::vector<std::string> t = Teksten(r);
  EXPECT_EQ(t[0], "Nieuwe versies beschikbaar");
  EXPECT_NE(t[2].find("Van de onderstaande onderdelen"), std::string::npos);
  EXPECT_EQ(te, (std::vector<size_t>{0, 1, 2, 3}));
  // The last seven lines are compared as a block: a heading and three program parts, an empty
  // line, then a heading in the singular and the one add-on.
  const std::vector<std::string> staart(t.end() - 7, t.end());
  EXPECT_EQ(staart, (std::vector<std::string>{"Nieuwe versie Helmrod:", "Helmrod: 2", "Help: 2",
                                              "Rapporten: 2", "",
                                              "Nieuwe versie invoegtoepassing:", "Kaart: 2"}));
  int rood = 0;
  for (const AutoUpdateRegel& l : r) rood += l.rood ? 1 : 0;
  EXPECT_EQ(rood, 2);  // "LET OP!" and the warning with the web site
  // The red heading is bold and the warning is not, so the first red line that is not bold is the
  // one with the address.
  const auto w =
      std::find_if(r.begin(), r.end(), [](const AutoUpdateRegel& l) { return l.rood && !l.vet; });
  ASSERT_NE(w, r.end());
  EXPECT_NE(w->tekst.find("https://www.helmrod.nl"), std::string::npos);

  // A program update that needs a newer program: the warning, no bullet.
  std::vector<Plugin> teNieuw = {entry("Helmrod", "5"), entry("Kaart", "3")};
  r = AutoUpdateTekst(teNieuw, false, programma, te);
  // Helmrod needs version 5 and drops out of te, which leaves index 1 for Kaart and turns the
  // title back to the singular.
  EXPECT_EQ(te, (std::vector<size_t>{1}));
  EXPECT_EQ(Teksten(r)[0], "Nieuwe versie beschikbaar");
  EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const AutoUpdateRegel& l) { return l.rood; }));
}

}  // namespace
