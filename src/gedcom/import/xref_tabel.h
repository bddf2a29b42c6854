// The record ids of a GEDCOM file and what the check pass learnt of each.
// One open-addressed table with its keys back to back in one array: a file
// of millions of records costs three flat arrays, not a node and a string
// per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/large_memory.h"
#include "platform/thread.h"

namespace gedcom {

struct Xref {
  int16_t soort = 0;  // a tag::kRec... code
  bool noteKlaar = false, bronKlaar = false;
  uint32_t line = 0;
  uint32_t number = 0;
  uint32_t noteId = 0;  // the record's text in the note pool, once gathered
  uint32_t bronId = 0;  // in the source pool
};

class XrefTabel {
 public:
  // The id of a record line or a pointer without its "@" signs: "@I1@" and
  // "@I1" (a record id missing its closing sign) both give "I1".
  static std::string_view Sleutel(std::string_view id) {
    if (id.size() >= 3 && id.back() == '@') id.remove_suffix(1);
    if (!id.empty() && id.front() == '@') id.remove_prefix(1);
    return id;
  }

  // The entry of a key, or nullptr. The table keeps a copy of every key, so
  // that the text they came from can go before the table.
  Xref* Zoek(std::string_view sleutel);
  // Reading ahead of Zoek: first the slot a key starts at is fetched (its
  // hash is returned), a little later, once that slot is near, the entry
  // it leads to, so that the look-up itself waits for neither. ItemPlek
  // gives where that entry stands, or null.
  uint32_t VoorafSlot(std::string_view sleutel) const;
  const void* ItemPlek(uint32_t hash) const;
  // Adds an entry a little later: a few at a time, so that their slots come
  // from memory together instead of one miss after another. True when the
  // batch is full and Verwerk is due.
  bool VoegToeStraks(std::string_view sleutel, const Xref& x, int64_t regel);
  // Adds everything that waits, in order; dubbel(regel, sleutel) hears of
  // each key that was there already.
  template <class F>
  void Verwerk(F dubbel) {
    if (wacht_ == 0) return;
    const size_t n = wacht_;
    wacht_ = 0;
    for (size_t k = 0; k < n; ++k) {
      const Wachtend w = wachtend_[k];
      if (!VoegToe(w.sleutel, w.x, w.hash)) dubbel(w.regel, w.sleutel);
    }
  }
  // Room for n more entries whose keys take sleutelBytes in all, so that
  // the table does not double and copy itself on the way.
  void Reserveer(size_t n, size_t sleutelBytes);
  void clear();
  // The room Reserveer made and no entry fills yet, for touching its pages
  // before the entries come.
  std::vector<std::span<std::byte>> Ruimte();

 private:
  // A key of up to seven bytes stands in the item itself, with its length
  // in the top byte: a look-up then reads no third place in memory. A
  // longer key has kLang there, its place in sleutels_ below it.
  static constexpr uint64_t kLang = 0xFF;
  struct Item {
    uint64_t sleutel = 0;
    Xref x;
  };
  static bool Kort(std::string_view s) { return s.size() < 8; }
  static uint64_t Pak(std::string_view s);
  bool Gelijk(const Item& item, std::string_view sleutel) const;
  static uint32_t Hash(std::string_view s);
  // Adds an entry; false, and nothing changed, when the key is there.
  bool VoegToe(std::string_view sleutel, const Xref& x, uint32_t hash);
  // Rehashes into grootte slots (a power of two).
  void Groei(size_t grootte);

  struct Wachtend {
    std::string_view sleutel;
    Xref x;
    int64_t regel;
    uint32_t hash;
  };
  static constexpr size_t kWacht = 16;
  Wachtend wachtend_[kWacht];
  size_t wacht_ = 0;

  struct Slot {
    uint32_t hash = 0;
    uint32_t index = 0;  // into items_ plus one; 0 for a free slot
  };
  std::vector<Slot, platform::GrootAllocator<Slot>> slots_;  // a power of two, at most half full
  std::vector<Item, platform::GrootAllocator<Item>> items_;
  std::vector<char, platform::GrootAllocator<char>> sleutels_;
};

// The look-ups of a loop over records, made on threads a little ahead of
// it: each look-up waits on memory twice (a slot, then its entry), and a
// loop that makes them one after another waits for every one. The loop
// finds a result by the place of the pointer's text. The table takes no
// entries meanwhile, and the records' text and lines ahead of the loop
// stay where they are; the loop may change what an entry holds.
class XrefVooraf {
 public:
  struct Gevonden {
    std::string_view pointer;  // as it stands in the text, "@" signs and all
    Xref* x = nullptr;
  };
  // pointers(record, uit) appends the pointers of a record, x left null.
  using Pointers = std::function<void(size_t record, std::vector<Gevonden>& uit)>;
  // Records [0, aantal) in parts of deel records, on up to helpers threads
  // at most a ring of parts ahead of the loop.
  XrefVooraf(XrefTabel& tabel, size_t aantal, size_t deel, Pointers pointers, size_t helpers);
  ~XrefVooraf();
  XrefVooraf(const XrefVooraf&) = delete;
  XrefVooraf& operator=(const XrefVooraf&) = delete;

  // The loop is at record n, n rising: its part is looked up now, on this
  // thread when no helper took it yet.
  void Bij(size_t n);
  // A pointer of the part at hand, looked up; false when it was not (a
  // pointer of another record, or a text copied from the line).
  bool Vind(std::string_view pointer, Xref*& x);

 private:
  static constexpr size_t kAfstand = 8;  // look-ups fetched ahead into the cache
  static void Haal(const Gevonden& g) {
    if (g.x != nullptr) __builtin_prefetch(g.x);
  }
  void ZoekDeel(size_t d, std::vector<Gevonden>& g);

  XrefTabel& tabel_;
  const size_t aantal_;
  const Pointers pointers_;
  std::vector<Gevonden> ring_[platform::DelenVooraf::kRing];
  // The loop's side: its part, its place in the ring and where in it the
  // last pointer was found.
  size_t hier_ = SIZE_MAX;
  size_t plek_ = 0;
  size_t cursor_ = 0;
  // Last: its threads stop before the ring goes.
  platform::DelenVooraf delen_;
};

}  // namespace gedcom
