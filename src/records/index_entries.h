// The entries of the sorted index files, as they lie in the file and in the
// tree's in-memory index arrays.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// 8-byte entry of _xpi, _xoi, _xfi, _xmi, _gri and _cii; entries with equal
// keys keep no further order.
struct IndexEntry {
  static constexpr size_t kSize = 8;

  uint32_t key{};  // person id; group id in _gri and _cii
  uint32_t recordNr{};

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("key", 0, r.key);
    f("recordNr", 4, r.recordNr);
  }
};

static_assert(sizeof(IndexEntry) == IndexEntry::kSize);
static_assert(std::is_standard_layout_v<IndexEntry>);
static_assert(offsetof(IndexEntry, key) == 0);
static_assert(offsetof(IndexEntry, recordNr) == 4);

// 20-byte entry of _xhi, keyed by relation id.
struct HuwelijkIndexEntry {
  static constexpr size_t kSize = 20;

  uint32_t partner1{};
  uint32_t partner2{};
  uint32_t recordNr{};
  uint32_t relationId{};  // the key
  uint32_t formCopy{};    // record bytes 12-15, written by the file repair only

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("partner1", 0, r.partner1);
    f("partner2", 4, r.partner2);
    f("recordNr", 8, r.recordNr);
    f("relationId", 12, r.relationId);
    f("formCopy", 16, r.formCopy);
  }
};

static_assert(sizeof(HuwelijkIndexEntry) == HuwelijkIndexEntry::kSize);
static_assert(std::is_standard_layout_v<HuwelijkIndexEntry>);
static_assert(offsetof(HuwelijkIndexEntry, partner1) == 0);
static_assert(offsetof(HuwelijkIndexEntry, partner2) == 4);
static_assert(offsetof(HuwelijkIndexEntry, recordNr) == 8);
static_assert(offsetof(HuwelijkIndexEntry, relationId) == 12);
static_assert(offsetof(HuwelijkIndexEntry, formCopy) == 16);

// 12-byte entry of _mmi, keyed by person id, then kind.
struct MatchIndexEntry {
  static constexpr size_t kSize = 12;

  uint32_t personId{};
  uint8_t kind{};
  std::array<uint8_t, 3> reserved5{};
  uint32_t recordNr{};

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("kind", 4, r.kind);
    f("reserved5", 5, r.reserved5);
    f("recordNr", 8, r.recordNr);
  }
};

static_assert(sizeof(MatchIndexEntry) == MatchIndexEntry::kSize);
static_assert(std::is_standard_layout_v<MatchIndexEntry>);
static_assert(offsetof(MatchIndexEntry, personId) == 0);
static_assert(offsetof(MatchIndexEntry, kind) == 4);
static_assert(offsetof(MatchIndexEntry, reserved5) == 5);
static_assert(offsetof(MatchIndexEntry, recordNr) == 8);

// 12-byte entry of _mvi, keyed by person id, kind, then match kind.
struct ValueAddIndexEntry {
  static constexpr size_t kSize = 12;

  uint32_t personId{};
  uint8_t kind{};
  uint8_t matchKind{};
  std::array<uint8_t, 2> reserved6{};
  uint32_t recordNr{};

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("kind", 4, r.kind);
    f("matchKind", 5, r.matchKind);
    f("reserved6", 6, r.reserved6);
    f("recordNr", 8, r.recordNr);
  }
};

static_assert(sizeof(ValueAddIndexEntry) == ValueAddIndexEntry::kSize);
static_assert(std::is_standard_layout_v<ValueAddIndexEntry>);
static_assert(offsetof(ValueAddIndexEntry, personId) == 0);
static_assert(offsetof(ValueAddIndexEntry, kind) == 4);
static_assert(offsetof(ValueAddIndexEntry, matchKind) == 5);
static_assert(offsetof(ValueAddIndexEntry, reserved6) == 6);
static_assert(offsetof(ValueAddIndexEntry, recordNr) == 8);

// Key orders of the index files, -1, 0 or 1. Ids compare unsigned; the
// one-byte kinds compare as signed bytes, so 255 (not given) orders before 0.
int CompareKey(const IndexEntry& a, const IndexEntry& b);
int CompareKey(const HuwelijkIndexEntry& a, const HuwelijkIndexEntry& b);
int CompareKey(const MatchIndexEntry& a, const MatchIndexEntry& b);
int CompareKey(const ValueAddIndexEntry& a, const ValueAddIndexEntry& b);
