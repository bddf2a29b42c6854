/*
 * Keeps the entries of a table in one pool block, sorted by name. Find, both forms of Add and
 * Remove start with the binary search in Plaats; Insert and Remove then shift the later entries by
 * one place, so the order it relies on holds. GetItem works by index, and an index is good until
 * the next insertion or removal at or before it.
 */
#include "records/symbol.h"

#include <cstring>
#include <new>
#include <utility>

#include "app/memory_pool.h"

namespace {

// Far above any template's tags; doubling from here stays within the
// pool's 32-bit block sizes.
constexpr int32_t kMaxCapacity = 1 << 26;

}  // namespace

Symbol::Symbol(int32_t capacity) {
  // A refused capacity or a failed allocation leaves an empty table with capacity_ 0, which Insert
  // can still grow.
  if (capacity < 1 || capacity > kMaxCapacity) return;
  entries_ = static_cast<Entry*>(PoolAlloc(static_cast<uint32_t>(capacity) * sizeof(Entry)));
  if (entries_ != nullptr) capacity_ = capacity;
}

Symbol::~Symbol() { PoolFree(entries_); }

std::string_view Symbol::Naam(const Entry& entry) const {
  if ((entry.naam & kEigenNaam) != 0)
    return std::string_view(namen_[entry.naam & ~kEigenNaam].get());
  return TagRij{entry.naam, entry.nummer, entry.soort, entry.vlaggen}.Naam();
}

int32_t Symbol::Plaats(std::string_view naam, bool& found) const {
  int32_t laag = 0;
  int32_t hoog = count_;
  while (laag < hoog) {
    const int32_t midden = laag + (hoog - laag) / 2;
    if (VergelijkTagNaam(Naam(entries_[midden]), naam) < 0) {
      // An equal name takes the other branch, so the search ends on the first match.
      laag = midden + 1;
    } else {
      hoog = midden;
    }
  }
  found = laag < count_ && Naam(entries_[laag]) == naam;
  return laag;
}

int32_t Symbol::Find(std::string_view naam) const {
  bool found = false;
  const int32_t index = Plaats(naam, found);
  return found ? index : -1;
}

Symbol::Item Symbol::GetItem(int32_t index) const {
  if (index < 0 || index >= count_) return {"error", -1, 0, 0};
  const Entry& entry = entries_[index];
  return {Naam(entry), entry.nummer, entry.soort, entry.vlaggen};
}

bool Symbol::Insert(int32_t index, const Entry& entry) {
  // Room goes 0, 1, 2, 4 and so on. The largest start that may double, 2^26 - 1, gives 2^31 - 32
  // bytes, which fits in 32 bits.
  if (count_ == capacity_) {
    if (capacity_ >= kMaxCapacity) return false;
    const int32_t capacity = capacity_ < 1 ? 1 : capacity_ * 2;
    auto* entries = static_cast<Entry*>(PoolAlloc(static_cast<uint32_t>(capacity) * sizeof(Entry)));
    if (entries == nullptr) return false;
    if (count_ > 0) std::memcpy(entries, entries_, static_cast<size_t>(count_) * sizeof(Entry));
    PoolFree(entries_);
    entries_ = entries;
    capacity_ = capacity;
  }
  std::memmove(entries_ + index + 1, entries_ + index,
               static_cast<size_t>(count_ - index) * sizeof(Entry));
  entries_[index] = entry;
  ++count_;
  return true;
}

bool Symbol::Add(const TagRij& rij) {
  bool found = false;
  const int32_t index = Plaats(rij.Naam(), found);
  if (found) return false;
  return Insert(index, {rij.naamOffset, rij.nummer, rij.soort, rij.vlaggen});
}

bool Symbol::Add(std::string_view naam, int32_t nummer, int32_t soort, int32_t vlaggen) {
  // Naam reads a copy up to its first zero byte, so such a name would come back shortened.
  if (naam.find('\0') != std::string_view::npos) return false;
  bool found = false;
  const int32_t index = Plaats(naam, found);
  if (found) return false;
  const size_t eigen = namen_.size();
  // The index shares its word with the kEigenNaam bit and must stay below it.
  if (eigen >= kEigenNaam) return false;
  try {
    auto kopie = std::make_unique<char[]>(naam.size() + 1);  // zero-filled
    std::memcpy(kopie.get(), naam.data(), naam.size());
    namen_.push_back(std::move(kopie));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!Insert(index, {static_cast<uint32_t>(eigen) | kEigenNaam, nummer, soort, vlaggen})) {
    namen_.pop_back();
    return false;
  }
  return true;
}

void Symbol::Remove(std::string_view naam) {
  bool found = false;
  const int32_t index = Plaats(naam, found);
  if (!found) return;
  std::memmove(entries_ + index, entries_ + index + 1,
               static_cast<size_t>(count_ - index - 1) * sizeof(Entry));
  --count_;
}
