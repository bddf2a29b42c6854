// Generation counts of every person of a tree at once: how many generations
// of ancestors (along "has parent" links) and of descendants (along "has
// child" links) lie above and below a person, the longest chain cut off at a
// depth. Sort key 18 of the person comparator orders by them.
//
// Counting person by person walks every chain again for every person and
// every comparison, and a parent-link cycle (a person entered as his own
// ancestor) sends it round the cycle until the depth runs out. Here each
// person is counted once per call of Bereken, in one walk of the link list
// without recursion; a person whose chain runs into a cycle counts the full
// depth, as an endless chain cut off at the depth would.
//
// Not thread-safe: one thread at a time, while the link list it reads
// does not change.
#pragma once

#include <cstdint>
#include <vector>

#include "records/koppeling.h"

struct GeneratieTelling {
  bool koppelingen = false;  // the person has a link of any kind
  uint32_t voorgeslacht = 0;
  uint32_t nageslacht = 0;
};

class GeneratieTeller {
 public:
  // Counts every person that occurs as person A of the link list (which must
  // be sorted by person A), each direction at most diepte generations.
  void Bereken(const std::vector<Koppeling>& koppelingen, uint32_t diepte);
  // The counts of the last Bereken; a person without links has none.
  GeneratieTelling Van(uint32_t persoonId) const;
  void Clear();

 private:
  std::vector<uint32_t> ids_;  // distinct persons A, ascending
  std::vector<uint32_t> voor_;
  std::vector<uint32_t> na_;
};
