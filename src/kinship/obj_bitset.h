// A path of sex bits on the way down from an ancestor: the first bit stays
// first and every later bit goes directly after it, so that the value read
// most significant first is the ancestor's number in the tree of the last
// person added. Up to 64 bits.
#pragma once

#include <cstdint>

class objBitset {
 public:
  void Add(bool bit) {
    if (lengte_ == 0) {
      waarde_ = bit ? 1 : 0;
      lengte_ = 1;
      return;
    }
    if (lengte_ >= 64) return;
    const uint64_t eerste = waarde_ >> (lengte_ - 1);
    const uint64_t rest = waarde_ & ((uint64_t{1} << (lengte_ - 1)) - 1);
    waarde_ = (eerste << lengte_) | (uint64_t{bit} << (lengte_ - 1)) | rest;
    ++lengte_;
  }
  uint64_t GetValue() const { return waarde_; }
  int Lengte() const { return lengte_; }
  objBitset Copy() const { return *this; }

 private:
  uint64_t waarde_ = 0;
  int lengte_ = 0;
};
