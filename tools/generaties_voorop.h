// The person sort with the generation counts as first key, then the names,
// as the settings would hold it: for benchmarks and tests of that sort.
#pragma once

#include <algorithm>
#include <iterator>

#include "settings/configuratie.h"

namespace synthetic {

inline void ZetGeneratiesVoorop() {
  std::fill(std::begin(Configuratie.Voorkeur.Sorteersleutels),
            std::end(Configuratie.Voorkeur.Sorteersleutels), 0);
  Configuratie.Voorkeur.Sorteersleutels[0] = 18;
  Configuratie.Voorkeur.Sorteersleutels[1] = 2;
  Configuratie.Voorkeur.Sorteersleutels[2] = 3;
  Configuratie.Voorkeur.SorteerGeneraties = 3;
}

}  // namespace synthetic
