// A bulk scope for adding many persons with their records (import, copying
// a tree, generated trees): the index files are written once at the end
// (store/bulk_scope.h), and added persons go into the person index unsorted
// and are sorted once at the end, so that adding N persons costs N appends
// and one sort instead of N sorted inserts. The journal's records of the
// scope's edits go in one bundle: written as they come, flushed once at the
// end, instead of a flush per added record. Scopes nest. Not copyable; main
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/stamboom.h"
#include "store/bulk_scope.h"

class BulkToevoegen {
 public:
  explicit BulkToevoegen(Stamboom& boom);
  // Finishes the scope when Finish was not called.
  ~BulkToevoegen();
  BulkToevoegen(const BulkToevoegen&) = delete;
  BulkToevoegen& operator=(const BulkToevoegen&) = delete;

  // Sorts the person lists and writes the index files that changed; false
  // when an index file could not be written.
  [[nodiscard]] bool Finish();
  // Leaves the sort of the added persons to the caller
  // (Personen::SorteerToegevoegde), for one that first gives back the
  // memory the sort of millions of persons would stand beside.
  void SorteerLater() { sorteerLater_ = true; }

 private:
  [[nodiscard]] bool SorteerEnSchrijf();

  Stamboom& boom_;
  std::unique_ptr<IndexJournaal::Bundel> bundel_;
  BulkScope scope_;
  std::array<std::vector<uint8_t>, Stamboom::kAantalIndexBestanden> bytes_;
  bool zichtbaarVolledig_ = false;
  bool sorteerLater_ = false;
  bool klaar_ = false;
};
