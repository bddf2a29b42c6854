/*
 * Decides whether a person's text, date or number passes a rule's operator. The constructor of
 * SelectieTekstTest folds the rule's value and cuts it into words once; Match then picks a
 * whole-text comparison, a search through Zoek or a begin/end check by operator token.
 * SelectieDatumTest compares dates itself and passes the containing and begin/end operators to an
 * embedded text test on the written date. Equality and order operators of text, date and number
 * all end in Vergelijking, which judges the sign of a comparison. A token that a switch does not
 * list gives false.
 */
#include "groups/selectie_operatoren.h"

#include <array>
#include <cstring>

#include "app/datum_tekst.h"
#include "app/tekst_case.h"
#include "app/tekst_compare.h"
#include "model/personen_tekst.h"

namespace {

// The values must equal the operator tokens in groups 15, 16 and 17 of the rule table. kBevat2 and
// kBevatNiet have no row there; the text test treats them as kBevat and kBevatGeen.
constexpr int16_t kGelijk = -1997, kOngelijk = -1996, kGroter = -1995, kGroterGelijk = -1994,
                  kKleiner = -1993, kKleinerGelijk = -1992, kBevat = -1991, kBevatNiet = -1990,
                  kLeeg = -1989, kNietLeeg = -1988, kBegint = -1986, kBegintNiet = -1985,
                  kEindigt = -1984, kEindigtNiet = -1983, kBevat2 = -1982, kBevatGeen = -1981,
                  kBevatAlle = -1980, kBevatReeks = -1979;

// The program's Windows-1252 upper case, as a table for the search loop.
const std::array<unsigned char, 256>& Hoofdletters() {
  static const std::array<unsigned char, 256> tabel = [] {
    std::array<unsigned char, 256> t{};
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
    for (int c = 0; c < 256; ++c) t[c] = UpperCase1252(static_cast<unsigned char>(c));
    return t;
  }();
  return tabel;
}

// Accented letters are not word characters here, so a byte such as \xE9 ends a word.
bool IsWoordteken(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string VouwAZ(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Cut at every blank; two blanks in a row leave an empty word.
std::vector<std::string> Woorden(const std::string& s) {
  std::vector<std::string> woorden;
  if (s.empty()) return woorden;
  size_t begin = 0;
  for (;;) {
    const size_t blank = s.find(' ', begin);
    // For the last word blank is npos; the length is then larger than the rest, and substr stops
    // at the end of the text.
    woorden.push_back(s.substr(begin, blank - begin));
    if (blank == std::string::npos) break;
    begin = blank + 1;
  }
  return woorden;
}

bool Vergelijking(int16_t op, int teken) {
  switch (op) {
    case kGelijk:
      return teken == 0;
    case kOngelijk:
      return teken != 0;
    case kGroter:
      return teken > 0;
    case kGroterGelijk:
      return teken >= 0;
    case kKleiner:
      return teken < 0;
    case kKleinerGelijk:
      return teken <= 0;
    default:
      return false;
  }
}

}  // namespace

SelectieTekstTest::SelectieTekstTest(std::string_view waarde, int16_t operatorToken,
                                     bool hoofdlettergevoelig, bool heleWoorden)
    : operator_(operatorToken),
      hoofdlettergevoelig_(hoofdlettergevoelig),
      heleWoorden_(heleWoorden),
      waarde_(waarde) {
  // Zoek folds only the text it searches, so the value must be in upper case already.
  gezocht_ = hoofdlettergevoelig_ ? waarde_ : UpperCaseTekst(waarde_);
  // A blank at either end makes the value one phrase: "jan piet" finds either word, "jan piet "
  // only the phrase with its blank.
  reeks_ = !gezocht_.empty() && (gezocht_.front() == ' ' || gezocht_.back() == ' ');
  woorden_ = Woorden(gezocht_);
  beginEind_ = hoofdlettergevoelig_ ? waarde_ : VouwAZ(waarde_);
}

bool SelectieTekstTest::Zoek(std::string_view tekst, std::string_view gezocht) const {
  const size_t n = gezocht.size();
  // Keeps the unsigned subtraction for laatste from wrapping, and makes an empty word unfindable.
  if (tekst.empty() || n == 0 || n > tekst.size()) return false;
  const auto& hoofd = Hoofdletters();
  const auto* t = reinterpret_cast<const unsigned char*>(tekst.data());
  const auto* g = reinterpret_cast<const unsigned char*>(gezocht.data());
  const size_t laatste = tekst.size() - n;
  for (size_t i = 0; i <= laatste; ++i) {
    size_t j = 0;
    if (hoofdlettergevoelig_) {
      while (j < n && t[i + j] == g[j]) ++j;
    } else {
      while (j < n && hoofd[t[i + j]] == g[j]) ++j;
    }
    if (j < n) continue;
    if (!heleWoorden_) return true;
    // Searching "jan" as a whole word: "Jansen" fails because an s follows, "de jan" passes at i =
    // 3 because a blank precedes and the text ends.
    const bool begin = i == 0 || (IsWoordteken(t[i]) && !IsWoordteken(t[i - 1]));
    const bool eind = i + n == tekst.size() || !IsWoordteken(t[i + n]);
    if (begin && eind) return true;
  }
  return false;
}

bool SelectieTekstTest::Bevat(std::string_view tekst) const {
  if (gezocht_.empty()) return false;
  if (reeks_) return Zoek(tekst, gezocht_);
  for (const std::string& woord : woorden_)
    if (Zoek(tekst, woord)) return true;
  return false;
}

bool SelectieTekstTest::Match(SelectieVeldTekst tekst) const {
  switch (operator_) {
    case kGelijk:
    case kOngelijk:
    case kGroter:
    case kGroterGelijk:
    case kKleiner:
    case kKleinerGelijk: {
      // The pool's text need not end in a NUL; the comparisons want one.
      const std::string kopie = tekst ? std::string(*tekst) : std::string();
      // Absent text is passed as null, so it stays distinct from empty text; kopie must live as
      // long as a.
      const char* a = tekst ? kopie.c_str() : nullptr;
      const int c = hoofdlettergevoelig_ ? CompareStrNull(a, waarde_.c_str())
                                         : CompareTextNull(a, waarde_.c_str());
      return Vergelijking(operator_, Teken(c));
    }
    case kBevat:
    case kBevat2:
      return tekst && Bevat(*tekst);
    case kBevatGeen:
    case kBevatNiet:
      // Absent text contains nothing and therefore passes.
      return !(tekst && Bevat(*tekst));
    case kLeeg:
      return !tekst || tekst->empty();
    case kNietLeeg:
      return tekst && !tekst->empty();
    case kBegint:
    case kBegintNiet:
    case kEindigt:
    case kEindigtNiet: {
      const std::string t =
          hoofdlettergevoelig_ ? std::string(tekst.value_or("")) : VouwAZ(tekst.value_or(""));
      // Text shorter than the value yields the whole text, which then differs: "jan" against
      // "jansen" compares three characters with six.
      const size_t n = std::min(beginEind_.size(), t.size());
      const bool begin = operator_ == kBegint || operator_ == kBegintNiet;
      const std::string_view deel =
          begin ? std::string_view(t).substr(0, n) : std::string_view(t).substr(t.size() - n);
      const bool gelijk = deel == beginEind_;
      return (operator_ == kBegint || operator_ == kEindigt) ? gelijk : !gelijk;
    }
    case kBevatAlle:
      if (!tekst) return false;
      // With an empty value there are no words, so text that is present passes.
      for (const std::string& woord : woorden_)
        if (!Zoek(*tekst, woord)) return false;
      return true;
    case kBevatReeks:
      return tekst && Zoek(*tekst, gezocht_);
    default:
      return false;
  }
}

bool MatchTekst(SelectieVeldTekst veld, std::string_view waarde, int16_t operatorToken,
                bool hoofdlettergevoelig, bool heleWoorden) {
  return SelectieTekstTest(waarde, operatorToken, hoofdlettergevoelig, heleWoorden).Match(veld);
}

bool MatchTekst(const std::string& veld, const std::string& waarde, int16_t operatorToken,
                bool hoofdlettergevoelig, bool heleWoorden) {
  // Wrapping veld selects the overload above; passing the string itself would call this function
  // again.
  return MatchTekst(SelectieVeldTekst(veld), waarde, operatorToken, hoofdlettergevoelig,
                    heleWoorden);
}

SelectieDatumTest::SelectieDatumTest(Datum vergelijk, std::string_view waarde,
                                     int16_t operatorToken)
    : vergelijk_(vergelijk),
      operator_(operatorToken),
      tekst_(waarde, operatorToken, false, false) {}

bool SelectieDatumTest::Match(Datum datum) const {
  const bool leeg = datum.GetWaarde() == 0;
  switch (operator_) {
    case kGelijk:
    case kOngelijk:
    case kGroter:
    case kGroterGelijk:
    case kKleiner:
    case kKleinerGelijk:
      // An empty date fails all six comparisons, kOngelijk included.
      return !leeg && Vergelijking(operator_, Teken(CompareDatum(datum, vergelijk_)));
    case kLeeg:
      return leeg;
    case kNietLeeg:
      return !leeg;
    case kBevat:
    case kBegint:
    case kBegintNiet:
    case kEindigt:
    case kEindigtNiet:
    case kBevatGeen:
    case kBevatAlle:
    case kBevatReeks:
      return tekst_.Match(SelectieVeldTekst(DatumToTekst(datum, 0, false)));
    default:
      return false;
  }
}

bool MatchGetal(int32_t persoonWaarde, int32_t regelWaarde, int16_t operatorToken) {
  // Comparing instead of subtracting avoids overflow with large numbers of opposite sign.
  const int teken = persoonWaarde < regelWaarde ? -1 : (persoonWaarde > regelWaarde ? 1 : 0);
  return Vergelijking(operatorToken, teken);
}
