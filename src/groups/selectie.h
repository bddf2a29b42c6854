// The evaluator of a group's selection rules, as the model calls it when a
// person changes. This is the minimal stand-in until the selection
// language is built: it copies the group's conditions and judges only a
// group without selection rules (which every person matches); for a group
// with rules it says that it cannot judge, so that callers leave the
// stored members alone. It reports no rule text as matching. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "groups/selectie_criterium.h"
#include "records/conditie.h"
#include "records/persoon_rec.h"

class Stamboom;

class Selectie {
 public:
  // Copies the conditions of the group (Stamboom::GetCondities).
  Selectie(Stamboom* boom, uint32_t groepId);
  // No conditions: the tree search adds its one rule.
  explicit Selectie(Stamboom* boom) : boom_(boom) {}
  void AddCriterium(const SelectieCriterium& regel);

  // Whether IsMatch can decide for this group's rules. When it cannot,
  // IsMatch's answer means nothing and a membership must stay as it is.
  bool KanBeoordelen() const;
  // Whether the person satisfies every selection rule of the group;
  // conditions of other kinds take no part.
  bool IsMatch(const PERSOON_REC& persoon) const;
  // Whether a rule reads a field whose value depends on other persons.
  bool HasRelatieVelden() const;

  const std::vector<Conditie>& Condities() const { return condities_; }

  // Builds the members of the group's relatives conditions (modus 0: all).
  // A stand-in that only logs until the selection language is built.
  void MakeVerwantenGroep(int modus);

 private:
  Stamboom* boom_;
  std::vector<Conditie> condities_;
};

// The search condition of a rule: kind 1, group 0, the default relatives
// part (first byte 1, degree 3).
Conditie ZoekConditie(const SelectieCriterium& regel);
// The readable text of a condition. A stand-in until the rule vocabulary is
// built: the rule's value in quotes.
std::string ConditieToTekst(const Conditie& conditie);

// Whether a field text satisfies a text operator against a rule's value.
bool MatchTekst(const std::string& veld, const std::string& waarde, int16_t operatorToken,
                bool hoofdlettergevoelig, bool heleWoorden);
