// Every part of a name that the GEDCOM import reads ends up in the person's
// name or in the import's log: a surname in more than one pair of slashes,
// a text after the surname, and part lines that replace or repeat a part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "gedcom_hulp.h"
#include "import_hulp.h"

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

TEST(GedcomImportNaam, EveryPartReadIsKeptOrLogged) {
  struct Geval {
    std::string regels;  // below "0 @I1@ INDI", the NAME on line 5
    bool voorvoegsels;
    std::string voornaam;
    std::string tussenvoegsel;
    std::string achternaam;
    std::vector<std::string> meldingen;
  } gevallen[] = {
      // A second surname in slashes of its own joins the first, with what
      // stands between them; a slash left open runs to the end.
      {"1 NAME Juan /" + kGarcia + "/ /" + kLopez + "/",
       true,
       "Juan",
       "",
       kGarcia + " " + kLopez,
       {kSamen + kGarcia + " " + kLopez}},
      {"1 NAME Juan /" + kGarcia + "/ /" + kLopez,
       true,
       "Juan",
       "",
       kGarcia + " " + kLopez,
       {kSamen + kGarcia + " " + kLopez}},
      // What follows the last closing slash is told, unless a part line
      // keeps it.
      {"1 NAME Juan /" + kGarcia + "/ y /" + kLopez + "/ Jr.",
       false,
       "Juan",
       "",
       kGarcia + " y " + kLopez,
       {kSamen + kGarcia + " y " + kLopez, kWeg + "Jr."}},
      {"1 NAME Jan Pietersz /Smit/ Jr.", true, "Jan Pietersz", "", "Smit", {kWeg + "Jr."}},
      {"1 NAME Jan /Smit/ Jr.\n2 NSFX Jr.", true, "Jan", "", "Smit", {}},
      // A SURN line with the prefix alone leaves the surname of the NAME.
      {"1 NAME Anna /van der Berg/\n2 SURN van der", true, "Anna", "van der", "Berg", {}},
      {"1 NAME Anna /Berg/\n2 SPFX van der\n2 SURN van der", true, "Anna", "van der", "Berg", {}},
      {"1 NAME Anna /van der Berg/\n2 SPFX van der\n2 SURN van der",
       false,
       "Anna",
       "van der",
       "Berg",
       {}},
      // A part line that replaces a part by another text: the words it
      // leaves out are told.
      {"1 NAME Rashi /ben Isaac/\n2 GIVN Shlomo Yitzchaki",
       true,
       "Shlomo Yitzchaki",
       "ben",
       "Isaac",
       {kWeg + "Rashi"}},
      {"1 NAME Jan /Smit/\n2 SURN Smid", true, "Jan", "", "Smid", {kWeg + "Smit"}},
      {"1 NAME Jan /de Vries/\n2 SPFX van", true, "Jan", "van", "Vries", {kWeg + "de"}},
      {"1 NAME Jan /Smit/\n2 GIVN Jan\n2 GIVN Piet", true, "Piet", "", "Smit", {kWeg + "Jan"}},
      {"1 NAME Jan /Smit/\n2 SURN", true, "Jan", "", "", {kWeg + "Smit"}},
      // Nothing told where every word has its place, in whatever part.
      {"1 NAME Prof. Joseph Tag /Le Torture/\n2 NPFX Prof.\n2 GIVN Joseph Tag\n2 SPFX Le\n"
       "2 SURN Torture\n2 NICK Joe",
       true,
       "Joseph Tag",
       "Le",
       "Torture",
       {}},
      {"1 NAME Pieter /d'Ancona/\n2 GIVN Pieter Jan\n2 SPFX d'",
       false,
       "Pieter Jan",
       "d'",
       "Ancona",
       {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.regels);
    Import imp;
    imp.gedcom.optPrefixes = g.voorvoegsels;
    ASSERT_TRUE(imp.Tekst(kKop + "0 @I1@ INDI\n" + g.regels + "\n0 TRLR\n"));
    const PERSOON p = imp.Persoon(1);
    EXPECT_EQ(imp.PoolTekst(kPoolVoornaam, p.givenNames), g.voornaam);
    EXPECT_EQ(imp.PoolTekst(kPoolVoorvoegsel, p.prefix), g.tussenvoegsel);
    EXPECT_EQ(imp.PoolTekst(kPoolAchternaam, p.surname), g.achternaam);
    EXPECT_EQ(Regelmeldingen(imp), g.meldingen);
  }
}

// A reading of a file of our own: for the first NAME of each person, the
// words of its value that its part lines leave out, where a part line takes
// the place of that part (GIVN of the given names, SURN or SPFX of the
// surname), and every word after the surname that no part line holds. As
// "line: message"; letter case is ignored in ASCII only.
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
    toets(n.waarde.substr(s2 + 1), true);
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
