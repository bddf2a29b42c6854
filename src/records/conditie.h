// The condition record of a group.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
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

// One selection rule: rubriek, field and operator as tokens of the rule
// vocabulary, the typed value, the value as a number (a packed date, a
// time, a count or a list value's stored number) and the two text flags.
// Value-initialised it is the empty rule of the record (all zero); the rule
// editor starts from SelectieCriterium::Leeg.
struct SelectieCriterium {
  static constexpr size_t kSize = 84;
  // The value field holds 65 characters and its NUL.
  static constexpr size_t kWaardeMax = 65;
  static constexpr int16_t kGeenOperator = -2000;
  static constexpr uint8_t kHoofdlettergevoelig = 0x01;
  static constexpr uint8_t kHeleWoorden = 0x02;

  int32_t rubriek{};
  int32_t veld{};
  int16_t operatorToken{};
  std::array<char, 66> waarde{};  // NUL-terminated unless all 66 are used
  int32_t getal{};
  uint8_t vlaggen{};  // kHoofdlettergevoelig, kHeleWoorden
  std::array<uint8_t, 3> reserved81{};

  SelectieCriterium() = default;
  // A rule with number 0; "is leeg" and "is niet leeg" keep no value. A
  // value longer than kWaardeMax is cut there (and logged).
  SelectieCriterium(int32_t rubriek, int32_t veld, int16_t operatorToken, std::string_view waarde,
                    bool hoofdlettergevoelig, bool heleWoorden);

  // The empty rule the editor starts from: no rubriek, no operator.
  static SelectieCriterium Leeg();
  // The rule a new tree search starts from: "Alle gegevens", "Minimaal
  // een van de tekstvelden", "bevat", no value.
  static SelectieCriterium Zoekregel();

  // The value up to its NUL, or the whole field when it has none.
  std::string_view Waarde() const;
  // Stores the value, cut at kWaardeMax characters (logged).
  void SetWaarde(std::string_view tekst);
  bool Hoofdlettergevoelig() const { return (vlaggen & kHoofdlettergevoelig) != 0; }
  bool HeleWoorden() const { return (vlaggen & kHeleWoorden) != 0; }
  void SetVlaggen(bool hoofdlettergevoelig, bool heleWoorden) {
    vlaggen = static_cast<uint8_t>((hoofdlettergevoelig ? kHoofdlettergevoelig : 0) |
                                   (heleWoorden ? kHeleWoorden : 0));
  }
  bool operator==(const SelectieCriterium&) const = default;

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("rubriek", 0, r.rubriek);
    f("veld", 4, r.veld);
    f("operatorToken", 8, r.operatorToken);
    f("waarde", 10, r.waarde);
    f("getal", 76, r.getal);
    f("vlaggen", 80, r.vlaggen);
    f("reserved81", 81, r.reserved81);
  }
};

static_assert(sizeof(SelectieCriterium) == SelectieCriterium::kSize);
static_assert(std::is_standard_layout_v<SelectieCriterium>);
static_assert(offsetof(SelectieCriterium, rubriek) == 0);
static_assert(offsetof(SelectieCriterium, veld) == 4);
static_assert(offsetof(SelectieCriterium, operatorToken) == 8);
static_assert(offsetof(SelectieCriterium, waarde) == 10);
static_assert(offsetof(SelectieCriterium, getal) == 76);
static_assert(offsetof(SelectieCriterium, vlaggen) == 80);
static_assert(offsetof(SelectieCriterium, reserved81) == 81);
static_assert(offsetof(VerwantenKeuze, composition1) == 0);
static_assert(offsetof(VerwantenKeuze, composition2) == 1);
static_assert(offsetof(VerwantenKeuze, composition3) == 2);
static_assert(offsetof(VerwantenKeuze, reserved3) == 3);
static_assert(offsetof(VerwantenKeuze, degree) == 4);

// A condition of a group, table _ci: a selection rule (kind 1) or a relatives
// composition (kind 2). The conditions of one group share its group id.
struct Conditie {
  static constexpr size_t kSize = 108;

  uint32_t groupId{};
  uint32_t referencePersonId{};  // relatives composition only
  uint32_t recordNr{};           // own slot in _ci
  uint8_t kind{};                // Conditiesoort
  std::array<uint8_t, 3> reserved13{};
  SelectieCriterium criterium{};  // selection rule only
  VerwantenKeuze keuze{};         // relatives composition only

  static constexpr int16_t kGeenOperator = SelectieCriterium::kGeenOperator;
  // The field of a rule whose group is re-evaluated at every load (the
  // publication decision changes with the date).
  static constexpr int32_t kHerevaluerBijLaden = -999;

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("groupId", 0, r.groupId);
    f("referencePersonId", 4, r.referencePersonId);
    f("recordNr", 8, r.recordNr);
    f("kind", 12, r.kind);
    f("reserved13", 13, r.reserved13);
    f("criterium.rubriek", 16, r.criterium.rubriek);
    f("criterium.veld", 20, r.criterium.veld);
    f("criterium.operatorToken", 24, r.criterium.operatorToken);
    f("criterium.waarde", 26, r.criterium.waarde);
    f("criterium.getal", 92, r.criterium.getal);
    f("criterium.vlaggen", 96, r.criterium.vlaggen);
    f("criterium.reserved81", 97, r.criterium.reserved81);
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
static_assert(offsetof(Conditie, criterium) == 16);
static_assert(offsetof(Conditie, criterium) + SelectieCriterium::kSize == 100);
static_assert(offsetof(Conditie, keuze) == 100);
