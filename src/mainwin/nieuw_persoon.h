// The request with which the main window asks the add-or-link dialog for a
// new person, and the dialog as the window drives it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "model/relatie_wording.h"
#include "records/persoon_rec.h"

class Stamboom;

struct NieuwPersoon {
  int16_t relatieSoort = -1;  // -1: a new person without a relation
  uint8_t toevoegen = 1;      // add a new person rather than link one
  uint8_t geslacht = 4;       // 4: none chosen, so that the user must choose
  PERSOON_REC persoon;        // the person written, with its id

  // In: the position to select in the kind list; out: the stored code (the
  // relation form or the parent kind). relatieSoort is the mode: 1 partner,
  // 2 parent, 3 child.
  int32_t soort = 0;
};

// Modal results of the dialog besides cancelling.
inline constexpr int kDialoogOk = 1;
inline constexpr int kDialoogVolgende = 4;

class NieuwPersoonDialoog {
 public:
  virtual ~NieuwPersoonDialoog() = default;
  // Prepares the dialog for a request on the tree, with its help context.
  virtual void SetNieuwPersoon(Stamboom& boom, int helpContext, const NieuwPersoon& verzoek,
                               bool nieuw) = 0;
  // Shows it modally; the modal result.
  virtual int Toon() = 0;
  // Validates the dialog and writes the new person; its id goes into the
  // request. False when nothing was written.
  virtual bool GetNieuwPersoon(NieuwPersoon& verzoek) = 0;
};
