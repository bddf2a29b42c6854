// A group record, table _gr. The members of a group live in the group file
// (KoppelLijst), not here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct GROEP {
  static constexpr size_t kSize = 20;

  uint32_t groupId{};  // unique in the tree
  uint32_t name{};     // text id _gt
  uint32_t flags{};    // bit 0 re-evaluate membership
  uint8_t kind{};      // Groepsoort
  std::array<uint8_t, 3> reserved13{};
  uint32_t recordNr{};  // own slot in _gr

  static constexpr uint32_t kHerevalueren = 0x01;

  bool MoetHerevalueren() const { return (flags & kHerevalueren) != 0; }

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("groupId", 0, r.groupId);
    f("name", 4, r.name);
    f("flags", 8, r.flags);
    f("kind", 12, r.kind);
    f("reserved13", 13, r.reserved13);
    f("recordNr", 16, r.recordNr);
  }
};

static_assert(sizeof(GROEP) == GROEP::kSize);
static_assert(std::is_standard_layout_v<GROEP>);
static_assert(offsetof(GROEP, groupId) == 0);
static_assert(offsetof(GROEP, name) == 4);
static_assert(offsetof(GROEP, flags) == 8);
static_assert(offsetof(GROEP, kind) == 12);
static_assert(offsetof(GROEP, reserved13) == 13);
static_assert(offsetof(GROEP, recordNr) == 16);
