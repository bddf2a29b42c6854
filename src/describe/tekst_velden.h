// The record fields that hold the ids of a text pool: one table that the
// usage search, the collection of used texts, the removal of unused texts
// and the merge of two texts all read, so that none of them can miss a field
// that another rewrites.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

enum class TekstRecord { Persoon, Geboorte, Huwelijk, Overlijden, Feit, Materiaal, Groep, Match };

// The tab of the main window where a field is edited.
enum class TekstTab {
  Geen,
  Persoon,
  Geboorte,
  Overlijden,
  Feiten,
  Diversen,
  HuwelijkOndertrouw,
  HuwelijkKerkelijk,
  HuwelijkBeeindiging,
};

struct TekstVeld {
  // Fact-type conditions besides a type number.
  static constexpr int kElkeSoort = -1;
  static constexpr int kNietAdres = -2;

  int pool;
  TekstRecord record;
  uint32_t offset;    // byte offset of the id in the stored record
  int feitSoort;      // FEIT rows only
  int code;           // the shared field number
  const char* label;  // untranslated
  TekstTab tab;
  // A copy of a person field that the merge keeps in step but that the usage
  // search does not list.
  bool alleenKopie = false;

  bool Geldt(int32_t soort) const {
    if (record != TekstRecord::Feit || feitSoort == kElkeSoort) return true;
    if (feitSoort == kNietAdres) return soort != 0;
    return soort == feitSoort;
  }
};

// The whole table in search order.
std::span<const TekstVeld> TekstVelden();

// The id at a field's offset of a decoded record; the record structs keep
// the stored byte layout.
template <class Rec>
uint32_t LeesTekstVeld(const Rec& rec, uint32_t offset) {
  uint32_t id = 0;
  std::memcpy(&id, reinterpret_cast<const char*>(&rec) + offset, sizeof id);
  return id;
}

template <class Rec>
void ZetTekstVeld(Rec& rec, uint32_t offset, uint32_t id) {
  std::memcpy(reinterpret_cast<char*>(&rec) + offset, &id, sizeof id);
}
