// The person record of a family tree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Flag bits of the four flag bytes of PERSOON (bit 0 = least significant).
namespace persoon_vlag {
// byte A
inline constexpr uint8_t kAVet = 0x01;
inline constexpr uint8_t kACursief = 0x02;
inline constexpr uint8_t kAOnderstreept = 0x04;
inline constexpr uint8_t kAUitzoekenGeboorte = 0x10;
inline constexpr uint8_t kAUitzoekenRelatie = 0x20;
inline constexpr uint8_t kAUitzoekenKinderen = 0x40;
inline constexpr uint8_t kAUitzoekenOverlijden = 0x80;
// byte B
inline constexpr uint8_t kBUitzoeken1 = 0x01;  // with research text 1
inline constexpr uint8_t kBUitzoeken2 = 0x02;
inline constexpr uint8_t kBUitzoeken3 = 0x04;
inline constexpr uint8_t kBOverleden = 0x08;
inline constexpr uint8_t kBNietPubliceren = 0x10;
inline constexpr uint8_t kBNotitieVerbergen = 0x20;  // the note is hidden
inline constexpr uint8_t kBLevenloos = 0x40;
inline constexpr uint8_t kBGeenKinderen = 0x80;
// byte C
inline constexpr uint8_t kCGeenPartner = 0x01;
inline constexpr uint8_t kCPartnerVolgorde = 0x02;
inline constexpr uint8_t kCKinderVolgorde = 0x04;
inline constexpr uint8_t kCGeenControle = 0x20;
inline constexpr uint8_t kCToestemmingPubliceren = 0x80;
// byte D; bits 4-7 are a value no operation interprets, kept as read
inline constexpr uint8_t kDEigenKleur = 0x01;
inline constexpr uint8_t kDOnlineGezocht = 0x02;
inline constexpr uint8_t kDOnlineMislukt = 0x04;
inline constexpr uint8_t kDOnlineStatus500 = 0x08;
}  // namespace persoon_vlag

// Person record, table _sp. Dates are packed Datum values, 0 = none; text
// fields are ids in the pool named beside them, 0 = none. Reserved bytes are
// kept as read. A default-constructed PERSOON is the new record: burial kind
// 1, sex 2 (not given), everything else zero.
struct PERSOON {
  static constexpr size_t kSize = 144;

  uint32_t id{};          // PersoonId, unique in the tree
  uint32_t entryDate{};   // Datum the person was added
  uint32_t entryTime{};   // ms since midnight
  uint32_t changeDate{};  // Datum of the last change, 0 = never
  uint32_t changeTime{};  // ms since midnight
  uint8_t origin{};       // Herkomst
  uint8_t burialKind{1};  // Begrafenissoort
  std::array<uint8_t, 2> reserved22{};
  uint32_t birthDate{};  // Datum
  uint32_t deathDate{};  // Datum
  uint8_t sex{2};        // Geslacht
  uint8_t flagsA{};      // persoon_vlag::kA*
  uint8_t flagsB{};      // persoon_vlag::kB*
  uint8_t flagsC{};      // persoon_vlag::kC*
  uint8_t flagsD{};      // persoon_vlag::kD*
  std::array<uint8_t, 3> reserved37{};
  uint32_t recordNr{};      // own slot in _sp
  int32_t matchCount{};     // matches of the last online search
  uint32_t colour{};        // valid when kDEigenKleur is set
  uint32_t baptismDate{};   // Datum
  uint32_t burialDate{};    // Datum of burial or cremation
  uint32_t birthDate3{};    // third birth date (fall-back)
  uint32_t deathDate3{};    // third death date (fall-back)
  uint8_t valueAddScore{};  // low 8 bits of the last value-add score
  std::array<uint8_t, 3> reserved69{};
  uint32_t birthTime{};   // ms since midnight
  uint32_t code{};        // text id _cd
  uint32_t surname{};     // text id _an; kMaskedSurname in a masked record
  uint32_t prefix{};      // text id _vv
  uint32_t givenNames{};  // text id _vn
  uint32_t callName{};    // text id _vn
  uint32_t reserved96{};
  uint32_t birthPlace{};       // text id _pl
  uint32_t baptismPlace{};     // text id _pl
  uint32_t deathPlace{};       // text id _pl
  uint32_t burialPlace{};      // text id _pl
  uint32_t research1{};        // text id _uz
  uint32_t research2{};        // text id _uz
  uint32_t research3{};        // text id _uz
  uint32_t note{};             // text id _nt
  uint32_t birthNote{};        // text id _nt
  uint32_t deathNote{};        // text id _nt
  uint32_t publicationNote{};  // text id _nt

  // Surname id of a person masked by the publication filter: the name is the
  // replacement text of the privacy settings.
  static constexpr uint32_t kMaskedSurname = 0xFFFFFFFFu;

  bool Has(uint8_t byte, uint8_t bit) const { return (byte & bit) != 0; }
  static void Set(uint8_t& byte, uint8_t bit, bool on) {
    byte = static_cast<uint8_t>(on ? (byte | bit) : (byte & ~bit));
  }
  bool Overleden() const { return Has(flagsB, persoon_vlag::kBOverleden); }
  bool Levenloos() const { return Has(flagsB, persoon_vlag::kBLevenloos); }
  // A stillborn person is deceased as well, so setting the one sets the other.
  void SetLevenloos(bool on) {
    Set(flagsB, persoon_vlag::kBLevenloos, on);
    if (on) Set(flagsB, persoon_vlag::kBOverleden, true);
  }
  bool HeeftEigenKleur() const { return Has(flagsD, persoon_vlag::kDEigenKleur); }
  uint8_t DSpare() const { return static_cast<uint8_t>(flagsD >> 4); }

  template <class Self, class F>
  static void Velden(Self& r, F&& f) {
    f("id", 0, r.id);
    f("entryDate", 4, r.entryDate);
    f("entryTime", 8, r.entryTime);
    f("changeDate", 12, r.changeDate);
    f("changeTime", 16, r.changeTime);
    f("origin", 20, r.origin);
    f("burialKind", 21, r.burialKind);
    f("reserved22", 22, r.reserved22);
    f("birthDate", 24, r.birthDate);
    f("deathDate", 28, r.deathDate);
    f("sex", 32, r.sex);
    f("flagsA", 33, r.flagsA);
    f("flagsB", 34, r.flagsB);
    f("flagsC", 35, r.flagsC);
    f("flagsD", 36, r.flagsD);
    f("reserved37", 37, r.reserved37);
    f("recordNr", 40, r.recordNr);
    f("matchCount", 44, r.matchCount);
    f("colour", 48, r.colour);
    f("baptismDate", 52, r.baptismDate);
    f("burialDate", 56, r.burialDate);
    f("birthDate3", 60, r.birthDate3);
    f("deathDate3", 64, r.deathDate3);
    f("valueAddScore", 68, r.valueAddScore);
    f("reserved69", 69, r.reserved69);
    f("birthTime", 72, r.birthTime);
    f("code", 76, r.code);
    f("surname", 80, r.surname);
    f("prefix", 84, r.prefix);
    f("givenNames", 88, r.givenNames);
    f("callName", 92, r.callName);
    f("reserved96", 96, r.reserved96);
    f("birthPlace", 100, r.birthPlace);
    f("baptismPlace", 104, r.baptismPlace);
    f("deathPlace", 108, r.deathPlace);
    f("burialPlace", 112, r.burialPlace);
    f("research1", 116, r.research1);
    f("research2", 120, r.research2);
    f("research3", 124, r.research3);
    f("note", 128, r.note);
    f("birthNote", 132, r.birthNote);
    f("deathNote", 136, r.deathNote);
    f("publicationNote", 140, r.publicationNote);
  }
};

static_assert(sizeof(PERSOON) == PERSOON::kSize);
static_assert(std::is_standard_layout_v<PERSOON>);
static_assert(offsetof(PERSOON, id) == 0);
static_assert(offsetof(PERSOON, entryDate) == 4);
static_assert(offsetof(PERSOON, entryTime) == 8);
static_assert(offsetof(PERSOON, changeDate) == 12);
static_assert(offsetof(PERSOON, changeTime) == 16);
static_assert(offsetof(PERSOON, origin) == 20);
static_assert(offsetof(PERSOON, burialKind) == 21);
static_assert(offsetof(PERSOON, reserved22) == 22);
static_assert(offsetof(PERSOON, birthDate) == 24);
static_assert(offsetof(PERSOON, deathDate) == 28);
static_assert(offsetof(PERSOON, sex) == 32);
static_assert(offsetof(PERSOON, flagsA) == 33);
static_assert(offsetof(PERSOON, flagsB) == 34);
static_assert(offsetof(PERSOON, flagsC) == 35);
static_assert(offsetof(PERSOON, flagsD) == 36);
static_assert(offsetof(PERSOON, reserved37) == 37);
static_assert(offsetof(PERSOON, recordNr) == 40);
static_assert(offsetof(PERSOON, matchCount) == 44);
static_assert(offsetof(PERSOON, colour) == 48);
static_assert(offsetof(PERSOON, baptismDate) == 52);
static_assert(offsetof(PERSOON, burialDate) == 56);
static_assert(offsetof(PERSOON, birthDate3) == 60);
static_assert(offsetof(PERSOON, deathDate3) == 64);
static_assert(offsetof(PERSOON, valueAddScore) == 68);
static_assert(offsetof(PERSOON, reserved69) == 69);
static_assert(offsetof(PERSOON, birthTime) == 72);
static_assert(offsetof(PERSOON, code) == 76);
static_assert(offsetof(PERSOON, surname) == 80);
static_assert(offsetof(PERSOON, prefix) == 84);
static_assert(offsetof(PERSOON, givenNames) == 88);
static_assert(offsetof(PERSOON, callName) == 92);
static_assert(offsetof(PERSOON, reserved96) == 96);
static_assert(offsetof(PERSOON, birthPlace) == 100);
static_assert(offsetof(PERSOON, baptismPlace) == 104);
static_assert(offsetof(PERSOON, deathPlace) == 108);
static_assert(offsetof(PERSOON, burialPlace) == 112);
static_assert(offsetof(PERSOON, research1) == 116);
static_assert(offsetof(PERSOON, research2) == 120);
static_assert(offsetof(PERSOON, research3) == 124);
static_assert(offsetof(PERSOON, note) == 128);
static_assert(offsetof(PERSOON, birthNote) == 132);
static_assert(offsetof(PERSOON, deathNote) == 136);
static_assert(offsetof(PERSOON, publicationNote) == 140);
