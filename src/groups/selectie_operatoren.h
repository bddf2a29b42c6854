// The operators of the selection language: the text, date and number tests
// that compare a person's value with a rule's value. A text rule is
// prepared once (value folded, cut into words) and then tested against
// many persons. Pure functions; safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/datum.h"

// Absent text (a text id of 0 or one its pool lacks): std::nullopt.
using SelectieVeldTekst = std::optional<std::string_view>;

class SelectieTekstTest {
 public:
  SelectieTekstTest() = default;
  SelectieTekstTest(std::string_view waarde, int16_t operatorToken, bool hoofdlettergevoelig,
                    bool heleWoorden);
  bool Match(SelectieVeldTekst tekst) const;

 private:
  bool Zoek(std::string_view tekst, std::string_view gezocht) const;
  bool Bevat(std::string_view tekst) const;

  int16_t operator_ = 0;
  bool hoofdlettergevoelig_ = false;
  bool heleWoorden_ = false;
  bool reeks_ = false;  // the value is searched as one phrase
  std::string waarde_;
  std::string gezocht_;               // the value, folded for the buffer search
  std::vector<std::string> woorden_;  // the folded value cut at every blank
  std::string beginEind_;             // the value with A-Z folded for begins/ends
};

// Whether a field text passes the text operator against a rule's value.
bool MatchTekst(const std::string& veld, const std::string& waarde, int16_t operatorToken,
                bool hoofdlettergevoelig, bool heleWoorden);
bool MatchTekst(SelectieVeldTekst veld, std::string_view waarde, int16_t operatorToken,
                bool hoofdlettergevoelig, bool heleWoorden);

// A date rule: the comparison date and, for the text operators, the text
// test on the date written numerically.
class SelectieDatumTest {
 public:
  SelectieDatumTest() = default;
  SelectieDatumTest(Datum vergelijk, std::string_view waarde, int16_t operatorToken);
  bool Match(Datum datum) const;

 private:
  Datum vergelijk_;
  int16_t operator_ = 0;
  SelectieTekstTest tekst_;
};

// Signed comparison of the person's number with the rule's.
bool MatchGetal(int32_t persoonWaarde, int32_t regelWaarde, int16_t operatorToken);
