// The evaluator of selection rules: whether a person satisfies the rules of
// a group or the one rule of a tree search. Rules are joined by "and";
// conditions of other kinds take no part. Each rule's value is prepared
// once (folded, cut into words, its comparison date read) when it is
// added, and every person is then tested against the prepared rules. The
// tests only read the tree. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "groups/selectie_criterium.h"
#include "groups/selectie_operatoren.h"
#include "groups/selectie_tekst.h"
#include "records/conditie.h"
#include "records/persoon_rec.h"

class Stamboom;
struct FEIT;

class Selectie {
 public:
  // Copies the conditions of the group (Stamboom::GetCondities).
  Selectie(Stamboom* boom, uint32_t groepId);
  // No conditions: the tree search adds its one rule.
  explicit Selectie(Stamboom* boom) : boom_(boom) {}
  void AddCriterium(const SelectieCriterium& regel);

  // Every rule can be judged; kept for the callers that ask.
  bool KanBeoordelen() const { return true; }
  // Whether the person satisfies every selection rule; a selection without
  // rules accepts everybody.
  bool IsMatch(const PERSOON_REC& persoon) const;
  // The test of one rule, prepared for this call only.
  bool IsMatchCriterium(const PERSOON_REC& persoon, const SelectieCriterium& regel) const;
  // Whether a rule reads a field whose value depends on other persons.
  bool HasRelatieVelden() const;

  const std::vector<Conditie>& Condities() const { return condities_; }

  // Builds the members of the group's relatives conditions (modus 0: all,
  // else only the compositions of that reference person); false when the
  // user stopped it (the group is then marked for a refresh).
  [[nodiscard]] bool MakeVerwantenGroep(int modus);

  // The fact kind of a fact rubriek; "Overige feiten" for any other token.
  static int32_t GetFeitSoort(int32_t rubriek);

  // A rule with its value prepared for many persons.
  struct Regel {
    explicit Regel(const SelectieCriterium& regel);
    SelectieCriterium criterium;
    SelectieTekstTest tekst;
    SelectieDatumTest datum;
    // The same text test without case and by whole words, for the fields
    // that are always compared that way (death place, postal code).
    SelectieTekstTest vast;
  };

 private:
  bool Test(const PERSOON_REC& p, const Regel& r) const;
  bool MatchPersoon(const PERSOON_REC& p, const Regel& r, bool& gevonden) const;
  bool MatchGeboorte(const PERSOON_REC& p, const Regel& r) const;
  bool MatchOverlijden(const PERSOON_REC& p, const Regel& r) const;
  bool MatchRelaties(const PERSOON_REC& p, const Regel& r) const;
  bool MatchKoppelingen(const PERSOON_REC& p, const Regel& r) const;
  bool MatchFeiten(const PERSOON_REC& p, const Regel& r) const;
  bool MatchMateriaal(const PERSOON_REC& p, const Regel& r) const;
  bool MatchOnlineZoekresultaat(const PERSOON_REC& p, const Regel& r) const;
  bool MatchAlleGegevens(const PERSOON_REC& p, const Regel& r) const;
  // The records "Alle gegevens" searches, read once per person.
  struct Gegevens;
  bool MatchBronnen(const Gegevens& g, const Regel& r) const;
  bool MatchPlaatsen(const Gegevens& g, const Regel& r) const;
  bool MatchNotities(const Gegevens& g, const Regel& r) const;
  bool MatchDatums(const Gegevens& g, const Regel& r) const;
  bool MatchTekstvelden(const Gegevens& g, const Regel& r) const;
  bool MatchPublicatie(const PERSOON_REC& p, const Regel& r) const;
  SelectieVeldTekst Tekst(int pool, uint32_t id) const;
  std::vector<FEIT> Feiten(uint32_t persoonId, int32_t soort, bool opSoort) const;

  Stamboom* boom_;
  std::vector<Conditie> condities_;
  std::vector<Regel> regels_;
};

// The search condition of a rule: kind 1, group 0, the default relatives
// part (first byte 1, degree 3).
Conditie ZoekConditie(const SelectieCriterium& regel);
