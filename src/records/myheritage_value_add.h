// What an online match would add to a person, table _mv.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct MyHeritageValueAdd {
  static constexpr size_t kSize = 16;

  uint32_t personId{};
  uint8_t kind{};       // the kind of the person's match record (1)
  uint8_t matchKind{};  // 0 all, 1 record, 2 smart, kNietGegeven
  uint8_t field{};      // value-add field code 1-17, 0 = not given
  uint8_t modifier{};   // 0 "adds", 1 other, kNietGegeven
  uint32_t reserved8{};
  uint32_t flags{};  // bit 0 a flag of the online matching

  static constexpr uint8_t kNietGegeven = 255;

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("kind", 4, r.kind);
    f("matchKind", 5, r.matchKind);
    f("field", 6, r.field);
    f("modifier", 7, r.modifier);
    f("reserved8", 8, r.reserved8);
    f("flags", 12, r.flags);
  }
};

static_assert(sizeof(MyHeritageValueAdd) == MyHeritageValueAdd::kSize);
static_assert(std::is_standard_layout_v<MyHeritageValueAdd>);
static_assert(offsetof(MyHeritageValueAdd, personId) == 0);
static_assert(offsetof(MyHeritageValueAdd, kind) == 4);
static_assert(offsetof(MyHeritageValueAdd, matchKind) == 5);
static_assert(offsetof(MyHeritageValueAdd, field) == 6);
static_assert(offsetof(MyHeritageValueAdd, modifier) == 7);
static_assert(offsetof(MyHeritageValueAdd, reserved8) == 8);
static_assert(offsetof(MyHeritageValueAdd, flags) == 12);
