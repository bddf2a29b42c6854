// The fact commands of the person window as operations on the open tree and
// the current person's complete view: add (with copies to relatives, in a
// loop of dialog passes), change and delete. The fact dialog comes through
// FeitDialoog and the question through app/vraag.h, so that a test scripts
// both. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mainwin/feit_invoer.h"

class PersonComplete;
class Stamboom;

// The kind and category proposed for the next new fact; they live for the
// whole run, across trees. -1: no kind used yet.
extern int32_t LaatsteFeitSoort;
extern int32_t LaatsteFeitCategorie;

class FeitDialoog {
 public:
  virtual ~FeitDialoog() = default;
  // Proposes a category text for a new fact (before SetFeit).
  virtual void ZetCategorie(const std::string& tekst) = 0;
  virtual void SetFeit(Stamboom& boom, const FeitInvoer& invoer) = 0;
  // The modal result: 1 OK, 4 "Volgende toevoegen", anything else cancels.
  virtual int Toon() = 0;
  // After 1 or 4: the dialog read back into the request, texts stored.
  virtual void GetFeit(FeitInvoer& invoer) = 0;
};

namespace feit {

// Remembered question number of deleting a fact.
inline constexpr int kVraagFeitVerwijderen = 3;

// The fact of a row of the fact grid (row 0 is the header); null for the
// header, no row (-1) or a row past the list.
const FEIT* FeitVanRij(const PersonComplete& p, int rij);

class FeitCommandos {
 public:
  FeitCommandos(Stamboom& boom, FeitDialoog& dialoog);

  // Before the first dialog pass (the window takes its idle handler away).
  std::function<void()> voorDialoog;
  // After every change (the window reloads and rebuilds); tests reload the
  // view.
  std::function<void()> naGang;
  // Queues a person for online matching with a mode; the tree's own queue
  // unless a test counts the calls.
  std::function<void(uint32_t persoonId, int modus)> wachtrij;

  // The loop of "Feit toevoegen": rij is the selected row of the fact
  // grid, partnerRij that of the partner grid (-1 for none). The modal
  // result of the last pass.
  int Toevoegen(PersonComplete& huidige, int rij, int partnerRij);
  // Changes the fact of the selected row; false, with nothing done, when
  // the row selects no fact or the dialog was cancelled.
  bool Wijzigen(PersonComplete& huidige, int rij);
  // Deletes the fact of the selected row after question 3; false when the
  // row selects no fact or the answer was No.
  bool Verwijderen(PersonComplete& huidige, int rij);

 private:
  // Adds a copy of the fact for a relative with its own text ids.
  void Kopieer(const FEIT& feit, uint32_t persoonId, const std::string& notitie,
               const std::string& bron);

  Stamboom& boom_;
  FeitDialoog& dialoog_;
};

}  // namespace feit
