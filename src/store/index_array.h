// The in-memory array of an index file, sorted as the file is. Entries lie in
// blocks (store/blok_rij.h): a single edit of a link list of millions moves
// the entries of one block and writes no page of the file's view.
//
// Every change made through the members is kept as a splice (at position p,
// w entries out, these entries in) until the index file takes them into its
// journal (store/index_journaal.h). A change the array cannot describe
// (Assign, Wijzigbaar) marks it changed as a whole: the file is then
// written whole. Not copyable... except through ToVector; main thread only,
// but for readers on other threads that a change first waits for (the
// hook of SetVoorWijziging).
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/large_memory.h"
#include "records/record_codec.h"
#include "store/blok_rij.h"
#include "store/terug_log.h"

// Where the array's bytes come from and go to, as its index file sees them.
class IndexBron {
 public:
  // Reads n bytes into dst; false on a short or failed read.
  using Lezer = std::function<bool(void* dst, size_t n)>;
  // Writes n bytes; false on failure.
  using Schrijver = std::function<bool(const void* data, size_t n)>;

  struct Splice {
    uint32_t positie = 0;        // in entries, in the array as the splices before it left it
    uint32_t weg = 0;            // entries taken out there
    std::vector<uint8_t> erbij;  // the file bytes of the entries put in there
  };

  virtual ~IndexBron() = default;
  virtual size_t EntrySize() const = 0;
  virtual size_t Aantal() const = 0;
  // Hands the array's bytes to schrijf in file order, without the header.
  [[nodiscard]] virtual bool Schrijf(const Schrijver& schrijf) const = 0;
  // The same, but a run of entries that stands unchanged in the view of
  // the file it was read from (NeemView) goes to kopieer as its place in
  // that file, which stays open with the view: the caller copies it in the
  // kernel instead of reading the view page by page.
  using Kopieerder = std::function<bool(platform::RawFile& bestand, uint64_t offset, size_t n)>;
  [[nodiscard]] virtual bool SchrijfOfKopieer(const Schrijver& schrijf,
                                              const Kopieerder& kopieer) const {
    (void)kopieer;
    return Schrijf(schrijf);
  }
  // Replaces the array by n entries read through lees.
  virtual bool Lees(size_t n, const Lezer& lees) = 0;
  // As Lees, from a private view of the index file (RawFile::MapPrivate,
  // `bytes` long) whose n entries follow a header of kop bytes; the array
  // then owns the view, and bestand, the file open on it, if given. False,
  // with the array and the view untouched, when the array cannot keep its
  // entries in the view: the caller reads.
  virtual bool NeemView(void* view, size_t bytes, size_t kop, size_t n,
                        std::shared_ptr<platform::RawFile> bestand = nullptr) {
    (void)view, (void)bytes, (void)kop, (void)n, (void)bestand;
    return false;
  }
  // The view the array keeps entries in (NeemView), shared so that it stays
  // mapped while the caller reads it, and its length; null without one.
  virtual std::shared_ptr<const void> View(size_t& bytes) const {
    bytes = 0;
    return nullptr;
  }
  // The changes since the last call; empty when there were none or when the
  // array changed as a whole (Heel).
  virtual std::vector<Splice> NeemSplices() = 0;
  virtual bool Heel() const = 0;
  virtual void MarkeerHeel() = 0;
  // Forgets the changes: the file holds the array as it is now.
  virtual void Vergeet() = 0;
  // The log of the edit that a change notes how to undo in.
  void SetTerugLog(TerugLog* log) { terug_ = log; }

 protected:
  TerugLog* terug_ = nullptr;
};

// Whether keys up to hoogste, of aantal things, lie close enough for a
// table with a place per key (a few bytes per key at most 16 times the
// things, or a million keys whatever their number).
inline bool TabelPerSleutel(uint64_t hoogste, uint64_t aantal) {
  return hoogste <= 16 * aantal + (uint64_t{1} << 20);
}

template <class T>
class IndexArray final : public IndexBron {
 public:
  static constexpr size_t kBlok = BlokRij<T>::kBlok;
  // The entry lies in memory as in the file: bytes are copied, not encoded.
  static constexpr bool kZelfdeIndeling = std::endian::native == std::endian::little &&
                                          std::has_unique_object_representations_v<T> &&
                                          sizeof(T) == T::kSize && std::is_trivially_copyable_v<T>;

  using value_type = T;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const T&;
  using const_reference = const T&;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const IndexArray* a, size_t i) : a_(a), i_(i) {}
    reference operator*() const { return (*a_)[i_]; }
    pointer operator->() const { return &(*a_)[i_]; }
    reference operator[](difference_type n) const { return (*a_)[i_ + static_cast<size_t>(n)]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      auto o = *this;
      ++i_;
      return o;
    }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) {
      auto o = *this;
      --i_;
      return o;
    }
    const_iterator& operator+=(difference_type n) {
      i_ += static_cast<size_t>(n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      i_ -= static_cast<size_t>(n);
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.i_ == b.i_;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.i_ <=> b.i_;
    }
    size_t index() const { return i_; }

   private:
    const IndexArray* a_ = nullptr;
    size_t i_ = 0;
  };
  using iterator = const_iterator;

  IndexArray() = default;
  IndexArray(const IndexArray&) = delete;
  IndexArray& operator=(const IndexArray&) = delete;

  size_t size() const { return rij_.size(); }
  bool empty() const { return rij_.size() == 0; }
  const T& operator[](size_t i) const { return rij_[i]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  std::vector<T> ToVector() const {
    std::vector<T> uit;
    uit.reserve(size());
    for (size_t b = 0; b < rij_.Blokken(); ++b)
      uit.insert(uit.end(), rij_.Data(b), rij_.Data(b) + rij_.Aantal(b));
    return uit;
  }
  // For readers that take a plain array (a copy: not on a hot path).
  operator std::vector<T>() const { return ToVector(); }

  // wacht runs before every change of the entries, so that a reader on
  // another thread can be waited for first.
  void SetVoorWijziging(std::function<void()> wacht) { voorWijziging_ = std::move(wacht); }

  // Makes room for one more entry now, so that the next insert cannot fail
  // for want of memory (it takes one block at most); false when there is
  // none.
  bool MaakRuimte() noexcept {
    try {
      rij_.MaakRuimte([this] { VoorWijziging(); });
      return true;
    } catch (...) {
      return false;
    }
  }

  // --- Where each key begins ------------------------------------------------
  // For a pass that looks up many keys while nothing changes (an export):
  // the position of the first entry of every key up to the highest, from one
  // pass over the array, so that a lookup is one read instead of a search.
  // sleutelVan must give the key the array is sorted by first. Any change
  // drops it. False, with none kept, when the keys lie too far apart for a
  // table of their range. Not while a reader on another thread may look.
  template <class SleutelVan>
  bool MaakSleutelTabel(SleutelVan sleutelVan) {
    sleutelTabel_.clear();
    if (empty()) return false;
    const uint64_t hoogste = sleutelVan(back());
    if (!TabelPerSleutel(hoogste, size())) return false;
    platform::Vergroot(sleutelTabel_, hoogste + 2);
    uint64_t k = 0;
    uint32_t i = 0;
    for (size_t b = 0; b < rij_.Blokken(); ++b) {
      const T* p = rij_.Data(b);
      for (size_t n = rij_.Aantal(b); n > 0; --n, ++p, ++i) {
        for (const uint64_t sleutel = sleutelVan(*p); k <= sleutel; ++k) sleutelTabel_[k] = i;
      }
    }
    for (; k < sleutelTabel_.size(); ++k) sleutelTabel_[k] = i;
    return true;
  }
  void VergeetSleutelTabel() { sleutelTabel_ = {}; }
  // Loads the table's place of sleutel into the cache; false when no table
  // is kept.
  bool SleutelVooruit(uint32_t sleutel) const {
    if (sleutelTabel_.empty()) return false;
    if (sleutel < sleutelTabel_.size()) __builtin_prefetch(&sleutelTabel_[sleutel]);
    return true;
  }
  // The position of the first entry whose key is not below sleutel, when a
  // table is kept; else SIZE_MAX.
  size_t SleutelPlek(uint32_t sleutel) const {
    if (sleutelTabel_.empty()) return SIZE_MAX;
    return sleutel < sleutelTabel_.size() ? sleutelTabel_[sleutel] : size();
  }

  // --- Changes, each kept as a splice --------------------------------------

  const_iterator insert(const_iterator pos, const T& v) {
    VoorWijziging();
    const size_t i = pos.index();
    if (Terug()) {
      terug_->Noteer([this, i] {
        VoorWijziging();
        Haal(i);
      });
    }
    VoegIn(i, v);
    Noteer(i, 0, &v, 1);
    return {this, i};
  }
  void push_back(const T& v) { insert(end(), v); }

  const_iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  const_iterator erase(const_iterator first, const_iterator last) {
    const size_t i = first.index();
    const size_t k = last.index() - i;
    if (k == 0) return first;
    VoorWijziging();
    if (Terug()) {
      std::vector<T> weg;
      weg.reserve(k);
      for (size_t n = i; n < i + k; ++n) weg.push_back((*this)[n]);
      const size_t bytes = k * sizeof(T);
      terug_->Noteer(
          [this, i, weg = std::move(weg)] {
            VoorWijziging();
            for (size_t n = 0; n < weg.size(); ++n) VoegIn(i + n, weg[n]);
          },
          bytes);
    }
    if (k <= 64) {
      for (size_t n = 0; n < k; ++n) Haal(i);
    } else {
      std::vector<T> rest;
      rest.reserve(size() - k);
      for (size_t n = 0; n < size(); ++n) {
        if (n < i || n >= i + k) rest.push_back((*this)[n]);
      }
      Vul(rest);
    }
    Noteer(i, static_cast<uint32_t>(k), nullptr, 0);
    return {this, i};
  }

  // Puts v at position i in place of the entry there.
  void Zet(size_t i, const T& v) {
    VoorWijziging();
    if (Terug()) {
      terug_->Noteer([this, i, oud = rij_[i]] {
        VoorWijziging();
        T& p = rij_.Plek(i);
        Som(p, -1);
        p = oud;
        Som(p, +1);
      });
    }
    T& plek = rij_.Plek(i);
    Som(plek, -1);
    plek = v;
    Som(plek, +1);
    Noteer(i, 1, &v, 1);
  }

  // Inserts entries that are sorted and not stored, each at the place
  // plaats(entry) gives in the array as it was: one pass over the array.
  void VoegGesorteerdIn(const std::vector<T>& erbij, const std::vector<size_t>& plaats) {
    VoorWijziging();
    if (Terug()) {
      std::vector<size_t> waar(erbij.size());
      for (size_t m = 0; m < erbij.size(); ++m) waar[m] = plaats[m] + m;
      const size_t bytes = waar.size() * sizeof(size_t);
      terug_->Noteer(
          [this, waar = std::move(waar)] {
            VoorWijziging();
            for (size_t m = waar.size(); m-- > 0;) Haal(waar[m]);
          },
          bytes);
    }
    if (erbij.size() <= 64) {
      for (size_t m = erbij.size(); m-- > 0;) VoegIn(plaats[m], erbij[m]);
    } else {
      std::vector<T> alles;
      alles.reserve(size() + erbij.size());
      size_t m = 0;
      const size_t aantal = size();
      for (size_t n = 0; n <= aantal; ++n) {
        while (m < erbij.size() && plaats[m] == n) alles.push_back(erbij[m++]);
        if (n < aantal) alles.push_back((*this)[n]);
      }
      Vul(alles);
    }
    for (size_t m = 0; m < erbij.size(); ++m) Noteer(plaats[m] + m, 0, &erbij[m], 1);
  }

  // Removes every entry for which weg is true in one pass; the count.
  template <class Pred>
  size_t VerwijderAls(Pred weg) {
    VoorWijziging();
    std::vector<std::pair<size_t, T>> uit;
    const bool terug = Terug();
    const size_t aantal = rij_.VerwijderAls(weg, [&](size_t positie, const T& v) {
      if (terug) uit.emplace_back(positie, v);
      Noteer(positie, 1, nullptr, 0);
      Som(v, -1);
    });
    if (terug && !uit.empty()) {
      const size_t bytes = uit.size() * sizeof(uit[0]);
      terug_->Noteer(
          [this, uit = std::move(uit)] {
            VoorWijziging();
            for (auto it = uit.rbegin(); it != uit.rend(); ++it) VoegIn(it->first, it->second);
          },
          bytes);
    }
    return aantal;
  }

  // Replaces everything: the array changed as a whole.
  void Assign(const std::vector<T>& alles) {
    VoorWijziging();
    NoteerHeelTerug();
    Vul(alles);
    MarkeerHeel();
  }
  // The same, handing the pages of alles back to the system as they are
  // copied, so that a large array does not stand in memory twice.
  void Assign(std::vector<T>&& alles) {
    VoorWijziging();
    NoteerHeelTerug();
    Vul(alles, true);
    MarkeerHeel();
    alles = {};
  }
  void clear() { Assign({}); }
  void reserve(size_t) {}

  // Sorts (and the like) that only a whole write can follow.
  template <class F>
  void Wijzig(F&& f) {
    std::vector<T> alles = ToVector();
    f(alles);
    Assign(alles);
  }

  // For entry types with a mirror (links): the sum over the entries of
  // hash(entry) - hash(mirror); 0 when every entry has its mirror stored,
  // anything else (but for a chance of 2^-64) when one lacks it. Counted
  // when the array is read (not for a view) or first asked, kept up to
  // date after.
  uint64_t SpiegelVerschil() const requires requires(const T& t) { t.Spiegel(); }
  {
    if (!somBekend_) {
      som_ = 0;
      for (size_t i = 0; i < size(); ++i) som_ += SomVan((*this)[i]);
      somBekend_ = true;
    }
    return som_;
  }

  // Whether SpiegelVerschil is counted already. Else a pass that reads every
  // entry anyway may count it along (SpiegelTerm of each, summed) and hand
  // it in, while no edit comes between.
  bool SpiegelVerschilBekend() const { return somBekend_; }
  static uint64_t SpiegelTerm(const T& v) { return SomVan(v); }
  void ZetSpiegelVerschil(uint64_t som) const {
    som_ = som;
    somBekend_ = true;
  }

  // --- IndexBron -------------------------------------------------------------

  std::shared_ptr<const void> View(size_t& bytes) const override {
    bytes = vak_.kaart ? vak_.bytes : 0;
    return vak_.kaart;
  }

  size_t EntrySize() const override { return T::kSize; }
  size_t Aantal() const override { return size(); }

  [[nodiscard]] bool Schrijf(const Schrijver& schrijf) const override {
    for (size_t b = 0; b < rij_.Blokken(); ++b) {
      if (!SchrijfDeel(schrijf, rij_.Data(b), rij_.Aantal(b))) return false;
    }
    return true;
  }

  [[nodiscard]] bool SchrijfOfKopieer(const Schrijver& schrijf,
                                      const Kopieerder& kopieer) const override {
    if (!vak_.kaart || !vak_.bestand) return Schrijf(schrijf);
    const auto* basis = static_cast<const uint8_t*>(vak_.data);
    for (size_t b = 0; b < rij_.Blokken();) {
      if (!rij_.Gedeeld(b)) {
        if (!SchrijfDeel(schrijf, rij_.Data(b), rij_.Aantal(b))) return false;
        ++b;
        continue;
      }
      // Slices that follow each other in the file go as one run.
      const auto* begin = reinterpret_cast<const uint8_t*>(rij_.Data(b));
      size_t bytes = 0;
      do {
        bytes += rij_.Aantal(b) * sizeof(T);
        ++b;
      } while (b < rij_.Blokken() && rij_.Gedeeld(b) &&
               reinterpret_cast<const uint8_t*>(rij_.Data(b)) == begin + bytes);
      if (!kopieer(*vak_.bestand, static_cast<uint64_t>(begin - basis), bytes)) return false;
    }
    return true;
  }

  bool Lees(size_t n, const Lezer& lees) override {
    VoorWijziging();
    Vul({});
    // One area for every block of the file: a large array costs a few huge
    // pages rather than a fault per small page of a thousand small blocks.
    const size_t blokken = (n + kBlok - 1) / kBlok;
    if (blokken > 1) vak_ = Vak(blokken * kBlok * sizeof(T));
    uint64_t som = 0;
    for (size_t i = 0; i < n; i += kBlok) {
      const size_t aantal = std::min(kBlok, n - i);
      T* data = rij_.VoegBlokToe(
          vak_.data ? Blok::Op(static_cast<T*>(vak_.data) + i, false) : Blok::Nieuw(), aantal);
      if constexpr (kZelfdeIndeling) {
        if (!lees(data, aantal * sizeof(T))) return Mislukt();
      } else {
        buffer_.resize(kBlok * T::kSize);
        if (!lees(buffer_.data(), aantal * T::kSize)) return Mislukt();
        for (size_t k = 0; k < aantal; ++k) {
          data[k] = record_codec::Decode<T>(
              std::span<const uint8_t>(buffer_).subspan(k * T::kSize, T::kSize), "index");
        }
      }
      // The mirror sum is counted block by block, while the block is in the cache.
      if constexpr (requires(const T& t) { t.Spiegel(); }) {
        for (size_t k = 0; k < aantal; ++k) som += SomVan(data[k]);
      }
    }
    if constexpr (requires(const T& t) { t.Spiegel(); }) {
      som_ = som;
      somBekend_ = true;
    }
    Vergeet();
    return true;
  }

  bool NeemView(void* view, size_t bytes, size_t kop, size_t n,
                std::shared_ptr<platform::RawFile> bestand = nullptr) override {
    // Whole blocks stay in the view, shared with the page cache; edits never
    // write them. Only the last, partial block (inserts fill it up to a
    // whole block) gets memory of its own.
    if constexpr (!kZelfdeIndeling) {
      return false;
    } else {
      if (n < kBlok || kop % alignof(T) != 0 || kop + n * sizeof(T) > bytes) return false;
      VoorWijziging();
      Vul({});
      vak_ = Vak::View(view, bytes, std::move(bestand));
      const T* eerste = reinterpret_cast<const T*>(static_cast<const uint8_t*>(view) + kop);
      for (size_t i = 0; i < n; i += kBlok) {
        const size_t aantal = std::min(kBlok, n - i);
        if (aantal == kBlok) {
          rij_.VoegBlokToe(Blok::Op(const_cast<T*>(eerste) + i, true), aantal);
        } else {
          T* data = rij_.VoegBlokToe(Blok::Nieuw(), aantal);
          std::memcpy(static_cast<void*>(data), eerste + i, aantal * sizeof(T));
        }
      }
      // The mirror sum is left to the first pass that reads every entry.
      Vergeet();
      return true;
    }
  }

  std::vector<Splice> NeemSplices() override {
    std::vector<Splice> uit;
    uit.swap(splices_);
    splicesBytes_ = 0;
    return uit;
  }
  bool Heel() const override { return heel_; }
  void MarkeerHeel() override {
    heel_ = true;
    splices_.clear();
    splicesBytes_ = 0;
  }
  void Vergeet() override {
    heel_ = false;
    splices_.clear();
    splicesBytes_ = 0;
  }

 private:
  using Blok = typename BlokRij<T>::Blok;

  void VoorWijziging() {
    if (voorWijziging_) voorWijziging_();
    if (!sleutelTabel_.empty()) sleutelTabel_ = {};
  }

  // Whether a change now notes its undo. The first change of an edit notes
  // the splices the file had not yet taken, which its undo hands back
  // (their records in the journal go with the edit's); or, when an index
  // went whole to its file meanwhile, marks the array to go whole again.
  bool Terug() {
    if (terug_ == nullptr || !terug_->Volledig()) return false;
    if (terugGeneratie_ != terug_->Generatie()) {
      terugGeneratie_ = terug_->Generatie();
      terug_->Noteer([this, splices = splices_, bytes = splicesBytes_, heel = heel_] {
        if (terug_->Tussendoor()) {
          MarkeerHeel();
          return;
        }
        splices_ = splices;
        splicesBytes_ = bytes;
        heel_ = heel;
      });
    }
    return terug_->Volledig();
  }
  // The undo of a change as a whole: the entries as they were.
  void NoteerHeelTerug() {
    if (!Terug()) return;
    std::vector<T> oud = ToVector();
    const size_t bytes = oud.size() * sizeof(T);
    terug_->Noteer(
        [this, oud = std::move(oud)] {
          VoorWijziging();
          Vul(oud);
        },
        bytes);
  }

  [[nodiscard]] static bool SchrijfDeel(const Schrijver& schrijf, const T* p, size_t aantal) {
    if constexpr (kZelfdeIndeling) {
      return schrijf(p, aantal * sizeof(T));
    } else {
      thread_local std::vector<uint8_t> buffer;
      buffer.resize(aantal * T::kSize);
      for (size_t k = 0; k < aantal; ++k) {
        const auto bytes = record_codec::Encode(p[k]);
        std::memcpy(buffer.data() + k * T::kSize, bytes.data(), T::kSize);
      }
      return schrijf(buffer.data(), buffer.size());
    }
  }

  static void Bytes(const T& v, uint8_t* uit) {
    if constexpr (kZelfdeIndeling) {
      std::memcpy(uit, &v, sizeof(T));
    } else {
      const auto bytes = record_codec::Encode(v);
      std::memcpy(uit, bytes.data(), T::kSize);
    }
  }

  bool Mislukt() {
    Vul({});
    MarkeerHeel();
    return false;
  }

  void Noteer(size_t positie, uint32_t weg, const T* erbij, size_t aantal) {
    if (heel_) return;
    // Bulk work gives more splices than the whole array is worth.
    if (splicesBytes_ > 4096 + size() * T::kSize / 4) {
      MarkeerHeel();
      return;
    }
    Splice s;
    s.positie = static_cast<uint32_t>(positie);
    s.weg = weg;
    s.erbij.resize(aantal * T::kSize);
    for (size_t k = 0; k < aantal; ++k) Bytes(erbij[k], s.erbij.data() + k * T::kSize);
    splicesBytes_ += sizeof(Splice) + s.erbij.size();
    splices_.push_back(std::move(s));
  }

  static uint64_t Meng(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
  }
  static uint64_t Hash(const T& v) {
    const uint64_t a = (uint64_t{v.personA} << 32) | v.personB;
    const uint64_t b =
        (uint64_t{static_cast<uint16_t>(v.kind)} << 32) | static_cast<uint32_t>(v.subKind);
    return Meng(a ^ std::rotl(b * 0x9E3779B97F4A7C15ULL, 21) ^
                (uint64_t{v.relationId} * 0x632BE59BD9B4E019ULL));
  }
  static uint64_t SomVan(const T& v) {
    if constexpr (requires { v.Spiegel(); }) {
      return Hash(v) - Hash(v.Spiegel());
    } else {
      return 0;
    }
  }
  void Som(const T& v, int teken) {
    if constexpr (requires { v.Spiegel(); }) {
      if (!somBekend_) return;
      som_ += teken > 0 ? SomVan(v) : -SomVan(v);
    }
  }

  void VoegIn(size_t i, const T& v) {
    rij_.VoegIn(i, v);
    Som(v, +1);
  }
  void Haal(size_t i) {
    Som(rij_[i], -1);
    rij_.Haal(i);
  }

  // Fills the blocks from alles; the mirror sum is counted again.
  // With geefTerug the whole pages of alles that are copied are given back
  // on the way (they read as zero afterwards).
  void Vul(const std::vector<T>& alles, bool geefTerug = false) {
    rij_.Leeg();
    vak_ = Vak();
    somBekend_ = false;
    // One area for every block, as a read makes it: a few huge pages
    // rather than a fault per small page of every block.
    const size_t blokken = (alles.size() + kBlok - 1) / kBlok;
    if (blokken > 1) vak_ = Vak(blokken * kBlok * sizeof(T));
    constexpr uintptr_t kPagina = 4096;
    const auto basis = reinterpret_cast<uintptr_t>(alles.data());
    uintptr_t terug = (basis + kPagina - 1) / kPagina * kPagina;
    for (size_t i = 0; i < alles.size(); i += kBlok) {
      const size_t aantal = std::min(kBlok, alles.size() - i);
      std::copy_n(
          alles.begin() + static_cast<std::ptrdiff_t>(i), aantal,
          rij_.VoegBlokToe(
              vak_.data ? Blok::Op(static_cast<T*>(vak_.data) + i, false) : Blok::Nieuw(), aantal));
      // In steps of 2 MiB: each call flushes the page tables.
      const uintptr_t tot = (basis + (i + aantal) * sizeof(T)) / kPagina * kPagina;
      if (geefTerug && tot >= terug + (uintptr_t{2} << 20)) {
        platform::ReleasePages(reinterpret_cast<void*>(terug), tot - terug);
        terug = tot;
      }
    }
  }

  // The area of the blocks of the last read or fill, or the view of the
  // file they stand in; blocks added later have their own.
  struct Vak {
    Vak() = default;
    explicit Vak(size_t b) : data(platform::AllocateLarge(b)), bytes(b) {}
    static Vak View(void* view, size_t b, std::shared_ptr<platform::RawFile> bestand) {
      Vak v;
      v.data = view;
      v.bytes = b;
      v.kaart.reset(view, [b](void* p) { platform::UnmapView(p, b); });
      v.bestand = std::move(bestand);
      return v;
    }
    Vak(Vak&& o) noexcept
        : data(std::exchange(o.data, nullptr)),
          bytes(o.bytes),
          kaart(std::move(o.kaart)),
          bestand(std::move(o.bestand)) {}
    Vak& operator=(Vak&& o) noexcept {
      if (this != &o) {
        Vrij();
        data = std::exchange(o.data, nullptr);
        bytes = o.bytes;
        kaart = std::move(o.kaart);
        bestand = std::move(o.bestand);
      }
      return *this;
    }
    ~Vak() { Vrij(); }
    void Vrij() {
      if (!data) return;
      if (!kaart) platform::FreeLarge(data, bytes);
      data = nullptr;
      kaart.reset();
      bestand.reset();
    }
    void* data = nullptr;
    size_t bytes = 0;
    // A view: unmapped when the last who reads it lets go.
    std::shared_ptr<void> kaart;
    // A view's file, open on the bytes the view shows, when it was given.
    std::shared_ptr<platform::RawFile> bestand;
  };

  BlokRij<T> rij_;
  std::vector<Splice> splices_;
  size_t splicesBytes_ = 0;
  bool heel_ = false;
  std::vector<uint8_t> buffer_;
  mutable uint64_t som_ = 0;
  mutable bool somBekend_ = false;
  Vak vak_;  // after rij_: destroyed before it, but no block is read then
  std::function<void()> voorWijziging_;
  std::vector<uint32_t> sleutelTabel_;  // MaakSleutelTabel
  uint64_t terugGeneratie_ = 0;         // the edit whose log has the splices
};
