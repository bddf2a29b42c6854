// Narrowing the tree's visible person list to the persons of a group for
// an output that writes the visible list (a split-off tree, a GEDCOM
// file), with the old list and the pause of the online matching put back
// by the scope's end, whatever happens in between. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class PersonenFilter;
class Stamboom;
class Voortgang;

class ZichtbareLijstScope {
 public:
  // Saves the visible list and pauses the online matching.
  explicit ZichtbareLijstScope(Stamboom& boom);
  ~ZichtbareLijstScope();
  ZichtbareLijstScope(const ZichtbareLijstScope&) = delete;
  ZichtbareLijstScope& operator=(const ZichtbareLijstScope&) = delete;

  // The visible list becomes the stored persons of ids (ids without a
  // stored person are passed over).
  void Beperk(const std::vector<uint32_t>& ids, Voortgang& voortgang);

 private:
  Stamboom& boom_;
  std::unique_ptr<PersonenFilter> bewaard_;
  bool bezig_;
};
