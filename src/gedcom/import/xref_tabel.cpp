/*
 * Maps the ids of a GEDCOM file to their Xref through an open-addressed hash table with linear
 * probing. A slot holds a hash and a one-based index into the entry array; the entry carries a
 * short key inside itself and a long one as offset and length into a shared character pool.
 * XrefVooraf looks up pointers a portion at a time: Bij selects the portion, then Vind hands out
 * its results. Those results point into the entry array, so no entry may be added while they are
 * in use.
 */
#include "gedcom/import/xref_tabel.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>

namespace gedcom {

uint32_t XrefTabel::Hash(std::string_view s) {
  // FNV-1a; ids are short and mostly differ in their last digits.
  uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// The length goes in the top byte, so a key may have at most 7 characters. On a little-endian
// machine "I1" becomes 0x0200000000003149, and one integer comparison covers both text and length.
uint64_t XrefTabel::Pak(std::string_view s) {
  uint64_t w = 0;
  std::memcpy(&w, s.data(), s.size());
  return w | (uint64_t{s.size()} << 56);
}

bool XrefTabel::Gelijk(const Item& item, std::string_view sleutel) const {
  if (item.sleutel >> 56 != kLang) return Kort(sleutel) && item.sleutel == Pak(sleutel);
  const auto lengte = static_cast<uint32_t>(item.sleutel >> 32) & 0xFFFFFF;
  return std::string_view(sleutels_.data() + static_cast<uint32_t>(item.sleutel), lengte) ==
         sleutel;
}

Xref* XrefTabel::Zoek(std::string_view sleutel) {
  // Without slots the mask would wrap to all ones. Otherwise the probe ends, since VoegToe keeps
  // at least half of the slots empty.
  if (slots_.empty()) return nullptr;
  const uint32_t h = Hash(sleutel);
  const size_t masker = slots_.size() - 1;
  for (size_t i = h & masker;; i = (i + 1) & masker) {
    const Slot& s = slots_[i];
    if (s.index == 0) return nullptr;
    if (s.hash == h && Gelijk(items_[s.index - 1], sleutel)) return &items_[s.index - 1].x;
  }
}

uint32_t XrefTabel::VoorafSlot(std::string_view sleutel) const {
  const uint32_t h = Hash(sleutel);
  if (!slots_.empty()) __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
  return h;
}

// Only a hint for prefetching: it compares the hash and not the key, so the entry may belong to
// another id.
const void* XrefTabel::ItemPlek(uint32_t h) const {
  if (slots_.empty()) return nullptr;
  const size_t masker = slots_.size() - 1;
  // Only the slots of the cache line fetched: further ones would be a
  // miss of their own.
  constexpr size_t kLijn = 64 / sizeof(Slot);
  for (size_t i = h & masker;; i = (i + 1) & masker) {
    const Slot& s = slots_[i];
    if (s.index == 0) return nullptr;
    if (s.hash == h) return &items_[s.index - 1];
    if ((i + 1) % kLijn == 0) return nullptr;
  }
}

XrefVooraf::XrefVooraf(XrefTabel& tabel, size_t aantal, size_t deel, Pointers pointers,
                       size_t helpers)
    : tabel_(tabel),
      aantal_(aantal),
      pointers_(std::move(pointers)),
      delen_(aantal, deel, helpers, [this](size_t d, size_t plek) { ZoekDeel(d, ring_[plek]); }) {}

XrefVooraf::~XrefVooraf() = default;

void XrefVooraf::ZoekDeel(size_t d, std::vector<Gevonden>& g) {
  const size_t deel = delen_.Deel();
  try {
    g.clear();
    // The last portion may be short: with 10 items in portions of 4, portion 2 covers 8 and 9.
    for (size_t r = d * deel; r < std::min(aantal_, (d + 1) * deel); ++r) pointers_(r, g);
  } catch (const std::exception&) {
    g.clear();  // the loop looks them up itself
  }
  // Each slot is fetched 2 * kAfstand look-ups ahead, its entry kAfstand
  // ahead: the look-up then finds both in the cache.
  uint32_t hashes[kAfstand];
  const size_t n = g.size();
  // The extra 2 * kAfstand rounds drain the pipeline. Within a round the old hash is read before
  // the new one overwrites the same place in the ring.
  for (size_t k = 0; k < n + 2 * kAfstand; ++k) {
    if (k >= 2 * kAfstand) {
      Gevonden& v = g[k - 2 * kAfstand];
      v.x = tabel_.Zoek(XrefTabel::Sleutel(v.pointer));
    }
    if (k >= kAfstand && k - kAfstand < n) {
      if (const void* plek = tabel_.ItemPlek(hashes[k % kAfstand])) __builtin_prefetch(plek);
    }
    if (k < n) hashes[k % kAfstand] = tabel_.VoorafSlot(XrefTabel::Sleutel(g[k].pointer));
  }
}

void XrefVooraf::Bij(size_t n) {
  const size_t p = n / delen_.Deel();
  if (p >= delen_.Delen() || p == hier_) return;
  hier_ = p;
  cursor_ = 0;
  plek_ = delen_.Bij(p);
  const std::vector<Gevonden>& g = ring_[plek_];
  for (size_t k = 0; k < std::min(kAfstand, g.size()); ++k) Haal(g[k]);
}

// False means that no result was prepared and the caller must look up itself; true with a null x
// means that the id is not in the table. Pointers match by address and length, so the view must
// come from the same text buffer.
bool XrefVooraf::Vind(std::string_view pointer, Xref*& x) {
  if (hier_ >= delen_.Delen()) return false;
  const std::vector<Gevonden>& g = ring_[plek_];
  const auto zelfde = [&](const Gevonden& v) {
    return v.pointer.data() == pointer.data() && v.pointer.size() == pointer.size();
  };
  size_t k = cursor_;
  if (k >= g.size() || !zelfde(g[k])) {
    // The pointers come in the order of their text: a look-up the loop
    // skipped or made twice is found by halving.
    const auto it =
        std::lower_bound(g.begin(), g.end(), pointer.data(), [](const Gevonden& v, const char* p) {
          // std::less orders any two addresses, which a plain < does not promise.
          return std::less<const char*>()(v.pointer.data(), p);
        });
    if (it == g.end() || !zelfde(*it)) return false;
    k = static_cast<size_t>(it - g.begin());
  }
  x = g[k].x;
  cursor_ = k + 1;
  // The results and the entries stand in another processor's cache: the
  // loop fetches its own a few pointers ahead.
  if (k + kAfstand < g.size()) Haal(g[k + kAfstand]);
  if (k + 2 * kAfstand < g.size()) __builtin_prefetch(&g[k + 2 * kAfstand]);
  return true;
}

// True means that the queue is full: it must be emptied before the next call, which would write
// past its end.
bool XrefTabel::VoegToeStraks(std::string_view sleutel, const Xref& x, int64_t regel) {
  const uint32_t h = Hash(sleutel);
  if (!slots_.empty()) __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
  wachtend_[wacht_++] = {sleutel, x, regel, h};
  return wacht_ == kWacht;
}

// h must be Hash(sleutel), as Groei places entries by the stored hash. A duplicate returns false
// and the first entry stays.
bool XrefTabel::VoegToe(std::string_view sleutel, const Xref& x, uint32_t h) {
  // Growing comes before probing, so that i stays valid: with 64 slots the 33rd entry doubles them
  // to 128.
  if ((items_.size() + 1) * 2 > slots_.size()) Groei(slots_.empty() ? 64 : slots_.size() * 2);
  const size_t masker = slots_.size() - 1;
  size_t i = h & masker;
  for (;; i = (i + 1) & masker) {
    const Slot& s = slots_[i];
    if (s.index == 0) break;
    if (s.hash == h && Gelijk(items_[s.index - 1], sleutel)) return false;
  }
  if (Kort(sleutel)) {
    items_.push_back({Pak(sleutel), x});
  } else {
    // Ids come from a line of the file, which holds less than 1 GiB.
    items_.push_back({sleutels_.size() | uint64_t{sleutel.size()} << 32 | kLang << 56, x});
    // Appended after the entry is made, because its offset is the pool's size before this key.
    sleutels_.insert(sleutels_.end(), sleutel.begin(), sleutel.end());
  }
  slots_[i] = {h, static_cast<uint32_t>(items_.size())};
  return true;
}

// For 100 entries an empty table gets 256 slots at once instead of growing step by step.
void XrefTabel::Reserveer(size_t n, size_t sleutelBytes) {
  size_t grootte = slots_.empty() ? 64 : slots_.size();
  while ((items_.size() + n) * 2 > grootte) grootte *= 2;
  if (grootte > slots_.size()) Groei(grootte);
  items_.reserve(items_.size() + n);
  sleutels_.reserve(sleutels_.size() + sleutelBytes);
}

// The size must be a power of two for the mask to work. Keys are already distinct, so none is
// compared, and the entries themselves do not move.
void XrefTabel::Groei(size_t grootte) {
  std::vector<Slot, platform::GrootAllocator<Slot>> oud(grootte);
  oud.swap(slots_);
  const size_t masker = slots_.size() - 1;
  for (const Slot& s : oud) {
    if (s.index == 0) continue;
    size_t i = s.hash & masker;
    while (slots_[i].index != 0) i = (i + 1) & masker;
    slots_[i] = s;
  }
}

// The reserved but unused tails of both arrays; the spans lapse once either array reallocates.
std::vector<std::span<std::byte>> XrefTabel::Ruimte() {
  const auto vrij = [](auto& v) {
    return std::as_writable_bytes(std::span(v.data() + v.size(), v.capacity() - v.size()));
  };
  return {vrij(items_), vrij(sleutels_)};
}

void XrefTabel::clear() {
  wacht_ = 0;
  // Swapped out: an assignment from {} would keep the memory.
  decltype(slots_)().swap(slots_);
  decltype(items_)().swap(items_);
  decltype(sleutels_)().swap(sleutels_);
}

}  // namespace gedcom
