#include "app/datum_parser.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/kalender.h"

namespace {

constexpr size_t kMaxWoord = 63;  // longer words and digit runs are cut
constexpr int kMaxTokens = 4;     // collected before a compact date ends the reading
constexpr int kTokenRuimte = kMaxTokens - 1 + 3;
constexpr int64_t kGetalPlafond = 999999999;  // keeps long digit runs from overflowing
constexpr int kOnbekend = -1;                 // a part not yet found

struct Token {
  int32_t waarde = 0;
  bool vraag = false;
  bool dag = false;
  bool maand = false;
  bool jaar = false;
  bool kwal = false;
  bool woord = false;  // a month word, not a number

  bool ZekerDag() const { return dag && !maand && !jaar && !vraag && !kwal; }
  bool ZekereMaand() const { return maand && !dag && !jaar && !vraag && !kwal; }
  bool ZekerJaar() const { return jaar && !dag && !maand && !vraag && !kwal; }
};

Token Kwalificatie(DatumKwalificatie k) {
  Token t;
  t.kwal = true;
  t.waarde = static_cast<int32_t>(k);
  return t;
}

bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsCijfer(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int32_t Getal(std::string_view cijfers) {
  int64_t n = 0;
  for (char c : cijfers) {
    n = n * 10 + (c - '0');
    if (n > kGetalPlafond) return static_cast<int32_t>(kGetalPlafond);
  }
  return static_cast<int32_t>(n);
}

// The month names in the order they are tried.
constexpr struct {
  const char* naam;
  int maand;
} kMaandNamen[] = {{"januari", 1},  {"january", 1},  {"februari", 2},  {"february", 2},
                   {"maart", 3},    {"mrt", 3},      {"march", 3},     {"april", 4},
                   {"mei", 5},      {"may", 5},      {"juni", 6},      {"june", 6},
                   {"juli", 7},     {"july", 7},     {"augustus", 8},  {"september", 9},
                   {"oktober", 10}, {"october", 10}, {"november", 11}, {"december", 12}};

bool IsKwalificatieWoord(const std::string& w, DatumKwalificatie& k) {
  if (w == "voor") {
    k = DatumKwalificatie::Voor;
    return true;
  }
  if (w == "na") {
    k = DatumKwalificatie::Na;
    return true;
  }
  for (const char* o : {"ca", "ca.", "omstreeks", "circa", "rond", "ongeveer", "abt", "about"}) {
    if (w == o) {
      k = DatumKwalificatie::Omstreeks;
      return true;
    }
  }
  return false;
}

}  // namespace

unsigned char VouwAccent(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c < 0x80) return c;
  if ((c >= 0xC0 && c <= 0xC6) || (c >= 0xE0 && c <= 0xE6)) return 'a';
  if (c == 0xA9 || c == 0xC7 || c == 0xE7) return 'c';
  if (c == 0xF0) return 'd';
  if (c == 0x80 || (c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) return 'e';
  if (c == 0xA1 || (c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return 'i';
  if (c == 0xA3) return 'l';
  if (c == 0xD1 || c == 0xF1) return 'n';
  if (c == 0x8C || c == 0x9C || c == 0xB0 || (c >= 0xD2 && c <= 0xD6) || c == 0xD8 ||
      (c >= 0xF2 && c <= 0xF6) || c == 0xF8)
    return 'o';
  if (c == 0xD0 || c == 0xDE || c == 0xFE) return 'p';
  if (c == 0xAE) return 'r';
  if (c == 0xDF) return 's';
  if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return 'u';
  if (c == 0x9F || c == 0xDD || c == 0xFD || c == 0xFF) return 'y';
  if (c == 0xBF) return '?';
  return c;
}

int MaandNummer(std::string_view woord) {
  if (woord.empty()) return -1;
  const unsigned char eerste = static_cast<unsigned char>(woord[0]);
  if (IsCijfer(eerste)) {
    size_t n = 0;
    while (n < woord.size() && IsCijfer(static_cast<unsigned char>(woord[n]))) ++n;
    return Getal(woord.substr(0, n));
  }
  if (eerste == '?') return 13;
  for (const auto& n : kMaandNamen) {
    const std::string_view naam(n.naam);
    const size_t len = std::min(woord.size(), naam.size());
    bool gelijk = true;
    for (size_t i = 0; i < len && gelijk; ++i) {
      unsigned char c = static_cast<unsigned char>(woord[i]);
      if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      gelijk = c == static_cast<unsigned char>(naam[i]);
    }
    if (gelijk) return n.maand;
  }
  return -1;
}

namespace {

// A character that carries part of a date: skipped as a separator, it is a
// part left unread.
bool DraagtDatum(unsigned char c) {
  return c == '?' || c == '<' || c == '>' || c == '~' || c == 0xB1 || IsCijfer(c) ||
         IsLetter(VouwAccent(c));
}

// A word read whole as a month: at least three letters, the start of a
// month name ("sept", "mrt"); a shorter or longer word only resembles one.
bool HeleMaand(const std::string& woord) {
  if (woord.size() < 3) return false;
  for (const auto& n : kMaandNamen) {
    if (std::string_view(n.naam).substr(0, woord.size()) == woord) return true;
  }
  return false;
}

// A year typed as a number and within what the field can name.
bool GetalJaar(const Token& t) {
  return !t.vraag && !t.kwal && !t.woord && t.waarde >= 1 && t.waarde <= 16380;
}

// The parser of the Part, and beside it whether every word and number of
// the text went into the date once, within its range. With jmd a text that
// starts with four digits is read year, month, day.
GetypteDatum Lees(std::string_view tekst, bool jmd) {
  GetypteDatum uit;
  if (tekst.empty()) return uit;
  std::array<Token, kTokenRuimte> tokens{};
  int aantal = 0;
  bool bc = false;
  bool heel = true;
  bool jaarEerst = false;  // jmd and the text began with a four-digit year
  size_t pos = 0;
  const size_t eind = tekst.size();
  auto teken = [&](size_t i) { return static_cast<unsigned char>(tekst[i]); };
  auto sla_blanco_over = [&] {
    while (pos < eind && tekst[pos] == ' ') ++pos;
  };

  switch (teken(0)) {
    case '<':
      tokens[aantal++] = Kwalificatie(DatumKwalificatie::Voor);
      break;
    case '>':
      tokens[aantal++] = Kwalificatie(DatumKwalificatie::Na);
      break;
    case 0xB1:
    case '~':
      tokens[aantal++] = Kwalificatie(DatumKwalificatie::Omstreeks);
      break;
    default:
      break;
  }
  if (aantal > 0) {
    ++pos;
    sla_blanco_over();
  }
  if (pos < eind && tekst[pos] == '-') {
    bc = true;
    ++pos;
    sla_blanco_over();
  }
  sla_blanco_over();
  if (pos >= eind) return uit;

  auto eerder = [&](auto zeker) {
    for (int i = 0; i < aantal; ++i)
      if ((tokens[i].*zeker)()) return true;
    return false;
  };
  auto alleenKwalificaties = [&] {
    for (int i = 0; i < aantal; ++i)
      if (!tokens[i].kwal) return false;
    return true;
  };
  while (pos < eind && aantal < kMaxTokens) {
    const unsigned char c = teken(pos);
    if (c == '?') {
      Token t;
      t.vraag = true;
      tokens[aantal++] = t;
      ++pos;
    } else if (IsLetter(VouwAccent(c))) {
      std::string woord;
      while (pos < eind && IsLetter(VouwAccent(teken(pos)))) {
        if (woord.size() < kMaxWoord) woord += static_cast<char>(VouwAccent(teken(pos)));
        ++pos;
      }
      DatumKwalificatie k{};
      if (IsKwalificatieWoord(woord, k)) {
        tokens[aantal++] = Kwalificatie(k);
      } else {
        for (int i = 0; i < aantal; ++i) tokens[i].maand = false;
        Token t;
        t.maand = true;
        t.woord = true;
        t.waarde = MaandNummer(woord);
        if (!HeleMaand(woord)) heel = false;
        tokens[aantal++] = t;
      }
    } else {
      const size_t begin = pos;
      while (pos < eind && IsCijfer(teken(pos))) ++pos;
      const std::string_view cijfers = tekst.substr(begin, std::min(pos - begin, kMaxWoord));
      if (cijfers.size() > 4) {
        // A compact date DDMMY...: it ends the reading.
        Token dag;
        dag.dag = true;
        dag.waarde = Getal(cijfers.substr(0, 2));
        Token maand;
        maand.maand = true;
        maand.waarde = Getal(cijfers.substr(2, 2));
        Token jaar;
        jaar.jaar = true;
        jaar.waarde = Getal(cijfers.substr(4));
        tokens[aantal++] = dag;
        tokens[aantal++] = maand;
        tokens[aantal++] = jaar;
        break;
      }
      Token t;
      t.waarde = Getal(cijfers);
      if (jmd && cijfers.size() == 4 && alleenKwalificaties()) {
        jaarEerst = true;
        t.jaar = true;
      } else if (jaarEerst && !eerder(&Token::ZekereMaand)) {
        t.maand = true;
      } else if (jaarEerst && !eerder(&Token::ZekerDag)) {
        t.dag = true;
      } else if (t.waarde > 31) {
        t.jaar = true;
        for (int i = 0; i < aantal; ++i) tokens[i].jaar = false;
      } else if (t.waarde >= 13) {
        t.dag = true;
        t.jaar = !eerder(&Token::ZekerJaar);
      } else {
        t.dag = true;
        t.maand = !eerder(&Token::ZekereMaand);
        t.jaar = !eerder(&Token::ZekerJaar);
      }
      tokens[aantal++] = t;
    }
    while (pos < eind && teken(pos) != '?' && !IsAsciiLetter(teken(pos)) && !IsCijfer(teken(pos))) {
      if (DraagtDatum(teken(pos))) heel = false;
      ++pos;
    }
  }
  // What the reading left: a fifth part, or anything after a compact date.
  for (size_t i = pos; i < eind; ++i) {
    if (DraagtDatum(teken(i))) heel = false;
  }

  int dag = kOnbekend;
  int maand = kOnbekend;
  int jaar = kOnbekend;
  bool dagGetypt = false;    // the day came from a number, not a "?"
  bool maandGetypt = false;  // the month came from a number or a word
  DatumKwalificatie kwal = DatumKwalificatie::Geen;
  if (aantal == 1) {
    jaar = tokens[0].waarde;
    heel = heel && GetalJaar(tokens[0]);
  } else if (aantal == 2 && tokens[0].kwal) {
    kwal = static_cast<DatumKwalificatie>(tokens[0].waarde);
    jaar = tokens[1].waarde;
    heel = heel && GetalJaar(tokens[1]);
  } else {
    bool kwalGezet = false;
    // A part given twice keeps the last, and the first is lost.
    auto zet = [&](int& deel, int waarde) {
      if (deel != kOnbekend) heel = false;
      deel = waarde;
    };
    for (int i = 0; i < aantal; ++i) {
      const Token& t = tokens[i];
      if (t.kwal) {
        if (kwalGezet) heel = false;
        kwalGezet = true;
        kwal = static_cast<DatumKwalificatie>(t.waarde);
      } else if (t.ZekerDag()) {
        zet(dag, t.waarde);
        dagGetypt = true;
      } else if (t.ZekereMaand()) {
        zet(maand, t.waarde);
        maandGetypt = true;
      } else if (t.ZekerJaar()) {
        zet(jaar, t.waarde);
        heel = heel && GetalJaar(t);
      } else if (dag == kOnbekend && t.dag) {
        dag = t.waarde;
        dagGetypt = true;
      } else if (maand == kOnbekend && t.maand) {
        maand = t.waarde;
        maandGetypt = true;
      } else if (jaar == kOnbekend && t.jaar) {
        jaar = t.waarde;
        heel = heel && GetalJaar(t);
      } else {
        // Only a "?" stands for an unknown part; a number or word that ends
        // here, or finds no part left, was not read.
        if (!t.vraag) heel = false;
        if (dag == kOnbekend) {
          dag = kDagVraag;
        } else if (maand == kOnbekend) {
          maand = kMaandVraag;
        } else if (jaar == kOnbekend) {
          jaar = kJaarVraag;
        } else {
          heel = false;
        }
      }
    }
  }

  if (maandGetypt && (maand < 1 || maand > 12)) heel = false;
  if (maand > 14) maand = 13;
  if (dag >= 1 && dag <= 31 && maand >= 1 && maand <= 12) {
    const int dagen = DagenInMaand(maand, jaar, bc);
    if (dag > dagen) heel = false;
    dag = std::min(dag, dagen);
  }
  if (dagGetypt && (dag < 1 || dag > 31)) heel = false;
  // A day or year beyond what its field can name is an unreadable part, not
  // another date: stored modulo the field width, day 70 would become the
  // 6th and the year 40000 the year 7232.
  if (dag > 31) dag = kDagVraag;
  if (jaar > 16380) jaar = kJaarVraag;
  if (jaar == kOnbekend) jaar = kJaarNietGegeven;
  if (maand == kOnbekend) maand = kMaandNietGegeven;
  if (dag == kOnbekend) dag = kDagNietGegeven;
  if (jaar > 16380 && maand > 12 && dag > 31) return uit;
  uit.datum.SetJaar(jaar);
  uit.datum.SetVoorChristus(bc);
  uit.datum.SetMaand(maand);
  uit.datum.SetDag(dag);
  uit.datum.SetKwalificatie(kwal);
  uit.heel = heel;
  return uit;
}

}  // namespace

Datum TekstToDatum(std::string_view tekst) { return Lees(tekst, false).datum; }

GetypteDatum LeesGetypteDatum(std::string_view tekst) { return Lees(tekst, true); }
