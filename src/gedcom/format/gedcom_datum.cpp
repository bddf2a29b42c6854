#include "gedcom/format/gedcom_datum.h"

#include <algorithm>
#include <array>

#include "app/kalender.h"
#include "app/tekst_case.h"

namespace gedcom {
namespace {

constexpr const char* kMaanden[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

void Voeg(std::string& uit, std::string_view deel) {
  if (!uit.empty()) uit += ' ';
  uit += deel;
}

void Begin(Datum d, std::string& uit) {
  uit.clear();
  switch (d.Kwalificatie()) {
    case DatumKwalificatie::Voor:
      uit = "BEF";
      break;
    case DatumKwalificatie::Omstreeks:
      uit = "ABT";
      break;
    case DatumKwalificatie::Na:
      uit = "AFT";
      break;
    case DatumKwalificatie::Geen:
      break;
  }
}

void Jaar(Datum d, std::string& uit) {
  // A date without a year (an import of old) has its year unknown.
  Voeg(uit, std::to_string(d.JaarVeld() == 0 ? kJaarVraag : d.JaarVeld()));
  if (d.IsVoorChristus()) uit += " BC";
}

// The raw form after the qualifier (no calendar escape).
void Ruw(Datum d, std::string& uit) {
  const int dag = d.DagVeld();
  if (dag <= 31) Voeg(uit, std::to_string(dag));
  const std::string maand = MonthText(dag >= 1 && dag <= 31, d.MaandVeld());
  if (!maand.empty()) Voeg(uit, maand);
  Jaar(d, uit);
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsCijfer(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsEra(std::string_view t) {
  return t == "BC" || t == "BC." || t == "B.C." || t == "BCE" || t == "BCE." || t == "B.C.E." ||
         t == "VC";
}

// Julian day numbers, the year astronomical (1 BC is 0).
int64_t JdnGregoriaans(int64_t j, int m, int d) {
  const int64_t a = (14 - m) / 12, y = j + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}
int64_t JdnJuliaans(int64_t j, int m, int d) {
  const int64_t a = (14 - m) / 12, y = j + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * y + y / 4 - 32083;
}
void UitJdn(int64_t jdn, bool gregoriaans, int64_t& j, int& m, int& d) {
  int64_t c, e;
  if (gregoriaans) {
    const int64_t a = jdn + 32044, b = (4 * a + 3) / 146097;
    c = a - 146097 * b / 4;
    const int64_t dd = (4 * c + 3) / 1461;
    e = c - 1461 * dd / 4;
    const int64_t mm = (5 * e + 2) / 153;
    d = static_cast<int>(e - (153 * mm + 2) / 5 + 1);
    m = static_cast<int>(mm + 3 - 12 * (mm / 10));
    j = 100 * b + dd - 4800 + mm / 10;
  } else {
    c = jdn + 32082;
    const int64_t dd = (4 * c + 3) / 1461;
    e = c - 1461 * dd / 4;
    const int64_t mm = (5 * e + 2) / 153;
    d = static_cast<int>(e - (153 * mm + 2) / 5 + 1);
    m = static_cast<int>(mm + 3 - 12 * (mm / 10));
    j = dd - 4800 + mm / 10;
  }
}
constexpr int64_t kHervorming = 2299161;  // 15 October 1582, Gregorian

int DagenIn(int m, int64_t astro, bool gregoriaans) {
  static constexpr int kDagen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m != 2) return kDagen[m - 1];
  const bool schrikkel = gregoriaans ? (astro % 4 == 0 && (astro % 100 != 0 || astro % 400 == 0))
                                     : (((astro % 4) + 4) % 4 == 0);
  return schrikkel ? 29 : 28;
}

// A complete date given in an explicit calendar, moved to the stored one.
// false when the day does not exist in that calendar.
bool NaarOpslag(Datum& d, bool gregoriaans) {
  const int j = d.JaarVeld(), m = d.MaandVeld(), dag = d.DagVeld();
  if (j < 1 || j > 16380 || m < 1 || m > 12 || dag < 1 || dag > 31) return true;
  const int64_t astro = d.IsVoorChristus() ? 1 - j : j;
  if (dag > DagenIn(m, astro, gregoriaans)) return false;
  const int64_t jdn = gregoriaans ? JdnGregoriaans(astro, m, dag) : JdnJuliaans(astro, m, dag);
  int64_t nj;
  int nm, nd;
  UitJdn(jdn, jdn >= kHervorming, nj, nm, nd);
  const bool bc = nj < 1;
  const int64_t jaar = bc ? 1 - nj : nj;
  if (jaar < 1 || jaar > 16380) return true;
  d.SetJaar(static_cast<int>(jaar));
  d.SetVoorChristus(bc);
  d.SetMaand(nm);
  d.SetDag(nd);
  return true;
}

struct Kwal {
  std::string_view woord;
  DatumKwalificatie k;
};
constexpr Kwal kKwalificaties[] = {
    {"FROM", DatumKwalificatie::Geen},     {"TO", DatumKwalificatie::Geen},
    {"BEF", DatumKwalificatie::Voor},      {"VOOR", DatumKwalificatie::Voor},
    {"<", DatumKwalificatie::Voor},        {"AFT", DatumKwalificatie::Na},
    {"NA", DatumKwalificatie::Na},         {">", DatumKwalificatie::Na},
    {"ABT", DatumKwalificatie::Omstreeks}, {"CAL", DatumKwalificatie::Omstreeks},
    {"EST", DatumKwalificatie::Omstreeks}, {"CIRCA", DatumKwalificatie::Omstreeks},
    {"CA", DatumKwalificatie::Omstreeks},  {"ROND", DatumKwalificatie::Omstreeks},
    {"~", DatumKwalificatie::Omstreeks},   {"\xB1", DatumKwalificatie::Omstreeks},
};

bool IsSleutelTeken(char c) {
  return IsLetter(c) || c == '<' || c == '>' || c == '~' || c == '\xB1';
}

// Position of a keyword standing as a word of its own, or npos.
size_t ZoekWoord(std::string_view s, std::string_view woord) {
  for (size_t p = s.find(woord); p != std::string_view::npos; p = s.find(woord, p + 1)) {
    const bool voor = p > 0 && IsLetter(s[p - 1]);
    const size_t eind = p + woord.size();
    const bool na = eind < s.size() && IsLetter(s[eind]);
    if (!voor && !na) return p;
  }
  return std::string_view::npos;
}

std::string_view Achter(std::string_view s, size_t p, size_t lengte) {
  const size_t van = p + lengte + 1;
  return van >= s.size() ? std::string_view() : s.substr(van);
}

DatumBegrip Slechtste(DatumBegrip a, DatumBegrip b) { return a > b ? a : b; }

}  // namespace

bool JaarBekend(Datum d) {
  const int j = d.JaarVeld();
  return j != 0 && j != kJaarVraag && j != kJaarNietGegeven;
}

std::string MonthText(bool met_dag, int maand) {
  if (maand >= 1 && maand <= 12) return kMaanden[maand - 1];
  if (maand == kMaandNietGegeven) return met_dag ? "EMPTY" : "";
  if (maand == 0 || maand == kMaandVraag || maand == 15) return "UNKNOWN";
  return "";
}

bool IsJuliaans(Datum d) {
  if (!JaarBekend(d) || d.JaarCode() < 2) return false;
  if (d.IsVoorChristus()) return true;
  const int j = d.JaarVeld(), m = d.MaandVeld(), dag = d.DagVeld();
  if (j < 1582) return true;
  if (j > 1582 || m < 1 || m > 12) return false;
  return m < 10 || (m == 10 && dag >= 1 && dag < 15);
}

bool DateText(Datum d, bool strict, std::string& uit) {
  Begin(d, uit);
  if (!strict) {
    Ruw(d, uit);
    return true;
  }
  const int m = d.MaandVeld(), dag = d.DagVeld();
  const bool maand_ok = (m >= 1 && m <= 12) || m == kMaandNietGegeven;
  // A DATE line holds GEDCOM words only: no "UNKNOWN", no day without month.
  if (!maand_ok || !JaarBekend(d)) return false;
  if (dag >= 1 && dag <= 31 && m == kMaandNietGegeven) return false;
  if (IsJuliaans(d)) Voeg(uit, "@#DJULIAN@");
  if (dag >= 1 && dag <= 31) Voeg(uit, std::to_string(dag));
  if (m >= 1 && m <= 12) Voeg(uit, kMaanden[m - 1]);
  Jaar(d, uit);
  return true;
}

bool DateTextLoose(Datum d, std::string& uit) {
  uit.clear();
  if (!JaarBekend(d)) return false;
  if (d.MaandVeld() == 0 || d.MaandVeld() > 12) {
    d.SetMaand(kMaandNietGegeven);
    d.SetDag(kDagNietGegeven);
  }
  if (d.DagVeld() == 0 || d.DagVeld() > 31) d.SetDag(kDagNietGegeven);
  Begin(d, uit);
  if (IsJuliaans(d)) Voeg(uit, "@#DJULIAN@");
  Ruw(d, uit);
  return true;
}

bool IsIncompleteDate(Datum d) {
  const int dag = d.DagVeld(), m = d.MaandVeld();
  if (dag == 0 || dag == kDagVraag || m == 0 || m == kMaandVraag || !JaarBekend(d)) return true;
  return m == kMaandNietGegeven && dag != kDagNietGegeven;
}

namespace {

// The first eight bytes of a word in one number: a token is then held
// against all month words without a string compare for each.
constexpr uint64_t PakMaand(std::string_view w) {
  uint64_t v = 0;
  for (size_t i = 0; i < w.size() && i < 8; ++i)
    v |= uint64_t{static_cast<unsigned char>(w[i])} << (8 * i);
  return v;
}

struct MaandWoord {
  std::string_view woord;
  int maand;
  uint64_t pak = PakMaand(woord);
};
// clang-format off
constexpr MaandWoord kMaandWoorden[] = {
    {"JAN", 1}, {"1", 1}, {"01", 1}, {"JANUARI", 1}, {"JANUARY", 1},
    {"FEB", 2}, {"2", 2}, {"02", 2}, {"FEBRUARI", 2}, {"FEBRUARY", 2},
    {"MAR", 3}, {"3", 3}, {"03", 3}, {"MARCH", 3}, {"MRT", 3}, {"MAART", 3}, {"MAA", 3},
    {"APR", 4}, {"4", 4}, {"04", 4}, {"APRIL", 4},
    {"MAY", 5}, {"5", 5}, {"05", 5}, {"MEI", 5},
    {"JUN", 6}, {"6", 6}, {"06", 6}, {"JUNE", 6}, {"JUNI", 6},
    {"JUL", 7}, {"7", 7}, {"07", 7}, {"JULY", 7}, {"JULI", 7},
    {"AUG", 8}, {"8", 8}, {"08", 8}, {"AUGUST", 8}, {"AUGUSTUS", 8},
    {"SEP", 9}, {"9", 9}, {"09", 9}, {"SEPTEMBER", 9},
    {"OCT", 10}, {"10", 10}, {"OCTOBER", 10}, {"OKT", 10}, {"OKTOBER", 10},
    {"NOV", 11}, {"11", 11}, {"NOVEMBER", 11},
    {"DEC", 12}, {"12", 12}, {"DECEMBER", 12},
};
// clang-format on

}  // namespace

int ParseMonth(std::string_view t, bool* benaderd) {
  const uint64_t pak = PakMaand(t);
  for (const MaandWoord& w : kMaandWoorden) {
    if (w.pak == pak && t == w.woord) return w.maand;
  }
  if (t == "0" || t == "00" || t == "EMPTY") return kMaandNietGegeven;
  if (t != "UNKNOWN" && benaderd) *benaderd = true;
  return kMaandVraag;
}

namespace {

// The value of a run of digits, held at 16382 once it passes 16381; -1 for
// a text that holds anything else.
int Cijferwaarde(std::string_view t) {
  if (t.empty()) return -1;
  int waarde = 0;
  for (const char c : t) {
    if (!IsCijfer(c)) return -1;
    waarde = std::min(waarde * 10 + (c - '0'), kJaarNietGegeven);
  }
  return waarde;
}

}  // namespace

int VolgendJaar(std::string_view links, std::string_view rechts) {
  const int jaar = Cijferwaarde(links), deel = Cijferwaarde(rechts);
  if (jaar < 1 || jaar >= 16380 || deel < 0) return 0;
  const int volgend = jaar + 1;
  // The second part gives the last digits of the year after, or all of it.
  int mod = 1;
  for (size_t i = 0; i < rechts.size() && mod <= volgend; ++i) mod *= 10;
  const bool noemt = mod > volgend ? deel == volgend : deel == volgend % mod;
  return noemt ? volgend : 0;
}

int ParseYear(std::string_view t, bool* benaderd) {
  if (t.empty()) return 0;
  if (const size_t streep = t.find('/'); streep != std::string_view::npos) {
    const std::string_view links = t.substr(0, streep), rechts = t.substr(streep + 1);
    if (benaderd) *benaderd = true;
    const int jaar = Cijferwaarde(links);
    if (jaar < 1 || jaar > 16380) return kJaarVraag;
    // "1637/36" names no year after 1637: the year as it stands.
    const int later = VolgendJaar(links, rechts);
    return later != 0 ? later : jaar;
  }
  const int waarde = Cijferwaarde(t);
  if (waarde >= 0 && waarde <= 16380) return waarde;
  // 16381 is the unknown year as this program writes it.
  if (waarde != kJaarVraag && benaderd) *benaderd = true;
  return kJaarVraag;
}

int ParseDay(std::string_view t, bool* benaderd) {
  if (t.empty()) return 0;
  int waarde = 0;
  for (const char c : t) {
    if (!IsCijfer(c)) {
      if (benaderd) *benaderd = true;
      return kDagVraag;
    }
    if (waarde <= 32) waarde = waarde * 10 + (c - '0');
  }
  if (waarde > 31) {
    if (benaderd) *benaderd = true;
    return kDagVraag;
  }
  return waarde;
}

bool TwijfelCijfer(std::string_view t) {
  size_t i = 0;
  while (i < t.size()) {
    if (!IsCijfer(t[i]) && t[i] != '?') {
      ++i;
      continue;
    }
    // A run of digits and marks.
    const size_t begin = i;
    int cijfers = 0;
    bool vraag = false, tussen = false;
    for (; i < t.size() && (IsCijfer(t[i]) || t[i] == '?'); ++i) {
      if (IsCijfer(t[i])) {
        ++cijfers;
        continue;
      }
      vraag = true;
      if (i > begin && IsCijfer(t[i - 1]) && i + 1 < t.size() && IsCijfer(t[i + 1])) tussen = true;
    }
    if (cijfers > 0 && vraag && (tussen || cijfers < 4)) return true;
  }
  return false;
}

namespace {

// A word with a "?" against or in it whose digits, the marks left out, are
// three or more ("?1189", "18?5"): a doubted year in whatever place it
// stands, since no day or month is written with so many.
bool GetwijfeldJaartal(std::string_view t) {
  if (t.find('?') == std::string_view::npos) return false;
  size_t cijfers = 0;
  for (const char c : t) {
    if (IsCijfer(c)) {
      ++cijfers;
    } else if (c != '?' && c != '/') {
      return false;
    }
  }
  return cijfers >= 3;
}

// ParseDate without its direct reading of the plain forms.
DatumBegrip VolledigeDatum(std::string_view invoer, Datum& uit) {
  const std::string h = AsciiHoofdletters(TrimBlanks(invoer));
  std::string_view s = h;
  uit = Datum();
  if (s.empty()) return DatumBegrip::Exact;
  // A date phrase is text, not a date.
  if (s.find('(') != std::string_view::npos) return DatumBegrip::NietBegrepen;
  Datum d = Datum::Maak(kJaarVraag, kMaandNietGegeven, kDagVraag);
  // The qualifier word.
  size_t p = 0;
  while (p < s.size() && IsSleutelTeken(s[p])) ++p;
  const std::string_view run = s.substr(0, p);
  bool kwalificatie = false;
  if (run == "INT") return DatumBegrip::NietBegrepen;
  for (const Kwal& k : kKwalificaties) {
    if (run == k.woord) {
      d.SetKwalificatie(k.k);
      kwalificatie = true;
    }
  }
  if (kwalificatie) {
    s = TrimBlanks(s.substr(p));
    if (s.empty()) return DatumBegrip::NietBegrepen;
  }
  // The calendar escape.
  int kalender = 0;  // 0 as stored, 1 Julian, 2 Gregorian
  if (s.substr(0, 3) == "@#D") {
    const size_t eind = s.find('@', 3);
    if (eind == std::string_view::npos) return DatumBegrip::NietBegrepen;
    const std::string_view naam = s.substr(3, eind - 3);
    if (naam == "JULIAN") {
      kalender = 1;
    } else if (naam == "GREGORIAN") {
      kalender = 2;
    } else {
      return DatumBegrip::NietBegrepen;
    }
    s = TrimBlanks(s.substr(eind + 1));
  }
  if (s.find('@') != std::string_view::npos) return DatumBegrip::NietBegrepen;
  // Tokens: runs of letters, digits and "."; a "/" between digits keeps a
  // dual year together. Separators after the last token add an empty token.
  // A "?" with a word after it stands for a part ("12 ? 1908": the month),
  // so that the words after it keep their places. A "?" against a word
  // doubts that word ("12? OCT 1850": the day) and stays in its token.
  // A fifth token already makes the text one that is not understood.
  std::array<std::string_view, 5> tokens;
  size_t aantal = 0;
  size_t i = 0;
  auto woordteken = [](char c) { return IsLetter(c) || IsCijfer(c) || c == '.'; };
  auto tegen_woord = [&](size_t k) {
    size_t a = k, b = k + 1;
    while (a > 0 && s[a - 1] == '?') --a;
    while (b < s.size() && s[b] == '?') ++b;
    return (a > 0 && woordteken(s[a - 1])) || (b < s.size() && woordteken(s[b]));
  };
  auto in_token = [&](size_t k) {
    const char c = s[k];
    if (woordteken(c)) return true;
    if (c == '?') return tegen_woord(k);
    return c == '/' && k > 0 && IsCijfer(s[k - 1]) && k + 1 < s.size() && IsCijfer(s[k + 1]);
  };
  size_t laatste = 0;  // just past the last character of a word
  for (size_t k = s.size(); k > 0 && laatste == 0; --k)
    if (in_token(k - 1)) laatste = k;
  auto vraag = [&](size_t k) { return s[k] == '?' && k + 1 < laatste; };
  while (true) {
    while (i < s.size() && !in_token(i) && !vraag(i)) ++i;
    const size_t a = i;
    if (i < s.size() && vraag(i) && !in_token(i)) {
      while (i < s.size() && s[i] == '?') ++i;
    } else {
      while (i < s.size() && in_token(i)) ++i;
    }
    tokens[aantal++] = s.substr(a, i - a);
    if (i >= s.size() || aantal > 4) break;
  }
  if (aantal > 4) return DatumBegrip::NietBegrepen;
  const bool era = aantal >= 2 && IsEra(tokens[aantal - 1]);
  bool benaderd = false;
  int jaar = kJaarVraag, maand = kMaandNietGegeven, dag = kDagVraag;
  bool nul = false;
  // One rule for a "?" against or in a word: it doubts that word. A doubted
  // year is no year, and without a year there is no date; a doubted day or
  // month is unknown (its reader takes no "?") and the other parts stay. A
  // doubted word of three or more digits is a year wherever it stands
  // ("?1189 OR 1194"), so it gives no date either.
  bool jaar_getwijfeld = false;
  auto lees_jaar = [&](std::string_view t) {
    jaar_getwijfeld = jaar_getwijfeld || (t.find('?') != std::string_view::npos &&
                                          t.find_first_not_of('?') != std::string_view::npos);
    return ParseYear(t, &benaderd);
  };
  for (size_t k = 0; k < aantal; ++k)
    if (GetwijfeldJaartal(tokens[k])) jaar_getwijfeld = true;
  switch (aantal) {
    case 1:
      jaar = lees_jaar(tokens[0]);
      nul = jaar == kJaarVraag;
      break;
    case 2:
      if (era) {
        jaar = lees_jaar(tokens[0]);
        nul = jaar == kJaarVraag;
      } else {
        maand = ParseMonth(tokens[0], &benaderd);
        jaar = lees_jaar(tokens[1]);
        nul = jaar == kJaarVraag && maand == kMaandVraag;
      }
      break;
    case 3:
      if (era) {
        maand = ParseMonth(tokens[0], &benaderd);
        jaar = lees_jaar(tokens[1]);
        nul = jaar == kJaarVraag && maand == kMaandVraag;
      } else {
        dag = ParseDay(tokens[0], &benaderd);
        maand = ParseMonth(tokens[1], &benaderd);
        jaar = lees_jaar(tokens[2]);
        nul = jaar == kJaarVraag && maand == kMaandVraag && dag == kDagVraag;
      }
      break;
    default:
      if (!era) return DatumBegrip::NietBegrepen;
      dag = ParseDay(tokens[0], &benaderd);
      maand = ParseMonth(tokens[1], &benaderd);
      jaar = lees_jaar(tokens[2]);
      nul = jaar == kJaarVraag && maand == kMaandVraag && dag == kDagVraag;
  }
  if (nul || jaar_getwijfeld) return DatumBegrip::NietBegrepen;
  d.SetJaar(jaar);
  d.SetMaand(maand);
  d.SetDag(dag);
  d.SetVoorChristus(era);
  if (kalender != 0) {
    if (!NaarOpslag(d, kalender == 2)) benaderd = true;
  }
  const int dagen = DagenInMaand(d.MaandVeld(), d.JaarVeld(), d.IsVoorChristus());
  if (d.DagVeld() >= 1 && d.DagVeld() <= 31 && dagen != 0 && dagen < d.DagVeld()) {
    d.SetDag(dagen);
    benaderd = true;
  }
  uit = d;
  return benaderd ? DatumBegrip::Benaderd : DatumBegrip::Exact;
}

}  // namespace

DatumBegrip ParseDate(std::string_view tekst, Datum& uit) {
  // A plain form holds one date, whichever end of a period it names.
  if (DatumLezing l; ParsePlainDate(tekst, l)) {
    uit = l.eerste.GetWaarde() != 0 ? l.eerste : l.tweede;
    return l.begrip;
  }
  return VolledigeDatum(tekst, uit);
}

DatumLezing ParseDatePeriod(std::string_view invoer) {
  DatumLezing l;
  const std::string h = AsciiHoofdletters(invoer);
  const std::string_view s = h;
  const size_t from = ZoekWoord(s, "FROM"), to = ZoekWoord(s, "TO");
  size_t bet = ZoekWoord(s, "BETWEEN");
  size_t bet_lengte = 7;
  if (bet == std::string_view::npos) bet = ZoekWoord(s, "BET"), bet_lengte = 3;
  const size_t en = ZoekWoord(s, "AND");
  constexpr size_t npos = std::string_view::npos;
  DatumBegrip a = DatumBegrip::Exact, b = DatumBegrip::Exact;
  // Both ends of a period or range must hold a date.
  auto eind = [](std::string_view deel, Datum& uit) {
    return TrimBlanks(deel).empty() ? DatumBegrip::NietBegrepen : VolledigeDatum(deel, uit);
  };
  if (from != npos && to != npos && from < to) {
    b = eind(Achter(s, to, 2), l.tweede);
    a = eind(Achter(s.substr(0, to), from, 4), l.eerste);
  } else if (bet != npos && en != npos && bet < en) {
    b = eind(Achter(s, en, 3), l.tweede);
    a = eind(Achter(s.substr(0, en), bet, bet_lengte), l.eerste);
  } else if (to != npos && from == npos && bet == npos && en == npos) {
    b = VolledigeDatum(s, l.tweede);
  } else if (from != npos && to == npos && bet == npos && en == npos) {
    a = VolledigeDatum(s, l.eerste);
  } else if (from == npos && to == npos && bet == npos && en == npos) {
    a = b = VolledigeDatum(s, l.eerste);
    l.tweede = l.eerste;
  } else {
    a = DatumBegrip::NietBegrepen;
  }
  l.begrip = Slechtste(a, b);
  if (l.begrip == DatumBegrip::NietBegrepen) l.eerste = l.tweede = Datum();
  return l;
}

namespace {

// A letter word in capitals, packed as PakMaand packs it; 0 for a word of
// more than eight letters.
uint64_t PakHoofdletters(std::string_view w) {
  if (w.size() > 8) return 0;
  uint64_t v = 0;
  for (size_t i = 0; i < w.size(); ++i)
    v |= uint64_t{static_cast<unsigned char>(w[i]) & 0xDFu} << (8 * i);
  return v;
}

constexpr auto kKwalificatiePak = [] {
  std::array<uint64_t, std::size(kKwalificaties)> pak{};
  for (size_t i = 0; i < pak.size(); ++i) pak[i] = PakMaand(kKwalificaties[i].woord);
  return pak;
}();

// The month of a letter word as ParseMonth reads it, 0 for one it would
// not read as it stands.
int PlainMonth(std::string_view w) {
  switch (PakHoofdletters(w)) {
    // clang-format off
    case PakMaand("JAN"): return 1;  case PakMaand("FEB"): return 2;
    case PakMaand("MAR"): return 3;  case PakMaand("APR"): return 4;
    case PakMaand("MAY"): return 5;  case PakMaand("JUN"): return 6;
    case PakMaand("JUL"): return 7;  case PakMaand("AUG"): return 8;
    case PakMaand("SEP"): return 9;  case PakMaand("OCT"): return 10;
    case PakMaand("NOV"): return 11; case PakMaand("DEC"): return 12;
    case PakMaand("UNKNOWN"): return kMaandVraag;
    // clang-format on
    default:
      break;
  }
  if (w.size() > 9) return 0;
  const std::string h = AsciiHoofdletters(w);
  bool benaderd = false;
  const int maand = ParseMonth(h, &benaderd);
  return benaderd ? 0 : maand;
}

// The value of a run of at most four digits.
int Cijfers(std::string_view w) {
  int v = 0;
  for (const char c : w) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

bool ParsePlainDate(std::string_view t, DatumLezing& uit) {
  // Up to four words between blanks, each of digits only or letters only:
  // such a word is one token of ParseDate as it stands.
  struct Woord {
    std::string_view tekst;
    bool cijfers;
  };
  std::array<Woord, 4> w;
  size_t n = 0;
  for (size_t i = 0;;) {
    while (i < t.size() && IsBlank(t[i])) ++i;
    if (i == t.size()) break;
    if (n == w.size()) return false;
    const size_t begin = i;
    const bool cijfers = IsCijfer(t[i]);
    for (; i < t.size() && !IsBlank(t[i]); ++i) {
      const char c = t[i];
      if (cijfers ? !IsCijfer(c) : !IsLetter(static_cast<char>(c & ~0x20))) return false;
    }
    w[n++] = {t.substr(begin, i - begin), cijfers};
  }
  // A qualifier word; FROM and TO give one end of a period.
  DatumKwalificatie kwalificatie = DatumKwalificatie::Geen;
  bool eerste = true, tweede = true;
  size_t k = 0;
  if (n >= 2 && !w[0].cijfers) {
    const uint64_t q = PakHoofdletters(w[0].tekst);
    for (size_t i = 0; i < std::size(kKwalificaties); ++i) {
      if (q == kKwalificatiePak[i]) {
        kwalificatie = kKwalificaties[i].k;
        k = 1;
      }
    }
    if (q == PakMaand("FROM")) tweede = false;
    if (q == PakMaand("TO")) eerste = false;
  }
  int jaar = 0, maand = kMaandNietGegeven, dag = kDagVraag;
  const Woord* r = w.data() + k;
  switch (n - k) {
    case 3:
      if (!r[0].cijfers || r[0].tekst.size() > 2) return false;
      dag = Cijfers(r[0].tekst);
      if (dag > 31) return false;
      ++r;
      [[fallthrough]];
    case 2:
      if (r[0].cijfers || (maand = PlainMonth(r[0].tekst)) == 0) return false;
      ++r;
      [[fallthrough]];
    case 1:
      if (!r[0].cijfers || r[0].tekst.size() > 4) return false;
      jaar = Cijfers(r[0].tekst);
      break;
    default:
      return false;
  }
  Datum d = Datum::Maak(jaar, maand, dag, kwalificatie);
  uit.begrip = DatumBegrip::Exact;
  if (dag >= 1 && dag <= 31) {
    const int dagen = DagenInMaand(maand, jaar, false);
    if (dagen != 0 && dagen < dag) {
      d.SetDag(dagen);
      uit.begrip = DatumBegrip::Benaderd;
    }
  }
  uit.eerste = eerste ? d : Datum();
  uit.tweede = tweede ? d : Datum();
  return true;
}

}  // namespace gedcom
