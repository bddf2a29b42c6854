// The partner-relation record, table _sh, one per relation and found by
// relation id. Dates are packed Datum values, text fields pool ids.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct HUWELIJK {
  static constexpr size_t kSize = 72;

  uint32_t partner1{};
  uint32_t partner2{};
  uint32_t relationId{};  // unique in the tree, key of _xhi
  uint16_t form{};        // Relatievorm
  uint8_t divorceBits{};  // bits 0-1 Scheidingssoort, bit 2 childless
  uint8_t reserved15{};
  uint32_t bannsDate{};      // Datum (ondertrouw)
  uint32_t bannsPlace{};     // text id _pl
  uint32_t bannsSource{};    // text id _br
  uint32_t civilDate{};      // Datum of the civil marriage or registration
  uint32_t civilPlace{};     // text id _pl
  uint32_t civilSource{};    // text id _br
  uint32_t churchDate{};     // Datum; notice of registration for form 1
  uint32_t churchPlace{};    // text id _pl
  uint32_t churchSource{};   // text id _br
  uint32_t divorceDate{};    // Datum of the divorce or ending
  uint32_t divorcePlace{};   // text id _pl
  uint32_t divorceReason{};  // text id _rd
  uint32_t divorceSource{};  // text id _br
  uint32_t note{};           // text id _nt

  static constexpr uint8_t kScheidingssoortMask = 0x03;
  static constexpr uint8_t kKinderloos = 0x04;

  uint8_t Scheiding() const { return divorceBits & kScheidingssoortMask; }
  void SetScheiding(uint8_t soort) {
    divorceBits = static_cast<uint8_t>((divorceBits & ~kScheidingssoortMask) |
                                       (soort & kScheidingssoortMask));
  }
  bool Kinderloos() const { return (divorceBits & kKinderloos) != 0; }
  void SetKinderloos(bool on) {
    divorceBits =
        static_cast<uint8_t>(on ? (divorceBits | kKinderloos) : (divorceBits & ~kKinderloos));
  }

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("partner1", 0, r.partner1);
    f("partner2", 4, r.partner2);
    f("relationId", 8, r.relationId);
    f("form", 12, r.form);
    f("divorceBits", 14, r.divorceBits);
    f("reserved15", 15, r.reserved15);
    f("bannsDate", 16, r.bannsDate);
    f("bannsPlace", 20, r.bannsPlace);
    f("bannsSource", 24, r.bannsSource);
    f("civilDate", 28, r.civilDate);
    f("civilPlace", 32, r.civilPlace);
    f("civilSource", 36, r.civilSource);
    f("churchDate", 40, r.churchDate);
    f("churchPlace", 44, r.churchPlace);
    f("churchSource", 48, r.churchSource);
    f("divorceDate", 52, r.divorceDate);
    f("divorcePlace", 56, r.divorcePlace);
    f("divorceReason", 60, r.divorceReason);
    f("divorceSource", 64, r.divorceSource);
    f("note", 68, r.note);
  }
};

static_assert(sizeof(HUWELIJK) == HUWELIJK::kSize);
static_assert(std::is_standard_layout_v<HUWELIJK>);
static_assert(offsetof(HUWELIJK, partner1) == 0);
static_assert(offsetof(HUWELIJK, partner2) == 4);
static_assert(offsetof(HUWELIJK, relationId) == 8);
static_assert(offsetof(HUWELIJK, form) == 12);
static_assert(offsetof(HUWELIJK, divorceBits) == 14);
static_assert(offsetof(HUWELIJK, reserved15) == 15);
static_assert(offsetof(HUWELIJK, bannsDate) == 16);
static_assert(offsetof(HUWELIJK, bannsPlace) == 20);
static_assert(offsetof(HUWELIJK, bannsSource) == 24);
static_assert(offsetof(HUWELIJK, civilDate) == 28);
static_assert(offsetof(HUWELIJK, civilPlace) == 32);
static_assert(offsetof(HUWELIJK, civilSource) == 36);
static_assert(offsetof(HUWELIJK, churchDate) == 40);
static_assert(offsetof(HUWELIJK, churchPlace) == 44);
static_assert(offsetof(HUWELIJK, churchSource) == 48);
static_assert(offsetof(HUWELIJK, divorceDate) == 52);
static_assert(offsetof(HUWELIJK, divorcePlace) == 56);
static_assert(offsetof(HUWELIJK, divorceReason) == 60);
static_assert(offsetof(HUWELIJK, divorceSource) == 64);
static_assert(offsetof(HUWELIJK, note) == 68);
