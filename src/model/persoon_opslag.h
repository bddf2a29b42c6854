// Where the person index keeps its persons. The on-disk part of every
// person (PERSOON) stands in large blocks that never move, so the sorted
// lists may point into them while persons come and go; a load that knows
// the size of the person file takes one block for all of them. A new
// person takes a place that a removed one left, else the next place of the
// last block, else a new block, so a single add costs the same in any tree
// and moves nothing. The fields a person has only in memory live in a side
// table beside them, for the few persons that have them set.
//
// The lookup by id is a table indexed by the id for the ids a tree hands
// out (1, 2, 3, ...); ids far beyond the number of persons (a damaged file)
// go to an ordered map. Two records may share an id: the table holds the
// newest, the older ones wait in a small map for the file repair.
//
// Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/large_memory.h"
#include "records/persoon.h"
#include "records/persoon_rec.h"

class PersoonOpslag {
 public:
  PersoonOpslag() = default;
  ~PersoonOpslag();
  PersoonOpslag(const PersoonOpslag&) = delete;
  PersoonOpslag& operator=(const PersoonOpslag&) = delete;

  // Room for n more records in one block, whose pages are touched here
  // unless the caller touches them ahead (platform::TouchAhead): the new
  // block's memory, empty when the room was there.
  std::span<std::byte> Reserveer(size_t n, bool aanraken = true);
  // n places in a block of their own for a load that fills them side by
  // side, each filler clearing the fresh pages it reaches (touched ahead
  // they would be cleared twice over). The caller constructs a PERSOON in
  // every place it keeps and hands the others back with Vrij.
  std::span<PERSOON> Plaatsen(size_t n);
  // The places of Plaatsen in a block that belongs to no store yet, for a
  // load that fills them before its store is known; freed with it unless a
  // store takes it in (NeemPlaatsen).
  class LosBlok {
   public:
    LosBlok() = default;
    // The room past the n places is mapped in now, or with restLater by
    // MaakRestPrive, which may run while the places are being filled.
    explicit LosBlok(size_t n, bool restLater = false);
    void MaakRestPrive() const;
    ~LosBlok();
    LosBlok(LosBlok&& ander) noexcept;
    LosBlok& operator=(LosBlok&& ander) noexcept;
    std::span<PERSOON> Plaatsen() const { return {b_.data, b_.gebruikt}; }

   private:
    friend class PersoonOpslag;
    struct Blok {
      PERSOON* data = nullptr;
      size_t capaciteit = 0;
      size_t gebruikt = 0;
    } b_;
  };
  // Takes the block in as Plaatsen would have made it: its places.
  std::span<PERSOON> NeemPlaatsen(LosBlok&& los);
  // A stored copy of p at a place that stays until Vrij or Clear.
  PERSOON* Nieuw(const PERSOON& p);
  // The place of a stored record is free again; its side fields go.
  void Vrij(PERSOON* p);
  void Clear();

  // The side fields of a stored record: empty when none are set.
  const PersoonGeheugen* Geheugen(const PERSOON* p) const;
  // Keeps the fields beside the record, or drops them when they are empty.
  void ZetGeheugen(const PERSOON* p, const PersoonGeheugen& g);
  // Changes the side fields of every record that has any; those that become
  // empty go. Costs the records with side fields only.
  void WijzigGeheugens(const std::function<void(PersoonGeheugen&)>& wijzig);

 private:
  using Blok = LosBlok::Blok;
  static Blok NieuwBlok(size_t n);
  // Maps in the pages of b past its first n places.
  static void MaakRestPrive(const Blok& b, size_t n);

  std::vector<Blok> blokken_;
  size_t capaciteit_ = 0;
  std::vector<PERSOON*> vrij_;
  std::unordered_map<const PERSOON*, PersoonGeheugen> geheugen_;
};

class PersoonIds {
 public:
  // p becomes the newest record of id.
  void Zet(uint32_t id, PERSOON* p);
  // n more records are coming: the table by id may grow for them now, so
  // that ids added out of order find it in place of the map. With their
  // highest id known it takes its size for them at once.
  void Reserveer(size_t n, uint32_t hoogste = 0);
  // Takes p out of the records of id; false when it is not one of them.
  bool Haal(uint32_t id, const PERSOON* p);
  // The newest record of id; null when there is none.
  PERSOON* Nieuwste(uint32_t id) const;
  // Loads the place of id in the table into the cache ahead of a lookup.
  void Vooruit(uint32_t id) const {
    if (id < dicht_.size()) __builtin_prefetch(&dicht_[id]);
  }
  // Whether p is one of the records of id.
  bool Heeft(uint32_t id, const PERSOON* p) const;
  // The highest id of any record; only when Aantal() > 0.
  uint32_t Hoogste() const;
  size_t Aantal() const { return aantal_; }
  void Clear();

 private:
  PERSOON*& Plek(uint32_t id);
  size_t Grens() const;
  // The table by id grows to n places, taking in the ids of the map below n.
  void Groei(size_t n);

  // By id, for ids below its size; in huge pages, mapped in as it grows.
  std::vector<PERSOON*, platform::GrootAllocator<PERSOON*>> dicht_;
  std::map<uint32_t, PERSOON*> ver_;         // ids beyond dicht_
  std::multimap<uint32_t, PERSOON*> ouder_;  // older records of a shared id, oldest first
  size_t aantal_ = 0;
  size_t verwacht_ = 0;        // see Reserveer
  uint32_t hoogsteDicht_ = 0;  // highest id in dicht_ while it holds any
};
