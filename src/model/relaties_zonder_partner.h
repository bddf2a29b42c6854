// The relation records that name one partner and leave the other 0, keyed
// by that partner, beside the relation index: the main window asks for them
// for every person it shows, and a pass over the whole index for each would
// cost milliseconds at a million persons. The edits of relation records keep
// it current; anything else that changes the index (a load, a repair)
// makes it forget, and the next question builds it again in one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

#include "records/index_entries.h"
#include "store/index_array.h"

class RelatiesZonderPartner {
 public:
  using Index = IndexArray<HuwelijkIndexEntry>;

  // The index changed in a way the edits below do not describe.
  void Vergeet() { bekend_ = false; }
  // The entry went into the index, or left it; index is the index after.
  void Erbij(const HuwelijkIndexEntry& e, const Index& index);
  void Eruit(const HuwelijkIndexEntry& e, const Index& index);
  // The entry oud was replaced by nieuw in place.
  void Vervangen(const HuwelijkIndexEntry& oud, const HuwelijkIndexEntry& nieuw,
                 const Index& index);

  // Calls f(entry) for every entry of the index whose one partner is
  // persoonId and whose other is 0, in relation-id order.
  template <class F>
  void VoorPersoon(uint32_t persoonId, const Index& index, F&& f) {
    if (persoonId == 0) return;
    Bijwerken(index);
    for (auto it = set_.lower_bound({persoonId, 0, false});
         it != set_.end() && it->partner == persoonId; ++it) {
      HuwelijkIndexEntry e{};
      e.partner1 = it->tweede ? 0 : persoonId;
      e.partner2 = it->tweede ? persoonId : 0;
      e.relationId = it->relationId;
      f(e);
    }
  }

 private:
  struct Sleutel {
    uint32_t partner;
    uint32_t relationId;
    bool tweede;  // the partner is partner2
    auto operator<=>(const Sleutel&) const = default;
  };
  static bool Telt(const HuwelijkIndexEntry& e) { return (e.partner1 == 0) != (e.partner2 == 0); }
  static Sleutel SleutelVan(const HuwelijkIndexEntry& e) {
    return e.partner2 == 0 ? Sleutel{e.partner1, e.relationId, false}
                           : Sleutel{e.partner2, e.relationId, true};
  }
  // Takes e's key out of the set when e counts; false (and the set no
  // longer trusted) when the key was missing.
  bool Haal(const HuwelijkIndexEntry& e);
  // Builds the set again unless it follows the index: a change of the
  // entry count behind its back is caught too.
  void Bijwerken(const Index& index);

  std::multiset<Sleutel> set_;
  size_t aantal_ = 0;  // the index's entries when the set last followed it
  bool bekend_ = false;
};
