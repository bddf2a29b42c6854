// The privacy question before a list of persons leaves the program as a
// page: while the publication filter is on the user chooses whether the
// page obeys it. The question itself is a dialog of the main window, which
// installs it here. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/publicatie_filter.h"

// The question's message (Dutch; the dialog translates it).
extern const char* const kPrivacyVraagTekst;

// The answer: the page obeys the filter ("Ja"), shows everyone ("Nee"), or
// is not made at all (Escape or the question's close: nothing leaves).
enum class PrivacyKeuze { MetFilter, ZonderFilter, Gestopt };

// Asks the message. Empty (tests, no window): "Nee".
extern std::function<PrivacyKeuze(const std::string& bericht)> PrivacyVraag;

// With the filter on, the answer to the message; with the filter off the
// page ignores the filter and nothing is asked.
PrivacyKeuze VraagPrivacy(bool filterAan, const std::string& bericht = kPrivacyVraagTekst);

// The value of GeenPrivacycontrole for an answer: 0 only when the page
// obeys the filter.
uint8_t GeenControleVoor(PrivacyKeuze keuze);

// The answer in force for the life of the scope: GeenPrivacycontrole set
// for it and the page writer told that the question was settled (a page of
// persons written outside such a scope while the filter is on is refused).
class PrivacyBesluit {
 public:
  explicit PrivacyBesluit(PrivacyKeuze keuze);
  ~PrivacyBesluit();
  PrivacyBesluit(const PrivacyBesluit&) = delete;
  PrivacyBesluit& operator=(const PrivacyBesluit&) = delete;

 private:
  PrivacycontroleScope scope_;
};

// True while a PrivacyBesluit is in force.
bool PrivacyBeslist();

// Asks, then runs the report with GeenPrivacycontrole set accordingly and
// puts the switch back afterwards, also when the report throws. False, with
// the report not run, when the user stopped at the question.
bool RapportMetPrivacy(bool filterAan, const std::function<void()>& rapport);

// The three lines under "Publiceer een persoon:", translated.
struct PrivacyJarenTeksten {
  std::string geboorte;
  std::string relatie;
  std::string overlijden;
};
PrivacyJarenTeksten PrivacyJarenTekst(int32_t geboorte, int32_t relatie, int32_t overlijden,
                                      bool alleVoorwaarden);
