// The synthetic family tree of a benchmark size, made once and kept while
// the same size runs. One tree at a time: the largest would not share the
// memory with another.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "synthetic_family_tree.h"

namespace bench {

inline synthetic::FamilieBoom& EenBoom(int64_t personen) {
  static std::map<int64_t, std::unique_ptr<synthetic::FamilieBoom>> bomen;
  auto& boom = bomen[personen];
  if (!boom) {
    bomen.clear();
    auto nieuw = std::make_unique<synthetic::FamilieBoom>(static_cast<size_t>(personen));
    if (!nieuw->IsOpen()) std::abort();
    return *(bomen[personen] = std::move(nieuw));
  }
  return *boom;
}

}  // namespace bench
