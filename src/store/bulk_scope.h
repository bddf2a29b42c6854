// Defers the whole-file rewrites of index files during bulk work (import,
// conversion, repair, group runs): inside the scope a save only marks the
// file, and the end of the scope writes each marked file once from the
// array as it is then. So N inserts cost N binary searches and one write
// instead of N writes of the whole array. Scopes nest per file. Not
// copyable; main thread only.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "store/index_file.h"

class BulkScope {
 public:
  // Gives the current bytes of the array that a file holds; asked only at
  // the end of the scope, so the array may move or grow meanwhile.
  using Source = std::function<std::span<const uint8_t>()>;

  BulkScope() = default;
  // Finishes the scope when Finish was not called; a failure is logged.
  ~BulkScope();
  BulkScope(const BulkScope&) = delete;
  BulkScope& operator=(const BulkScope&) = delete;

  void Add(IndexFile& file, Source current);
  // Writes every file that was saved inside the scope; false when any of
  // them could not be written (the others are written all the same).
  [[nodiscard]] bool Finish();

 private:
  struct Entry {
    IndexFile* file;
    Source current;
  };
  std::vector<Entry> entries_;
};
