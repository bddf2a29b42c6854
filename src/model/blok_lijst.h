// A sequence kept in blocks, so that inserting or erasing one element
// moves one block, not everything behind it: the person lists of a large
// tree take a new person without copying a million pointers. Positions are
// found through the start of each block. Not thread-safe.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <class T>
class BlokLijst {
 public:
  static constexpr size_t kBlok = 1024;  // a block splits at twice this

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const BlokLijst* l, size_t blok, size_t pos) : l_(l), blok_(blok), pos_(pos) {}
    reference operator*() const { return l_->blokken_[blok_][pos_]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (++pos_ == l_->blokken_[blok_].size()) {
        ++blok_;
        pos_ = 0;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator oud = *this;
      ++*this;
      return oud;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.blok_ == b.blok_ && a.pos_ == b.pos_;
    }

   private:
    const BlokLijst* l_ = nullptr;
    size_t blok_ = 0;
    size_t pos_ = 0;
  };

  size_t size() const { return aantal_; }
  bool empty() const { return aantal_ == 0; }
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, blokken_.size(), 0); }

  const T& operator[](size_t i) const {
    const auto [b, p] = Plaats(i);
    return blokken_[b][p];
  }

  void clear() {
    blokken_.clear();
    start_.clear();
    aantal_ = 0;
  }

  void push_back(T v) {
    if (blokken_.empty() || blokken_.back().size() >= 2 * kBlok) {
      blokken_.emplace_back();
      blokken_.back().reserve(kBlok);
      start_.push_back(aantal_);
    }
    blokken_.back().push_back(std::move(v));
    ++aantal_;
  }

  // Appends the elements of blokken, which hold at most 2 * kBlok each, as
  // blocks of their own: filled on other threads, they cost no copy here.
  void AppendBlokken(std::vector<std::vector<T>>&& blokken) {
    for (std::vector<T>& blok : blokken) {
      if (blok.empty()) continue;
      start_.push_back(aantal_);
      aantal_ += blok.size();
      blokken_.push_back(std::move(blok));
    }
  }

  // Inserts before position i (i == size() appends).
  void insert(size_t i, T v) {
    if (i >= aantal_) {
      push_back(std::move(v));
      return;
    }
    const auto [b, p] = Plaats(i);
    auto& blok = blokken_[b];
    blok.insert(blok.begin() + static_cast<std::ptrdiff_t>(p), std::move(v));
    ++aantal_;
    if (blok.size() > 2 * kBlok) {
      std::vector<T> rest(blok.begin() + static_cast<std::ptrdiff_t>(kBlok), blok.end());
      blok.resize(kBlok);
      blokken_.insert(blokken_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(rest));
      start_.insert(start_.begin() + static_cast<std::ptrdiff_t>(b) + 1, 0);
    }
    Herstart(b + 1);
  }

  void erase(size_t i) {
    const auto [b, p] = Plaats(i);
    auto& blok = blokken_[b];
    blok.erase(blok.begin() + static_cast<std::ptrdiff_t>(p));
    --aantal_;
    if (blok.empty()) {
      blokken_.erase(blokken_.begin() + static_cast<std::ptrdiff_t>(b));
      start_.erase(start_.begin() + static_cast<std::ptrdiff_t>(b));
      Herstart(b);
    } else {
      Herstart(b + 1);
    }
  }

  std::vector<T> ToVector() const {
    std::vector<T> uit;
    uit.reserve(aantal_);
    for (const auto& blok : blokken_) uit.insert(uit.end(), blok.begin(), blok.end());
    return uit;
  }

  // All or nothing: when memory runs out the list stays as it was.
  void Assign(const std::vector<T>& alles) {
    std::vector<std::vector<T>> blokken;
    std::vector<size_t> start;
    blokken.reserve((alles.size() + kBlok - 1) / kBlok);
    start.reserve(blokken.capacity());
    for (size_t i = 0; i < alles.size(); i += kBlok) {
      const size_t eind = std::min(alles.size(), i + kBlok);
      blokken.emplace_back(alles.begin() + static_cast<std::ptrdiff_t>(i),
                           alles.begin() + static_cast<std::ptrdiff_t>(eind));
      start.push_back(i);
    }
    blokken_.swap(blokken);
    start_.swap(start);
    aantal_ = alles.size();
  }

  void swap(BlokLijst& ander) noexcept {
    blokken_.swap(ander.blokken_);
    start_.swap(ander.start_);
    std::swap(aantal_, ander.aantal_);
  }

 private:
  // The block of position i and the place in it; i < size().
  std::pair<size_t, size_t> Plaats(size_t i) const {
    const auto it = std::upper_bound(start_.begin(), start_.end(), i);
    const size_t b = static_cast<size_t>(it - start_.begin()) - 1;
    return {b, i - start_[b]};
  }

  void Herstart(size_t vanaf) {
    for (size_t b = vanaf; b < blokken_.size(); ++b) {
      start_[b] = b == 0 ? 0 : start_[b - 1] + blokken_[b - 1].size();
    }
  }

  std::vector<std::vector<T>> blokken_;
  std::vector<size_t> start_;  // position of each block's first element
  size_t aantal_ = 0;
};
