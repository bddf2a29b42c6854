// The tree search: every person of the tree's visible (filtered, sorted)
// person list is tested against one rule; the hits come back in the order
// of group members (Koppel::ComparePersonen). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "records/persoon_rec.h"

class Stamboom;
class Voortgang;

struct ZoekUitkomst {
  std::vector<uint32_t> treffers;
  bool gestopt = false;  // the user stopped it; the hits so far are kept, unsorted
};

// The gauge runs from 0 to the length of the visible list; the stop is
// asked for every few hundred persons, so that it is answered at once.
ZoekUitkomst ZoekInStamboom(Stamboom& boom, const std::function<bool(const PERSOON_REC&)>& isMatch,
                            Voortgang& voortgang);
