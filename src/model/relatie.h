// A partner relation with its children, as reports and exports walk a family.
#pragma once

#include "records/huwelijk.h"
#include "model/relatie_wording.h"

struct Relatie {
  HUWELIJK huwelijk;
  PERSOON_RELATIE kinderen;
};
