/*
 * Builds selection rules and keeps their value text in a fixed array of bytes, padded with zeros.
 * Text is written through SetWaarde, which cuts it to the limit and logs that, and is read back
 * through Waarde.
 */
#include "groups/selectie_criterium.h"

#include <algorithm>
#include <cstring>

#include "app/log.h"

namespace {
constexpr int16_t kIsLeeg = -1989;
constexpr int16_t kIsNietLeeg = -1988;
}  // namespace

SelectieCriterium::SelectieCriterium(int32_t rubriek_, int32_t veld_, int16_t operatorToken_,
                                     std::string_view waarde_, bool hoofdlettergevoelig,
                                     bool heleWoorden)
    : rubriek(rubriek_), veld(veld_), operatorToken(operatorToken_) {
  // The two emptiness operators compare with nothing, so a text passed along with them is dropped.
  if (operatorToken != kIsLeeg && operatorToken != kIsNietLeeg) SetWaarde(waarde_);
  SetVlaggen(hoofdlettergevoelig, heleWoorden);
}

SelectieCriterium SelectieCriterium::Leeg() {
  SelectieCriterium r;
  r.operatorToken = kGeenOperator;
  return r;
}

SelectieCriterium SelectieCriterium::Zoekregel() { return {-980, -983, -1991, {}, false, false}; }

std::string_view SelectieCriterium::Waarde() const {
  // The bounded length keeps the read inside the array even without a closing zero. The view
  // points into this rule and must not outlive it.
  return {waarde.data(), strnlen(waarde.data(), waarde.size())};
}

void SelectieCriterium::SetWaarde(std::string_view tekst) {
  waarde.fill('\0');
  if (tekst.size() > kWaardeMax) {
    // Cut at the byte limit; a rule text is one line, so no character is
    // split that matters more than another.
    WriteLog("Selectieregel: waarde van " + std::to_string(tekst.size()) + " tekens afgekort tot " +
             std::to_string(kWaardeMax));
    tekst = tekst.substr(0, kWaardeMax);
  }
  std::copy(tekst.begin(), tekst.end(), waarde.begin());
}
