// The birth record of a person (at most one per person), table _sr.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct GEBOORTE {
  static constexpr size_t kSize = 40;

  uint32_t personId{};
  uint32_t registrationDate{};  // Datum of the birth registration (aangifte)
  uint32_t reserved8{};
  uint32_t weight{};     // grams, 0 = not given
  uint32_t length{};     // centimetres, 0 = not given
  uint32_t birthTime{};  // ms since midnight
  uint32_t reserved24{};
  uint32_t registrationSource{};  // text id _br
  uint32_t birthSource{};         // text id _br
  uint32_t baptismSource{};       // text id _br

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("personId", 0, r.personId);
    f("registrationDate", 4, r.registrationDate);
    f("reserved8", 8, r.reserved8);
    f("weight", 12, r.weight);
    f("length", 16, r.length);
    f("birthTime", 20, r.birthTime);
    f("reserved24", 24, r.reserved24);
    f("registrationSource", 28, r.registrationSource);
    f("birthSource", 32, r.birthSource);
    f("baptismSource", 36, r.baptismSource);
  }
};

static_assert(sizeof(GEBOORTE) == GEBOORTE::kSize);
static_assert(std::is_standard_layout_v<GEBOORTE>);
static_assert(offsetof(GEBOORTE, personId) == 0);
static_assert(offsetof(GEBOORTE, registrationDate) == 4);
static_assert(offsetof(GEBOORTE, reserved8) == 8);
static_assert(offsetof(GEBOORTE, weight) == 12);
static_assert(offsetof(GEBOORTE, length) == 16);
static_assert(offsetof(GEBOORTE, birthTime) == 20);
static_assert(offsetof(GEBOORTE, reserved24) == 24);
static_assert(offsetof(GEBOORTE, registrationSource) == 28);
static_assert(offsetof(GEBOORTE, birthSource) == 32);
static_assert(offsetof(GEBOORTE, baptismSource) == 36);
