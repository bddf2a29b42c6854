// The ids of short texts by their bytes, for the bulk adds of a text pool:
// an import looks up a name or a place several times for every person. One
// flat table of slots with the texts side by side, so that a look-up costs
// a slot and a compare rather than a walk over nodes of their own and a
// division by a prime. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class TekstIdTabel {
 public:
  // The id given with tekst, 0 when it has none here.
  uint32_t Zoek(std::string_view tekst) const {
    if (slots_.empty()) return 0;
    const uint64_t h = Hash(tekst);
    const auto merk = static_cast<uint32_t>(h >> 32);
    for (size_t i = h & masker_;; i = (i + 1) & masker_) {
      const Slot& s = slots_[i];
      if (s.id == 0) return 0;
      if (s.merk == merk && s.lengte == tekst.size() &&
          std::memcmp(tekens_.data() + s.begin, tekst.data(), tekst.size()) == 0)
        return s.id;
    }
  }

  // Remembers id (not 0) for tekst, which has none here yet. A table that
  // cannot hold more forgets nothing and takes nothing: it only serves to
  // find an id sooner.
  void VoegToe(std::string_view tekst, uint32_t id) {
    if (id == 0 || tekst.size() > UINT32_MAX - tekens_.size()) return;
    if ((aantal_ + 1) * 2 > slots_.size()) Groei();
    const uint64_t h = Hash(tekst);
    const Slot s{static_cast<uint32_t>(h >> 32), id, static_cast<uint32_t>(tekens_.size()),
                 static_cast<uint32_t>(tekst.size())};
    tekens_.append(tekst);
    Plaats(s, h);
    ++aantal_;
  }

  bool empty() const { return aantal_ == 0; }
  // Forgets every text and keeps the memory for the next.
  void clear() {
    if (aantal_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    tekens_.clear();
    aantal_ = 0;
  }
  // Forgets every text and gives the memory back.
  void GeefVrij() {
    std::vector<Slot>().swap(slots_);
    std::string().swap(tekens_);
    aantal_ = 0;
    masker_ = 0;
  }

 private:
  struct Slot {
    uint32_t merk = 0;  // the high half of the text's hash
    uint32_t id = 0;    // 0: free
    uint32_t begin = 0;
    uint32_t lengte = 0;
  };

  // Eight bytes at a time: names and places are short.
  static uint64_t Hash(std::string_view t) {
    constexpr uint64_t kMaal = 0xbf58476d1ce4e5b9ull;
    uint64_t h = 0x9e3779b97f4a7c15ull ^ t.size();
    size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, t.data() + i, 8);
      h = (h ^ w) * kMaal;
      h ^= h >> 31;
    }
    if (i < t.size()) {
      uint64_t w = 0;
      std::memcpy(&w, t.data() + i, t.size() - i);
      h = (h ^ w) * kMaal;
      h ^= h >> 31;
    }
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 29);
  }

  void Plaats(const Slot& s, uint64_t h) {
    size_t i = h & masker_;
    while (slots_[i].id != 0) i = (i + 1) & masker_;
    slots_[i] = s;
  }

  void Groei() {
    std::vector<Slot> oud(std::max<size_t>(1024, slots_.size() * 2));
    oud.swap(slots_);
    masker_ = slots_.size() - 1;
    for (const Slot& s : oud) {
      if (s.id != 0) Plaats(s, Hash(std::string_view(tekens_).substr(s.begin, s.lengte)));
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  std::string tekens_;       // the texts one after another
  size_t aantal_ = 0;
  size_t masker_ = 0;
};

}  // namespace store
