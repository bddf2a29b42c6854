// The members of one family loop, in the order they were added: a unique
// set keeps the first member of each person (a relation set the first of
// each relation), a set with duplicates keeps all. Lives while its loop tag
// runs; a pass sees its member in place. A loop over a person set reads its
// members from a fixed picture of the set instead, each copied when its pass
// comes, so that a large set is not copied whole before the first pass.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
  // The members are the aantal of lid, which stays valid while the loop runs.
  void LeesUit(std::function<const PersoonData&(int32_t)> lid, int32_t aantal) {
    bron_ = std::move(lid);
    bron_aantal_ = aantal;
  }
  int32_t Count() const { return bron_ ? bron_aantal_ : static_cast<int32_t>(leden_.size()); }
  // Of a picture: the copy of member i, kept until another member is asked.
  PersoonData& Lid(int32_t i) {
    if (!bron_) return leden_[static_cast<size_t>(i)];
    if (pass_index_ != i) {
      if (pass_)
        *pass_ = bron_(i);
      else
        pass_.emplace(bron_(i));
      pass_index_ = i;
    }
    return *pass_;
  }

 private:
  Modus modus_;
  std::vector<PersoonData> leden_;
  std::unordered_set<uint32_t> gezien_;
  std::function<const PersoonData&(int32_t)> bron_;
  int32_t bron_aantal_ = 0;
  std::optional<PersoonData> pass_;
  int32_t pass_index_ = -1;
};
