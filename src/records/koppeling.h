// A link between two persons: partner, parent, child or witness. Links live
// only in the index file _kp, each stored twice (A to B and the mirror).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "records/codes.h"

struct Koppeling {
  static constexpr size_t kSize = 32;

  uint32_t personA{};
  uint32_t personB{};
  uint32_t relationId{};  // see KoppelingSoort; 0 when none
  int16_t kind{};         // KoppelingSoort
  std::array<uint8_t, 2> reserved14{};
  int32_t quality{};    // 0 Zeker .. 3 Onbetrouwbaar
  int32_t subKind{};    // OuderSoort for kinds 2-3, witnessed event for 7-18
  uint32_t position{};  // place in a custom order
  uint32_t reserved28{};

  // The same link seen from person B: persons swapped, kind mirrored, every
  // other field equal. Every link is stored as both.
  Koppeling Spiegel() const {
    Koppeling m = *this;
    m.personA = personB;
    m.personB = personA;
    m.kind = static_cast<int16_t>(SpiegelSoort(kind));
    return m;
  }

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personA", 0, r.personA);
    f("personB", 4, r.personB);
    f("relationId", 8, r.relationId);
    f("kind", 12, r.kind);
    f("reserved14", 14, r.reserved14);
    f("quality", 16, r.quality);
    f("subKind", 20, r.subKind);
    f("position", 24, r.position);
    f("reserved28", 28, r.reserved28);
  }
};

static_assert(sizeof(Koppeling) == Koppeling::kSize);
static_assert(std::is_standard_layout_v<Koppeling>);
static_assert(offsetof(Koppeling, personA) == 0);
static_assert(offsetof(Koppeling, personB) == 4);
static_assert(offsetof(Koppeling, relationId) == 8);
static_assert(offsetof(Koppeling, kind) == 12);
static_assert(offsetof(Koppeling, reserved14) == 14);
static_assert(offsetof(Koppeling, quality) == 16);
static_assert(offsetof(Koppeling, subKind) == 20);
static_assert(offsetof(Koppeling, position) == 24);
static_assert(offsetof(Koppeling, reserved28) == 28);
