#include "gedcom/import/xref_tabel.h"

#include <cstring>

namespace gedcom {

uint32_t XrefTabel::Hash(std::string_view s) {
  // FNV-1a; ids are short and mostly differ in their last digits.
  uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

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

void XrefVooruit::Slot(uint32_t n, std::string_view sleutel) {
  if (aantal_ == rij_.size()) {
    std::vector<Wachtend> groter(rij_.size() * 2);
    for (size_t k = 0; k < aantal_; ++k) groter[k] = rij_[(begin_ + k) & (rij_.size() - 1)];
    rij_.swap(groter);
    begin_ = 0;
  }
  rij_[(begin_ + aantal_++) & (rij_.size() - 1)] = {n, tabel_.VoorafSlot(sleutel)};
}

void XrefVooruit::Items(uint32_t n) {
  while (aantal_ > 0 && rij_[begin_].record <= n) {
    // Here, not in the table: a function that only prefetches counts as
    // one without effect, and its calls are dropped.
    if (const void* plek = tabel_.ItemPlek(rij_[begin_].hash)) __builtin_prefetch(plek);
    begin_ = (begin_ + 1) & (rij_.size() - 1);
    --aantal_;
  }
}

bool XrefTabel::VoegToeStraks(std::string_view sleutel, const Xref& x, int64_t regel) {
  const uint32_t h = Hash(sleutel);
  if (!slots_.empty()) __builtin_prefetch(&slots_[h & (slots_.size() - 1)]);
  wachtend_[wacht_++] = {sleutel, x, regel, h};
  return wacht_ == kWacht;
}

bool XrefTabel::VoegToe(std::string_view sleutel, const Xref& x, uint32_t h) {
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
    sleutels_.insert(sleutels_.end(), sleutel.begin(), sleutel.end());
  }
  slots_[i] = {h, static_cast<uint32_t>(items_.size())};
  return true;
}

void XrefTabel::Reserveer(size_t n, size_t sleutelBytes) {
  size_t grootte = slots_.empty() ? 64 : slots_.size();
  while ((items_.size() + n) * 2 > grootte) grootte *= 2;
  if (grootte > slots_.size()) Groei(grootte);
  items_.reserve(items_.size() + n);
  sleutels_.reserve(sleutels_.size() + sleutelBytes);
}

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
