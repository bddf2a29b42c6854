// A material link (photo, text, movie or sound file) of a person, table _ma.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct ARCHIVE {
  static constexpr size_t kSize = 28;

  uint32_t personId{};
  uint32_t path{};         // text id _op; a leading backslash means the material folder
  uint32_t description{};  // text id _op
  uint8_t flags{};         // bit 0 public
  std::array<uint8_t, 3> reserved13{};
  int32_t kind{};       // Materiaalsoort
  uint32_t position{};  // among the person's material, from 1
  uint32_t recordNr{};  // own slot in _ma

  static constexpr uint8_t kPubliek = 0x01;

  // Only public items may appear in reports and exports.
  bool Publiek() const { return (flags & kPubliek) != 0; }

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("path", 4, r.path);
    f("description", 8, r.description);
    f("flags", 12, r.flags);
    f("reserved13", 13, r.reserved13);
    f("kind", 16, r.kind);
    f("position", 20, r.position);
    f("recordNr", 24, r.recordNr);
  }
};

static_assert(sizeof(ARCHIVE) == ARCHIVE::kSize);
static_assert(std::is_standard_layout_v<ARCHIVE>);
static_assert(offsetof(ARCHIVE, personId) == 0);
static_assert(offsetof(ARCHIVE, path) == 4);
static_assert(offsetof(ARCHIVE, description) == 8);
static_assert(offsetof(ARCHIVE, flags) == 12);
static_assert(offsetof(ARCHIVE, reserved13) == 13);
static_assert(offsetof(ARCHIVE, kind) == 16);
static_assert(offsetof(ARCHIVE, position) == 20);
static_assert(offsetof(ARCHIVE, recordNr) == 24);
