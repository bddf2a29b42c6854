// The rule editor without widgets: three cascading lists (rubriek, field,
// operator or list value) fed from the rule vocabulary, a value text and two
// flags, with the rule that decides which of them are shown and whether
// the rule is complete. The window frame mirrors this state into its
// controls. A rule that cannot be loaded whole, or a value that cannot be
// read, never leaves a rule half made: the editor then stands as for the
// empty rule, or keeps OK disabled. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "groups/selectie_criterium.h"
#include "groups/selectie_regel.h"

class SelectieEditor {
 public:
  // The empty rule: rubrieken listed, nothing chosen.
  SelectieEditor();

  // The Dutch labels of the three lists and the chosen positions (-1: none).
  const std::vector<std::string>& ParentLabels() const;
  const std::vector<std::string>& TokenLabels() const;
  const std::vector<std::string>& ConditieLabels() const;
  int ParentIndex() const { return parentIndex_; }
  int TokenIndex() const { return tokenIndex_; }
  int ConditieIndex() const { return conditieIndex_; }

  // The cascade: a choice in a list.
  void KiesParent(int index);
  void KiesToken(int index);
  void KiesConditie(int index);

  const std::string& Waarde() const { return waarde_; }
  void SetWaarde(const std::string& tekst) { waarde_ = tekst; }
  bool Hoofdlettergevoelig() const { return hoofdlettergevoelig_; }
  bool HeleWoorden() const { return heleWoorden_; }
  void SetHoofdlettergevoelig(bool aan) { hoofdlettergevoelig_ = aan; }
  void SetHeleWoorden(bool aan) { heleWoorden_ = aan; }

  // Which controls are shown and whether OK may be pressed.
  bool WaardeZichtbaar() const;
  bool CaseZichtbaar() const;
  bool WordZichtbaar() const;
  bool OkToegestaan() const;

  // Shows a rule; one that cannot be loaded whole leaves the empty state.
  void SetCriterium(const SelectieCriterium& regel);
  // The rule on the editor; none while it is incomplete or its value cannot
  // be read as the field's number, time or date.
  std::optional<SelectieCriterium> GetCriterium() const;

 private:
  void Leeg();
  void VulConditie(const RegelRecord& conditie);
  // Whether the typed value reads as the chosen field needs.
  bool WaardeLeesbaar() const;

  const SelectieRegel* regels_;
  const RegelRecord* rubriek_ = nullptr;
  const RegelRecord* veld_ = nullptr;
  const RegelRecord* conditie_ = nullptr;
  const RegelRecord* eind_ = nullptr;
  int parentIndex_ = -1;
  int tokenIndex_ = -1;
  int conditieIndex_ = -1;
  std::string waarde_;
  bool hoofdlettergevoelig_ = false;
  bool heleWoorden_ = false;
};
