// Every GEDCOM file from outside, and a file written for this test,
// against its first export: every person's names (all NAME lines), every
// event with its date and place, every family's end (DIV) and children.
// The files are read by this test's own reader, never by the importer.
//
// The differences the import's rules allow, and nothing else:
// - Names: the tree holds one name per person, so every NAME after the
//   first that names the person comes out as an alias fact whose note
//   begins with it; ALIA lines do the same. GIVN, SURN and SPFX below the
//   first NAME stand for its parts, and the prefix is written inside the
//   slashes. A NAME that names nothing gives no name. The text after the
//   second slash has no field and is dropped. The name lists keep one
//   spelling of a name whatever its letter case.
// - Texts: the tree keeps Windows-1252; a character it cannot hold comes
//   out as one substitute (or, an ANSEL combining mark, as none).
// - Events: a person has one birth, baptism (BAPM, CHRA and CHR), death
//   and burial (BURI, CREM), a relation one civil and one church marriage
//   and one banns; of several the first date and the last place stand, and
//   one without date and place only says that it happened (a death or
//   burial marks the person deceased). IMMI, EMIG, NATU and a PROP that is
//   no lordship are facts written as EVEN; NPFX and NSFX are a predicate
//   and a title fact. An address's place is its city; a place that gives
//   way to another keeps its text in the note ("Plaats: ").
// - Dates: one spelling (GEDCOM words, no leading zeros, one word for
//   "about", no calendar escape: every date before 1582 is written Julian).
//   A Julian day after 1582 is kept as its Gregorian day; a fact holds a
//   period, so a range gives it its two ends. A date the field cannot hold
//   as written (a range or period in a field of one date, not understood,
//   read in part) keeps its text in the note ("Datum: "), and the export
//   writes no date or what was read, never a year 0. A single date whose
//   last word is a year keeps that year; a dual year keeps the year its
//   table gives ("1637/38" the later, "1647/16" the first).
// - Families: a child of a family without partners has no parent to be
//   linked to and stays in the relation's note ("Kind: "); a pointer to no
//   person makes no link (and is reported). "DIV N" says the relation did
//   not end.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gedcom_hulp.h"
#include "import_hulp.h"
#include "rondgang_hulp.h"

namespace {

namespace fs = std::filesystem;
using import_hulp::Import;
using rondgang_hulp::Record;
using rondgang_hulp::Regel;

std::string Groot(std::string t) {
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// Without the blanks around it, and one blank between words.
std::string Samen(const std::string& t) {
  std::string uit;
  for (char c : t) {
    if (c == ' ' || c == '\t') {
      if (!uit.empty() && uit.back() != ' ') uit += ' ';
    } else {
      uit += c;
    }
  }
  while (!uit.empty() && uit.back() == ' ') uit.pop_back();
  return uit;
}

// The given names and the surname of a NAME value. Letter case does not
// count: the name lists keep one spelling of a name whatever its case.
// The text after the second slash is dropped: the tree has no field for it.
std::string NaamSleutel(std::string w) {
  std::replace(w.begin(), w.end(), '~', ' ');
  std::replace(w.begin(), w.end(), '_', ' ');
  const size_t s1 = w.find('/');
  if (s1 == std::string::npos) return "/" + Groot(Samen(w)) + "/";
  const size_t s2 = w.find('/', s1 + 1);
  const std::string achter = w.substr(s1 + 1, s2 == std::string::npos ? s2 : s2 - s1 - 1);
  const std::string voor = Groot(Samen(w.substr(0, s1)));
  return voor + (voor.empty() ? "" : " ") + "/" + Groot(Samen(achter)) + "/";
}

// A date in one spelling: the words of GEDCOM in capitals, numbers without
// leading zeros, the one word the tree has for "about", and no calendar
// escape (the export marks every date before the reform of 1582 Julian).
std::string DatumSleutel(const std::string& w) {
  static const std::map<std::string, std::string> kWoorden = {
      {"CAL", "ABT"},       {"EST", "ABT"},      {"CIRCA", "ABT"},    {"CA", "ABT"},
      {"JANUARY", "JAN"},   {"FEBRUARY", "FEB"}, {"MARCH", "MAR"},    {"APRIL", "APR"},
      {"JUNE", "JUN"},      {"JULY", "JUL"},     {"AUGUST", "AUG"},   {"SEPTEMBER", "SEP"},
      {"OCTOBER", "OCT"},   {"NOVEMBER", "NOV"}, {"DECEMBER", "DEC"}, {"B.C.", "BC"},
      {"BCE", "BC"},        {"B.C.E.", "BC"},    {"BETWEEN", "BET"},  {"@#DJULIAN@", ""},
      {"@#DGREGORIAN@", ""}};
  std::string uit;
  std::string t = Groot(Samen(w));
  size_t p = 0;
  while (p < t.size()) {
    const size_t e = std::min(t.size(), t.find(' ', p));
    std::string woord = t.substr(p, e - p);
    p = e + 1;
    if (const auto it = kWoorden.find(woord); it != kWoorden.end()) woord = it->second;
    if (woord.empty()) continue;
    if (woord.find_first_not_of("0123456789") == std::string::npos)
      woord = woord.substr(std::min(woord.size() - 1, woord.find_first_not_of('0')));
    uit += (uit.empty() ? "" : " ") + woord;
  }
  return uit;
}

// Every dual year of the files as written, with the year the tree keeps:
// the later year where the second part names the year after the first,
// the first year as it stands where it names another ("1647/16").
const std::map<std::string, int> kDubbeleJaren = {
    {"1103/1104", 1104}, {"1582/83", 1583},   {"1583/84", 1584}, {"1585/86", 1586},
    {"1586/87", 1587},   {"1589/90", 1590},   {"1590/91", 1591}, {"1591/92", 1592},
    {"1597/98", 1598},   {"1598/99", 1599},   {"1601/02", 1602}, {"1602/03", 1603},
    {"1605/06", 1606},   {"1607/08", 1608},   {"1608/09", 1609}, {"1614/15", 1615},
    {"1619/20", 1620},   {"1622/23", 1623},   {"1625/26", 1626}, {"1626/27", 1627},
    {"1627/28", 1628},   {"1633/34", 1634},   {"1634/35", 1635}, {"1635/36", 1636},
    {"1637/1638", 1638}, {"1637/38", 1638},   {"1638/39", 1639}, {"1639/40", 1640},
    {"1640/41", 1641},   {"1641/42", 1642},   {"1642/43", 1643}, {"1645/46", 1646},
    {"1647/16", 1647},   {"1648/49", 1649},   {"1649/50", 1650}, {"1650/51", 1651},
    {"1651/52", 1652},   {"1652/53", 1653},   {"1653/54", 1654}, {"1654/55", 1655},
    {"1656/57", 1657},   {"1657/58", 1658},   {"1659/60", 1660}, {"1661/62", 1662},
    {"1662/63", 1663},   {"1663/64", 1664},   {"1667/68", 1668}, {"1670/71", 1671},
    {"1671/72", 1672},   {"1674/75", 1675},   {"1675/76", 1676}, {"1676/77", 1677},
    {"1677/78", 1678},   {"1679/80", 1680},   {"1680/81", 1681}, {"1681/82", 1682},
    {"1682/83", 1683},   {"1683/84", 1684},   {"1684/85", 1685}, {"1685/86", 1686},
    {"1688/89", 1689},   {"1689/90", 1690},   {"1690/91", 1691}, {"1691/92", 1692},
    {"1692/93", 1693},   {"1693/94", 1694},   {"1694/95", 1695}, {"1696/97", 1697},
    {"1697/98", 1698},   {"1698/99", 1699},   {"1699/00", 1700}, {"1700/01", 1701},
    {"1700/1701", 1701}, {"1701/02", 1702},   {"1702/03", 1703}, {"1704/05", 1705},
    {"1705/06", 1706},   {"1706/07", 1707},   {"1707/08", 1708}, {"1708/09", 1709},
    {"1709/10", 1710},   {"1710/11", 1711},   {"1712/13", 1713}, {"1713/14", 1714},
    {"1714/15", 1715},   {"1715/16", 1716},   {"1716/17", 1717}, {"1717/18", 1718},
    {"1718/19", 1719},   {"1719/20", 1720},   {"1720/21", 1721}, {"1721/22", 1722},
    {"1722/23", 1723},   {"1724/25", 1725},   {"1725/26", 1726}, {"1726/27", 1727},
    {"1727/28", 1728},   {"1728/29", 1729},   {"1730/31", 1731}, {"1731/32", 1732},
    {"1732/33", 1733},   {"1733/34", 1734},   {"1734/35", 1735}, {"1735/36", 1736},
    {"1737/38", 1738},   {"1738/39", 1739},   {"1739/40", 1740}, {"1740/41", 1741},
    {"1741/42", 1742},   {"1742/43", 1743},   {"1743/44", 1744}, {"1744/45", 1745},
    {"1745/46", 1746},   {"1746/47", 1747},   {"1747/48", 1748}, {"1748/49", 1749},
    {"1749/50", 1750},   {"1750/51", 1751},   {"1751/52", 1752}, {"1762/63", 1763},
    {"1763/65", 1763},   {"1815/1816", 1816}, {"1822/23", 1823}, {"1872/73", 1873},
};

// The year of a single date by this test's own reading: its last word when
// that is a number, a dual year the year of the table, leaving out a doubt
// mark "?" after it. "" for a period or range, a phrase, another calendar,
// a year before Christ or a last word of another kind.
std::string JaarVan(const std::string& ruw) {
  std::string t = Groot(Samen(ruw));
  for (const char* k : {"@#DJULIAN@", "@#DGREGORIAN@"})
    for (size_t p = t.find(k); p != std::string::npos; p = t.find(k)) t.erase(p, strlen(k));
  while (!t.empty() && (t.back() == '?' || t.back() == ' ')) t.pop_back();
  if (t.find_first_of("@(") != std::string::npos) return "";
  std::vector<std::string> woorden;
  for (size_t p = 0; p < t.size();) {
    const size_t e = std::min(t.size(), t.find(' ', p));
    if (e > p) woorden.push_back(t.substr(p, e - p));
    p = e + 1;
  }
  for (const std::string& w : woorden)
    if (w == "FROM" || w == "TO" || w == "BET" || w == "BETWEEN" || w == "AND" || w == "INT")
      return "";
  if (woorden.empty()) return "";
  const std::string laatste = woorden.back();
  if (laatste.find('/') != std::string::npos) {
    const auto it = kDubbeleJaren.find(laatste);
    if (it == kDubbeleJaren.end()) {
      ADD_FAILURE() << "dubbel jaartal " << laatste << " (" << ruw << ") staat niet in de tabel";
      return "";
    }
    return std::to_string(it->second);
  }
  if (laatste.empty() || laatste.size() >= 9 ||
      laatste.find_first_not_of("0123456789") != std::string::npos)
    return "";
  const long jaar = std::stol(laatste);
  return jaar == 0 ? "" : std::to_string(jaar);
}

// The year a written date ends with ("" for none).
std::string LaatsteJaar(const std::string& datum) {
  const size_t p = datum.rfind(' ');
  return p == std::string::npos ? datum : datum.substr(p + 1);
}

// A date the export may never write: a year 0.
bool JaarNul(const std::string& datum) {
  return datum == "0" || (datum.size() > 2 && datum.compare(datum.size() - 2, 2, " 0") == 0);
}

// The characters of a text: UTF-8 sequences, or bytes in an ANSEL file.
std::vector<std::string> Tekens(const std::string& t, bool ansel) {
  std::vector<std::string> uit;
  for (size_t i = 0; i < t.size();) {
    size_t n = 1;
    const auto c = static_cast<unsigned char>(t[i]);
    if (!ansel) n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    uit.push_back(t.substr(i, n));
    i += n;
  }
  return uit;
}

// Whether Windows-1252 holds a character.
bool InWindows1252(const std::string& teken, bool ansel) {
  if (static_cast<unsigned char>(teken[0]) < 0x80) return true;
  if (ansel) return false;
  iconv_t cd = iconv_open("CP1252", "UTF-8");
  std::string in = teken, uit(8, '\0');
  char* ip = in.data();
  char* op = uit.data();
  size_t il = in.size(), ol = uit.size();
  const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
  iconv_close(cd);
  return ok;
}

// Two texts are the same, but that a character Windows-1252 cannot hold
// (the tree keeps its texts in it) comes out as one substitute or, a
// combining mark of ANSEL, as none.
bool GelijkeTekst(const std::string& bron, const std::string& uit, bool ansel) {
  if (bron == uit) return true;
  const std::vector<std::string> a = Tekens(bron, ansel), b = Tekens(uit, ansel);
  // kan[i][j]: a from i on matches b from j on.
  std::vector<std::vector<char>> kan(a.size() + 1, std::vector<char>(b.size() + 1, 0));
  kan[a.size()][b.size()] = 1;
  for (size_t i = a.size(); i-- > 0;) {
    const bool vrij = !InWindows1252(a[i], ansel);
    for (size_t j = b.size() + 1; j-- > 0;) {
      bool k = vrij && kan[i + 1][j];
      if (j < b.size()) k = k || ((a[i] == b[j] || vrij) && kan[i + 1][j + 1]);
      kan[i][j] = k;
    }
  }
  return kan[0][0] != 0;
}

// Removes from both lists what stands in both: the same, or the same but
// for what one of the rules allows, tried one after the other over all.
template <class T>
void Paar(std::vector<T>& a, std::vector<T>& b,
          const std::vector<std::function<bool(const T&, const T&)>>& regels) {
  for (const auto& gelijk : regels) {
    for (size_t i = 0; i < a.size();) {
      const auto it = std::find_if(b.begin(), b.end(), [&](const T& y) { return gelijk(a[i], y); });
      if (it == b.end()) {
        ++i;
        continue;
      }
      b.erase(it);
      a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// A day of the Julian calendar in the Gregorian one ("12 MAY 1675"); other
// texts as they are.
std::string Gregoriaans(const std::string& datum) {
  static const char* kMaanden[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const size_t b = datum.rfind(' '), a = b == std::string::npos ? b : datum.rfind(' ', b - 1);
  if (a == std::string::npos) return datum;
  const size_t v = datum.rfind(' ', a - 1);
  const std::string voor = v == std::string::npos ? "" : datum.substr(0, v + 1);
  const std::string dag = datum.substr(v == std::string::npos ? 0 : v + 1, a - (v + 1));
  const std::string maand = datum.substr(a + 1, b - a - 1), jaar = datum.substr(b + 1);
  const auto m = std::find(std::begin(kMaanden), std::end(kMaanden), maand) - std::begin(kMaanden);
  if (m == 12 || dag.empty() || dag.find_first_not_of("0123456789") != std::string::npos ||
      jaar.empty() || jaar.find_first_not_of("0123456789") != std::string::npos)
    return datum;
  // Julian day number, and back by the Gregorian rules.
  const long y = std::stol(jaar) + 4800 - (m < 2), mm = m + 1 + 12 * (m < 2) - 3;
  const long jd = std::stol(dag) + (153 * mm + 2) / 5 + 365 * y + y / 4 - 32083;
  const long f = jd + 1401 + (((4 * jd + 274277) / 146097) * 3) / 4 - 38;
  const long e = 4 * f + 3, g = (e % 1461) / 4, h = 5 * g + 2;
  const long d2 = (h % 153) / 5 + 1, m2 = (h / 153 + 2) % 12 + 1,
             y2 = e / 1461 - 4716 + (12 + 2 - m2) / 12;
  return voor + std::to_string(d2) + " " + kMaanden[m2 - 1] + " " + std::to_string(y2);
}

// ---- What a person or family holds, by this reader ----

struct Gebeurtenis {
  std::string soort, datum, plaats;
  std::string ruweDatum;
  bool operator==(const Gebeurtenis& o) const {
    return soort == o.soort && datum == o.datum && plaats == o.plaats;
  }
  std::string Tekst() const { return soort + "|" + datum + "|" + plaats; }
};

// The tag each event has in the export. The tree holds one birth, one
// baptism, one death and one burial per person (cremated or buried); the
// other kinds are facts, of which a person has any number. Immigration,
// emigration and naturalisation are facts of a category of their own,
// written as EVEN; a property is one only with the TYPE heerlijkheid.
const std::map<std::string, std::string> kSoorten = {
    {"BIRT", "BIRT"}, {"CHR", "CHR"},   {"BAPM", "CHR"},  {"CHRA", "CHR"},  {"DEAT", "DEAT"},
    {"BURI", "BURI"}, {"CREM", "BURI"}, {"OCCU", "OCCU"}, {"RELI", "RELI"}, {"EDUC", "EDUC"},
    {"TITL", "TITL"}, {"PROP", "EVEN"}, {"RESI", "RESI"}, {"EVEN", "EVEN"}, {"IMMI", "EVEN"},
    {"EMIG", "EVEN"}, {"NATU", "EVEN"}};
bool EenPerPersoon(const std::string& soort) {
  return soort == "BIRT" || soort == "CHR" || soort == "DEAT" || soort == "BURI" ||
         soort == "MARR" || soort == "MARR-KERK" || soort == "MARL";
}

struct Inhoud {
  std::vector<std::string> namen;           // name keys, the first is the name
  std::vector<Gebeurtenis> gebeurtenissen;  // in the order of the file
  bool overleden = false;                   // a death or a burial
  std::string notities;                     // every note text, one after the other
  bool einde = false;                       // a DIV or _DIV that says the relation ended
  Gebeurtenis scheiding;                    // its date and place
  std::set<std::string> kinderen;           // CHIL pointers
  std::set<std::string> partners;           // HUSB and WIFE pointers
};

Inhoud LeesRecord(const Record& r, const std::map<std::string, std::string>& notities) {
  Inhoud uit;
  const std::vector<Regel>& rs = r.regels;
  bool eersteNaam = true;
  for (size_t i = 0; i < rs.size(); ++i) {
    const std::string tag = Groot(rs[i].tag);
    if (tag == "NOTE") uit.notities += rondgang_hulp::NotitieVan(rs, i, notities) + "\n";
    if (rs[i].level != 1) continue;
    if (tag == "CHIL" && rondgang_hulp::IsPointer(rs[i].waarde)) uit.kinderen.insert(rs[i].waarde);
    if ((tag == "HUSB" || tag == "WIFE") && rondgang_hulp::IsPointer(rs[i].waarde))
      uit.partners.insert(rs[i].waarde);
    // The lines below this one, at any depth as the import reads them, but
    // those of a source, note or material, which are read as a whole.
    std::string datum, plaats, stad, voornaam, achternaam, voorvoegsel;
    std::vector<std::string> types;
    bool datumGezien = false;
    uint32_t overslaan = UINT32_MAX;
    for (size_t j = i + 1; j < rs.size() && rs[j].level > 1; ++j) {
      const auto niveau = static_cast<uint32_t>(rs[j].level);
      if (niveau <= overslaan) overslaan = UINT32_MAX;
      if (overslaan != UINT32_MAX) continue;
      const std::string sub = Groot(rs[j].tag);
      if (sub == "SOUR" || sub == "NOTE" || sub == "OBJE") {
        overslaan = niveau;
        continue;
      }
      if (sub == "DATE" && !datumGezien) datum = rs[j].waarde, datumGezien = true;
      if (sub == "PLAC" && !Samen(rs[j].waarde).empty()) plaats = rs[j].waarde;
      if (sub == "CITY" && !Samen(rs[j].waarde).empty()) stad = rs[j].waarde;
      if (sub == "TYPE" && niveau == 2) types.push_back(Groot(Samen(rs[j].waarde)));
      if (tag != "NAME") continue;
      if (sub == "GIVN") voornaam = rs[j].waarde;
      if (sub == "SURN") achternaam = rs[j].waarde;
      if (sub == "SPFX") voorvoegsel = rs[j].waarde;
      if (sub == "ALIA" || sub == "_ALIA") uit.namen.push_back(NaamSleutel(rs[j].waarde));
      // The parts of a name that the tree keeps as facts.
      if (sub == "NPFX" && eersteNaam) uit.gebeurtenissen.push_back({"EVEN", "", "", ""});
      if (sub == "NSFX" && eersteNaam) uit.gebeurtenissen.push_back({"TITL", "", "", ""});
    }
    if (tag == "NAME") {
      std::string sleutel = NaamSleutel(rs[i].waarde);
      // GIVN, SURN and SPFX below the first name stand for its parts; the
      // prefix is written inside the slashes.
      if (eersteNaam && (!voornaam.empty() || !achternaam.empty() || !voorvoegsel.empty())) {
        const size_t s = sleutel.find('/');
        const std::string v =
            voornaam.empty() ? Samen(sleutel.substr(0, s)) : Groot(Samen(voornaam));
        std::string a = achternaam.empty() ? sleutel.substr(s + 1, sleutel.size() - s - 2)
                                           : Groot(Samen(achternaam));
        const std::string vv = Groot(Samen(voorvoegsel));
        if (!vv.empty() && a.rfind(vv + " ", 0) != 0) a = vv + " " + a;
        sleutel = v + (v.empty() ? "" : " ") + "/" + a + "/";
      }
      // A NAME that names nothing gives no name.
      if (sleutel ==
          "/"
          "/")
        continue;
      if (eersteNaam)
        uit.namen.insert(uit.namen.begin(), sleutel);
      else
        uit.namen.push_back(sleutel);
      eersteNaam = false;
      continue;
    }
    // The export keeps every further name as an alias fact, its note
    // beginning with the name.
    if (tag == "EVEN" && std::count(types.begin(), types.end(), "ALIAS")) {
      for (size_t j = i + 1; j < rs.size() && rs[j].level > 1; ++j) {
        if (rs[j].tag != "NOTE") continue;
        const std::string n = rondgang_hulp::NotitieVan(rs, j, notities);
        uit.namen.push_back(NaamSleutel(n.substr(0, n.find('\n'))));
      }
      continue;
    }
    if ((tag == "DIV" || tag == "_DIV") && Groot(Samen(rs[i].waarde)) != "N" && !uit.einde) {
      uit.einde = true;
      uit.scheiding = {"DIV", DatumSleutel(datum), Groot(Samen(plaats)), datum};
    }
    if (r.tag == "FAM" && (tag == "MARR" || tag == "MARB" || tag == "MARL")) {
      // A relation holds one civil marriage, one church marriage and one
      // banns (or notice of a registered partnership, written MARB).
      const bool kerk = std::count(types.begin(), types.end(), "RELIGIOUS") ||
                        std::count(types.begin(), types.end(), "LICENCE") ||
                        std::count(types.begin(), types.end(), "CHURCH MARRIAGE");
      const std::string s = tag != "MARR" ? "MARL" : kerk ? "MARR-KERK" : "MARR";
      uit.gebeurtenissen.push_back({s, DatumSleutel(datum), Groot(Samen(plaats)), datum});
    }
    if (r.tag != "INDI") continue;
    uit.overleden = uit.overleden || tag == "DEAT" || tag == "BURI" || tag == "CREM";
    const auto soort = kSoorten.find(tag);
    if (soort == kSoorten.end()) continue;
    std::string s = soort->second;
    if (tag == "PROP" && std::count(types.begin(), types.end(), "HEERLIJKHEID")) s = "PROP";
    // An address keeps its place as the city of the address.
    if (tag == "RESI" && plaats.empty()) plaats = stad;
    uit.gebeurtenissen.push_back({s, DatumSleutel(datum), Groot(Samen(plaats)), datum});
  }
  return uit;
}

// The events of a person as the tree holds them: one of a kind that the
// tree keeps once, with the first date and the last place of all of them;
// one without date and place says no more than that it happened, which for
// a death or burial is the mark "deceased" and for the others nothing.
std::vector<Gebeurtenis> AlsInDeBoom(const std::vector<Gebeurtenis>& lijst) {
  std::map<std::string, Gebeurtenis> een;
  std::vector<Gebeurtenis> uit;
  for (const Gebeurtenis& g : lijst) {
    if (!EenPerPersoon(g.soort)) {
      uit.push_back(g);
      continue;
    }
    Gebeurtenis& e = een.try_emplace(g.soort, Gebeurtenis{g.soort, "", "", ""}).first->second;
    if (e.datum.empty()) e.datum = g.datum, e.ruweDatum = g.ruweDatum;
    if (!g.plaats.empty()) e.plaats = g.plaats;
  }
  for (const auto& [soort, g] : een)
    if (!g.datum.empty() || !g.plaats.empty()) uit.push_back(g);
  return uit;
}

// The differences between what one record of the file holds and what its
// export holds, each that no rule allows.
std::vector<std::string> Verschillen(const Inhoud& bron, const Inhoud& uit,
                                     const std::set<std::string>& kinderenUit, bool ansel) {
  std::vector<std::string> v;
  const auto tekst = [&](const std::string& a, const std::string& b) {
    return GelijkeTekst(a, b, ansel);
  };
  if (!bron.namen.empty() && (uit.namen.empty() || !tekst(bron.namen[0], uit.namen[0])))
    v.push_back("naam " + bron.namen[0] + " werd " + (uit.namen.empty() ? "-" : uit.namen[0]));
  std::vector<std::string> namenBron = bron.namen, namenUit = uit.namen;
  Paar<std::string>(namenBron, namenUit, {tekst});
  for (const std::string& n : namenBron) v.push_back("naam " + n + " ontbreekt");
  for (const std::string& n : namenUit) v.push_back("naam " + n + " is nieuw");
  // Events: each of the file is in the export, or differs by a rule below.
  std::vector<Gebeurtenis> a = AlsInDeBoom(bron.gebeurtenissen),
                           b = AlsInDeBoom(uit.gebeurtenissen);
  const std::string notities = Groot(uit.notities);
  const auto inNotitie = [&](const std::string& label, const std::string& t) {
    return !t.empty() && notities.find(label + ": " + Groot(Samen(t))) != std::string::npos;
  };
  // A place that gave way to another (an address has one) is in the note.
  const auto plaats = [&](const Gebeurtenis& x, const Gebeurtenis& y) {
    return tekst(x.plaats, y.plaats) || inNotitie("PLAATS", x.plaats);
  };
  using Regel_ = std::function<bool(const Gebeurtenis&, const Gebeurtenis&)>;
  Paar<Gebeurtenis>(
      a, b,
      {[&](const Gebeurtenis& x, const Gebeurtenis& y) {
         if (x.soort != y.soort || !plaats(x, y)) return false;
         if (x.datum == y.datum) return true;
         // A Julian day after the reform of 1582 is kept as its Gregorian
         // day; a fact holds a period, so a range gives it its two ends.
         const bool juliaans = Groot(x.ruweDatum).find("@#DJULIAN@") != std::string::npos;
         std::string d = juliaans ? Gregoriaans(x.datum) : x.datum;
         if (!EenPerPersoon(x.soort) && d.rfind("BET ", 0) == 0 &&
             d.find(" AND ") != std::string::npos)
           d = "FROM " + d.substr(4, d.find(" AND ") - 4) + " TO " + d.substr(d.find(" AND ") + 5);
         return d == y.datum;
       },
       // A date that the field cannot hold as written (a range or period in
       // a field of one date, not understood, or read in part) keeps its
       // text in the note; without a date first, then with what was read.
       // A single date that ends in a year keeps that year.
       Regel_([&](const Gebeurtenis& x, const Gebeurtenis& y) {
         return x.soort == y.soort && plaats(x, y) && y.datum.empty() &&
                JaarVan(x.ruweDatum).empty() && inNotitie("DATUM", x.ruweDatum);
       }),
       Regel_([&](const Gebeurtenis& x, const Gebeurtenis& y) {
         const std::string jaar = JaarVan(x.ruweDatum);
         return x.soort == y.soort && plaats(x, y) && inNotitie("DATUM", x.ruweDatum) &&
                (jaar.empty() || LaatsteJaar(y.datum) == jaar);
       })});
  // An event whose only content was such a date, without a year to keep:
  // nothing is left to write but the note.
  a.erase(std::remove_if(a.begin(), a.end(),
                         [&](const Gebeurtenis& x) {
                           return x.plaats.empty() && EenPerPersoon(x.soort) &&
                                  JaarVan(x.ruweDatum).empty() && inNotitie("DATUM", x.ruweDatum);
                         }),
          a.end());
  for (const Gebeurtenis& g : a) v.push_back("gebeurtenis " + g.Tekst() + " ontbreekt");
  for (const Gebeurtenis& g : b) v.push_back("gebeurtenis " + g.Tekst() + " is nieuw");
  for (const Gebeurtenis& g : uit.gebeurtenissen)
    if (JaarNul(g.datum)) v.push_back("jaar 0 in " + g.Tekst());
  if (bron.overleden != uit.overleden)
    v.push_back(std::string("overleden ") + (bron.overleden ? "verloren" : "erbij"));
  // The end of a relation.
  if (bron.einde != uit.einde)
    v.push_back(std::string("einde ") + (bron.einde ? "verloren" : "erbij"));
  if (bron.einde && uit.einde &&
      (!tekst(bron.scheiding.plaats, uit.scheiding.plaats) ||
       (bron.scheiding.datum != uit.scheiding.datum &&
        notities.find("DATUM: " + Groot(Samen(bron.scheiding.ruweDatum))) == std::string::npos)))
    v.push_back("scheiding " + bron.scheiding.Tekst() + " werd " + uit.scheiding.Tekst());
  if (uit.einde && JaarNul(uit.scheiding.datum)) v.push_back("jaar 0 in de scheiding");
  if (kinderenUit != uit.kinderen)
    v.push_back("kinderen " + ::testing::PrintToString(kinderenUit) + " werden " +
                ::testing::PrintToString(uit.kinderen));
  return v;
}

std::vector<fs::path> Bestanden() {
  std::vector<fs::path> uit;
  for (const auto& e : fs::recursive_directory_iterator(gedcom_hulp::FixtureMap())) {
    std::string ext = Groot(e.path().extension().string());
    if (e.is_regular_file() && ext == ".GED") uit.push_back(e.path());
  }
  std::sort(uit.begin(), uit.end());
  uit.push_back(fs::path(HELMROD_SOURCE_DIR) / "tests/gedcom/data/rondgang_eigen.ged");
  return uit;
}

// The alias facts of the persons of a file.
size_t TelAliassen(const std::vector<Record>& records) {
  size_t n = 0;
  for (const Record& r : records)
    for (size_t i = 0; r.tag == "INDI" && i + 1 < r.regels.size(); ++i)
      n += r.regels[i].level == 1 && r.regels[i].tag == "EVEN" && r.regels[i + 1].tag == "TYPE" &&
           r.regels[i + 1].waarde == "Alias";
  return n;
}

// The level-1 lines of one of the tags in the records of a kind.
size_t Tel(const std::vector<Record>& records, const char* record,
           std::initializer_list<const char*> tags) {
  size_t n = 0;
  for (const Record& r : records)
    for (const Regel& l : r.regels)
      for (const char* t : tags) n += r.tag == record && l.level == 1 && Groot(l.tag) == t;
  return n;
}

// The n-th person and family of the file are the n-th of the tree: ids are
// given in the order of the file, and the export names them by their ids.
TEST(GedcomRondgangBron, EveryFileAgainstItsFirstExport) {
  const std::vector<fs::path> bestanden = Bestanden();
  ASSERT_GT(bestanden.size(), 30u) << gedcom_hulp::FixtureMap();
  std::printf("%-45s %11s %5s %11s %11s\n", "bestand", "NAME in/uit", "alias", "DIV in/uit",
              "CHIL in/uit");
  for (const fs::path& pad : bestanden) {
    const std::string naam = pad.filename() == "rondgang_eigen.ged"
                                 ? "(eigen) rondgang_eigen.ged"
                                 : fs::relative(pad, gedcom_hulp::FixtureMap()).generic_string();
    SCOPED_TRACE(naam);
    const std::vector<Record> bron = rondgang_hulp::Lees(pad, true);
    bool ansel = false;
    for (const Record& r : bron)
      for (const Regel& l : r.regels)
        ansel = ansel || (r.tag == "HEAD" && l.tag == "CHAR" && Groot(Samen(l.waarde)) == "ANSEL");
    Import imp;
    ASSERT_TRUE(imp.Bestand(pad.string()));
    fixtures::TempDir map;
    const std::vector<Record> uit = rondgang_hulp::Lees(
        rondgang_hulp::Exporteer(imp.Boom(), map.Path() / "een",
                                 ansel ? gedcom::UitvoerSet::Ansel : gedcom::UitvoerSet::Utf8));
    std::printf("%-45s %5zu/%-5zu %5zu %5zu/%-5zu %5zu/%-5zu\n", naam.c_str(),
                Tel(bron, "INDI", {"NAME"}), Tel(uit, "INDI", {"NAME"}), TelAliassen(uit),
                Tel(bron, "FAM", {"DIV", "_DIV"}), Tel(uit, "FAM", {"DIV", "_DIV"}),
                Tel(bron, "FAM", {"CHIL"}), Tel(uit, "FAM", {"CHIL"}));

    const auto notitiesBron = rondgang_hulp::Notities(bron);
    const auto notitiesUit = rondgang_hulp::Notities(uit);
    std::map<std::string, const Record*> uitRecords;
    for (const Record& r : uit) uitRecords.emplace(r.xref, &r);
    // Persons by their place in the file; a pointer names the first record
    // with its id.
    std::map<std::string, std::string> persoonId;
    size_t personen = 0, gezinnen = 0;
    std::vector<std::string> verschillen;
    for (const Record& r : bron) {
      if (r.tag == "INDI")
        persoonId.emplace(Groot(r.xref), "@I" + std::to_string(++personen) + "@");
    }
    personen = 0;
    for (const Record& r : bron) {
      if (r.tag != "INDI" && r.tag != "FAM") continue;
      const std::string id = r.tag == "INDI" ? "@I" + std::to_string(++personen) + "@"
                                             : "@F" + std::to_string(++gezinnen) + "@";
      const auto u = uitRecords.find(id);
      if (u == uitRecords.end()) {
        verschillen.push_back(r.xref + " " + r.tag + " ontbreekt");
        continue;
      }
      const Inhoud b = LeesRecord(r, notitiesBron);
      const Inhoud e = LeesRecord(*u->second, notitiesUit);
      std::set<std::string> kinderen;
      for (const std::string& k : b.kinderen) {
        const auto p = persoonId.find(Groot(k));
        // A pointer to no person makes no link (and is reported); a child
        // of a family without partners has no parent to be linked to and
        // stays in the relation's note.
        if (p == persoonId.end()) continue;
        if (b.partners.empty() && e.notities.find("Kind: " + k) != std::string::npos) continue;
        kinderen.insert(p->second);
      }
      for (const std::string& d : Verschillen(b, e, kinderen, ansel))
        verschillen.push_back(r.xref + " " + r.tag + ": " + d);
    }
    EXPECT_EQ(verschillen, std::vector<std::string>{});
  }
}

}  // namespace
