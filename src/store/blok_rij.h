// The entries of an index array (store/index_array.h), in file order, in
// blocks of at most kBlok and (but for the last) at least kMinimum: an
// insert or erase moves entries of one block only and shifts the block
// starts after it, so a single edit of a link list of millions costs
// microseconds and writes no page of other blocks. A block read from a
// private view of the file stays a slice of that view until an edit writes
// it; the edit then splits the slice where it can, or copies the block into
// memory of its own, so that no page of the view is ever written (a write
// would copy the page in a fault, with a flush of the translations of every
// thread of the process). A position finds its block through a guide of
// one block per kBlok positions and a few steps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T>
class BlokRij {
  static constexpr size_t kBits = 12;

 public:
  static constexpr size_t kBlok = size_t{1} << kBits;
  // A block under this many entries is joined with a neighbour, so that
  // kBlok positions span a few blocks at most. Small, because an edit
  // near the end of a slice of the view copies this many entries into
  // fresh memory, each page of which costs a fault.
  static constexpr size_t kMinimum = kBlok / 8;

  struct Blok {
    struct Vrij {
      void operator()(T* p) const { ::operator delete(p); }
    };
    // Storage without zero fill: every entry is written before it is read.
    static Blok Nieuw() {
      Blok b;
      b.eigen.reset(static_cast<T*>(::operator new(kBlok * sizeof(T))));
      b.data = b.eigen.get();
      return b;
    }
    // Room for kBlok entries at data that the block does not own; gedeeld
    // when it is a slice of a file's view, which no edit may write.
    static Blok Op(T* data, bool gedeeld) {
      Blok b;
      b.data = data;
      b.gedeeld = gedeeld;
      return b;
    }
    std::unique_ptr<T, Vrij> eigen;
    T* data = nullptr;
    bool gedeeld = false;
  };

  size_t size() const { return n_; }
  const T& operator[](size_t i) const {
    const size_t b = BlokVan(i);
    return blokken_[b].data[i - begin_[b]];
  }
  size_t Blokken() const { return blokken_.size(); }
  const T* Data(size_t b) const { return blokken_[b].data; }
  size_t Aantal(size_t b) const { return begin_[b + 1] - begin_[b]; }
  // Whether block b is a slice of a file's view.
  bool Gedeeld(size_t b) const { return blokken_[b].gedeeld; }

  // --- Filling, block by block -----------------------------------------------

  void Leeg() {
    blokken_.clear();
    begin_.assign(1, 0);
    gids_.clear();
    n_ = 0;
  }
  // Appends a block that holds (or is about to hold) aantal entries; its
  // entries, to be written.
  T* VoegBlokToe(Blok&& blok, size_t aantal) {
    blokken_.push_back(std::move(blok));
    n_ += aantal;
    begin_.push_back(n_);
    Gids(blokken_.size() - 1);
    return blokken_.back().data;
  }

  // Makes room for one more entry now, so that the next insert cannot fail
  // for want of memory (it takes one block at most). roep runs first when
  // anything must be taken; throws std::bad_alloc when there is none.
  template <class F>
  void MaakRuimte(F&& roep) {
    if (!vrij_.empty() && blokken_.capacity() > blokken_.size() &&
        begin_.capacity() > begin_.size() && gids_.capacity() > gids_.size())
      return;
    roep();
    blokken_.reserve(blokken_.size() + 1);
    begin_.reserve(begin_.size() + 1);
    gids_.reserve(gids_.size() + 1);
    vrij_.reserve(kVrij);
    if (vrij_.empty()) vrij_.push_back(Blok::Nieuw());
  }

  // --- Edits -------------------------------------------------------------------

  // The entry at i, writable.
  T& Plek(size_t i) {
    const size_t b = BlokVan(i);
    return Eigen(b)[i - begin_[b]];
  }

  // Inserts v before position i (i == size() appends), moving entries of
  // one block.
  void VoegIn(size_t i, const T& v) {
    Ruimte();
    if (blokken_.empty()) {
      blokken_.push_back(NieuwBlok());
      begin_.push_back(0);
    }
    size_t b = i == n_ ? blokken_.size() - 1 : BlokVan(i);
    // At the front of a block, the block before may take it at its end.
    if (b > 0 && i == begin_[b] && !blokken_[b - 1].gedeeld && Aantal(b - 1) < kBlok) --b;
    const size_t aantal = Aantal(b);
    const size_t p = i - begin_[b];
    if (p == aantal && (aantal == kBlok || blokken_[b].gedeeld)) {
      // At the end of a full last block: a new one.
      ZetBlok(++b, NieuwBlok(), i);
      blokken_[b].data[0] = v;
    } else if (blokken_[b].gedeeld && aantal >= 2 * kMinimum) {
      // A slice of the view is cut at p; the smaller part, with v, goes
      // into a block of its own, the other stays in the view.
      Blok deel = NieuwBlok();
      const T* data = blokken_[b].data;
      if (p >= aantal / 2) {
        const size_t s = std::min(p, aantal - kMinimum);
        T* d = std::copy(data + s, data + p, deel.data);
        *d++ = v;
        std::copy(data + p, data + aantal, d);
        ZetBlok(b + 1, std::move(deel), begin_[b] + s);
        ++b;  // v's block
      } else {
        const size_t s = std::max(p, kMinimum);
        T* d = std::copy(data, data + p, deel.data);
        *d++ = v;
        std::copy(data + p, data + s, d);
        blokken_[b].data += s;
        ZetBlok(b, std::move(deel), begin_[b]);
        begin_[b + 1] = begin_[b] + s;  // the view's part; v is counted below
      }
    } else {
      if (aantal == kBlok) {
        // A full block of its own: its second half goes to a new one.
        const size_t helft = kBlok / 2;
        Blok deel = NieuwBlok();
        std::copy_n(blokken_[b].data + helft, kBlok - helft, deel.data);
        ZetBlok(b + 1, std::move(deel), begin_[b] + helft);
        if (p > helft) ++b;
      }
      T* data = Eigen(b);
      const size_t k = i - begin_[b];
      std::copy_backward(data + k, data + Aantal(b), data + Aantal(b) + 1);
      data[k] = v;
    }
    for (size_t j = b + 1; j < begin_.size(); ++j) ++begin_[j];
    ++n_;
    Gids(b > 0 ? b - 1 : 0);
  }

  // Erases position i, moving entries of its block only.
  void Haal(size_t i) {
    Ruimte();
    size_t b = BlokVan(i);
    const size_t aantal = Aantal(b);
    const size_t p = i - begin_[b];
    Blok& blok = blokken_[b];
    if (blok.gedeeld && p == 0) {
      ++blok.data;
    } else if (blok.gedeeld && p + 1 == aantal) {
      // The slice ends one sooner.
    } else if (blok.gedeeld && p >= kMinimum && aantal - p - 1 >= kMinimum) {
      // The slice of the view becomes two, around the entry.
      ZetBlok(b + 1, Blok::Op(blok.data + p + 1, true), begin_[b] + p + 1);
    } else if (blok.gedeeld && aantal > 2 * kMinimum) {
      // Near an end of the slice: the kMinimum entries at that end but the
      // one erased go into a block of their own, the rest stays in the view.
      Blok deel = NieuwBlok();
      const T* data = blok.data;
      if (p < kMinimum) {
        const size_t s = kMinimum + 1;
        std::copy(data + p + 1, data + s, std::copy(data, data + p, deel.data));
        blok.data += s;
        ZetBlok(b, std::move(deel), begin_[b]);
        begin_[b + 1] = begin_[b] + s;  // the view's part; the erase is counted below
      } else {
        const size_t s = aantal - kMinimum - 1;
        std::copy(data + p + 1, data + aantal, std::copy(data + s, data + p, deel.data));
        ZetBlok(b + 1, std::move(deel), begin_[b] + s);
        ++b;  // the block the entry left
      }
    } else {
      T* data = Eigen(b);
      std::copy(data + p + 1, data + aantal, data + p);
    }
    for (size_t j = b + 1; j < begin_.size(); ++j) --begin_[j];
    --n_;
    if (Aantal(b) == 0) {
      HaalBlok(b);
    } else if (Aantal(b) < kMinimum && blokken_.size() > 1) {
      b = Verenig(b);
    }
    Gids(b > 0 ? b - 1 : 0);
  }

  // Removes every entry for which weg is true in one pass, each block
  // closed up on its own (only blocks that lose entries are written);
  // bijWeg(positie, entry) hears of each, the position as the removals
  // before it left the array. The count.
  template <class Pred, class F>
  size_t VerwijderAls(Pred&& weg, F&& bijWeg) {
    size_t uit = 0;
    size_t lees = 0;
    std::vector<size_t> over(blokken_.size());
    for (size_t b = 0; b < blokken_.size(); ++b) {
      const size_t aantal = Aantal(b);
      T* data = blokken_[b].data;
      size_t schrijf = 0;
      for (size_t k = 0; k < aantal; ++k, ++lees) {
        const T v = data[k];
        if (weg(v)) {
          bijWeg(lees - uit, v);
          ++uit;
          data = Eigen(b);  // nothing of this block is written yet
          continue;
        }
        if (schrijf != k) data[schrijf] = v;
        ++schrijf;
      }
      over[b] = schrijf;
    }
    ZetAantallen(over);
    return uit;
  }

 private:
  size_t BlokVan(size_t i) const {
    size_t b = gids_[i >> kBits];
    while (begin_[b + 1] <= i) ++b;
    return b;
  }

  // Sets the guide for the positions from block van on; the guide of the
  // positions before it holds as long as the blocks before van stay.
  void Gids(size_t van) {
    const size_t stukken = (n_ + kBlok - 1) >> kBits;
    gids_.resize(stukken);
    if (blokken_.empty()) return;
    size_t b = std::min(van, blokken_.size() - 1);
    for (size_t c = (begin_[b] + kBlok - 1) >> kBits; c < stukken; ++c) {
      const size_t pos = c << kBits;
      while (begin_[b + 1] <= pos) ++b;
      gids_[c] = static_cast<uint32_t>(b);
    }
  }

  // A block of its own, from the spares when there is one.
  Blok NieuwBlok() {
    if (vrij_.empty()) return Blok::Nieuw();
    Blok b = std::move(vrij_.back());
    vrij_.pop_back();
    return b;
  }
  // A block that is no longer used: kept as a spare, or freed.
  void Geef(Blok&& b) {
    if (b.eigen && vrij_.size() < vrij_.capacity()) vrij_.push_back(std::move(b));
  }

  // The aantal first entries of blok, writable: a slice of the view is
  // copied first.
  T* Eigen(Blok& blok, size_t aantal) {
    if (blok.gedeeld) {
      Blok eigen = NieuwBlok();
      std::copy_n(blok.data, aantal, eigen.data);
      blok = std::move(eigen);
    }
    return blok.data;
  }
  T* Eigen(size_t b) { return Eigen(blokken_[b], Aantal(b)); }

  // Room in the lists for one more block, taken before an edit changes
  // anything: a failure leaves the array as it was.
  void Ruimte() {
    const auto groei = [](auto& v) {
      if (v.size() == v.capacity()) v.reserve(v.size() * 2 + 8);
    };
    groei(blokken_);
    groei(begin_);
    groei(gids_);
  }

  // Puts blok in as block b, starting at position begin (Ruimte first).
  void ZetBlok(size_t b, Blok&& blok, size_t begin) {
    blokken_.insert(blokken_.begin() + static_cast<std::ptrdiff_t>(b), std::move(blok));
    begin_.insert(begin_.begin() + static_cast<std::ptrdiff_t>(b), begin);
  }
  // Takes out block b, which holds no entries.
  void HaalBlok(size_t b) {
    Geef(std::move(blokken_[b]));
    blokken_.erase(blokken_.begin() + static_cast<std::ptrdiff_t>(b));
    begin_.erase(begin_.begin() + static_cast<std::ptrdiff_t>(b) + 1);
  }

  // Joins block b, grown too small, with a neighbour, or evens out the two
  // when they do not fit in one; the first of the two.
  size_t Verenig(size_t b) {
    const size_t l = b + 1 < blokken_.size() ? b : b - 1;
    const size_t r = l + 1;
    const size_t al = Aantal(l);
    const size_t ar = Aantal(r);
    const size_t ab = Aantal(b);
    const size_t ander = b == l ? r : l;
    const size_t aa = Aantal(ander);
    size_t nl = 0;
    if (blokken_[ander].gedeeld && !blokken_[b].gedeeld && aa >= 2 * kMinimum - ab) {
      // A slice of the view lends entries to the block of its own, up to
      // twice the minimum: a join would copy the whole slice, and an even
      // split would leave the block at the minimum for the next erase.
      const size_t m = std::min(2 * kMinimum - ab, aa - kMinimum);
      nl = b == l ? al + m : al - m;
    } else if (al + ar <= kBlok) {
      T* data = Eigen(l);
      std::copy_n(blokken_[r].data, ar, data + al);
      begin_[r] = begin_[r + 1];
      HaalBlok(r);
      return l;
    } else {
      nl = (al + ar) / 2;
    }
    if (nl > al) {
      // l takes the front of r.
      const size_t m = nl - al;
      std::copy_n(blokken_[r].data, m, Eigen(l) + al);
      if (blokken_[r].gedeeld) {
        blokken_[r].data += m;
      } else {
        T* data = blokken_[r].data;
        std::copy(data + m, data + ar, data);
      }
    } else {
      // r takes the end of l.
      const size_t m = al - nl;
      T* data = Eigen(r);
      std::copy_backward(data, data + ar, data + ar + m);
      std::copy_n(blokken_[l].data + nl, m, data);
    }
    begin_[r] = begin_[l] + nl;
    return l;
  }

  // Gives block b aantallen[b] entries (its first ones); empty blocks go,
  // small ones are joined with the one before where they fit.
  void ZetAantallen(const std::vector<size_t>& aantallen) {
    std::vector<Blok> blokken;
    std::vector<size_t> begin{0};
    blokken.reserve(blokken_.size());
    begin.reserve(blokken_.size() + 1);
    for (size_t b = 0; b < blokken_.size(); ++b) {
      const size_t t = aantallen[b];
      if (t > 0 && !blokken.empty()) {
        const size_t vorige = begin.back() - begin[begin.size() - 2];
        if ((vorige < kMinimum || t < kMinimum) && vorige + t <= kBlok) {
          T* doel = Eigen(blokken.back(), vorige);
          std::copy_n(blokken_[b].data, t, doel + vorige);
          begin.back() += t;
          Geef(std::move(blokken_[b]));
          continue;
        }
      }
      if (t == 0) {
        Geef(std::move(blokken_[b]));
        continue;
      }
      blokken.push_back(std::move(blokken_[b]));
      begin.push_back(begin.back() + t);
    }
    blokken_ = std::move(blokken);
    begin_ = std::move(begin);
    n_ = begin_.back();
    Gids(0);
  }

  std::vector<Blok> blokken_;
  std::vector<size_t> begin_{0};  // the position of each block's first entry, then n_
  std::vector<uint32_t> gids_;    // per kBlok positions, the block of the first
  size_t n_ = 0;
  static constexpr size_t kVrij = 2;
  std::vector<Blok> vrij_;  // spare blocks
};
