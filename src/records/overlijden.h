// The death record of a person (at most one per person), table _so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct OVERLIJDEN {
  static constexpr size_t kSize = 40;

  uint32_t personId{};
  uint32_t deathTime{};  // ms since midnight
  uint32_t reserved8{};
  uint32_t registrationDate{};  // Datum of the death registration (aangifte)
  uint8_t marker16{1};          // 1 in every new record; not interpreted
  std::array<uint8_t, 3> reserved17{};
  uint32_t cause{};        // text id _oz
  uint32_t deathSource{};  // text id _br
  uint32_t reserved28{};
  uint32_t burialSource{};        // text id _br
  uint32_t registrationSource{};  // text id _br

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("deathTime", 4, r.deathTime);
    f("reserved8", 8, r.reserved8);
    f("registrationDate", 12, r.registrationDate);
    f("marker16", 16, r.marker16);
    f("reserved17", 17, r.reserved17);
    f("cause", 20, r.cause);
    f("deathSource", 24, r.deathSource);
    f("reserved28", 28, r.reserved28);
    f("burialSource", 32, r.burialSource);
    f("registrationSource", 36, r.registrationSource);
  }
};

static_assert(sizeof(OVERLIJDEN) == OVERLIJDEN::kSize);
static_assert(std::is_standard_layout_v<OVERLIJDEN>);
static_assert(offsetof(OVERLIJDEN, personId) == 0);
static_assert(offsetof(OVERLIJDEN, deathTime) == 4);
static_assert(offsetof(OVERLIJDEN, reserved8) == 8);
static_assert(offsetof(OVERLIJDEN, registrationDate) == 12);
static_assert(offsetof(OVERLIJDEN, marker16) == 16);
static_assert(offsetof(OVERLIJDEN, reserved17) == 17);
static_assert(offsetof(OVERLIJDEN, cause) == 20);
static_assert(offsetof(OVERLIJDEN, deathSource) == 24);
static_assert(offsetof(OVERLIJDEN, reserved28) == 28);
static_assert(offsetof(OVERLIJDEN, burialSource) == 32);
static_assert(offsetof(OVERLIJDEN, registrationSource) == 36);
