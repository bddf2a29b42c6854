// The report wizard without windows: its route, the checks on typed names
// and folders, the bytes of the web and the import descriptions (golden
// files in data/wizard/), and what a failure leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/rapport_familie.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "reports/engine/sjabloon_harnas.h"
#include "reports/rapport_zandbak.h"
#include "reports/wizard_import.h"
#include "reports/wizard_route.h"
#include "reports/wizard_web.h"
#include "settings/configuratie.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so CR LF pairs and cp1252 bytes arrive unchanged for the byte comparisons. A
// file that cannot be opened gives an empty string, not an error.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first and replaces what the file held. The stream is a temporary that
// is closed at the end of the statement, so the bytes are on disk before the code under test opens
// the file.
void Schrijf(const std::string& pad, const std::string& tekst) {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << tekst;
}

// HELMROD_SOURCE_DIR is set by the build, which makes the expected files findable from any working
// directory.
std::string Golden(const std::string& naam) {
  return Lees(std::string(HELMROD_SOURCE_DIR) + "/tests/reports/data/wizard/" + naam);
}

// ---- route ----

TEST(WizardRouteTest, StepsFollowTheRouteTableAndOkSitsOnTheLastPage) {
  struct Geval {
    int8_t route;
    std::vector<int> paginas;  // pages shown at steps 1.. up to the "OK"
  };
  // The index in paginas is the step minus one: the web route has six steps and shows page 6 at
  // step 6, the import route has four and ends on page 9. Page numbers are therefore not in step
  // order and cannot be derived from the step.
  for (const Geval& g :
       {Geval{kWizardRouteWeb, {0, 1, 2, 3, 7, 6}}, Geval{kWizardRouteImport, {0, 10, 8, 9}}}) {
    WizardRoute r;
    r.Start();
    // The import flag comes first and the web flag second. Swapping them still compiles, but walks
    // the other route.
    r.SetRoute(g.route == kWizardRouteImport, g.route == kWizardRouteWeb);
    for (size_t i = 0; i < g.paginas.size(); ++i) {
      EXPECT_EQ(r.page(), g.paginas[i]) << "route " << int(g.route) << " step " << i + 1;
      EXPECT_EQ(r.IsOK(), i + 1 == g.paginas.size()) << "step " << i + 1;
      if (i + 1 < g.paginas.size()) {
        // Volgende returns false as long as it moves to another page. Only on the last page does
        // it return true, and then it stays where it is, which the two checks after the loop rely
        // on.
        EXPECT_FALSE(r.Volgende());
      }
    }
    EXPECT_TRUE(r.Volgende()) << "OK writes the description";
    EXPECT_EQ(r.page(), g.paginas.back());
  }
}

TEST(WizardRouteTest, PreviousFromStepTwoReturnsToPageZeroAndStopsThere) {
  WizardRoute r;
  r.Start();
  // With the import route, step 2 is page 10; the web route would show page 1 there.
  r.SetRoute(true, false);
  r.Volgende();
  EXPECT_EQ(r.page(), 10);
  EXPECT_TRUE(r.VorigeAan());
  r.Vorige();
  EXPECT_EQ(r.page(), 0);
  EXPECT_EQ(r.step(), 1);
  EXPECT_FALSE(r.VorigeAan());
  // Switching the kind on page 0 switches the route that follows.
  WizardPaginaStaat s;
  s.soortWeb = true;
  // VolgendeAan is more than a query: on page 0 it also takes the route from the checked kind.
  // SetRoute chose import earlier and is not called again, so without this call Volgende would go
  // to page 10 instead of page 1.
  EXPECT_TRUE(r.VolgendeAan(s));
  r.Volgende();
  EXPECT_EQ(r.page(), 1);
}

TEST(WizardRouteTest, NextIsEnabledByTheRuleOfThePageShown) {
  WizardRoute r;
  r.Start();
  EXPECT_FALSE(r.VolgendeAan({})) << "no kind checked: no route";
  // One state is filled in step by step, as a user would do. Fields of earlier pages stay set, so
  // each refusal below comes from the field that belongs to the page shown.
  WizardPaginaStaat s;
  s.soortWeb = true;
  ASSERT_TRUE(r.VolgendeAan(s));
  r.Volgende();  // page 1
  s.plaatsMap = "/home/a/\"web\"";
  EXPECT_FALSE(r.VolgendeAan(s)) << "a folder with a double quote";
  s.plaatsMap = "/home/a/web/";
  EXPECT_TRUE(r.VolgendeAan(s));
  r.Volgende();  // page 2
  EXPECT_FALSE(r.VolgendeAan(s));
  s.bereikGekozen = true;
  EXPECT_TRUE(r.VolgendeAan(s));
  // The three calls go from page 2 through 3 and 7 to page 6. Their enabling rule is not asked,
  // because Volgende itself does not check it.
  r.Volgende();
  r.Volgende();
  r.Volgende();  // page 6
  ASSERT_EQ(r.page(), 6);
  // Page 6 refuses an empty name and names with a slash, a backslash or a colon, since the name
  // has to stay a file inside the template folder.
  for (const char* naam : {"", "../x", "a/b", "a\\b", "c:x"}) {
    s.menuNaam = naam;
    EXPECT_FALSE(r.VolgendeAan(s)) << naam;
  }
  s.menuNaam = "Mijn site";
  EXPECT_TRUE(r.VolgendeAan(s));

  WizardRoute imp;
  imp.Start();
  WizardPaginaStaat t;
  t.soortImport = true;
  // The result is ignored on purpose: the call is needed to put this route on import. The two
  // steps after it then pass page 10 and reach page 8.
  imp.VolgendeAan(t);
  imp.Volgende();
  imp.Volgende();  // page 8
  ASSERT_EQ(imp.page(), 8);
  t.importNaam = "oud";
  t.importMap = "uit\"";
  EXPECT_FALSE(imp.VolgendeAan(t));
  // An empty result folder is accepted on page 8; only the double quote made the previous state
  // fail.
  t.importMap = "";
  EXPECT_TRUE(imp.VolgendeAan(t));
  imp.Volgende();  // page 9
  EXPECT_FALSE(imp.VolgendeAan(t));
  // Page 9 needs at least one template row before the description can be written.
  t.importRijen = 1;
  EXPECT_TRUE(imp.VolgendeAan(t));
}

TEST(WizardRouteTest, OnlyAPlainFileNameBecomesADescription) {
  struct Geval {
    const char* naam;
    bool goed;
    const char* hsj;
  };
  // Only the last extension is replaced: "a.b.c" becomes "a.b.hsj", and "Mijn site", which has
  // none, simply gets ".hsj". A byte above 0x7F such as \xE9 passes unchanged. ".hsj" is refused
  // although it holds no separator.
  for (const Geval& g : {Geval{"Mijn site", true, "Mijn site.hsj"},
                         Geval{"site.html", true, "site.hsj"}, Geval{"a.b.c", true, "a.b.hsj"},
                         Geval{"caf\xE9", true, "caf\xE9.hsj"}, Geval{"../x", false, ""},
                         Geval{"..", false, ""}, Geval{"x/y", false, ""}, Geval{"\\x", false, ""},
                         Geval{"C:x", false, ""}, Geval{".hsj", false, ""}, Geval{"", false, ""}}) {
    EXPECT_EQ(WizardNaamFout(g.naam).empty(), g.goed) << g.naam;
    if (g.goed) {
      EXPECT_EQ(WizardSjabloonNaam(g.naam), g.hsj);
    }
  }
  // The folder ends up between double quotes in _METAPATH, so a quote inside it would end the text
  // early. Spaces are harmless there.
  EXPECT_FALSE(WizardMapFout("C:/a\"b").empty());
  EXPECT_TRUE(WizardMapFout("/home/a b/").empty());
}

// ---- web description ----

// Small fragments that use every placeholder word, with the words that
// only look like one around them.
class WizardWebTest : public ::testing::Test {
 protected:
  WizardWebTest() {
    mappen_.fragmenten = map_.File("Helmrod bestanden");
    mappen_.sjablonen = map_.File("Eigen sjablonen");
    // sj7.dat gets its own text with the range and sort words. It mixes whole words with x_WIZPAR1
    // and _WIZPAR1x, which must survive, and with "_WIZPAR1.", where the full stop ends the word.
    Schrijf(Fragment("sj7.dat"),
            "[?\n_SETDEF( MOEDERSET )\n_SETFILL( MOEDERSET, _WIZBEREIK )\n"
            "_WIZSORT1_WIZSORT2 _WIZSORT2 x_WIZPAR1 _WIZPAR1x _WIZPAR1 _WIZPAR1.\n?]");
    for (int i = 1; i <= 8; ++i) {
      if (i == 7) continue;
      Schrijf(Fragment("sj" + std::to_string(i) + ".dat"),
              "<p" + std::to_string(i) +
                  " style=\"color:_WIZKLEUR;background:_WIZBGKLEUR\">_WIZ_LINK_KLEUR "
                  "_WIZ_VISIT_KLEUR _WIZ_ACTIVE_KLEUR _WIZ_HOVER_KLEUR _WIZTBKLEUR "
                  "_WIZFONT _WIZFONTSIZE _WIZPAR1 _WIZSORT3 caf\xE9_WIZFONT _wizfont\r\n");
    }
    SetUserInterface(&vraag_);
    SetRegister(&register_);
  }
  // The handlers and the faults are global, while vraag_ and register_ are members. They are
  // unhooked here because the members still exist during the destructor body; a later test would
  // otherwise use a dead object or inherit a fault.
  ~WizardWebTest() override {
    SetRegister(nullptr);
    SetUserInterface(nullptr);
    platform::ClearFaults();
  }
  std::string Fragment(const std::string& naam) const { return mappen_.fragmenten + "/" + naam; }
  std::string Beschrijving(const std::string& naam) const { return mappen_.sjablonen + "/" + naam; }
  // The texts of all questions and messages in the order they were asked. The list grows until a
  // test clears gevraagd, so tests that check exact messages clear it between runs.
  std::vector<std::string> Meldingen() const {
    std::vector<std::string> m;
    for (const VraagVerzoek& v : vraag_.gevraagd) m.push_back(v.tekst);
    return m;
  }

  fixtures::TempDir map_;
  WizardMappen mappen_;
  NepVraagHandler vraag_;
  GeheugenRegister register_;
};

TEST_F(WizardWebTest, DescriptionBytesForTheThreeIndexChoices) {
  struct Geval {
    const char* golden;
    bool naam;
    bool hoofd;
    int bereik;
  };
  // The second and third columns pick the index pages and the last one the range. Only range 1
  // looks at the ancestor, descendant and line choices below; the third case thus gets
  // "_FAMITREE,_FEMA", while ranges 0 and 2 give "_FAMIFILE" and "_PERS".
  for (const Geval& g :
       {Geval{"web_naam_hoofd.hsj", true, true, 0}, Geval{"web_naam.hsj", true, false, 2},
        Geval{"web_zonder.hsj", false, false, 1}}) {
    WizardWebKeuzes k;
    k.plaats = "/home/gebruiker/Rapportuitvoer/web";
    k.maakMap = g.naam;
    k.extraNaam = g.naam;
    k.extraHoofd = g.hoofd;
    k.letters = "2";
    k.bereik = g.bereik;
    k.voorgeslacht = true;  // with "Deel van het bestand": both lines of women
    k.nageslacht = true;
    k.lijn = 1;
    // Every case writes a description of its own name, so the overwrite question never appears and
    // exactly one message is expected.
    k.naam = std::string("Web ") + g.golden;
    vraag_.gevraagd.clear();
    ASSERT_EQ(GenereerWeb(mappen_, k), WizardUitkomst::kKlaar) << g.golden;
    const std::string bytes = Lees(Beschrijving(WizardSjabloonNaam(k.naam)));
    EXPECT_EQ(bytes, Golden(g.golden)) << g.golden << ":\n" << bytes;
    EXPECT_EQ(Meldingen(), std::vector<std::string>{"Rapportbeschrijving is klaar. Genereer dit "
                                                    "rapport onder 'Overige rapporten'."});
    // The run may write into the chosen folder without asking.
    EXPECT_TRUE(rapport_mappen::IsAfgesproken(Beschrijving(WizardSjabloonNaam(k.naam)),
                                              "/home/gebruiker/Rapportuitvoer/web"));
  }
}

TEST_F(WizardWebTest, PlaceholderWordsAndTheWordsAroundThem) {
  WizardWebKeuzes k;  // the creation colours, Tahoma 10
  struct Geval {
    const char* fragment;
    const char* uit;
  };
  // A word is replaced only when no ASCII letter, digit or underscore touches it, and case counts.
  // In "\xE9_WIZFONT\xE9" the neighbours are bytes above 0x7F, which do not count as letters, so
  // it becomes "\xE9Tahoma\xE9"; "9_WIZFONT" stays as it is. The active link has no colour of its
  // own and takes that of visited links.
  for (const Geval& g : {
           Geval{"_WIZ_LINK_KLEUR _WIZ_HOVER_KLEUR _WIZ_VISIT_KLEUR _WIZBGKLEUR _WIZTBKLEUR",
                 "#0000FF #FF0000 #000099 #FFFFCC #FFFF99"},
           Geval{"_WIZ_ACTIVE_KLEUR=_WIZ_VISIT_KLEUR", "#000099=#000099"},
           Geval{"_WIZFONT,_WIZFONTSIZE;_WIZKLEUR", "Tahoma,10pt;#000000"},
           Geval{"[_WIZSORT2]", "[]"},
           Geval{"a_WIZFONT _WIZFONT1 _WIZFONTx _Wizfont _WIZFONT_",
                 "a_WIZFONT _WIZFONT1 "
                 "_WIZFONTx _Wizfont "
                 "_WIZFONT_"},
           Geval{"\xE9_WIZFONT\xE9 9_WIZFONT", "\xE9Tahoma\xE9 9_WIZFONT"},
           Geval{"_WIZPAR1", "0"},
           Geval{"_WIZBEREIK", "_FAMIFILE"},
       }) {
    Schrijf(Fragment("proef.dat"), g.fragment);
    std::string uit;
    // With the two empty strings before the mode, the output is the replaced fragment with nothing
    // around it, which allows an exact comparison.
    ASSERT_TRUE(SchrijfSectie(uit, mappen_, k, "", "", "ifNewer", "proef.dat"));
    EXPECT_EQ(uit, g.uit) << g.fragment;
  }
  k.extraHoofd = false;
  k.letters = "4";
  // The second argument is the number of the placeholder, not a value. Number 13 follows letters,
  // but gives "0" as long as extraHoofd is off, whatever letters holds.
  EXPECT_EQ(WizardVervanging(k, 13), "0") << "letters only with the initial-letter index";
  k.extraHoofd = true;
  EXPECT_EQ(WizardVervanging(k, 13), "4");
  // Traced: the low byte 0x56 is red, 0x34 green and 0x12 blue. HTML wants red first, hence
  // "#563412" and not "#123456".
  k.tekstKleur = 0x123456;  // platform value: red in the low byte
  EXPECT_EQ(WizardVervanging(k, 4), "#563412");
}

TEST_F(WizardWebTest, RangeWordsFromPageTwo) {
  struct Geval {
    int bereik;
    bool voor, na;
    int lijn;
    const char* tags;
  };
  for (const Geval& g :
       {Geval{0, true, true, 0, "_FAMIFILE"}, Geval{2, true, true, 0, "_PERS"},
        Geval{-1, true, true, 0, ""}, Geval{1, true, false, 2, "_ASCE"},
        Geval{1, false, true, 0, "_DESC,_MALE"}, Geval{1, true, true, 1, "_FAMITREE,_FEMA"},
        Geval{1, false, false, 2, "_PERS"}}) {
    WizardWebKeuzes k;
    k.bereik = g.bereik;
    k.voorgeslacht = g.voor;
    k.nageslacht = g.na;
    k.lijn = g.lijn;
    EXPECT_EQ(WizardBereik(k), g.tags) << g.bereik << g.voor << g.na << g.lijn;
  }
}

TEST_F(WizardWebTest, AnExistingDescriptionIsKeptWhenTheAnswerIsNo) {
  Schrijf(Beschrijving("Site.hsj"), "mijn eigen werk");
  WizardWebKeuzes k;
  k.naam = "Site";
  // No answer is queued, and the fake handler's default does not count as yes, so the run stops at
  // the question.
  EXPECT_EQ(GenereerWeb(mappen_, k), WizardUitkomst::kGeweigerd);
  EXPECT_EQ(Lees(Beschrijving("Site.hsj")), "mijn eigen werk");
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Sjabloon Site.hsj bestaat al, overschrijven?"});
  // A modal result of 1 is the yes. The new text goes to a file with ".tmp~" behind its name
  // first, and no such file may remain after success.
  vraag_.antwoorden.push_back({1});
  EXPECT_EQ(GenereerWeb(mappen_, k), WizardUitkomst::kKlaar);
  EXPECT_NE(Lees(Beschrijving("Site.hsj")), "mijn eigen werk");
  EXPECT_FALSE(fs::exists(Beschrijving("Site.hsj.tmp~")));
}

TEST_F(WizardWebTest, AFailingSectionReplacesNothing) {
  struct Geval {
    const char* fragment;
    bool wis;  // remove it, else make reading it fail
    std::string melding;
  };
  for (const Geval& g : {Geval{"sj4.dat", true, "Helmrod bestand sj4.dat ontbreekt"},
                         Geval{"sj7.dat", true, "Helmrod bestand sj7.dat ontbreekt"},
                         Geval{"sj2.dat", false, "Leesfout bij het lezen van sj2.dat"}}) {
    // All three cases share one fixture, so faults and messages of the previous case are removed
    // first.
    platform::ClearFaults();
    vraag_.gevraagd.clear();
    // The yes takes the run past the overwrite question. Without it the result would be kGeweigerd
    // and the sections would not be reached.
    vraag_.antwoorden.push_back({1});  // yes, replace
    Schrijf(Beschrijving("Site.hsj"), "mijn eigen werk");
    // The fragment is kept here and put back at the end of the loop body; otherwise the next case
    // would also fail on this one and report the wrong file.
    const std::string bewaard = Lees(Fragment(g.fragment));
    if (g.wis) {
      fs::remove(Fragment(g.fragment));
    } else {
      platform::InjectFault(platform::FaultOp::Read, g.fragment);
    }
    WizardWebKeuzes k;
    k.naam = "Site";
    k.plaats = map_.File("site");
    k.extraNaam = true;
    EXPECT_EQ(GenereerWeb(mappen_, k), WizardUitkomst::kMislukt) << g.fragment;
    EXPECT_EQ(Lees(Beschrijving("Site.hsj")), "mijn eigen werk") << g.fragment;
    EXPECT_EQ(Meldingen(),
              (std::vector<std::string>{"Sjabloon Site.hsj bestaat al, overschrijven?", g.melding,
                                        "Fouten tijdens genereren "
                                        "rapportbeschrijving"}))
        << g.fragment;
    EXPECT_EQ(fs::directory_iterator(mappen_.sjablonen)->path().filename(), "Site.hsj");
    // The agreement to write into the folder belongs to a finished description. A failed run must
    // not record it.
    EXPECT_FALSE(rapport_mappen::IsAfgesproken(Beschrijving("Site.hsj"), k.plaats));
    Schrijf(Fragment(g.fragment), bewaard);
  }
}

TEST_F(WizardWebTest, FolderAndFileFailuresAreReported) {
  // An ordinary file with the name of the template folder makes creating that folder impossible,
  // without depending on user rights.
  Schrijf(mappen_.sjablonen, "een bestand waar de map moet komen");
  WizardWebKeuzes k;
  k.naam = "Site";
  EXPECT_EQ(GenereerWeb(mappen_, k), WizardUitkomst::kMislukt);
  ASSERT_EQ(Meldingen().size(), 1u);
  EXPECT_EQ(Meldingen()[0], "De map " + mappen_.sjablonen + "/ kan niet worden gecreeerd");

  fs::remove(mappen_.sjablonen);
  vraag_.gevraagd.clear();
  // The fault is set on the temporary name, because that is the file the wizard opens for writing.
  // The message names the description itself.
  platform::InjectFault(platform::FaultOp::Open, "Site.hsj.tmp~");
  EXPECT_EQ(GenereerWeb(mappen_, k), WizardUitkomst::kMislukt);
  EXPECT_EQ(Meldingen(),
            std::vector<std::string>{"Het sjabloon Site.hsj kan niet worden gecreeerd"});
  EXPECT_FALSE(fs::exists(Beschrijving("Site.hsj")));
}

// ---- import ----

class WizardImportTest : public WizardWebTest {
 protected:
  // The template must be on disk before BepaalSoort reads it to find its kind. The folder keeps
  // its closing slash, since folder and name are joined without a separator.
  WizardImportRij Rij(const std::string& naam, const std::string& tekst, const char* mode,
                      const std::string& naamUit) {
    const std::string map = map_.File("oud") + "/";
    Schrijf(map + naam, tekst);
    return {naam, WizardSoortTekst(BepaalSoort(map + naam)), naamUit, mode, map};
  }
};

TEST_F(WizardImportTest, DescriptionBytesOfACardAListAndAPlainTemplate) {
  WizardImportKeuzes k;
  k.naam = "Oude site.txt";
  k.creeer = true;
  k.maakLeeg = true;
  k.rijen.push_back(Rij("kaart.html", "<h1>_NAME</h1>_RECO(_PERS)_LIST\r\n", "Indien nodig", ""));
  k.rijen.push_back(
      Rij("lijst.xml", "_LIST(_FAMIFILE)<p>_NAME</p>_LISTEND", "Altijd", "lijst.xml"));
  k.rijen.push_back(Rij("gewoon.txt", "_NAME\n", "Als niet aanwezig", "gewoon.txt"));
  k.rijen.push_back(Rij("vreemd.rtf", "x", "??", "v.rtf"));
  EXPECT_EQ(k.rijen[0].soort, "Kaart") << "_RECO wins over _LIST";
  EXPECT_EQ(k.rijen[1].soort, "Lijst");
  EXPECT_EQ(k.rijen[2].soort, "Gewoon");
  ASSERT_EQ(GenereerImport(mappen_.sjablonen, k), WizardUitkomst::kKlaar);
  EXPECT_EQ(Lees(Beschrijving("Oude site.hsj")), Golden("import.hsj"));
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Conversie is klaar. Genereer dit rapport onder "
                                                  "'Overige rapporten'"});

  // A result folder; without the two options; a deleted row is gone.
  k.map = "/home/gebruiker/Rapportuitvoer/oud";
  k.creeer = false;
  k.maakLeeg = false;
  // Only the row of vreemd.rtf remains. No yes is queued although the first run left a description
  // of this name: unlike the web route, the import replaces it without asking.
  k.rijen.erase(k.rijen.begin(), k.rijen.begin() + 3);
  ASSERT_EQ(GenereerImport(mappen_.sjablonen, k), WizardUitkomst::kKlaar);
  EXPECT_TRUE(rapport_mappen::IsAfgesproken(Beschrijving("Oude site.hsj"), k.map));
  // Asked a second time because looking up the agreement must not use it up. The folder is given
  // without a closing slash here, while _METAPATH below carries one.
  EXPECT_TRUE(rapport_mappen::IsAfgesproken(Beschrijving("Oude site.hsj"), k.map));
  EXPECT_EQ(Lees(Beschrijving("Oude site.hsj")),
            "_METAINFO\n_METAPATH( \"/home/gebruiker/Rapportuitvoer/oud/\" )\n"
            "_METAPRIVATE(\"priv\", \"0\")\n_SJABBEGI\n_FILEMODE( \".rtf\", \"overwrite\" )\n"
            "_FILENAME( \"v.rtf\" )\n_SJABFOR()\n_LIST(_PERS)\nx_LISTEND\n\n_SJABEFOR\n"
            "_SJABEND\n_METAEND\n");
}

TEST_F(WizardImportTest, AnUnreadableTemplateIsNamedAndNothingIsWritten) {
  Schrijf(Beschrijving("Oud.hsj"), "mijn eigen werk");
  WizardImportKeuzes k;
  k.naam = "Oud";
  k.rijen.push_back(Rij("a.html", "_NAME", "Altijd", "a.html"));
  k.rijen.push_back(Rij("b.html", "_NAME", "Altijd", "b.html"));
  // Removed only after Rij has run, because Rij needs the file to find its kind. Row 0 is still
  // readable, which shows that one bad template is enough to stop the whole description.
  fs::remove(k.rijen[1].map + "b.html");
  EXPECT_EQ(GenereerImport(mappen_.sjablonen, k), WizardUitkomst::kMislukt);
  EXPECT_EQ(Lees(Beschrijving("Oud.hsj")), "mijn eigen werk");
  ASSERT_EQ(Meldingen().size(), 1u);
  EXPECT_EQ(Meldingen()[0], "Deze sjablonen konden niet worden gelezen; er is niets geschreven:\n" +
                                k.rijen[1].map + "b.html");
}

TEST_F(WizardImportTest, KindOfAMissingTemplateAndTheStatesOfPageNine) {
  // A missing template gives kind 0 and a message, not an exception.
  EXPECT_EQ(BepaalSoort(map_.File("weg.html")), 0);
  EXPECT_EQ(Meldingen(),
            std::vector<std::string>{"Het sjabloon " + map_.File("weg.html") + " bestaat niet"});
  struct Geval {
    bool bestand;
    int soort;
    bool naamUit;
    bool rij;
    WizardToevoegStaat staat;
  };
  // The last flag follows rij alone. Without a file the other two are off, even with an output
  // name filled in. Kinds 0 and 1 act alike without an output name, but kind 2 with the same input
  // gives another state.
  for (const Geval& g : {Geval{false, 0, true, false, {false, false, false}},
                         Geval{false, 2, true, true, {false, false, true}},
                         Geval{true, 0, false, false, {false, true, false}},
                         Geval{true, 1, false, false, {false, true, false}},
                         Geval{true, 2, false, false, {true, false, false}},
                         Geval{true, 3, true, true, {true, true, true}}}) {
    const WizardToevoegStaat s = WizardToevoegen(g.bestand, g.soort, g.naamUit, g.rij);
    EXPECT_EQ(s.naamUitAan, g.staat.naamUitAan) << g.bestand << g.soort << g.naamUit;
    EXPECT_EQ(s.voegToeAan, g.staat.voegToeAan) << g.bestand << g.soort << g.naamUit;
    EXPECT_EQ(s.verwijderAan, g.staat.verwijderAan) << g.rij;
  }
  EXPECT_STREQ(WizardModeWoord("Altijd"), "overwrite");
  EXPECT_STREQ(WizardModeWoord("??"), "overwrite");
}

// ---- the site the program's own fragments make ----

namespace site {

// The files of a folder, relative, sorted.
std::vector<std::string> Bestanden(const fs::path& map) {
  // A folder that does not exist counts as empty, because the iterator would throw on it. The
  // order of iteration is unspecified, so the sort is needed for the list comparison and for
  // binary_search in the tests.
  std::vector<std::string> namen;
  if (!fs::exists(map)) return namen;
  for (const auto& e : fs::recursive_directory_iterator(map))
    if (e.is_regular_file()) namen.push_back(fs::relative(e.path(), map).string());
  std::sort(namen.begin(), namen.end());
  return namen;
}

// Every href of a page, without its "#anchor".
std::vector<std::string> Links(const std::string& pagina) {
  // Six is the length of href=" with its quote. "a.html#top" becomes "a.html"; "#top" has nothing
  // before the anchor and becomes "#", the mark for a link within the same page. Only hrefs in
  // double quotes are found.
  std::vector<std::string> links;
  for (size_t p = pagina.find("href=\""); p != std::string::npos;
       p = pagina.find("href=\"", p + 1)) {
    const size_t begin = p + 6;
    const size_t eind = pagina.find('"', begin);
    std::string link = pagina.substr(begin, eind - begin);
    link = link.substr(0, link.find('#'));
    links.push_back(link.empty() ? "#" : link);
  }
  return links;
}

}  // namespace site

class WizardSiteTest : public ::testing::Test {
 protected:
  // Configuratie is global, so a full copy is taken before the report folder is moved below the
  // temporary folder, and the destructor puts it back for later tests.
  WizardSiteTest() : bewaard_(Configuratie) {
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.File("Rapportuitvoer"));
    SetRegister(&register_);
    SetUserInterface(&vraag_);
  }
  ~WizardSiteTest() override {
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Configuratie = bewaard_;
  }
  // Writes the description of keuzes with the program's fragments and runs
  // it for start.
  HarnasUitkomst Draai(WizardWebKeuzes keuzes, uint32_t start,
                       const std::function<void(Sjab&)>& voorbereiding = {}) {
    WizardMappen mappen;
    mappen.fragmenten = platform::ProgramDataFolder() + "/Helmrod bestanden";
    mappen.sjablonen = map_.File("Eigen sjablonen");
    keuzes.naam = "Site";
    // Every question now gets yes, so a second run of the same test may replace Site.hsj.
    vraag_.standaard.modal_result = 1;
    // An ASSERT cannot be used in a function that returns a value, so a failed wizard run is
    // recorded and the function goes on.
    EXPECT_EQ(GenereerWeb(mappen, keuzes), WizardUitkomst::kKlaar);
    const std::string pad = mappen.sjablonen + "/Site.hsj";
    ExportResultaten res;
    res.sjabloon = pad;
    res.data_map = map_.Path().string();  // the harness writes nowhere else
    // A fixed number keeps the output the same from run to run.
    res.uniek_nummer = [] { return 7u; };
    PERSOON_REC persoon = fam_.Boom().Personen().GetPersoon(start);
    return DraaiSjabloon(&fam_.Boom(), &persoon, res, voorbereiding);
  }
  std::string Site() const { return map_.File("site"); }

  CONFIGURATIE_REC bewaard_;
  fixtures::TempDir map_;
  fixtures::RapportFamilie fam_;
  GeheugenRegister register_;
  NepVraagHandler vraag_;
};

TEST_F(WizardSiteTest, EveryLinkOfTheSiteResolvesToAFileOfTheSite) {
  WizardWebKeuzes k;
  k.plaats = platform::PathToProgramText(Site());
  k.extraNaam = true;
  k.extraHoofd = true;
  // Given names as a hostile tree could hold them.
  const HarnasUitkomst u = Draai(k, fixtures::Familie::kJan, [](Sjab& s) {
    // Every given name becomes text with markup, an ampersand and quotes. The pages must show it
    // escaped, while the file name smit_jan_1.html is not touched by it.
    s.ZetTagHandler(Tag("_NAMEFIRS"), [](Sjab&, TagAanroep& a) {
      a.waarde.tekst = "<b>&\"x\"";
      return 1;
    });
  });
  EXPECT_EQ(u.fouten, 0) << u.log;
  const std::vector<std::string> bestanden = site::Bestanden(Site());
  std::string lijst;
  for (const std::string& b : bestanden) lijst += b + "\n";
  EXPECT_EQ(lijst, Golden("site_bestanden.txt"));
  int links = 0;
  for (const std::string& b : bestanden) {
    const std::string pagina = Lees(Site() + "/" + b);
    for (const std::string& link : site::Links(pagina)) {
      ++links;
      if (link == "#") continue;
      // Links are compared as paths relative to the site folder, in the same form as Bestanden
      // gives them. The sorted list is what makes binary_search valid.
      EXPECT_TRUE(std::binary_search(bestanden.begin(), bestanden.end(), link))
          << b << " links to " << link;
    }
    EXPECT_EQ(pagina.find("<b>"), std::string::npos) << b;
  }
  // Without a lower limit the link check would also pass if no links were found at all. Links
  // within a page are counted too.
  EXPECT_GT(links, 40);
  EXPECT_NE(Lees(Site() + "/smit_jan_1.html").find("<h1>&lt;b&gt;&amp;&quot;x&quot; Smit</h1>"),
            std::string::npos)
      << Lees(Site() + "/smit_jan_1.html");
  EXPECT_NE(Lees(Site() + "/smit_jan_1.html").find("<p>Geboren: 01-03-1900</p>"),
            std::string::npos);
  // Written only below the chosen folder (the description is the wizard's).
  EXPECT_EQ(site::Bestanden(map_.Path()).size(), bestanden.size() + 1);
}

TEST_F(WizardSiteTest, ASecondRunChangesNoFileAndOnlyASurnameIndexLinksToo) {
  WizardWebKeuzes k;
  k.plaats = platform::PathToProgramText(Site());
  k.extraNaam = true;
  k.bereik = 1;  // the descendants of Kees
  ASSERT_EQ(Draai(k, fixtures::Familie::kKees).fouten, 0);
  const std::vector<std::string> bestanden = site::Bestanden(Site());
  EXPECT_NE(std::find(bestanden.begin(), bestanden.end(), "smit_tom_8.html"), bestanden.end());
  EXPECT_EQ(std::find(bestanden.begin(), bestanden.end(), "smit_jan_1.html"), bestanden.end());
  std::map<std::string, fs::file_time_type> tijden;
  for (const std::string& b : bestanden) {
    // The times are set back an hour because a rewrite shortly after the first run could otherwise
    // get the same time stamp and go unnoticed. The value is read back on the next line, since the
    // file system may round it.
    fs::last_write_time(Site() + "/" + b, fs::file_time_type::clock::now() - std::chrono::hours(1));
    tijden[b] = fs::last_write_time(Site() + "/" + b);
    for (const std::string& link : site::Links(Lees(Site() + "/" + b))) {
      if (link != "#") {
        EXPECT_TRUE(std::binary_search(bestanden.begin(), bestanden.end(), link))
            << b << " links to " << link;
      }
    }
  }
  const std::string start = Lees(Site() + "/start.html");
  Schrijf(Site() + "/start.html", start + "<!-- eigen -->");  // start.html is the user's now
  // The edit gave start.html a new time, so the expected time is taken again; the old one would
  // make the check below fail without any rewrite.
  tijden["start.html"] = fs::last_write_time(Site() + "/start.html");

  ASSERT_EQ(Draai(k, fixtures::Familie::kKees).fouten, 0);
  EXPECT_EQ(site::Bestanden(Site()), bestanden);
  // An equal time shows that a file was not written again, not even with the same bytes.
  for (const auto& [b, tijd] : tijden) EXPECT_EQ(fs::last_write_time(Site() + "/" + b), tijd) << b;
  EXPECT_EQ(Lees(Site() + "/start.html"), start + "<!-- eigen -->");
}

}  // namespace
