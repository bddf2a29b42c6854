// A set of persons in order of addition, each with its own copy of the
// record: the main window's relatives of the current person, filled by the
// relatives search (with kinship data and text) and completed with family
// members. A person is in the set when its id is; asking for a place
// beyond the list gives the empty record. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "records/persoon_rec.h"

class objPersonen {
 public:
  void Clear();
  // Appends the person to the list; a person already in the set keeps its
  // place and takes the new record. Id 0 (no person) is not added.
  void Add(const PERSOON_REC& persoon);
  bool Bevat(uint32_t id) const { return personen_.contains(id); }
  size_t Count() const { return ids_.size(); }
  // The record of the person at place i of the list; the empty record (id
  // 0) beyond the list.
  const PERSOON_REC& Get(size_t i) const;
  // The record of a member; the empty record for any other id.
  const PERSOON_REC& GetPersoon(uint32_t id) const;
  const std::vector<uint32_t>& Ids() const { return ids_; }
  // Sorts the list by voor (a strict order of two members' ids); members
  // that compare equal keep their order.
  void Sort(const std::function<bool(uint32_t, uint32_t)>& voor);
  // Takes every member whose record weg selects out of list and map.
  void RemoveIf(const std::function<bool(const PERSOON_REC&)>& weg);

 private:
  std::vector<uint32_t> ids_;
  std::unordered_map<uint32_t, PERSOON_REC> personen_;
  PERSOON_REC leeg_;
};
