// The readings of the date texts an import has read before: a file uses a
// few thousand texts over and over. The texts stand in the slots of one
// open-addressed table themselves, so that a look-up reads one place in
// memory and a text costs a slot of kSlot bytes, not a node and a string.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "gedcom/format/gedcom_datum.h"

namespace gedcom {

template <size_t kSlot>
class DatumCache {
 public:
  // The longest text a slot holds.
  static constexpr size_t kLang = kSlot - 2 * sizeof(Datum) - 2;
  // The table doubles before it is more than half full, up to 4 MiB of
  // slots: with this many texts it keeps the ones it holds and reads a new
  // one each time it comes.
  static constexpr size_t kAantal = (size_t{4} << 20) / kSlot / 2;

  // What ParseDatePeriod gives the text (of at most kLang bytes).
  DatumLezing Lees(std::string_view tekst) {
    if (!slots_.empty()) {
      if (const Slot& s = Plek(tekst); s.lengte != kLeeg) return {s.eerste, s.tweede, s.begrip};
    }
    const DatumLezing l = ParseDatePeriod(tekst);
    if (aantal_ == kAantal) return l;
    if (2 * (aantal_ + 1) > slots_.size()) Groei();
    Slot& s = Plek(tekst);
    s.eerste = l.eerste;
    s.tweede = l.tweede;
    s.begrip = l.begrip;
    s.lengte = static_cast<uint8_t>(tekst.size());
    std::memcpy(s.tekst, tekst.data(), tekst.size());
    ++aantal_;
    return l;
  }

  // Gives the memory back.
  void clear() {
    std::vector<Slot>().swap(slots_);
    aantal_ = 0;
  }

 private:
  static constexpr uint8_t kLeeg = 0xFF;
  struct alignas(kSlot) Slot {
    Datum eerste, tweede;
    DatumBegrip begrip = DatumBegrip::Exact;
    uint8_t lengte = kLeeg;
    char tekst[kLang];
  };
  static_assert(sizeof(Slot) == kSlot && kLang < kLeeg);

  static uint64_t Hash(std::string_view t) {
    uint64_t h = t.size();
    for (size_t i = 0; i < t.size(); i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, t.data() + i, std::min<size_t>(8, t.size() - i));
      h = (h ^ w) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 32;
    }
    return h;
  }

  // The slot that holds the text, or the free slot where it would go.
  Slot& Plek(std::string_view tekst) {
    const size_t masker = slots_.size() - 1;
    for (size_t i = Hash(tekst) & masker;; i = (i + 1) & masker) {
      Slot& s = slots_[i];
      if (s.lengte == kLeeg ||
          (s.lengte == tekst.size() && std::memcmp(s.tekst, tekst.data(), tekst.size()) == 0))
        return s;
    }
  }

  void Groei() {
    std::vector<Slot> oud(std::max<size_t>(256, 2 * slots_.size()));
    oud.swap(slots_);
    for (const Slot& s : oud) {
      if (s.lengte != kLeeg) Plek(std::string_view(s.tekst, s.lengte)) = s;
    }
  }

  std::vector<Slot> slots_;  // a power of two, at most half full
  size_t aantal_ = 0;
};

}  // namespace gedcom
