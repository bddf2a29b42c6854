#include "groups/selectie.h"

#include <algorithm>
#include <array>

#include "app/log.h"
#include "model/stamboom.h"

namespace {

// Field tokens whose value depends on other persons.
constexpr std::array<int32_t, 14> kRelatieVelden = {71,  89,  93,  95,  273, 278,  279,
                                                    280, 281, 282, 283, 284, -985, -984};

constexpr uint8_t kSelectieRegel = 1;

}  // namespace

Selectie::Selectie(Stamboom* boom, uint32_t groepId) : boom_(boom) {
  if (boom_) boom_->GetCondities(groepId, condities_);
}

bool Selectie::KanBeoordelen() const {
  // No rule can be evaluated yet; a group without rules needs none.
  return std::none_of(condities_.begin(), condities_.end(),
                      [](const Conditie& c) { return c.kind == kSelectieRegel; });
}

bool Selectie::IsMatch(const PERSOON_REC&) const { return KanBeoordelen(); }

bool Selectie::HasRelatieVelden() const {
  return std::any_of(condities_.begin(), condities_.end(), [](const Conditie& c) {
    return std::find(kRelatieVelden.begin(), kRelatieVelden.end(), c.token2) !=
           kRelatieVelden.end();
  });
}

bool MatchTekst(const std::string&, const std::string&, int16_t, bool, bool) { return false; }

void Selectie::MakeVerwantenGroep(int) {
  WriteLog("Nog niet gebouwd: Selectie::MakeVerwantenGroep");
}
