// The data checks of one person or one pair of persons: impossible or
// doubtful dates, ages, sexes and relations, and possible duplicates. The
// engine only reads the tree, except for the deceased mark of the age check
// when the options ask for it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/datum.h"

class Stamboom;

struct ControleOpties {
  uint8_t controles1 = 0;  // bits 0 person .. 7 age
  uint8_t controles2 = 0;  // bits 0 sex .. 7 database errors
  uint32_t acties = 0;     // bit 0 "Markeer als overleden"
  int32_t leeftijdsgrens = 0;

  // First byte.
  static constexpr uint8_t kPersoon = 0x01;
  static constexpr uint8_t kPartner = 0x02;
  static constexpr uint8_t kKinderen = 0x04;
  static constexpr uint8_t kOuders = 0x08;
  static constexpr uint8_t kFeiten = 0x10;
  static constexpr uint8_t kZonderRelatie = 0x20;
  static constexpr uint8_t kDubbel = 0x40;
  static constexpr uint8_t kLeeftijd = 0x80;
  // Second byte.
  static constexpr uint8_t kGeslacht = 0x01;
  static constexpr uint8_t kUitgesloten = 0x02;
  static constexpr uint8_t kVolgordeData = 0x04;
  static constexpr uint8_t kLevenloos = 0x08;
  static constexpr uint8_t kVerlorenTeksten = 0x10;
  static constexpr uint8_t kInconsistentie = 0x80;
  // Actions.
  static constexpr uint32_t kMarkeerOverleden = 0x01;

  bool Een(uint8_t bit) const { return (controles1 & bit) != 0; }
  bool Twee(uint8_t bit) const { return (controles2 & bit) != 0; }
  bool MarkeerOverleden() const { return (acties & kMarkeerOverleden) != 0; }
};

// One finding of the results window.
struct CONTROLE_REGEL {
  uint32_t persoonId1 = 0;
  uint32_t persoonId2 = 0;  // 0: a finding about one person
  int32_t regel = 0;        // the person line picked last: 0 first, 1 second
  std::string tekst;        // lines separated by CR LF, the summaries first
};

// A date comparison of the checks: false when it cannot decide, that is
// when a year is unknown or missing, or when the two dates agree up to a
// month or day that one of them lacks. Otherwise r is above 0 when a lies
// after b and below 0 when before.
bool VergelijkControleDatum(Datum a, Datum b, int& r);

class hrControle {
 public:
  using Klok = std::function<Datum()>;

  // The tree is borrowed; today comes from klok (the local clock when none).
  explicit hrControle(Stamboom* boom, Klok klok = {});

  // Every finding of the chosen checks for the person: its summary line,
  // then one line per finding; empty when there are none or the person is
  // not checked.
  std::string ControlePersoon(uint32_t persoonId, const ControleOpties& opties);
  // Three lines when the two persons may be one person entered twice;
  // empty otherwise. Of the options only "uitgesloten" is read.
  std::string ComparePersonen(uint32_t a, uint32_t b, const ControleOpties& opties);
  // Whether the related persons of one link kind agree: an empty list on
  // either side agrees; two lists agree when they hold the same persons.
  bool CompareRelaties(uint32_t a, uint32_t b, int16_t soort, int16_t volgordeA, int16_t volgordeB);

 private:
  Stamboom* boom_;
  Klok klok_;
};
