// A partner relation with its children, as reports and exports walk a family.
#pragma once

#include "model/relatie_wording.h"
#include "records/huwelijk.h"

struct Relatie {
  HUWELIJK huwelijk;
  PERSOON_RELATIE kinderen;
};
