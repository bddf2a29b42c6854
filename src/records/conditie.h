// The condition record of a group.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Bits of the three relatives-composition bytes of a Conditie.
namespace verwanten_vlag {
// byte 1
inline constexpr uint8_t k1Persoon = 0x01;
inline constexpr uint8_t k1Voorouders = 0x02;
inline constexpr uint8_t k1VoorEnNazaten = 0x04;
inline constexpr uint8_t k1Nazaten = 0x08;
inline constexpr uint8_t k1TotGraad = 0x10;
inline constexpr uint8_t k1OudersPartners = 0x20;
inline constexpr uint8_t k1Ouders = 0x40;
inline constexpr uint8_t k1BroersZussen = 0x80;
// byte 2
inline constexpr uint8_t k2Partners = 0x01;
inline constexpr uint8_t k2Kinderen = 0x02;
inline constexpr uint8_t k2KinderenPartners = 0x04;
inline constexpr uint8_t k2KinderenPartnersOuders = 0x08;
inline constexpr uint8_t k2BroersZussenPartners = 0x10;
inline constexpr uint8_t k2BroersZussenPartnersOuders = 0x20;
inline constexpr uint8_t k2Getuigen = 0x40;
inline constexpr uint8_t k2Koppelingen = 0x80;
// byte 3
inline constexpr uint8_t k3Stamreeks = 0x01;
inline constexpr uint8_t k3Matrilineair = 0x02;
inline constexpr uint8_t k3Genealogie = 0x04;
inline constexpr uint8_t k3VrouwelijkeLijn = 0x08;
}  // namespace verwanten_vlag

// The relatives composition of a condition: the kind and the inclusions as
// bits (verwanten_vlag), and the degree for relatives up to a degree.
struct VerwantenKeuze {
  uint8_t composition1{};  // verwanten_vlag::k1*
  uint8_t composition2{};  // verwanten_vlag::k2*
  uint8_t composition3{};  // verwanten_vlag::k3*; bits 4-7 spare
  uint8_t reserved3{};     // spare, copied with the composition
  uint32_t degree{};       // for verwanten_vlag::k1TotGraad
};
static_assert(sizeof(VerwantenKeuze) == 8);

// A condition of a group, table _ci: a selection rule (kind 1) or a relatives
// composition (kind 2). The conditions of one group share its group id.
struct Conditie {
  static constexpr size_t kSize = 108;

  uint32_t groupId{};
  uint32_t referencePersonId{};  // relatives composition only
  uint32_t recordNr{};           // own slot in _ci
  uint8_t kind{};                // Conditiesoort
  std::array<uint8_t, 3> reserved13{};
  uint32_t token1{};            // first vocabulary token (the field)
  int32_t token2{};             // second vocabulary token; kHerevaluerBijLaden
  int16_t operatorToken{};      // kGeenOperator = none
  std::array<char, 66> text{};  // NUL-terminated, empty = no text
  int32_t number{};
  uint8_t textFlags{};  // kHoofdlettergevoelig, kHeleWoorden
  std::array<uint8_t, 3> reserved97{};
  VerwantenKeuze keuze{};  // relatives composition only

  static constexpr int16_t kGeenOperator = -2000;
  // token2 value of a condition whose group is re-evaluated at every load.
  static constexpr int32_t kHerevaluerBijLaden = -999;
  static constexpr uint8_t kHoofdlettergevoelig = 0x01;
  static constexpr uint8_t kHeleWoorden = 0x02;

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("groupId", 0, r.groupId);
    f("referencePersonId", 4, r.referencePersonId);
    f("recordNr", 8, r.recordNr);
    f("kind", 12, r.kind);
    f("reserved13", 13, r.reserved13);
    f("token1", 16, r.token1);
    f("token2", 20, r.token2);
    f("operatorToken", 24, r.operatorToken);
    f("text", 26, r.text);
    f("number", 92, r.number);
    f("textFlags", 96, r.textFlags);
    f("reserved97", 97, r.reserved97);
    f("keuze.composition1", 100, r.keuze.composition1);
    f("keuze.composition2", 101, r.keuze.composition2);
    f("keuze.composition3", 102, r.keuze.composition3);
    f("keuze.reserved3", 103, r.keuze.reserved3);
    f("keuze.degree", 104, r.keuze.degree);
  }
};

static_assert(sizeof(Conditie) == Conditie::kSize);
static_assert(std::is_standard_layout_v<Conditie>);
static_assert(offsetof(Conditie, groupId) == 0);
static_assert(offsetof(Conditie, referencePersonId) == 4);
static_assert(offsetof(Conditie, recordNr) == 8);
static_assert(offsetof(Conditie, kind) == 12);
static_assert(offsetof(Conditie, reserved13) == 13);
static_assert(offsetof(Conditie, token1) == 16);
static_assert(offsetof(Conditie, token2) == 20);
static_assert(offsetof(Conditie, operatorToken) == 24);
static_assert(offsetof(Conditie, text) == 26);
static_assert(offsetof(Conditie, number) == 92);
static_assert(offsetof(Conditie, textFlags) == 96);
static_assert(offsetof(Conditie, reserved97) == 97);
static_assert(offsetof(Conditie, keuze) == 100);
