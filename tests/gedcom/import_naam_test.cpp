// Every part of a name that the GEDCOM import reads is kept in the person's
// name or titles, or told in the import's log, and the log tells only what
// was lost: a surname in more than one pair of slashes, a suffix after the
// surname, a surname equal to its prefix, and part lines that replace or
// repeat a part.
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
       {},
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
      gedcom::ExportOpties opties;
      opties.set = gedcom::UitvoerSet::Ansi;
      opties.alleenPubliek = false;
      opties.voorvoegselApart = true;
      GeenVoortgang voortgang;
      fixtures::TempDir map;
      const gedcom::ExportResultaat r =
          gedcom::GedcomExporter(imp.Boom(), opties)
              .Export((map.Path() / "uit").string(), {1}, voortgang, {});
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
