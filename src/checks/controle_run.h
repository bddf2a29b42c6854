// The data checks over the whole tree: every person of the visible list
// through the check engine, the neighbours in name order through the
// duplicate comparison, and the checks across persons (parents' relation
// ids, relation ids used by two couples, internal numbers used twice).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "checks/controle.h"
#include "model/personen.h"

class Stamboom;
class Voortgang;

// Puts the person sort keys of the tree back on every way out of a scope.
class ControleSorteringTerug {
 public:
  explicit ControleSorteringTerug(Personen& personen);
  ~ControleSorteringTerug();
  ControleSorteringTerug(const ControleSorteringTerug&) = delete;
  ControleSorteringTerug& operator=(const ControleSorteringTerug&) = delete;

 private:
  Personen& personen_;
  PersonenSortering bewaard_;
};

struct ControleRunUitkomst {
  std::vector<CONTROLE_REGEL> regels;
  bool gestopt = false;  // the user stopped the run; the rows are partial
};

class ControleRun {
 public:
  // Both are borrowed. The progress's stop is asked before every step.
  ControleRun(Stamboom& boom, Voortgang& voortgang, hrControle::Klok klok = {});

  // The gauge's length for these options: one step per person, and with
  // "Fouten in database" one more per person, one per link and one per
  // person after the first.
  int Stappen(const ControleOpties& opties) const;

  // The whole run, log lines included. Throws what the engine or the tree
  // throws; the sort keys are back in every case.
  ControleRunUitkomst Voer(const ControleOpties& opties);

  // The parents' relation-id check of a person: 0 fine, 1 the links to the
  // two parents carry different relation ids, 2 the parents are not
  // partners by that relation id, 3 more than two parents of kind 0.
  static int ControleerOuders(Stamboom& boom, uint32_t persoonId, int16_t ouderSoort);
  // The translated message of such a code; empty for any other code.
  static std::string OudersMelding(int code);

  // Called before every step with the pass (1 main, 2 parents, 3 relation
  // ids, 4 internal numbers); for tests that inject a fault.
  std::function<void(int)> BijStap;

 private:
  bool Stap(int pass);
  std::string Regel(uint32_t persoonId) const;

  Stamboom& boom_;
  Voortgang& voortgang_;
  hrControle::Klok klok_;
  int positie_ = 0;
};
