// A dated fact of a person, table _sf; any number per person.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct FEIT {
  static constexpr size_t kSize = 64;

  uint32_t personId{};
  int32_t type{};                     // FeitSoort
  uint32_t fromDate{};                // Datum
  std::array<char, 16> postalCode{};  // NUL-terminated, address facts only
  uint32_t recordNr{};                // own slot in _sf
  uint32_t untilDate{};               // Datum
  uint32_t source{};                  // text id _br
  uint32_t value{};                   // text id in the pool of the type (FeitPool)
  uint32_t place{};                   // text id _pl, address
  uint32_t country{};                 // text id _ld, address
  uint32_t occupation{};              // text id _bp, type 1
  uint32_t religion{};                // text id _rl, type 2
  uint32_t note{};                    // text id _nt

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("type", 4, r.type);
    f("fromDate", 8, r.fromDate);
    f("postalCode", 12, r.postalCode);
    f("recordNr", 28, r.recordNr);
    f("untilDate", 32, r.untilDate);
    f("source", 36, r.source);
    f("value", 40, r.value);
    f("place", 44, r.place);
    f("country", 48, r.country);
    f("occupation", 52, r.occupation);
    f("religion", 56, r.religion);
    f("note", 60, r.note);
  }
};

static_assert(sizeof(FEIT) == FEIT::kSize);
static_assert(std::is_standard_layout_v<FEIT>);
static_assert(offsetof(FEIT, personId) == 0);
static_assert(offsetof(FEIT, type) == 4);
static_assert(offsetof(FEIT, fromDate) == 8);
static_assert(offsetof(FEIT, postalCode) == 12);
static_assert(offsetof(FEIT, recordNr) == 28);
static_assert(offsetof(FEIT, untilDate) == 32);
static_assert(offsetof(FEIT, source) == 36);
static_assert(offsetof(FEIT, value) == 40);
static_assert(offsetof(FEIT, place) == 44);
static_assert(offsetof(FEIT, country) == 48);
static_assert(offsetof(FEIT, occupation) == 52);
static_assert(offsetof(FEIT, religion) == 56);
static_assert(offsetof(FEIT, note) == 60);
