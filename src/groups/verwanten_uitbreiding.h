// The members of a relatives group: from the start person of each
// relatives condition, the walk its composition chooses (the person, the
// ancestors, the descendants, both, or the blood relatives to a degree),
// every person found taken with the chosen linked persons, and optionally
// those again until nothing new is found. The result is added to the
// group's membership and the group file is saved, also after a stop.
// Every walk keeps its own stack and expands a person at most once, so
// loops of links end. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "records/conditie.h"

class Stamboom;
class Voortgang;

// The blood relatives of a person up to a degree, in the order found, the
// person first; gestopt is asked while it waits and ends the search with
// what it found. False when no search could start. The kinship layer gives
// it; groups cannot reach it themselves.
using VerwantenZoeker =
    std::function<bool(Stamboom& boom, uint32_t persoon, int graad, std::vector<uint32_t>& ids,
                       const std::function<bool()>& gestopt)>;

// The degree a stored composition is walked to: 0 reads as 1, and the
// ancestor numbers of the walk hold at most 62 generations.
int VerwantenGraad(const VerwantenKeuze& keuze);

class VerwantenUitbreiding {
 public:
  // persoonFilter 0: every relatives condition; else only those of that
  // start person.
  VerwantenUitbreiding(Stamboom* boom, const std::vector<Conditie>* condities,
                       uint32_t persoonFilter, VerwantenZoeker zoeker);

  // pb shows the current walk and is asked for a stop at every person
  // added; totaal counts the conditions. True when it ran to its end.
  [[nodiscard]] bool Run(Voortgang& pb, Voortgang& totaal);
  bool Actief() const { return actief_; }
  // The persons found; true for those expanded (their linked persons taken).
  const std::map<uint32_t, bool>& Selectie() const { return selectie_; }

 private:
  void Breid(const Conditie& c);
  bool VoegPersoonToe(uint32_t x, std::map<uint32_t, bool>& set);
  bool Uitgebreid(uint32_t x) const;
  void Voorouders(uint32_t p);
  void Nazaten(uint32_t p);
  void OuderStap(uint32_t start);
  void KindStap(uint32_t start);
  void LijnStap(uint32_t start, int16_t soort, int keus);
  void Verwanten(uint32_t p);
  void Sluiting();
  void Bewaar();

  Stamboom* boom_;
  const std::vector<Conditie>* condities_;
  uint32_t persoonFilter_;
  VerwantenZoeker zoeker_;
  Voortgang* pb_ = nullptr;
  VerwantenKeuze keuze_{};
  uint32_t groepId_ = 0;
  bool actief_ = false;
  std::map<uint32_t, bool> selectie_;
};

// How Selectie::MakeVerwantenGroep runs an expansion: in the window the ui
// installs, which answers Run's result. Without one it runs without a
// window and without the relatives search (a "Verwanten" composition then
// gives its start person only). An empty runner restores that default.
using VerwantenGroepRunner = std::function<bool(
    Stamboom& boom, const std::vector<Conditie>& condities, uint32_t persoonFilter)>;
void SetVerwantenGroepRunner(VerwantenGroepRunner runner);
[[nodiscard]] bool RunVerwantenGroep(Stamboom& boom, const std::vector<Conditie>& condities,
                                     uint32_t persoonFilter);
