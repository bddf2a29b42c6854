// The named sets of one template run: person sets, sets of (dated) texts and
// template dialogs, with their insertion numbers, sort keys and lazy sort.
// Elements live in slots that never move; the order the template sees is a
// list of slot numbers, rebuilt only when it is read after a change. So a
// unique insert, a removal or a lookup costs a hash lookup, never a move of
// every element or a sort of the whole set. Equal keys end in insertion
// order, then slot order: the same order every run. A loop over a set walks
// a picture of it (Momentopname) that shares the slots until the set changes;
// the change copies them first, so that a large loop copies nothing up
// front. Report thread only.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/datum.h"
#include "reports/engine/tag_tokens.h"
#include "reports/persoon_data.h"

struct HrdEvent {
  Datum datum;  // 0 when the text came without a date
  std::string tekst;
};

struct SjabDialog {
  std::string label;
  std::string tekst;
  int32_t waarde = INT32_MIN;  // INT32_MIN: not given
};

inline constexpr int16_t kSetNatuurlijk = 0;
inline constexpr int16_t kSetOngesorteerd = 214;
inline constexpr int16_t kSetOrdeTag = Tag("_SETORDE");
inline constexpr int16_t kSortOrdeTag = Tag("_SORTORDE");

class BSet {
 public:
  enum Soort : int32_t { kPersonen = 0, kTeksten = 2, kDialoog = 3 };
  BSet(Soort soort, bool duplicaten) : soort_(soort), duplicaten_(duplicaten) {}
  virtual ~BSet() = default;
  BSet(const BSet&) = delete;
  BSet& operator=(const BSet&) = delete;

  int32_t GetKind() const { return soort_; }
  bool Duplicaten() const { return duplicaten_; }
  virtual uint32_t Count() const = 0;
  virtual void Clear() = 0;
  virtual bool RemoveAt(int32_t index) = 0;
  virtual int32_t OrderAt(int32_t index) = 0;
  virtual void Sort() = 0;

  void SetKey(int16_t k) { Sleutel(0, k); }
  void SetKey2(int16_t k) { Sleutel(1, k); }
  void SetKey3(int16_t k) { Sleutel(2, k); }
  void SetDescending(int16_t bits) {
    aflopend_ = bits;
    sort_state_ = kSetOngesorteerd;
  }
  int16_t Key(int i) const { return keys_[i]; }
  int16_t SortState() const { return sort_state_; }
  int16_t Descending() const { return aflopend_; }
  // Looked at while a long fill or sort goes on; set: stop early.
  void ZetAfbreken(const std::atomic<bool>* vlag) { afbreken_ = vlag; }

 protected:
  void Sleutel(int i, int16_t k) {
    keys_[i] = k;
    sort_state_ = kSetOngesorteerd;
  }
  bool Afgebroken() const { return afbreken_ && afbreken_->load(std::memory_order_relaxed); }

  Soort soort_;
  bool duplicaten_;
  int16_t keys_[3] = {kSortOrdeTag, 0, 0};
  int16_t sort_state_ = kSetNatuurlijk;
  int16_t aflopend_ = 0;
  const std::atomic<bool>* afbreken_ = nullptr;
};

// The shared body of person and text sets. Traits give the identity key
// (equal in natural order) and the compare rules.
template <class T, class Traits>
class SetVan : public BSet {
  struct Slot {
    T el;
    int32_t orde;
    bool levend;
  };

 public:
  using Element = T;
  SetVan(Soort soort, bool duplicaten) : BSet(soort, duplicaten) {}

  uint32_t Count() const override { return static_cast<uint32_t>(slots_->size() - dood_); }
  // Room for n more members, so that a large fill never moves them.
  void Reserveer(size_t n) {
    Eigen().reserve(slots_->size() + n);
    volgorde_.reserve(volgorde_.size() + n);
    index_.reserve(index_.size() + n);
  }

  bool Add(const T& e) { return Add(T(e)); }
  bool Add(T&& e) {
    const auto sleutel = Traits::Identiteit(e);
    if (duplicaten_) {
      if (sort_state_ != kSetOrdeTag) sort_state_ = kSetOngesorteerd;
    } else {
      if (index_.count(sleutel)) {
        NatuurlijkeVolgorde();
        return false;
      }
      NatuurlijkeVolgorde();
    }
    const uint32_t slot = static_cast<uint32_t>(slots_->size());
    Eigen().emplace_back(std::move(e), static_cast<int32_t>(Count() + 1), true);
    index_.emplace(sleutel, slot);
    volgorde_.push_back(slot);
    volgorde_geldig_ = false;
    return true;
  }

  bool Remove(const T& e) {
    const int64_t slot = EersteGelijke(e);
    if (slot < 0) return false;
    NatuurlijkeVolgorde();
    Dood(static_cast<uint32_t>(slot));
    return true;
  }
  int32_t IndexOf(const T& e) {
    const int64_t slot = EersteGelijke(e);
    NatuurlijkeVolgorde();
    if (slot < 0) return -1;
    Orden();
    for (size_t i = 0; i < volgorde_.size(); ++i)
      if (volgorde_[i] == slot) return static_cast<int32_t>(i);
    return -1;
  }
  // Whether an element equal to e is in the set, without touching the order.
  bool Bevat(const T& e) const { return index_.count(Traits::Identiteit(e)) != 0; }
  // The first member equal to e (as IndexOf finds it), or null.
  T* Zoek(const T& e) {
    const int64_t slot = EersteGelijke(e);
    return slot < 0 ? nullptr : &Eigen()[static_cast<size_t>(slot)].el;
  }
  // The same, to read: shares the slots with the pictures of running loops.
  const T* ZoekLees(const T& e) const {
    const int64_t slot = EersteGelijke(e);
    return slot < 0 ? nullptr : &(*slots_)[static_cast<size_t>(slot)].el;
  }
  int32_t OrderOf(const T& e) {
    const int64_t slot = EersteGelijke(e);
    NatuurlijkeVolgorde();
    return slot < 0 ? 0 : (*slots_)[static_cast<size_t>(slot)].orde;
  }

  T* Get(int32_t index) {
    if (index < 0 || static_cast<uint32_t>(index) >= Count()) return nullptr;
    Orden();
    return &Eigen()[volgorde_[static_cast<size_t>(index)]].el;
  }
  int32_t OrderAt(int32_t index) override {
    if (index < 0 || static_cast<uint32_t>(index) >= Count()) return 0;
    Orden();
    return (*slots_)[volgorde_[static_cast<size_t>(index)]].orde;
  }
  bool RemoveAt(int32_t index) override {
    if (index < 0 || static_cast<uint32_t>(index) >= Count()) return false;
    Orden();
    Dood(volgorde_[static_cast<size_t>(index)]);
    return true;
  }
  void Clear() override {
    if (slots_.use_count() > 1)
      slots_ = std::make_shared<std::vector<Slot>>();
    else
      slots_->clear();
    volgorde_.clear();
    index_.clear();
    dood_ = 0;
    volgorde_geldig_ = true;
  }

  void Sort() override {
    if (keys_[0] == sort_state_) {
      Orden();
      return;
    }
    sort_state_ = keys_[0];
    volgorde_geldig_ = false;
    Orden();
  }

  // The members after (TruncateNext) or before (TruncatePrev) e; the
  // number removed. The caller sorts first.
  int32_t TruncateNext(const T& e) {
    Orden();
    const std::vector<uint32_t> v = volgorde_;
    size_t van = v.size();
    for (size_t i = 0; i < v.size(); ++i) {
      const int c = Vergelijk((*slots_)[v[i]].el, e);
      if (sort_state_ == kSortOrdeTag ? c == 0 : c > 0) {
        van = sort_state_ == kSortOrdeTag ? i + 1 : i;
        break;
      }
    }
    for (size_t i = van; i < v.size(); ++i) Dood(v[i]);
    Orden();
    return static_cast<int32_t>(v.size() - van);
  }
  int32_t TruncatePrev(const T& e) {
    Orden();
    const std::vector<uint32_t> v = volgorde_;
    size_t tot = 0;
    while (tot < v.size()) {
      const int c = Vergelijk((*slots_)[v[tot]].el, e);
      if (sort_state_ == kSortOrdeTag ? c == 0 : c >= 0) break;
      ++tot;
    }
    for (size_t i = 0; i < tot; ++i) Dood(v[i]);
    Orden();
    return static_cast<int32_t>(tot);
  }

  // Copies members, insertion numbers, keys and sort state; not the
  // duplicates flag. A set of another kind is ignored.
  void Assign(const BSet& ander) {
    if (&ander == this || ander.GetKind() != soort_) return;
    const auto* b = dynamic_cast<const SetVan*>(&ander);
    if (!b) return;
    Clear();
    auto& bron = const_cast<SetVan&>(*b);
    bron.Orden();
    std::vector<Slot>& eigen = Eigen();
    for (uint32_t s : bron.volgorde_) {
      const uint32_t slot = static_cast<uint32_t>(eigen.size());
      eigen.push_back((*bron.slots_)[s]);
      index_.emplace(Traits::Identiteit(eigen.back().el), slot);
      volgorde_.push_back(slot);
    }
    for (int i = 0; i < 3; ++i) keys_[i] = b->keys_[i];
    aflopend_ = b->aflopend_;
    sort_state_ = b->sort_state_;
    volgorde_geldig_ = true;
  }

  // The members in the order the template sees them now, fixed. Holds the
  // slots without copying them; a later change of the set copies them first.
  class Momentopname {
   public:
    int32_t Count() const { return static_cast<int32_t>(volgorde_.size()); }
    const T& Lid(int32_t i) const { return (*slots_)[volgorde_[static_cast<size_t>(i)]].el; }

   private:
    friend class SetVan;
    std::shared_ptr<const std::vector<Slot>> slots_;
    std::vector<uint32_t> volgorde_;
  };
  Momentopname Beeld() {
    Orden();
    Momentopname m;
    m.slots_ = slots_;
    m.volgorde_ = volgorde_;
    return m;
  }

  // Compare of two elements as the current sort state orders them, before
  // the tie on insertion number (negative, 0, positive).
  int Vergelijk(const T& a, const T& b) const {
    return Traits::Vergelijk(a, b, sort_state_, keys_, aflopend_);
  }

 private:
  using Sleutel = decltype(Traits::Identiteit(std::declval<const T&>()));

  // The live slot equal to e that comes first in natural order: the lowest
  // insertion number, then the lowest slot.
  int64_t EersteGelijke(const T& e) const {
    const auto [van, tot] = index_.equal_range(Traits::Identiteit(e));
    int64_t beste = -1;
    for (auto it = van; it != tot; ++it) {
      const Slot& s = (*slots_)[it->second];
      if (beste < 0 || s.orde < (*slots_)[static_cast<size_t>(beste)].orde ||
          (s.orde == (*slots_)[static_cast<size_t>(beste)].orde && it->second < beste))
        beste = it->second;
    }
    return beste;
  }

  void NatuurlijkeVolgorde() {
    if (sort_state_ == kSetNatuurlijk) return;
    sort_state_ = kSetNatuurlijk;
    volgorde_geldig_ = false;
  }

  void Dood(uint32_t slot) {
    if (!(*slots_)[slot].levend) return;
    Slot& s = Eigen()[slot];
    const auto [van, tot] = index_.equal_range(Traits::Identiteit(s.el));
    for (auto it = van; it != tot; ++it) {
      if (it->second == slot) {
        index_.erase(it);
        break;
      }
    }
    s.levend = false;
    s.el = T(Traits::Leeg());
    ++dood_;
    volgorde_geldig_ = false;
  }

  // Drops removed slots and sorts the order list by the sort state when
  // it is stale.
  void Orden() {
    if (volgorde_geldig_) return;
    if (dood_ > 0 && dood_ * 2 > slots_->size()) Compacteer();
    const std::vector<Slot>& plaatsen = *slots_;
    std::vector<uint32_t> v;
    v.reserve(plaatsen.size() - dood_);
    for (uint32_t s : volgorde_)
      if (plaatsen[s].levend) v.push_back(s);
    volgorde_ = std::move(v);
    if (sort_state_ == kSortOrdeTag) {
      std::stable_sort(volgorde_.begin(), volgorde_.end(), [&](uint32_t a, uint32_t b) {
        if (plaatsen[a].orde != plaatsen[b].orde) return plaatsen[a].orde < plaatsen[b].orde;
        return a < b;
      });
    } else if (sort_state_ != kSetOngesorteerd) {
      Traits::Sorteer(volgorde_, plaatsen, sort_state_, keys_, aflopend_);
    }
    volgorde_geldig_ = true;
  }

  // Frees removed slots once they are the greater part.
  void Compacteer() {
    // Moved from only when no picture holds the old slots.
    const bool eigen = slots_.use_count() == 1;
    std::vector<Slot>& oud = *slots_;
    std::vector<Slot> levend;
    levend.reserve(oud.size() - dood_);
    for (uint32_t s : volgorde_) {
      if (!oud[s].levend) continue;
      if (eigen)
        levend.push_back(std::move(oud[s]));
      else
        levend.push_back(oud[s]);
    }
    std::vector<uint32_t> v;
    v.reserve(levend.size());
    for (uint32_t i = 0; i < levend.size(); ++i) v.push_back(i);
    slots_ = std::make_shared<std::vector<Slot>>(std::move(levend));
    volgorde_ = std::move(v);
    index_.clear();
    for (uint32_t i = 0; i < slots_->size(); ++i)
      index_.emplace(Traits::Identiteit((*slots_)[i].el), i);
    dood_ = 0;
  }

  template <class, class>
  friend struct SetSorteerder;

  // The slots, for writing: copied first while a picture shares them.
  std::vector<Slot>& Eigen() {
    if (slots_.use_count() > 1) slots_ = std::make_shared<std::vector<Slot>>(*slots_);
    return *slots_;
  }

  // Shared with the pictures of running loops; written only through Eigen.
  std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
  std::vector<uint32_t> volgorde_;  // plaatsen in the order the template sees
  std::unordered_multimap<Sleutel, uint32_t> index_;
  size_t dood_ = 0;
  bool volgorde_geldig_ = true;
};

// Compare rules of person sets (by person id) and of the relation sets of
// the loops (by relation id).
struct PersoonSetRegels {
  static PersoonData Leeg() { return PersoonData(PERSOON_REC{}, nullptr); }
  static int Vergelijk(const PersoonData& a, const PersoonData& b, int16_t staat,
                       const int16_t* keys, int16_t aflopend);
  template <bool kRelatie, class Slot>
  static void SorteerMet(std::vector<uint32_t>& volgorde, const std::vector<Slot>& plaatsen,
                         int16_t staat, const int16_t* keys, int16_t aflopend);
  static void SorteerData(std::vector<uint32_t>& volgorde,
                          const std::vector<const PersoonData*>& data, const int32_t* orde,
                          int16_t staat, const int16_t* keys, int16_t aflopend, bool relatie);
};
struct USetRegels : PersoonSetRegels {
  static uint32_t Identiteit(const PersoonData& p) { return p.persoon.id; }
  template <class Slot>
  static void Sorteer(std::vector<uint32_t>& v, const std::vector<Slot>& s, int16_t staat,
                      const int16_t* keys, int16_t aflopend) {
    SorteerMet<false>(v, s, staat, keys, aflopend);
  }
};
struct RSetRegels : PersoonSetRegels {
  static uint32_t Identiteit(const PersoonData& p) { return p.koppeling.relationId; }
  template <class Slot>
  static void Sorteer(std::vector<uint32_t>& v, const std::vector<Slot>& s, int16_t staat,
                      const int16_t* keys, int16_t aflopend) {
    SorteerMet<true>(v, s, staat, keys, aflopend);
  }
};

struct ESetRegels {
  static HrdEvent Leeg() { return {}; }
  static std::string Identiteit(const HrdEvent& e);
  static int Vergelijk(const HrdEvent& a, const HrdEvent& b, int16_t staat, const int16_t* keys,
                       int16_t aflopend);
  template <class Slot>
  static void Sorteer(std::vector<uint32_t>& volgorde, const std::vector<Slot>& plaatsen,
                      int16_t staat, const int16_t* keys, int16_t aflopend);
};

template <bool kRelatie, class Slot>
void PersoonSetRegels::SorteerMet(std::vector<uint32_t>& volgorde,
                                  const std::vector<Slot>& plaatsen, int16_t staat,
                                  const int16_t* keys, int16_t aflopend) {
  std::vector<const PersoonData*> data(plaatsen.size(), nullptr);
  std::vector<int32_t> orde(plaatsen.size(), 0);
  for (uint32_t s : volgorde) {
    data[s] = &plaatsen[s].el;
    orde[s] = plaatsen[s].orde;
  }
  SorteerData(volgorde, data, orde.data(), staat, keys, aflopend, kRelatie);
}

template <class Slot>
void ESetRegels::Sorteer(std::vector<uint32_t>& volgorde, const std::vector<Slot>& plaatsen,
                         int16_t staat, const int16_t* keys, int16_t aflopend) {
  std::stable_sort(volgorde.begin(), volgorde.end(), [&](uint32_t a, uint32_t b) {
    const int c = Vergelijk(plaatsen[a].el, plaatsen[b].el, staat, keys, aflopend);
    if (c != 0) return c < 0;
    if (plaatsen[a].orde != plaatsen[b].orde) return plaatsen[a].orde < plaatsen[b].orde;
    return a < b;
  });
}

class USet : public SetVan<PersoonData, USetRegels> {
 public:
  explicit USet(bool duplicaten) : SetVan(kPersonen, duplicaten) {}
};
class RSet : public SetVan<PersoonData, RSetRegels> {
 public:
  explicit RSet(bool duplicaten) : SetVan(kPersonen, duplicaten) {}
};
class ESet : public SetVan<HrdEvent, ESetRegels> {
 public:
  explicit ESet(bool duplicaten) : SetVan(kTeksten, duplicaten) {}
};

// A template dialog: its entries in the order added.
class DSet : public BSet {
 public:
  DSet(int16_t soort, std::string titel, std::string groep, int32_t breedte)
      : BSet(kDialoog, false),
        control(soort),
        caption(std::move(titel)),
        groepTekst(std::move(groep)),
        width(breedte) {}
  uint32_t Count() const override { return static_cast<uint32_t>(entries.size()); }
  void Clear() override { entries.clear(); }
  bool RemoveAt(int32_t index) override {
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
    entries.erase(entries.begin() + index);
    return true;
  }
  int32_t OrderAt(int32_t index) override {
    return index >= 0 && static_cast<size_t>(index) < entries.size() ? index + 1 : 0;
  }
  void Sort() override {}
  void Add(SjabDialog e) { entries.push_back(std::move(e)); }

  int16_t control;
  std::string caption;
  std::string groepTekst;
  int32_t width;
  bool shown = false;
  std::vector<SjabDialog> entries;
};

// The sets (or dialogs) of one run by name; names are exact bytes.
class SetSymbol {
 public:
  bool AddUSet(const std::string& naam, bool duplicaten) {
    return Voeg(naam, std::make_unique<USet>(duplicaten));
  }
  bool AddESet(const std::string& naam, bool duplicaten) {
    return Voeg(naam, std::make_unique<ESet>(duplicaten));
  }
  bool AddDSet(const std::string& naam, int16_t soort, std::string titel, std::string groep,
               int32_t breedte) {
    return Voeg(naam, std::make_unique<DSet>(soort, std::move(titel), std::move(groep), breedte));
  }
  BSet* Get(const std::string& naam) const {
    const auto it = sets_.find(naam);
    return it == sets_.end() ? nullptr : it->second.get();
  }
  bool Delete(const std::string& naam) { return sets_.erase(naam) != 0; }
  void Clear() { sets_.clear(); }
  // Drops every set but the one named.
  void ClearBehalve(const std::string& naam) {
    std::erase_if(sets_, [&](const auto& e) { return e.first != naam; });
  }

 private:
  bool Voeg(const std::string& naam, std::unique_ptr<BSet> set) {
    return sets_.emplace(naam, std::move(set)).second;
  }
  std::map<std::string, std::unique_ptr<BSet>> sets_;
};

// Generation key ("%03d.%02d..." or the ancestor number right-aligned in
// 40) and branch key (without its first 4 characters) of a member.
std::string GeneratieSleutel(const PersoonData& p);
std::string TakSleutel(const PersoonData& p);
