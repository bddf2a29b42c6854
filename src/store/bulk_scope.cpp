#include "store/bulk_scope.h"

#include "app/log.h"

BulkScope::~BulkScope() {
  try {
    if (!Finish()) WriteLog("Niet alle indexbestanden zijn geschreven");
  } catch (...) {
    WriteLog("Niet alle indexbestanden zijn geschreven");
  }
}

void BulkScope::Add(IndexFile& file, Source current) {
  file.BeginDefer();
  entries_.push_back({&file, std::move(current)});
}

bool BulkScope::Finish() {
  bool ok = true;
  // Innermost first, as the files were added.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // A file tied to its array writes from it; the others are handed
    // their bytes.
    const std::span<const uint8_t> data =
        it->file->save_pending() && !it->file->bron() ? it->current() : std::span<const uint8_t>();
    if (!it->file->EndDefer(data)) ok = false;
  }
  entries_.clear();
  return ok;
}
