// Every part of a name that the GEDCOM import reads is kept in the person's
// name or titles, or told in the import's log, and the log tells only what
// was lost or guessed: a surname in more than one pair of slashes, given
// names or a suffix after the surname, a surname spelled like its prefix,
// and part lines that replace or repeat a part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/progress.h"
#include "fixtures/temp_dir.h"
#include "gedcom/export/gedcom_exporter.h"
#include "gedcom_hulp.h"
#include "import_hulp.h"
#include "records/codes.h"
#include "records/feit.h"
#include "rondgang_hulp.h"

namespace {

using import_hulp::Import;

const std::string kKop = "0 HEAD\n1 SOUR test\n1 CHAR ANSI\n";

// The messages about lines, "F" for an error and "I" for a note, with the
// line: "F 5: Regel 5: ...".
std::vector<std::string> Regelmeldingen(const Import& imp) {
  std::vector<std::string> uit;
  for (const import_hulp::Bericht& b : imp.opvang.berichten)
    if (b.regel > 0)
      uit.push_back((b.fout ? "F " : "I ") + std::to_string(b.regel) + ": " + b.tekst);
  return uit;
}

const std::string kSamen =
    "I 5: Regel 5: achternaam in delen tussen schuine strepen, samen bewaard: ";
const std::string kWeg = "F 5: Regel 5: deel van de naam niet bewaard: ";
// Written apart: a hex escape would take in the "a" that follows.
const std::string kGarcia = std::string("Garc\xED") + "a";
const std::string kLopez = "L\xF3pez";
const std::string kKovacs =
    "Kov\xE1"
    "cs";
const std::string kJanos =
    "J\xE1"
    "nos";
const std::string kTitel = "I 5: Regel 5: tekst na de achternaam als titel bewaard: ";

// The title facts of a person, in the tree's order.
std::vector<std::string> Titels(Import& imp, uint32_t id) {
  std::vector<FEIT> feiten;
  imp.Boom().GetFeiten(id, feiten, kFeitTitel, false);
  std::vector<std::string> uit;
  for (const FEIT& f : feiten) uit.push_back(imp.PoolTekst(kPoolTitel, f.value));
  return uit;
}

// The name lines of the first INDI record of a file as "level tag value":
// NAME, TITL and EVEN with the lines below them.
std::vector<std::string> NaamRegels(const std::filesystem::path& pad) {
  std::vector<std::string> uit;
  for (const rondgang_hulp::Record& r : rondgang_hulp::Lees(pad)) {
    if (r.tag != "INDI") continue;
    bool binnen = false;
    for (const rondgang_hulp::Regel& l : r.regels) {
      if (l.level == 1) binnen = l.tag == "NAME" || l.tag == "TITL" || l.tag == "EVEN";
      if (binnen)
        uit.push_back(std::to_string(l.level) + " " + l.tag + (l.waarde.empty() ? "" : " ") +
                      l.waarde);
    }
    break;
  }
  return uit;
}

// The first person written alone, with its prefix in a line of its own.
gedcom::ExportResultaat ExporteerEerste(Import& imp, gedcom::UitvoerSet set,
                                        const std::filesystem::path& map) {
  gedcom::ExportOpties opties;
  opties.set = set;
  opties.alleenPubliek = false;
  opties.voorvoegselApart = true;
  GeenVoortgang voortgang;
  return gedcom::GedcomExporter(imp.Boom(), opties)
      .Export((map / "uit").string(), {1}, voortgang, {});
}

TEST(GedcomImportNaam, EveryPartReadIsKeptOrLogged) {
  struct Geval {
    // Lines below "0 @I1@ INDI", the NAME on line 5; each gives the same.
    std::vector<std::string> regels;
    bool voorvoegsels;
    std::string voornaam;
    std::string tussenvoegsel;
    std::string achternaam;
    std::vector<std::string> titels;
    std::vector<std::string> meldingen;
    std::vector<std::string> uit;  // the name lines of the export, with the prefix apart
  } gevallen[] = {
      // A second surname in slashes of its own joins the first, with what
      // stands between them; a slash left open runs to the end.
      {{"1 NAME Juan /" + kGarcia + "/ /" + kLopez + "/"},
       true,
       "Juan",
       "",
       kGarcia + " " + kLopez,
       {},
       {kSamen + kGarcia + " " + kLopez},
       {"1 NAME Juan/" + kGarcia + " " + kLopez + "/"}},
      {{"1 NAME Juan /" + kGarcia + "/ /" + kLopez},
       true,
       "Juan",
       "",
       kGarcia + " " + kLopez,
       {},
       {kSamen + kGarcia + " " + kLopez},
       {"1 NAME Juan/" + kGarcia + " " + kLopez + "/"}},
      // What follows the last closing slash is a suffix, kept as a title;
      // an NSFX line that holds it is not doubled.
      {{"1 NAME Juan /" + kGarcia + "/ y /" + kLopez + "/ Jr."},
       false,
       "Juan",
       "",
       kGarcia + " y " + kLopez,
       {"Jr."},
       {kSamen + kGarcia + " y " + kLopez},
       {"1 NAME Juan/" + kGarcia + " y " + kLopez + "/", "1 TITL Jr."}},
      {{"1 NAME Jan Pietersz /Smit/ Jr."},
       true,
       "Jan Pietersz",
       "",
       "Smit",
       {"Jr."},
       {},
       {"1 NAME Jan Pietersz/Smit/", "1 TITL Jr."}},
      {{"1 NAME William Jefferson /Blythe/ II"},
       true,
       "William Jefferson",
       "",
       "Blythe",
       {"II"},
       {},
       {"1 NAME William Jefferson/Blythe/", "1 TITL II"}},
      {{"1 NAME Jan /Smit/ Jr.\n2 NSFX Jr.", "1 NAME Jan /Smit/ jr.\n2 NSFX Jr."},
       true,
       "Jan",
       "",
       "Smit",
       {"Jr."},
       {},
       {"1 NAME Jan/Smit/", "1 TITL Jr."}},
      {{"1 NAME John /Smith/ Jr. PhD\n2 NSFX Jr."},
       true,
       "John",
       "",
       "Smith",
       {"Jr.", "PhD"},
       {kTitel + "PhD"},
       {"1 NAME John/Smith/", "1 TITL Jr.", "1 TITL PhD"}},
      {{"1 NAME Jan /Smit/ Jr.\n2 NSFX Junior"},
       true,
       "Jan",
       "",
       "Smit",
       {"Junior", "Jr."},
       {},
       {"1 NAME Jan/Smit/", "1 TITL Junior", "1 TITL Jr."}},
      // A SURN line with the prefix alone leaves the surname of the NAME,
      // and gives the prefix where the NAME gave none.
      {{"1 NAME Anna /van der Berg/\n2 SURN van der",
        "1 NAME Anna /Berg/\n2 SPFX van der\n2 SURN van der"},
       true,
       "Anna",
       "van der",
       "Berg",
       {},
       {},
       {"1 NAME Anna/van der Berg/", "2 SPFX van der"}},
      {{"1 NAME Anna /van der Berg/\n2 SPFX van der\n2 SURN van der"},
       false,
       "Anna",
       "van der",
       "Berg",
       {},
       {},
       {"1 NAME Anna/van der Berg/", "2 SPFX van der"}},
      {{"1 NAME Maria /Berg/\n2 SURN van der"},
       true,
       "Maria",
       "van der",
       "Berg",
       {},
       {},
       {"1 NAME Maria/van der Berg/", "2 SPFX van der"}},
      {{"1 NAME Maria /Berg/\n2 SURN van der"},
       false,
       "Maria",
       "",
       "van der Berg",
       {},
       {},
       {"1 NAME Maria/van der Berg/"}},
      {{"1 NAME Anna /van der Berg/\n2 SURN van der"},
       false,
       "Anna",
       "",
       "van der Berg",
       {},
       {},
       {"1 NAME Anna/van der Berg/"}},
      // A surname that is the prefix's word is the surname; a NAME that
      // holds the prefix alone gives none.
      {{"1 NAME Jan /van Van/\n2 SURN Van", "1 NAME Jan /van Van/\n2 SPFX van\n2 SURN Van",
        "1 NAME Jan /van Van/\n2 SPFX van"},
       true,
       "Jan",
       "van",
       "Van",
       {},
       {},
       {"1 NAME Jan/van Van/", "2 SPFX van"}},
      {{"1 NAME Jan /van Van/\n2 SPFX van"},
       false,
       "Jan",
       "van",
       "Van",
       {},
       {},
       {"1 NAME Jan/van Van/", "2 SPFX van"}},
      {{"1 NAME Jan /van/\n2 SPFX van"},
       true,
       "Jan",
       "van",
       "",
       {},
       {},
       {"1 NAME Jan/van /", "2 SPFX van"}},
      {{"1 NAME Anna /van der/\n2 SURN van der"},
       true,
       "Anna",
       "van der",
       "",
       {},
       {},
       {"1 NAME Anna/van der /", "2 SPFX van der"}},
      {{"1 NAME Jan /van der Berg/\n2 SPFX van"},
       true,
       "Jan",
       "van",
       "der Berg",
       {},
       {},
       {"1 NAME Jan/van der Berg/", "2 SPFX van"}},
      // A NAME without slashes beside a SURN line holds the given names.
      {{"1 NAME Anna\n2 SURN Berg"}, true, "Anna", "", "Berg", {}, {}, {"1 NAME Anna/Berg/"}},
      {{"1 NAME Anna Berg\n2 SURN Berg"}, true, "Anna", "", "Berg", {}, {}, {"1 NAME Anna/Berg/"}},
      {{"1 NAME Anna Maria Berg\n2 GIVN Anna\n2 SURN Berg"},
       true,
       "Anna",
       "",
       "Berg",
       {},
       {kWeg + "Maria"},
       {"1 NAME Anna/Berg/"}},
      // A part line that replaces a part by another text: the words it
      // leaves out are told.
      {{"1 NAME Rashi /ben Isaac/\n2 GIVN Shlomo Yitzchaki"},
       true,
       "Shlomo Yitzchaki",
       "ben",
       "Isaac",
       {},
       {kWeg + "Rashi"},
       {"1 NAME Shlomo Yitzchaki/ben Isaac/", "2 SPFX ben"}},
      {{"1 NAME Jan /Smit/\n2 SURN Smid"},
       true,
       "Jan",
       "",
       "Smid",
       {},
       {kWeg + "Smit"},
       {"1 NAME Jan/Smid/"}},
      {{"1 NAME Jan /de Vries/\n2 SPFX van"},
       true,
       "Jan",
       "van",
       "Vries",
       {},
       {kWeg + "de"},
       {"1 NAME Jan/van Vries/", "2 SPFX van"}},
      {{"1 NAME Jan /Smit/\n2 GIVN Jan\n2 GIVN Piet"},
       true,
       "Piet",
       "",
       "Smit",
       {},
       {kWeg + "Jan"},
       {"1 NAME Piet/Smit/"}},
      {{"1 NAME Jan /Smit/\n2 SURN"}, true, "Jan", "", "", {}, {kWeg + "Smit"}, {"1 NAME Jan//"}},
      // A lost word is told as it was read.
      {{"1 NAME Ahmad /al-Hashimi/\n2 SURN Smit"},
       true,
       "Ahmad",
       "",
       "Smit",
       {},
       {kWeg + "al-Hashimi"},
       {"1 NAME Ahmad/Smit/"}},
      {{"1 NAME Piet /d'Ancona/\n2 SURN Smit"},
       false,
       "Piet",
       "",
       "Smit",
       {},
       {kWeg + "d'Ancona"},
       {"1 NAME Piet/Smit/"}},
      {{"1 NAME John \"Jack\" /Kennedy/\n2 GIVN John"},
       true,
       "John",
       "",
       "Kennedy",
       {},
       {kWeg + "\"Jack\""},
       {"1 NAME John/Kennedy/"}},
      // A word the name holds twice needs both.
      {{"1 NAME Jan /van Van/\n2 SURN Van"},
       false,
       "Jan",
       "",
       "Van",
       {},
       {kWeg + "van"},
       {"1 NAME Jan/Van/"}},
      // Nothing told where every word has its place, in whatever part.
      {{"1 NAME Prof. Joseph Tag /Le Torture/\n2 NPFX Prof.\n2 GIVN Joseph Tag\n2 SPFX Le\n"
        "2 SURN Torture\n2 NICK Joe"},
       true,
       "Joseph Tag",
       "Le",
       "Torture",
       {},
       {},
       {"1 NAME Joseph Tag/Le Torture/", "2 SPFX Le", "2 NICK Joe", "1 EVEN Prof.",
        "2 TYPE predikaat"}},
      {{"1 NAME Pieter /d'Ancona/\n2 GIVN Pieter Jan\n2 SPFX d'"},
       false,
       "Pieter Jan",
       "d'",
       "Ancona",
       {},
       {},
       {"1 NAME Pieter Jan/d'Ancona/", "2 SPFX d'"}},
      {{"1 NAME Ahmad /al-Hashimi/\n2 SPFX al-\n2 SURN Hashimi"},
       true,
       "Ahmad",
       "al-",
       "Hashimi",
       {},
       {},
       {"1 NAME Ahmad/al- Hashimi/", "2 SPFX al-"}},
      {{"1 NAME John Fitzgerald \"Jack\" /Kennedy/\n2 GIVN John Fitzgerald\n2 NICK Jack"},
       true,
       "John Fitzgerald",
       "",
       "Kennedy",
       {},
       {},
       {"1 NAME John Fitzgerald/Kennedy/", "2 NICK Jack"}},
      // Given names after the surname: with nothing before the first slash
      // the surname comes first, up to a generational or regnal suffix; a
      // word that GIVN or NICK holds is a given name wherever it stands.
      {{"1 NAME /" + kKovacs + "/ " + kJanos + "\n2 GIVN " + kJanos,
        "1 NAME /" + kKovacs + "/ " + kJanos, "1 NAME /" + kKovacs + "/, " + kJanos},
       true,
       kJanos,
       "",
       kKovacs,
       {},
       {},
       {"1 NAME " + kJanos + "/" + kKovacs + "/"}},
      {{"1 NAME /Mao/ Zedong"}, true, "Zedong", "", "Mao", {}, {}, {"1 NAME Zedong/Mao/"}},
      {{"1 NAME /" + kKovacs + "/ " + kJanos + " III"},
       true,
       kJanos,
       "",
       kKovacs,
       {"III"},
       {},
       {"1 NAME " + kJanos + "/" + kKovacs + "/", "1 TITL III"}},
      {{"1 NAME William /Lee/ Parry\n2 GIVN William Parry"},
       true,
       "William Parry",
       "",
       "Lee",
       {},
       {},
       {"1 NAME William Parry/Lee/"}},
      {{"1 NAME William /Lee/ Parry Jr.\n2 GIVN William Parry"},
       true,
       "William Parry",
       "",
       "Lee",
       {"Jr."},
       {},
       {"1 NAME William Parry/Lee/", "1 TITL Jr."}},
      {{"1 NAME John /Kennedy/ Jack\n2 NICK Jack"},
       true,
       "John",
       "",
       "Kennedy",
       {},
       {},
       {"1 NAME John/Kennedy/", "2 NICK Jack"}},
      // A suffix that a TITL line gives as well, before or after the NAME,
      // or an NSFX line in other capitals or punctuation, is one title: the
      // TITL or NSFX line's, with what stands below it.
      {{"1 NAME Thomas /Brown/ Jr.\n1 TITL Jr.", "1 TITL Jr.\n1 NAME Thomas /Brown/ Jr.",
        "1 NAME Thomas /Brown/ jr\n1 TITL Jr.", "1 NAME Thomas /Brown/ Jr\n2 NSFX Jr."},
       true,
       "Thomas",
       "",
       "Brown",
       {"Jr."},
       {},
       {"1 NAME Thomas/Brown/", "1 TITL Jr."}},
      {{"1 NAME Thomas /Brown/ Jr.\n1 TITL Jr\n2 DATE 1950"},
       true,
       "Thomas",
       "",
       "Brown",
       {"Jr"},
       {},
       {"1 NAME Thomas/Brown/", "1 TITL Jr", "2 _DATE 1950", "2 DATE 1950"}},
      // The comma before a suffix only stands between the parts.
      {{"1 NAME Robert /Smith/, Jr.", "1 NAME Robert /Smith/ , Jr."},
       true,
       "Robert",
       "",
       "Smith",
       {"Jr."},
       {},
       {"1 NAME Robert/Smith/", "1 TITL Jr."}},
      // Any other text after the surname is a title too, and told.
      {{"1 NAME Jan /Smit/ of Boston"},
       true,
       "Jan",
       "",
       "Smit",
       {"of Boston"},
       {kTitel + "of Boston"},
       {"1 NAME Jan/Smit/", "1 TITL of Boston"}},
      {{"1 NAME Anna /Berg/ (twin)"},
       true,
       "Anna",
       "",
       "Berg",
       {"(twin)"},
       {kTitel + "(twin)"},
       {"1 NAME Anna/Berg/", "1 TITL (twin)"}},
      // A surname spelled as its prefix in other capitals is a surname.
      {{"1 NAME Jan /Van/\n2 SPFX van", "1 NAME Jan /Van/\n2 SPFX van\n2 SURN Van"},
       true,
       "Jan",
       "van",
       "Van",
       {},
       {},
       {"1 NAME Jan/van Van/", "2 SPFX van"}},
      {{"1 NAME Jan /Van/\n2 SPFX van"},
       false,
       "Jan",
       "van",
       "Van",
       {},
       {},
       {"1 NAME Jan/van Van/", "2 SPFX van"}},
      {{"1 NAME /De/\n2 SPFX de\n2 SURN De"},
       true,
       "",
       "de",
       "De",
       {},
       {},
       {"1 NAME /de De/", "2 SPFX de"}},
      // A SURN line of one prefix word beside a NAME without it.
      {{"1 NAME Maria /Berg/\n2 SURN van"},
       true,
       "Maria",
       "van",
       "Berg",
       {},
       {},
       {"1 NAME Maria/van Berg/", "2 SPFX van"}},
      {{"1 NAME Maria /Berg/\n2 SURN van"},
       false,
       "Maria",
       "",
       "van Berg",
       {},
       {},
       {"1 NAME Maria/van Berg/"}},
  };
  for (const Geval& g : gevallen)
    for (const std::string& regels : g.regels) {
      SCOPED_TRACE(regels + (g.voorvoegsels ? "" : " | voorvoegsels niet apart"));
      Import imp;
      imp.gedcom.optPrefixes = g.voorvoegsels;
      ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + regels + "\n0 TRLR\n"));
      const PERSOON p = imp.Persoon(1);
      EXPECT_EQ(imp.PoolTekst(kPoolVoornaam, p.givenNames), g.voornaam);
      EXPECT_EQ(imp.PoolTekst(kPoolVoorvoegsel, p.prefix), g.tussenvoegsel);
      EXPECT_EQ(imp.PoolTekst(kPoolAchternaam, p.surname), g.achternaam);
      EXPECT_EQ(Titels(imp, 1), g.titels);
      EXPECT_EQ(Regelmeldingen(imp), g.meldingen);

      // Out with the prefix in its own line, which gives back the same parts
      // whether the import splits prefixes off or not; in again unchanged.
      fixtures::TempDir map;
      const gedcom::ExportResultaat r = ExporteerEerste(imp, gedcom::UitvoerSet::Ansi, map.Path());
      ASSERT_TRUE(r.Gereed()) << r.reden;
      EXPECT_EQ(NaamRegels(r.pad), g.uit);
      Import terug;
      terug.gedcom.optPrefixes = g.voorvoegsels;
      ASSERT_TRUE(terug.Bestand(r.pad));
      const PERSOON q = terug.Persoon(1);
      EXPECT_EQ(terug.PoolTekst(kPoolVoornaam, q.givenNames), g.voornaam);
      EXPECT_EQ(terug.PoolTekst(kPoolVoorvoegsel, q.prefix), g.tussenvoegsel);
      EXPECT_EQ(terug.PoolTekst(kPoolAchternaam, q.surname), g.achternaam);
      EXPECT_EQ(terug.PoolTekst(kPoolVoornaam, q.callName),
                imp.PoolTekst(kPoolVoornaam, p.callName));
      EXPECT_EQ(Titels(terug, 1), g.titels);
      EXPECT_EQ(Regelmeldingen(terug), std::vector<std::string>());
    }
}

// A given name after the surname is a given name whatever the script: the
// parts are those of the same name written given name first, with no title,
// and an export in UTF-8 reads back the same.
TEST(GedcomImportNaam, AGivenNameAfterTheSurnameIsOneInEveryScript) {
  const std::string kop = "0 HEAD\n1 SOUR test\n1 CHAR UTF-8\n0 @I1@ INDI\n";
  struct Naam {
    std::string achternaam, voornaam;  // UTF-8
  } namen[] = {
      {"\x4B\x6F\x76\xC3\xA1\x63\x73", "\x4A\xC3\xA1\x6E\x6F\x73"},  // Kov?cs
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2",
       "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},                      // ??????
      {"\xE6\xAF\x9B", "\xE6\xB3\xBD\xE4\xB8\x9C"},              // ?
      {"\xE5\xB1\xB1\xE7\x94\xB0", "\xE5\xA4\xAA\xE9\x83\x8E"},  // ??
  };
  const auto delen = [](Import& imp) {
    const PERSOON p = imp.Persoon(1);
    std::vector<std::string> uit = {imp.PoolTekst(kPoolVoornaam, p.givenNames),
                                    imp.PoolTekst(kPoolVoorvoegsel, p.prefix),
                                    imp.PoolTekst(kPoolAchternaam, p.surname)};
    for (const std::string& t : Titels(imp, 1)) uit.push_back("titel " + t);
    return uit;
  };
  for (const Naam& n : namen) {
    Import voorop;
    ASSERT_TRUE(voorop.Tekst(kop + "1 NAME " + n.voornaam + " /" + n.achternaam + "/\n0 TRLR\n"));
    const std::vector<std::string> verwacht = delen(voorop);
    ASSERT_FALSE(verwacht[0].empty());
    for (const std::string& regels :
         {"1 NAME /" + n.achternaam + "/ " + n.voornaam,
          "1 NAME /" + n.achternaam + "/ " + n.voornaam + "\n2 GIVN " + n.voornaam}) {
      SCOPED_TRACE(regels);
      Import imp;
      ASSERT_TRUE(imp.Tekst(kop + regels + "\n0 TRLR\n"));
      EXPECT_EQ(delen(imp), verwacht);
      EXPECT_FALSE(imp.opvang.Heeft("als titel bewaard"));
      EXPECT_FALSE(imp.opvang.Heeft("niet bewaard"));

      fixtures::TempDir map;
      const gedcom::ExportResultaat r = ExporteerEerste(imp, gedcom::UitvoerSet::Utf8, map.Path());
      ASSERT_TRUE(r.Gereed()) << r.reden;
      Import terug;
      ASSERT_TRUE(terug.Bestand(r.pad));
      EXPECT_EQ(delen(terug), verwacht);
    }
  }
}

// A reading of a file of our own: for the first NAME of each person, the
// words of its value that its part lines leave out, where a part line takes
// the place of that part (GIVN of the given names, SURN or SPFX of the
// surname); what follows the surname is kept as a title. As "line:
// message"; letter case is ignored in ASCII only.
std::vector<std::string> WoordenBuitenDeDelen(const std::string& bytes) {
  struct Naam {
    int64_t regel = 0;
    std::string waarde;
    std::map<std::string, std::string> delen;
  };
  const auto woorden = [](const std::string& t) {
    std::vector<std::string> uit;
    std::string w;
    for (const char c : t + " ") {
      if (c == ' ' || c == '\t' || c == '/') {
        if (!w.empty()) uit.push_back(w);
        w.clear();
      } else {
        w += c;
      }
    }
    return uit;
  };
  const auto klein = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  std::vector<std::string> uit;
  const auto beoordeel = [&](const Naam& n) {
    if (n.regel == 0) return;
    const size_t s1 = n.waarde.find('/');
    const size_t s2 = s1 == std::string::npos ? s1 : n.waarde.find('/', s1 + 1);
    if (s2 == std::string::npos) return;
    std::vector<std::string> bewaard;
    for (const auto& [tag, waarde] : n.delen)
      for (const std::string& w : woorden(waarde)) bewaard.push_back(klein(w));
    std::string weg;
    const auto toets = [&](const std::string& deel, bool vervangen) {
      if (!vervangen) return;
      for (const std::string& w : woorden(deel))
        if (std::find(bewaard.begin(), bewaard.end(), klein(w)) == bewaard.end())
          weg += (weg.empty() ? "" : " ") + w;
    };
    toets(n.waarde.substr(0, s1), n.delen.count("GIVN") > 0);
    toets(n.waarde.substr(s1 + 1, s2 - s1 - 1),
          n.delen.count("SURN") > 0 || n.delen.count("SPFX") > 0);
    if (!weg.empty())
      uit.push_back(std::to_string(n.regel) + ": Regel " + std::to_string(n.regel) +
                    ": deel van de naam niet bewaard: " + weg);
  };
  Naam naam;
  bool persoon = false, eerste = false, inNaam = false;
  int64_t nummer = 0;
  for (size_t b = 0; b < bytes.size();) {
    size_t e = bytes.find_first_of("\r\n", b);
    if (e == std::string::npos) e = bytes.size();
    std::string regel = bytes.substr(b, e - b);
    ++nummer;
    b = e + (e + 1 < bytes.size() && bytes[e] == '\r' && bytes[e + 1] == '\n' ? 2 : 1);
    const size_t n = regel.find_first_not_of(" \t");
    if (n == std::string::npos) continue;
    regel.erase(0, n);
    const int niveau = regel[0] - '0';
    if (regel.size() < 3 || niveau < 0 || niveau > 9 || regel[1] != ' ') continue;
    std::string rest = regel.substr(2);
    if (rest[0] == '@') rest.erase(0, rest.find(' ') + 1);
    const size_t spatie = rest.find(' ');
    const std::string tag = rest.substr(0, spatie);
    const std::string waarde = spatie == std::string::npos ? "" : rest.substr(spatie + 1);
    if (niveau <= 1 && inNaam) {
      beoordeel(naam);
      inNaam = false;
    }
    if (niveau == 0) {
      persoon = tag == "INDI";
      eerste = true;
    } else if (persoon && niveau == 1 && tag == "NAME" && eerste) {
      naam = Naam{nummer, waarde, {}};
      eerste = false;
      inNaam = true;
    } else if (inNaam && niveau == 2 &&
               (tag == "GIVN" || tag == "SURN" || tag == "SPFX" || tag == "NICK" || tag == "NPFX" ||
                tag == "NSFX")) {
      naam.delen[tag] += " " + waarde;
    }
  }
  return uit;
}

// Files from outside whose part lines replace a given name by another: each
// word left out is told at its NAME line, and nothing else.
TEST(GedcomImportNaam, OutsideFilesTellTheWordsTheirPartLinesLeaveOut) {
  size_t verwacht = 0;
  for (const char* naam : {"edge/calendar-dates.ged", "torture55/TGC55CLF.ged",
                           "gedcom555/555SAMPLE.GED", "encoding/utf8-unicode.ged"}) {
    SCOPED_TRACE(naam);
    const auto pad = gedcom_hulp::FixtureMap() / naam;
    const std::vector<std::string> goud = WoordenBuitenDeDelen(gedcom_hulp::LeesBestand(pad));
    verwacht += goud.size();
    Import imp;
    ASSERT_TRUE(imp.Bestand(pad.string()));
    std::vector<std::string> meldingen;
    for (const import_hulp::Bericht& b : imp.opvang.berichten)
      if (b.tekst.find("deel van de naam niet bewaard") != std::string::npos) {
        EXPECT_TRUE(b.fout);
        meldingen.push_back(std::to_string(b.regel) + ": " + b.tekst);
      }
    EXPECT_EQ(meldingen, goud);
  }
  // Rashi and Moses (calendar dates), Tag (torture).
  EXPECT_EQ(verwacht, 3u);
}

}  // namespace

// Files from outside that give a suffix in a TITL line after the NAME, read
// as other programs write the same names: with the suffix after the
// surname's closing slash ("William Jefferson /BLYTHE/ II."). Each suffix
// is its person's title, and the tree is the one the file itself gives.
TEST(GedcomImportNaam, ASuffixAfterTheSurnameIsTheTitleOfTheFile) {
  struct Achtervoegsel {
    uint32_t persoon;  // the INDI record's place in the file, from 1
    std::string tekst;
  };
  for (const char* naam :
       {"encoding/ibmpc-cp437-broskeep.ged", "encoding/ibm-windows-easytree.ged"}) {
    SCOPED_TRACE(naam);
    const auto pad = gedcom_hulp::FixtureMap() / naam;
    const std::string bytes = gedcom_hulp::LeesBestand(pad);
    // Our own reading, line by line with the line ends as they are: a first
    // NAME of an INDI directly followed by a TITL line without lines below.
    std::vector<std::string> regels;
    for (size_t b = 0; b < bytes.size();) {
      const size_t e = std::min(bytes.find('\n', b), bytes.size() - 1);
      regels.push_back(bytes.substr(b, e + 1 - b));
      b = e + 1;
    }
    const auto kaal = [](const std::string& r) {
      return r.substr(0, r.find_last_not_of("\r\n") + 1);
    };
    std::vector<Achtervoegsel> achtervoegsels;
    std::string anders;
    uint32_t persoon = 0;
    bool naamGezien = false;
    for (size_t i = 0; i < regels.size(); ++i) {
      const std::string r = kaal(regels[i]);
      if (r.rfind("0 ", 0) == 0) {
        naamGezien = false;
        if (r.size() > 5 && r.compare(r.size() - 5, 5, " INDI") == 0) ++persoon;
      }
      const bool titel = i + 1 < regels.size() && kaal(regels[i + 1]).rfind("1 TITL ", 0) == 0 &&
                         (i + 2 >= regels.size() || kaal(regels[i + 2]).rfind("2 ", 0) != 0);
      if (r.rfind("1 NAME ", 0) == 0 && !naamGezien && titel) {
        const std::string waarde = kaal(regels[i + 1]).substr(7);
        achtervoegsels.push_back({persoon, waarde});
        anders += r + " " + waarde + regels[i].substr(r.size());
        ++i;
      } else {
        anders += regels[i];
      }
      naamGezien = naamGezien || r.rfind("1 NAME ", 0) == 0;
    }
    ASSERT_FALSE(achtervoegsels.empty());

    Import zoals, na;
    ASSERT_TRUE(zoals.Bestand(pad.string()));
    ASSERT_TRUE(na.gedcom.ImportBytes(&na.Boom(), &na.opvang, anders));
    for (const Achtervoegsel& a : achtervoegsels) {
      const std::vector<std::string> titels = Titels(na, a.persoon);
      EXPECT_NE(std::find(titels.begin(), titels.end(), a.tekst), titels.end())
          << a.persoon << ": " << a.tekst;
    }
    const auto namen = [](Import& imp) {
      std::vector<std::string> uit;
      for (const PERSOON& p : imp.Personen()) {
        std::string t = imp.PoolTekst(kPoolVoornaam, p.givenNames) + " | " +
                        imp.PoolTekst(kPoolVoorvoegsel, p.prefix) + " | " +
                        imp.PoolTekst(kPoolAchternaam, p.surname);
        for (const std::string& titel : Titels(imp, p.id)) t += " | " + titel;
        uit.push_back(t);
      }
      return uit;
    };
    EXPECT_EQ(namen(na), namen(zoals));
    EXPECT_FALSE(na.opvang.Heeft("deel van de naam niet bewaard"));
  }
}
