// A synthetic tree of the size with a person from its second half who has a
// father; the start of the window benchmarks that walk from a person.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "model/stamboom.h"
#include "synthetic_family_tree.h"

namespace bench {

struct BoomMetVader {
  explicit BoomMetVader(size_t n) : familie(n) {
    if (!familie.IsOpen()) std::abort();
    Stamboom& b = familie.Tree();
    for (uint32_t id = static_cast<uint32_t>(n / 2); id < n; ++id) {
      if (b.GetVader(id) != 0) {
        persoon = id;
        vader = b.GetVader(id);
        return;
      }
    }
    std::abort();
  }
  synthetic::FamilieBoom familie;
  uint32_t persoon = 0;
  uint32_t vader = 0;
};

}  // namespace bench
