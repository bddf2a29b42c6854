// One path from a person up to the ancestor with a given ancestor number
// (1 the person, 2 its father, 3 its mother, 2n and 2n + 1 the parents of
// n), along biological parent links. Entry 0 is the person itself; every
// entry carries its number seen from the person and the certainty of the
// path so far (the weakest link quality, 0 to 3), which the grids show as
// an icon of that number. Main thread only (it reads the tree).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Stamboom;

class AscentList {
 public:
  struct Entry {
    uint32_t persoon = 0;
    uint64_t kwartier = 0;
    uint32_t icoon = 0;  // certainty of the path up to here
  };

  // Empty: no tree, person 0, number 1.
  AscentList() = default;
  // Builds the path at once; without a tree, or for person 0, it stays
  // empty. The path ends early where the next parent is not recorded.
  AscentList(Stamboom* boom, uint32_t persoonId, uint64_t kwartier);

  size_t Count() const { return entries_.size(); }
  bool Leeg() const { return entries_.empty(); }
  // Entry i from the person (0) up to the ancestor (Count() - 1).
  const Entry& operator[](size_t i) const { return entries_[i]; }
  uint64_t Doel() const { return kwartier_; }

 private:
  Stamboom* boom_ = nullptr;
  uint32_t persoon_ = 0;
  uint64_t kwartier_ = 1;
  std::vector<Entry> entries_;
};
