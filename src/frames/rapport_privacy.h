// The privacy question before a list of persons leaves the program as a
// page: while the publication filter is on the user chooses whether the
// page obeys it. The question itself is a dialog of the main window, which
// installs it here. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The question's message (Dutch; the dialog translates it).
extern const char* const kPrivacyVraagTekst;

// Asks the message; true for "Ja". Empty (tests, no window): "Nee".
extern std::function<bool(const std::string& bericht)> PrivacyVraag;

// The value of GeenPrivacycontrole for a report run: with the filter on the
// question decides (Yes obeys the filter: 0; No or a cancel: 1); with the
// filter off the report ignores it (1).
uint8_t GeenControleVoorRapport(bool filterAan);

// Asks, then runs the report with GeenPrivacycontrole set accordingly and
// puts the switch back afterwards, also when the report throws.
void RapportMetPrivacy(bool filterAan, const std::function<void()>& rapport);

// The three lines under "Publiceer een persoon:", translated.
struct PrivacyJarenTeksten {
  std::string geboorte;
  std::string relatie;
  std::string overlijden;
};
PrivacyJarenTeksten PrivacyJarenTekst(int32_t geboorte, int32_t relatie, int32_t overlijden,
                                      bool alleVoorwaarden);
