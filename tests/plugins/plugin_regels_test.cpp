// Descriptor lines, version texts, the beta rule of plug-in versions, the
// location rule and the add-on folder rule.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/hrd_version.h"
#include "app/plugin.h"
#include "fixtures/temp_dir.h"
#include "platform/zip_extract.h"
#include "plugins/plugin_locatie.h"

namespace {

// Feeds tables of literal inputs to descriptor parsing, version comparison, address checking, the
// add-on folder rule and zip entry splitting, and compares each outcome with the expectation in
// its row. Delen turns a version into its four numbers joined with dots, so that a failed row
// shows the versions in readable form. The tests share no state, and the parse tables build a
// fresh record for each row, because Parse writes into the record it is given. The address test
// alone touches the disk, with one file in a temporary folder.
std::string Delen(const HrdVersion& v) {
  return std::to_string(v.GetMajor()) + "." + std::to_string(v.GetMinor()) + "." +
         std::to_string(v.GetRelease()) + "." + std::to_string(v.GetBuild());
}

// Keys match in any case, and blanks and control characters around key and value fall away. The
// first line decides the return value: a section header, an empty line, a byte order mark or HTML
// there gives false, and the "version=2" after it is not applied. The same header after an
// accepted line is just skipped.
TEST(PluginParse, DescriptorEdgeCases) {
  struct Case {
    std::vector<std::string> regels;
    bool geparsed;
    std::string versie;  // of the installed version, after the parse
    std::string naam;
    std::string auteur;
    uint8_t auto_update;
  };
  const std::vector<Case> cases = {
      {{"Version = 2.1"}, true, "2.1.0.0", "oud", "", 1},
      {{"VERSION=2.1"}, true, "2.1.0.0", "oud", "", 1},
      {{"\t version\x01 =\x02 2.1 \x03"}, true, "2.1.0.0", "oud", "", 1},
      {{"[plugin]", "version=2"}, false, "1.0.0.0", "oud", "", 1},
      {{"", "version=2"}, false, "1.0.0.0", "oud", "", 1},
      {{"\xEF\xBB\xBFversion=2"}, false, "1.0.0.0", "oud", "", 1},
      {{"<html><body>Niet gevonden</body></html>"}, false, "1.0.0.0", "oud", "", 1},
      {{"version=2", "[plugin]", ""}, true, "2.0.0.0", "oud", "", 1},
      {{"author=a = b"}, true, "1.0.0.0", "oud", "a = b", 1},
      {{"checkautoupdate=TRUE"}, true, "1.0.0.0", "oud", "", 1},
      {{"checkautoupdate=yes"}, true, "1.0.0.0", "oud", "", 0},
      {{"checkautoupdate="}, true, "1.0.0.0", "oud", "", 0},
      {{"pluginname=Nieuw", "pluginname= Later "}, true, "1.0.0.0", "Later", "", 1},
      {{"version="}, true, "0.0.0.0", "oud", "", 1},
      {{"version=3."}, true, "3.0.0.0", "oud", "", 1},
  };
  for (const Case& c : cases) {
    Plugin p("oud", "/x/");
    p.versie.SetFromTekst("1");
    p.auto_update = 1;
    EXPECT_EQ(Plugin::Parse(p, c.regels), c.geparsed) << c.regels[0];
    EXPECT_EQ(Delen(p.versie), c.versie) << c.regels[0];
    EXPECT_EQ(p.naam, c.naam) << c.regels[0];
    EXPECT_EQ(p.auteur, c.auteur) << c.regels[0];
    EXPECT_EQ(p.auto_update, c.auto_update) << c.regels[0];
    // The status stays valid in every row, also after an empty version text or a refused parse.
    EXPECT_EQ(p.versie.GetStatus(), VersieStatus::Geldig);
  }
}

TEST(PluginParse, VersionTexts) {
  struct Case {
    const char* tekst;
    bool fout;
    const char* delen;
  };
  const std::vector<Case> cases = {
      {"", false, "0.0.0.0"},        {"3.", false, "3.0.0.0"}, {"3..1", true, ""},
      {"4.0.1.2.7", true, ""},       {"1.2a", true, ""},       {"4.2.1.7", false, "4.2.1.7"},
      {" 5 . 1 ", false, "5.1.0.0"}, {"a", true, ""},
  };
  for (const Case& c : cases) {
    Plugin p("x", "/x/");
    p.auteur = "voor";
    // The version stands between two other lines, so that author and info show how far the reading
    // got.
    const std::vector<std::string> regels = {"author=na", std::string("currentversion=") + c.tekst,
                                             "info=later"};
    if (c.fout) {
      EXPECT_THROW(Plugin::Parse(p, regels), Exception) << c.tekst;
      // The lines before the broken one stay applied, the later ones are
      // not read, and the field keeps its old value.
      EXPECT_EQ(p.auteur, "na");
      EXPECT_EQ(p.info, "");
      EXPECT_EQ(Delen(p.huidige_versie), "0.0.0.0");
    } else {
      EXPECT_TRUE(Plugin::Parse(p, regels)) << c.tekst;
      EXPECT_EQ(Delen(p.huidige_versie), c.delen) << c.tekst;
      // A version read from text has no beta rules, unlike one built from four numbers.
      EXPECT_FALSE(p.huidige_versie.GetBetaRegels());
      EXPECT_EQ(p.huidige_versie.GetBestand(), "");
    }
  }
}

// A version file is parsed into the record that the descriptor has already filled. Only the keys
// it holds may change; a Parse that first emptied the record would lose the name, the installed
// version and the address of the version file.
TEST(PluginParse, VersionFileOnTopOfDescriptor) {
  Plugin p("", "");
  ASSERT_TRUE(Plugin::Parse(p, PluginRegels("pluginname=Kaart\r\nversion=1.0\r\nauthor=A\r\n"
                                            "versionfile=https://h/v.txt\r\ninfo=i.html\r\n"
                                            "checkautoupdate=true\r\n")));
  // Copied before the second parse, which changes p in place.
  Plugin voor = p;
  ASSERT_TRUE(Plugin::Parse(p, PluginRegels("currentversion=1.1\ndownload=https://h/k.zip\n")));
  EXPECT_EQ(Delen(p.huidige_versie), "1.1.0.0");
  EXPECT_EQ(p.download, "https://h/k.zip");
  EXPECT_EQ(p.naam, voor.naam);
  EXPECT_TRUE(p.versie.IsEqual(voor.versie));
  EXPECT_EQ(p.auteur, voor.auteur);
  EXPECT_EQ(p.versie_bestand, voor.versie_bestand);
  EXPECT_EQ(p.info, voor.info);
  EXPECT_EQ(p.auto_update, voor.auto_update);
}

// A carriage return, a line feed and the pair of them each end one line. An empty line between
// others is kept, since it counts for the first-line rule of Parse, but the last line end adds no
// empty line after it.
TEST(PluginParse, LinesEndInEveryWayAndNulEndsTheText) {
  EXPECT_EQ(PluginRegels("a=1\r\nb=2\nc=3\rd=4"),
            (std::vector<std::string>{"a=1", "b=2", "c=3", "d=4"}));
  EXPECT_EQ(PluginRegels("a=1\r\n\r\nb=2\r\n"), (std::vector<std::string>{"a=1", "", "b=2"}));
  // The length of 12 is given because the constructor would otherwise stop at the NUL inside the
  // literal, and the test would never offer "c=3".
  EXPECT_EQ(PluginRegels(std::string("a=1\nb=2\0c=3\n", 12)),
            (std::vector<std::string>{"a=1", "b=2"}));
  EXPECT_TRUE(PluginRegels("").empty());
}

// One rule for every plug-in version: no beta rules, so the build is a plain
// fourth number. Only the running program's version has beta rules, and a
// comparison with it follows them.
TEST(PluginVersions, ComparisonsAroundBuildZero) {
  // Goes through Parse, so that the version has the beta setting of a real plug-in record.
  const auto plugin = [](const char* tekst) {
    Plugin p("x", "/x/");
    Plugin::Parse(p, {std::string("version=") + tekst});
    return p.versie;
  };
  const auto programma = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return HrdVersion(a, b, c, d);  // beta rules on, as HrdVersion::Programma
  };
  // A new record's 0.0.0.0 is older than any offered version.
  const Plugin nieuw("x", "/x/");
  EXPECT_FALSE(nieuw.versie.GetBetaRegels());
  EXPECT_FALSE(nieuw.huidige_versie.GetBetaRegels());
  EXPECT_TRUE(nieuw.versie.IsOlderThan(plugin("0.0.0.3")));
  EXPECT_TRUE(nieuw.versie.IsOlderThan(plugin("4")));

  struct Case {
    HrdVersion a;
    HrdVersion b;
    bool nieuwer;  // a newer than b
    bool ouder;    // a older than b
  };
  const std::vector<Case> cases = {
      {plugin("4.0.0.1"), plugin("4.0.0.0"), true, false},
      {plugin("4.0.0.0"), plugin("4.0.0.1"), false, true},
      {plugin("4.0.0.0"), plugin("4"), false, false},
      {plugin("4.0.1.0"), plugin("4.0.0.9"), true, false},
      // Against the program: a build of 0 is the final release, newer than
      // any of its betas.
      {programma(4, 0, 0, 5), plugin("4.0.0.0"), false, true},
      {programma(4, 0, 0, 0), plugin("4.0.0.5"), true, false},
      {programma(4, 0, 0, 0), plugin("4.0"), false, false},
      {programma(4, 0, 0, 3), plugin("4.0.0.2"), true, false},
      {programma(4, 0, 1, 0), plugin("4.0.0.7"), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.IsNewerThan(c.b), c.nieuwer) << Delen(c.a) << " " << Delen(c.b);
    EXPECT_EQ(c.a.IsOlderThan(c.b), c.ouder) << Delen(c.a) << " " << Delen(c.b);
    // In the programma rows the plug-in version is the one asked here, so the beta rules must also
    // hold when only the argument has them.
    EXPECT_EQ(c.b.IsOlderThan(c.a), c.nieuwer) << Delen(c.a) << " " << Delen(c.b);
    EXPECT_EQ(c.a.IsNotOlderThan(c.b), !c.ouder);
  }
}

TEST(PluginLocatie, OneRuleForEveryFetch) {
  struct Case {
    const char* locatie;
    bool toegestaan;
    const char* url;
  };
  const std::vector<Case> cases = {
      {"https://h/x", true, "https://h/x"},
      {"http://h/x", true, "http://h/x"},
      {"HTTPS://h/x", true, "HTTPS://h/x"},
      {"h/x", true, "http://h/x"},
      {"h:8080/x", true, "http://h:8080/x"},
      {"ftp://h/x", false, ""},
      {"file:///etc/passwd", false, ""},
      {"javascript:alert(1)", false, ""},
      // A path on this computer is no host and a folder.
      {"/nergens/pakket.zip", false, ""},
  };
  for (const Case& c : cases) {
    // Starts filled, so that a refusal is seen to empty the address.
    std::string url = "oud", melding;
    EXPECT_EQ(PluginUrl(c.locatie, url, melding), c.toegestaan) << c.locatie;
    EXPECT_EQ(url, c.url) << c.locatie;
    if (!c.toegestaan) {
      // A path that does not exist gets its own message; other refusals tell which schemes are
      // allowed. Both name the location that was given.
      EXPECT_NE(melding.find(c.locatie[0] == '/' ? "Bestand bestaat niet" : "http://"),
                std::string::npos);
      EXPECT_NE(melding.find(c.locatie), std::string::npos);
    }
  }
  // One that is there is still no address to fetch.
  fixtures::TempDir tmp;
  const std::string bestand = tmp.File("versie.txt");
  std::ofstream(bestand) << "currentversion=2";
  std::string url, melding;
  EXPECT_FALSE(PluginUrl(bestand, url, melding));
  EXPECT_EQ(
      melding,
      "Alleen adressen die met http:// of https:// beginnen kunnen worden opgehaald: " + bestand);
}

// An add-on folder lies exactly one level below the templates folder. Comparing only the start of
// the text would not do: "/p/Helmrod sjablonenx/Kaart" begins with the same letters but is in
// another folder.
TEST(PluginLocatie, AddOnFolderRule) {
  const std::string s = "/p/Helmrod sjablonen";
  struct Case {
    std::string map;
    bool addOn;
  };
  const std::vector<Case> cases = {
      {s + "/Kaart", true},
      {s + "/Kaart/", true},
      {s + "/Mijn rapport 2", true},
      {s, false},
      {s + "/", false},
      {s + "/..", false},
      {s + "/.", false},
      {s + "/a/b", false},
      {s + "/a\\b", false},
      {s + "/a\tb", false},
      {"/p/Kaart", false},
      {s + "x/Kaart", false},
      {"/p/Helmrod/Kaart", false},
      {s + "/../Kaart", false},
  };
  // The templates folder may be given with or without its closing slash; the answers must be the
  // same.
  for (const Case& c : cases) EXPECT_EQ(IsAddOnMap(s + "/", c.map), c.addOn) << c.map;
  for (const Case& c : cases) EXPECT_EQ(IsAddOnMap(s, c.map), c.addOn) << c.map;
}

// The second argument tells whether backslashes divide folders. With false, "a\b.txt" is refused;
// with true it is a file in folder a. "..\x" fails both ways, as a forbidden character or as a
// step out of the target folder.
TEST(ZipEntryNames, PackagesRefuseWhatBackupsAllow) {
  struct Case {
    const char* naam;
    bool pakket;  // allowed in a package
    bool backup;  // allowed in a backup (backslashes divide folders)
    // Whether the entry stands for a folder, as "a/" does by its closing slash.
    bool map;
  };
  const std::vector<Case> cases = {
      {"a.txt", true, true, false},
      {"a/b/c.txt", true, true, false},
      {"a/", true, true, true},
      {"./a//b", true, true, false},
      {"a\\b.txt", false, true, false},
      {"../x", false, false, false},
      {"/x", false, false, false},
      {"a/../../x", false, false, false},
      {"a/..", false, false, false},
      {"C:/x", false, false, false},
      {"C:x", false, false, false},
      {"a/b:c", false, false, false},
      {"a\x01"
       "b",
       false, false, false},
      {"", false, false, false},
      {"./", false, false, true},
      {"..\\x", false, false, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> delen;
    bool map = false;
    EXPECT_EQ(platform::SplitZipEntryName(c.naam, false, delen, map), c.pakket) << c.naam;
    if (c.pakket) {
      EXPECT_EQ(map, c.map) << c.naam;
    }
    EXPECT_EQ(platform::SplitZipEntryName(c.naam, true, delen, map), c.backup) << c.naam;
  }
}

}  // namespace
