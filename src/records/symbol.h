// A table of named entries kept sorted by name (VergelijkTagNaam): the tag
// table of a template run, filled from the static rows of tag_tabel.h, with
// the user functions a template defines added while it runs.
//
// Not thread-safe: a table belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "records/tag_tabel.h"

class Symbol {
 public:
  // An entry as GetItem gives it.
  struct Item {
    std::string_view naam;
    int32_t nummer;
    int32_t soort;
    int32_t vlaggen;
  };

  // An empty table with room for capacity entries.
  explicit Symbol(int32_t capacity);
  ~Symbol();
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  // The index of the entry with exactly this name, or -1.
  int32_t Find(std::string_view naam) const;
  // The entry at index; for an index outside 0..Count() - 1 the default
  // entry, named "error" with number -1. The name stays valid while the
  // table lives.
  Item GetItem(int32_t index) const;
  // Inserts an entry at its sorted place: a static row by reference to its
  // name, any other name as a copy. False, with nothing changed, when the
  // name is present, when it holds a zero byte, or when a full table cannot
  // get twice its room.
  bool Add(const TagRij& rij);
  bool Add(std::string_view naam, int32_t nummer, int32_t soort, int32_t vlaggen);
  // Removes the entry of that name; later entries move down one place.
  // Nothing happens for an absent name.
  void Remove(std::string_view naam);

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

 private:
  // The stored entry, laid out as a TagRij: naam is the name's offset in
  // kTagNamen or, with kEigenNaam set, the index of its copy in namen_.
  struct Entry {
    uint32_t naam;
    int32_t nummer;
    int32_t soort;
    int32_t vlaggen;
  };
  static_assert(sizeof(Entry) == 16);
  static constexpr uint32_t kEigenNaam = 0x80000000u;

  std::string_view Naam(const Entry& entry) const;
  // The lowest index whose name sorts at or after naam; found tells whether
  // that entry has the name.
  int32_t Plaats(std::string_view naam, bool& found) const;
  bool Insert(int32_t index, const Entry& entry);

  Entry* entries_ = nullptr;  // a pool block of capacity_ entries
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  // The copied names, each ended by a zero byte; they do not move, so a
  // name that GetItem gave stays valid. A removed entry's name stays until
  // the table goes.
  std::vector<std::unique_ptr<char[]>> namen_;
};
