// A partner relation with the witnesses of its marriage or registration.
#pragma once

#include "model/relatie_wording.h"
#include "records/huwelijk.h"

struct Relatie {
  HUWELIJK huwelijk;
  PERSOON_RELATIE getuigen;  // links of kind 7 or 8 of the relation
};
