// What the set, variable, dialog and numbering tags keep for one run: the
// two name tables, the report person set, the per-generation counters and
// the integer variables. Dies with its run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "reports/engine/sjab_sets.h"

// The integer variables of one run; names are exact bytes.
class AllVariables {
 public:
  // False when the name exists (its value stays).
  bool Add(const std::string& naam) { return waarden_.emplace(naam, 0).second; }
  int32_t* Find(const std::string& naam) {
    const auto it = waarden_.find(naam);
    return it == waarden_.end() ? nullptr : &it->second;
  }
  void Delete(const std::string& naam) { waarden_.erase(naam); }
  void Destroy() { waarden_.clear(); }

 private:
  std::map<std::string, int32_t> waarden_;
};

struct SjabSetStaat {
  SetSymbol sets;
  SetSymbol dialogen;
  std::string rapport_naam;  // the report person set's name; empty: none
  bool heeft_rapport = false;
  std::vector<int32_t> generaties = std::vector<int32_t>(10, 0);
  AllVariables variabelen;

  USet* RapportSet() {
    if (!heeft_rapport) return nullptr;
    BSet* s = sets.Get(rapport_naam);
    return s && s->GetKind() == BSet::kPersonen ? static_cast<USet*>(s) : nullptr;
  }
  int32_t& Teller(int32_t generatie) {
    if (generatie < 0) generatie = 0;
    if (static_cast<size_t>(generatie) >= generaties.size())
      generaties.resize(
          std::max<size_t>(generaties.size() * 2, static_cast<size_t>(generatie) + 1));
    return generaties[static_cast<size_t>(generatie)];
  }
};
