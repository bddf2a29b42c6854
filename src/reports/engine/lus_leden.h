// The members of one family loop, in the order they were added: a unique
// set keeps the first member of each person (a relation set the first of
// each relation), a set with duplicates keeps all. Lives while its loop tag
// runs; a pass sees its member in place.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "reports/persoon_data.h"

class LusLeden {
 public:
  enum Modus : uint8_t { kUniek, kUniekeRelatie, kDubbel };
  explicit LusLeden(Modus modus) : modus_(modus) {}

  // False when a unique set held the member already.
  bool Voeg(PersoonData lid) {
    if (modus_ != kDubbel) {
      const uint32_t sleutel = modus_ == kUniek ? lid.persoon.id : lid.koppeling.relationId;
      if (!gezien_.insert(sleutel).second) return false;
    }
    leden_.push_back(std::move(lid));
    return true;
  }
  void Reserveer(size_t n) { leden_.reserve(n); }
  // A member of a set with duplicates, copied once.
  void VoegKopie(const PersoonData& lid) { leden_.push_back(lid); }
  int32_t Count() const { return static_cast<int32_t>(leden_.size()); }
  PersoonData& Lid(int32_t i) { return leden_[static_cast<size_t>(i)]; }
  bool Bevat(uint32_t persoonId) const {
    for (const PersoonData& l : leden_)
      if (l.persoon.id == persoonId) return true;
    return false;
  }

 private:
  Modus modus_;
  std::vector<PersoonData> leden_;
  std::unordered_set<uint32_t> gezien_;
};
