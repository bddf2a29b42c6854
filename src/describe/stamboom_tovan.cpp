// The lookup of the tree's online-match queue. The queue holds the batches
// of the persons changed lately, so a scan from the front serves.
#include <algorithm>

#include "model/stamboom.h"

uint32_t Stamboom::FindTovanEntry(uint32_t persoonId) const {
  const auto it =
      std::find_if(tovanWachtrij.begin(), tovanWachtrij.end(),
                   [persoonId](const TovanEntry& e) { return e.persoonId == persoonId; });
  return it == tovanWachtrij.end() ? 0 : static_cast<uint32_t>(it - tovanWachtrij.begin()) + 1;
}
