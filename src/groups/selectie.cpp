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

Conditie ZoekConditie(const SelectieCriterium& regel) {
  Conditie c;
  c.kind = kSelectieRegel;
  c.token1 = static_cast<uint32_t>(regel.rubriek);
  c.token2 = regel.veld;
  c.operatorToken = regel.operatorToken;
  const size_t n = std::min(regel.waarde.size(), c.text.size() - 1);
  std::copy_n(regel.waarde.begin(), n, c.text.begin());
  c.number = regel.getal;
  c.textFlags = static_cast<uint8_t>((regel.hoofdlettergevoelig ? 1 : 0) | (regel.heleWoorden ? 2 : 0));
  c.keuze.composition1 = 1;
  c.keuze.degree = 3;
  return c;
}

void Selectie::AddCriterium(const SelectieCriterium& regel) {
  condities_.push_back(ZoekConditie(regel));
}

std::string ConditieToTekst(const Conditie& conditie) {
  const auto eind = std::find(conditie.text.begin(), conditie.text.end(), '\0');
  return "\"" + std::string(conditie.text.begin(), eind) + "\"";
}

bool MatchTekst(const std::string&, const std::string&, int16_t, bool, bool) { return false; }

