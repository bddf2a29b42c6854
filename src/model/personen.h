// The person index of an open tree: every person's record, owned here and
// nowhere else, with two sorted views of them (all persons, and the persons
// currently visible) and a lookup by id. The order of both views is the
// person comparator's (PersoonVergelijker, personen_compare.cpp), over up
// to 19 sort keys with the person id as the last word, so the order is
// total and a person is found in a list by binary search.
//
// Ownership: the on-disk parts of the records (PERSOON) stand in the blocks
// of a PersoonOpslag, their fields that live only in memory in its side
// table; GetPersoon joins both into a PERSOON_REC. The lists hold plain
// pointers to the stored PERSOONs. A record leaves both lists before its
// place is freed, found by its address whatever its fields say, so no list
// can keep a pointer to a freed record. Two records may share an id (a
// damaged file, or an add that found its id taken); the lookup by id gives
// the newest, and both stay listed until the file repair resolves them.
//
// Main thread only, but for the sort of a load (SortOpAchtergrond): it runs
// on a thread of its own, reading the records, the text pools and the
// links, counting the generations and writing both lists. Everything that
// reads a list, the comparator or the sorted state, and everything that
// changes a record, a list, a pool or the links (through the change hooks
// of pool and link list), waits for it first;
// the lookups by id, the copies of records and the two counts do not, nor
// does adding or removing a person while the visible list is every person:
// those wait in a list of their own and reach both lists when the sort
// ends, before anything reads them. A worker thread that reads the lists
// may be the one that waits: the wait is locked.

#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/blok_lijst.h"
#include "model/personen_generaties.h"
#include "model/persoon_opslag.h"
#include "platform/large_memory.h"
#include "records/persoon_rec.h"
#include "store/terug_log.h"

class Stamboom;

// Switch of the publication filter: while it is set (always but during a
// publishing run with the filter on) every person is published. Each thread
// has its own, so that a run on a worker keeps the answer it was given while
// other threads turn theirs; a worker starts with it set.
extern thread_local constinit uint8_t GeenPrivacycontrole;

inline constexpr size_t kAantalSorteersleutels = 19;

// The sort keys of the person lists: codes 1-19 (column kind + 1), read from
// the first up to the first 0, and the depth of the generation counts of
// key 18 (SorteerGeneraties; the count goes one generation further).
struct PersonenSortering {
  std::array<uint32_t, kAantalSorteersleutels> sleutels{2, 3};
  int32_t sorteerGeneraties = 3;

  bool HeeftSleutel(uint32_t code) const;
  bool operator==(const PersonenSortering&) const = default;
};

// The sort keys of the program's settings; the keys of new settings while
// the settings hold none.
PersonenSortering SorteringUitConfiguratie();

// The person comparator over the tree's text pools and links.
class PersoonVergelijker {
 public:
  explicit PersoonVergelijker(const Stamboom& boom) : boom_(boom) {}
  PersoonVergelijker(const PersoonVergelijker&) = delete;
  PersoonVergelijker& operator=(const PersoonVergelijker&) = delete;

  // Takes new keys; the lists must be sorted again before the next search.
  void SetSortering(const PersonenSortering& sortering) { sortering_ = sortering; }
  const PersonenSortering& Sortering() const { return sortering_; }
  // Counts the generations of every person again from the tree's links
  // when key 18 is among the keys; the counts then stay as they are until
  // the next call, so the order of a sorted list never changes under it.
  void VernieuwGeneraties();

  // -1 when a sorts before b, 1 after; 0 only for the same person id.
  int16_t Compare(const PERSOON& a, const PERSOON& b) const;
  int16_t Compare(const PERSOON_REC& a, const PERSOON_REC& b) const {
    return Compare(a.persoon, b.persoon);
  }

  // A person with the texts and counts of its sort keys looked up once, so
  // that a sort looks each up once per person rather than per comparison.
  struct Sleutels {
    PERSOON* rec = nullptr;
    uint32_t id = 0;  // the last key of every sort, kept here to spare a visit to the record
    const char* voorvoegsel = nullptr;
    const char* achternaam = nullptr;
    const char* voornamen = nullptr;
    const char* roepnaam = nullptr;
    const char* geboorteplaats = nullptr;
    const char* overlijdensplaats = nullptr;
    const char* codeRest = nullptr;  // the code after its leading digits
    uint32_t codeNummer = 0;
    bool heeftCode = false;
    GeneratieTelling generaties;
  };
  // reserve keeps copies of texts that cannot be pointed at in their pool.
  Sleutels Lees(const PERSOON& p, std::deque<std::string>& reserve) const;
  int16_t Compare(const Sleutels& a, const Sleutels& b) const;

  // The order in which a sort by Compare puts the persons (records of one
  // id in any order), as positions into personen; each distinct value of a
  // key is ranked once, then the persons sort on those ranks.
  std::vector<uint32_t> Volgorde(std::span<PERSOON* const> personen) const;

 private:
  const Stamboom& boom_;
  PersonenSortering sortering_;
  GeneratieTeller generaties_;
};

// One sorted list of persons. It does not own the records.
class PersonenFilter {
 public:
  explicit PersonenFilter(const PersoonVergelijker& vergelijker) : v_(vergelijker) {}

  const PersonenSortering& Sortering() const { return v_.Sortering(); }
  // The first position whose person does not sort before p.
  size_t LowerBound(const PERSOON& p) const;
  // LowerBound, but 0 when the list is empty or p sorts after every person.
  int IndexOf(const PERSOON& p) const;
  int IndexOf(const PERSOON_REC& p) const { return IndexOf(p.persoon); }
  // The position of the record itself (by address) at its sorted place, or
  // size() when it is not there.
  size_t Find(const PERSOON* rec) const;
  void Insert(PERSOON* rec);
  // Takes the record out when present; its position, or size() when absent.
  size_t Remove(const PERSOON* rec);
  // Takes every record of weg out in one pass; how many of them stood
  // before position voor.
  size_t RemoveAll(const std::unordered_set<const PERSOON*>& weg, size_t voor);
  void PushBack(PERSOON* rec) {
    lijst_.push_back(rec);
    ++wijzigingen_;
  }
  void AppendBlokken(std::vector<std::vector<PERSOON*>>&& blokken) {
    lijst_.AppendBlokken(std::move(blokken));
    ++wijzigingen_;
  }
  void Sort();
  // Puts the list in the order of `volgorde`, a sorted list that holds
  // every record of this one: one pass in place of a sort. False, and the
  // list unchanged, when that is not sure (an id twice, a record that
  // `volgorde` lacks).
  bool SorteerVolgens(const PersonenFilter& volgorde);
  // Sorts the persons from position `gesorteerd` on and merges them into
  // the sorted persons before it: m added persons cost m log n comparisons
  // and one pass, where a whole sort costs n log n.
  void MergeTail(size_t gesorteerd);
  void Clear() {
    lijst_.clear();
    ++wijzigingen_;
  }
  void CopyFrom(const PersonenFilter& ander) {
    BlokLijst<PERSOON*> kopie(ander.lijst_);
    lijst_.swap(kopie);
    ++wijzigingen_;
  }
  // Counts every change of the list (a person edit is a removal and an
  // insertion), so that a reader can keep what it derived while it stays.
  uint64_t Wijzigingen() const { return wijzigingen_; }

  size_t size() const { return lijst_.size(); }
  bool empty() const { return lijst_.empty(); }
  PERSOON* operator[](size_t i) const { return lijst_[i]; }
  auto begin() const { return lijst_.begin(); }
  auto end() const { return lijst_.end(); }

 private:
  const PersoonVergelijker& v_;
  BlokLijst<PERSOON*> lijst_;
  uint64_t wijzigingen_ = 0;
};

class Personen;

// The persons of a person file read side by side into places of their own,
// before an index takes them in (Personen::LeesSlots, NeemSlots).
struct PersoonSlotLezing {
  size_t n = 0;
  PersoonOpslag::LosBlok blok;
  std::vector<uint8_t> levend;
  std::vector<uint32_t, platform::GrootAllocator<uint32_t>> ids;
  uint32_t hoogste = 0;
  // The table by id, sized beside the reading: its fresh pages then cost
  // the index that takes the persons in nothing.
  PersoonIds tabel;
  // Each part's persons in blocks of the all-persons list, by first slot.
  std::vector<std::pair<size_t, std::vector<std::vector<PERSOON*>>>> delen;
  std::exception_ptr fout;
};

// A list's own order of the tree's visible persons, by keys of its own: a
// person list that sorts alone keeps the tree's lists and the settings as
// they are. The copy follows every change of the visible list when it is
// next read, so it never holds a person the tree has freed, and with the
// generation key every change of the tree's links.
class EigenVolgorde {
 public:
  EigenVolgorde(const Stamboom& boom, const Personen& personen, const PersonenSortering& sortering);
  EigenVolgorde(const EigenVolgorde&) = delete;
  EigenVolgorde& operator=(const EigenVolgorde&) = delete;

  // New keys; the list sorts again at its next read.
  void SetSortering(const PersonenSortering& sortering);
  const PersonenSortering& Sortering() const { return vergelijker_.Sortering(); }
  // The visible persons in this list's order.
  const PersonenFilter& Lijst() const;

 private:
  const Personen& personen_;
  // Generation counts are taken again with each new copy.
  mutable PersoonVergelijker vergelijker_;
  mutable PersonenFilter lijst_;
  mutable bool gelezen_ = false;
  mutable uint64_t bronWijzigingen_ = 0;
  // The generation key counts along the links: a link change sorts again.
  mutable uint64_t koppelWijzigingen_ = 0;
};

class Personen {
 public:
  // boom gives the comparator its pools and links; it must outlive this.
  // The keys are those of the settings.
  explicit Personen(const Stamboom& boom);
  ~Personen();
  Personen(const Personen&) = delete;
  Personen& operator=(const Personen&) = delete;

  // A copy of the person after the publication filter (masking allowed);
  // the empty record (id 0, burial kind 1, sex 2) for an unknown id.
  PERSOON_REC GetPersoon(uint32_t id) const;
  // The stored record itself, unfiltered; null for an unknown id.
  PERSOON* FindPersoon(uint32_t id) const;
  // Loads into the cache ahead of a lookup of id: its place in the table,
  // or (record) the stored record, which reads that place.
  void Vooruit(uint32_t id, bool record) const;
  // A stored record with its fields that live in memory, unfiltered.
  PERSOON_REC Kopie(const PERSOON& opgeslagen) const;
  // Stores the ancestor or generation number (and with it the kinship
  // status) on the stored person of the id; false when there is none.
  bool SetKwartiernummer(uint32_t id, int64_t nummer);
  // Every person's kinship data (both lines and the ancestor number, the
  // status following) cleared, or only the ancestor numbers; both cost the
  // persons that hold such data, not the whole index.
  void ClearVerwantschapAlle();
  void ClearKwartiernummersAlle();
  // The highest id plus one; 1 for an empty index.
  uint32_t NextId() const;
  size_t Aantal() const { return ids_.Aantal(); }
  // The lengths of the all-persons and the visible list; known while the
  // sort of a load still runs, without waiting for it.
  size_t AantalAlle() const {
    return bezig_.load(std::memory_order_acquire) ? aantalAlle_.load() : alle_.size();
  }
  size_t AantalZichtbaar() const {
    return bezig_.load(std::memory_order_acquire) ? aantalZichtbaar_.load() : zichtbaar_.size();
  }

  // Room for n more persons in one block (a load that knows its count),
  // with ids up to hoogste when that is known; see PersoonOpslag::Reserveer.
  std::span<std::byte> Reserveer(size_t n, uint32_t hoogste = 0, bool aanraken = true) {
    WachtOpSortering();
    ids_.Reserveer(n, hoogste);
    return opslag_.Reserveer(n, aanraken);
  }
  // Appends to the all-persons list without sorting (loading: one Sort
  // follows).
  PERSOON* AddUnsorted(const PERSOON_REC& rec);
  PERSOON* AddUnsorted(const PERSOON& p);
  // Loads a person file of n slots on several threads side by side:
  // lees(van, tot, plaatsen, levend) constructs the person of every live
  // slot from van to tot in plaatsen[slot] and sets levend[slot]. The
  // persons then join the all-persons list in slot order, as AddUnsorted
  // would add them; those read before an exception of lees too.
  using SlotLezer = std::function<void(size_t van, size_t tot, std::span<PERSOON> plaatsen,
                                       std::span<uint8_t> levend)>;
  void LaadSlots(size_t n, const SlotLezer& lees);
  // LaadSlots in two halves: the reading, which needs no index and may run
  // before there is one (beside the unpack of the tree file), and the
  // taking in. An exception of lees is kept in the reading and thrown by
  // NeemSlots.
  static PersoonSlotLezing LeesSlots(size_t n, const SlotLezer& lees);
  void NeemSlots(PersoonSlotLezing&& lezing);
  // Whether AddUnsorted added persons that no Sort has placed yet.
  bool HeeftOngesorteerde() const {
    WachtOpSortering();
    return ongesorteerd_;
  }
  // Makes the visible list hold every person, as the all-persons list does
  // (in its order).
  void ToonAlle() {
    WachtOpSortering();
    zichtbaar_.CopyFrom(alle_);
  }
  // Makes the visible list a copy of lijst (a list saved from it before).
  void ZetZichtbaar(const PersonenFilter& lijst) {
    WachtOpSortering();
    zichtbaar_.CopyFrom(lijst);
  }
  // Empties the visible list, for a caller that fills it with AddToFilter.
  void LeegZichtbaar() {
    WachtOpSortering();
    zichtbaar_.Clear();
  }
  // Puts the record at its sorted place in both lists. While the sort of a
  // load runs (and the visible list is every person) it does not wait for
  // it: the record is stored and found by id at once, and placed in both
  // lists when the sort ends, before anything reads them.
  PERSOON* Insert(const PERSOON_REC& rec);
  // The log of the edit that an add or removal notes how to undo in.
  void SetTerugLog(TerugLog* log) { terug_ = log; }
  // Takes the person out of both lists and frees its record: p itself
  // when it is a stored record, else the stored record of its id. Without
  // a wait for the sort of a load as Insert: gone by id at once, out of the
  // lists and freed when the sort ends.
  void Remove(const PERSOON& p);
  void Remove(const PERSOON_REC& rec) { Remove(rec.persoon); }
  // Remove for many stored records at once, in one pass over each list.
  void RemoveMany(const std::unordered_set<const PERSOON*>& recs);
  void Clear();
  // Sorts the all-persons list; then sorts the visible list when it holds
  // a selection, or (kopie) makes it a copy of the sorted list.
  void Sort(bool kopie);
  // Sort(kopie) on a thread of its own: a load returns before its persons
  // are sorted, and the first reader of the order waits for them.
  void SortOpAchtergrond(bool kopie);
  // Waits until the sort of SortOpAchtergrond is done; at once when none
  // runs. When it failed (out of memory), sorts here.
  void WachtOpSortering() const {
    if (bezig_.load(std::memory_order_acquire)) Samenvoegen(true);
  }
  // Waits until the sorting thread has stopped, without sorting here after
  // a failure: before a pool changes or the lists are emptied.
  void StopSortering() const {
    if (bezig_.load(std::memory_order_acquire)) Samenvoegen(false);
  }
  // StopSortering before the links change: only a sort that counts
  // generations reads them. The change is counted for the lists that keep
  // an order of their own.
  void StopSorteringVoorKoppelingen() const {
    ++koppelWijzigingen_;
    if (bezig_.load(std::memory_order_acquire) && vergelijker_.Sortering().HeeftSleutel(18))
      Samenvoegen(false);
  }
  // Counts the changes of the tree's links (main thread).
  uint64_t KoppelWijzigingen() const { return koppelWijzigingen_; }
  // Whether the order of SortOpAchtergrond is not in the lists yet (nothing
  // has waited for it).
  bool SorteertOpAchtergrond() const { return bezig_.load(std::memory_order_acquire); }
  // Whether the lists can be read without waiting for the sorting thread.
  bool VolgordeBekend() const {
    return !bezig_.load(std::memory_order_acquire) || klaar_.load(std::memory_order_acquire);
  }
  // fn runs on the main thread (through the dispatcher) after each sort of
  // SortOpAchtergrond has ended, for a window that showed without the
  // order; never once this index is gone. An empty fn removes it.
  void BijSorteringKlaar(std::function<void()> fn) { *bijKlaar_ = std::move(fn); }
  // For tests: runs on the sorting thread before it sorts.
  static inline std::function<void()> voorAchtergrondSortering;
  // Places the persons AddUnsorted added since the last sort, as Sort(kopie)
  // would, without sorting the others again (unless generation counts are
  // a key: links may have changed every count).
  void SorteerToegevoegde(bool kopie);
  // New keys, then Sort(true): after every change of the keys.
  void SortPersonen(const PersonenSortering& sortering);
  // The same with the keys of the settings.
  void SortPersonen();
  // Sorts again (same keys) only when key 18, which depends on links, is
  // used: after every change of links.
  void ResortPersonen();

  // The visible list. Records are taken by id: a copy (even a masked one)
  // stands for the stored person of its id.
  void AddToFilter(const PERSOON& p);
  void AddToFilter(const PERSOON_REC& rec) { AddToFilter(rec.persoon); }
  void RemoveFromFilter(const PERSOON& p);
  void RemoveFromFilter(const PERSOON_REC& rec) { RemoveFromFilter(rec.persoon); }
  // Position in the visible list, or its size when absent.
  size_t FindInFilter(const PERSOON& p) const;
  size_t FindInFilter(const PERSOON_REC& rec) const { return FindInFilter(rec.persoon); }
  bool IsInFilter(uint32_t id) const;
  // For a pass that asks IsInFilter for many ids while nothing changes:
  // the answers from one pass over the visible list, until the lists change
  // or VergeetFilter.
  void OnthoudFilter();
  void VergeetFilter() { inFilter_ = {}; }
  // PersonenFilter::IndexOf on the visible list.
  int GetFilterIndex(const PERSOON& p) const { return Zichtbaar().IndexOf(p); }
  int GetFilterIndex(const PERSOON_REC& rec) const { return Zichtbaar().IndexOf(rec.persoon); }

  int16_t ComparePersonen(const PERSOON& a, const PERSOON& b) const {
    return Vergelijker().Compare(a, b);
  }
  const PersonenFilter& Alle() const {
    WachtOpSortering();
    return alle_;
  }
  const PersonenFilter& Zichtbaar() const {
    WachtOpSortering();
    return zichtbaar_;
  }
  PersoonVergelijker& Vergelijker() {
    WachtOpSortering();
    return vergelijker_;
  }
  const PersoonVergelijker& Vergelijker() const {
    WachtOpSortering();
    return vergelijker_;
  }

  // The publication filter GetPersoon applies to its copy; none publishes
  // everybody unchanged.
  void SetPublicatieFilter(std::function<void(PERSOON_REC&)> filter) {
    publicatieFilter_ = std::move(filter);
  }

 private:
  // The stored record p stands for: itself when stored, else the newest
  // record of its id; null when none.
  PERSOON* Eigen(const PERSOON& p) const;
  PERSOON* Opslaan(const PERSOON_REC& rec);
  PERSOON* Opslaan(const PERSOON& p);
  // Takes a record that has left both lists out of the lookup and frees it.
  void Vergeet(PERSOON* p);
  // Sort without the generation counts, on either thread. Each list is
  // either sorted or left as it was.
  void SorteerLijsten(bool kopie);
  // Joins the sorting thread; sorts here after a failure when sorteer.
  void Samenvoegen(bool sorteer) const;
  // Whether an edit may wait for the end of the sort of a load in later_
  // (under samenvoegen_).
  bool Later() const;
  void InLijsten(PERSOON* p);
  void UitLijsten(PERSOON* p);

  PersoonVergelijker vergelijker_;
  PersonenFilter alle_;
  PersonenFilter zichtbaar_;
  PersoonOpslag opslag_;
  PersoonIds ids_;
  std::function<void(PERSOON_REC&)> publicatieFilter_;
  bool ongesorteerd_ = false;
  // While ongesorteerd_: the length of the sorted front of alle_.
  size_t gesorteerdTot_ = 0;
  // The sort of a load: the thread (null once joined), whether the lists
  // still wait for their order (the thread runs, or it failed and nobody
  // sorted since), whether the thread has ended, and the lengths of both
  // lists, which the sort does not change. The counts and the thread are
  // written before it starts; the rest under samenvoegen_.
  struct SorteerDraad;
  mutable std::unique_ptr<SorteerDraad> draad_;
  mutable std::mutex samenvoegen_;
  mutable std::atomic<bool> bezig_{false};
  mutable bool opnieuw_ = false;
  mutable uint64_t koppelWijzigingen_ = 0;
  mutable bool opnieuwKopie_ = false;
  std::atomic<bool> klaar_{false};
  std::atomic<size_t> aantalAlle_{0};
  std::atomic<size_t> aantalZichtbaar_{0};
  // Whether the visible list is every person while the sort runs.
  bool zichtbaarAlle_ = false;
  // OnthoudFilter: by id, whether the stored record is in the visible list;
  // valid while both lists count the changes they had then.
  std::vector<uint8_t> inFilter_;
  std::pair<uint64_t, uint64_t> inFilterStand_;
  // The adds (erbij) and removals made while the sort of a load ran, in
  // their order, for the lists once it ends; under samenvoegen_.
  struct LaterWerk {
    PERSOON* p;
    bool erbij;
  };
  mutable std::vector<LaterWerk> later_;
  std::shared_ptr<std::function<void()>> bijKlaar_ = std::make_shared<std::function<void()>>();
  TerugLog* terug_ = nullptr;
  // Notes that the stored record p comes back, as it is now, when the edit
  // is put back.
  void NoteerTerugVan(const PERSOON* p);
};
