// The rules of the group dialog ("Groepeigenschappen") apart from its
// widgets: the conditions it edits, which buttons are usable, the name it
// proposes, the texts of its rows and hints, and what OK stores. Main
// thread only (reads and writes the tree).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/conditie.h"
#include "records/groep.h"

class Stamboom;

class GroepEigenschappen {
 public:
  // groep: the group being changed, or null for a new group; condities:
  // its conditions (empty for a new group), edited in place.
  GroepEigenschappen(Stamboom* boom, std::vector<Conditie>& condities, const GROEP* groep);

  bool Nieuw() const { return nieuw_; }
  bool OkAan() const { return !condities_.empty(); }
  bool ToevoegenAan() const { return nieuw_ || record_.kind == 1; }
  bool VerwijderenAan() const { return condities_.size() >= 2; }
  int Rijen() const { return condities_.empty() ? 1 : static_cast<int>(condities_.size()); }

  // "Groep" and the number of groups plus one.
  std::string VoorgesteldeNaam() const;
  // The name of an existing group as stored.
  std::string Naam() const;
  // The grid cell of a row; escaped whole.
  std::string CelTekst(int rij) const;
  // The hover text of a row (plain text); empty outside the conditions.
  std::string HintTekst(int rij) const;
  bool IsRegel(int rij) const;
  const Conditie* ConditieVan(int rij) const;

  // A confirmed rule; dropped when the tree holds no person.
  void VoegRegelToe(const SelectieCriterium& regel);
  void WijzigRegel(int rij, const SelectieCriterium& regel);
  void WijzigVerwanten(int rij, const VerwantenKeuze& keuze);
  // Deletes the condition of the row (never the last one); false when
  // nothing was deleted.
  [[nodiscard]] bool Verwijder(int rij);

  // Stores name, record and (when changed, or for a new group) the
  // conditions, whole or not at all. True when the group must be evaluated
  // again: a new group, or changed conditions. Throws SchrijfFout with the
  // file and the system's reason when it cannot be stored; the group then
  // stands as before and the dialog keeps its edits for another try.
  [[nodiscard]] bool Bewaar(const std::string& naam);

  const GROEP& Record() const { return record_; }
  bool Gewijzigd() const { return gewijzigd_; }
  const SelectieCriterium& LaatsteCriterium() const { return laatste_; }

 private:
  bool Geldig(int rij) const { return rij >= 0 && static_cast<size_t>(rij) < condities_.size(); }

  Stamboom* boom_;
  std::vector<Conditie>& condities_;
  bool nieuw_;
  GROEP record_{};
  bool gewijzigd_ = false;
  SelectieCriterium laatste_;
};
