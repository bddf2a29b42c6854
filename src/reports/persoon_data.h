// A person as the template interpreter sees it: the record the privacy-aware
// person access returned, with the link through which a loop reached it, its
// report numbering, the dates of the relation through which a partner was
// reached and the tag that names how it is related to the loop owner.
// Nothing in it is written back to the tree. A value type: a copy owns its
// own texts. Belongs to the report thread of one run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/datum.h"
#include "records/koppeling.h"
#include "records/persoon_rec.h"

class Stamboom;

// A descendant path of kLengte ordinals, all 0 until one is written: the
// most persons of a run are never numbered, and a set of them stays small.
class LidPad {
 public:
  static constexpr size_t kLengte = 100;
  LidPad() = default;
  LidPad(const LidPad& ander)
      : waarden_(ander.waarden_ ? std::make_unique<Waarden>(*ander.waarden_) : nullptr) {}
  LidPad(LidPad&&) noexcept = default;
  LidPad& operator=(const LidPad& ander) {
    if (this != &ander)
      waarden_ = ander.waarden_ ? std::make_unique<Waarden>(*ander.waarden_) : nullptr;
    return *this;
  }
  LidPad& operator=(LidPad&&) noexcept = default;

  static constexpr size_t size() { return kLengte; }
  const uint16_t* begin() const { return waarden_ ? waarden_->data() : kNullen.data(); }
  const uint16_t* end() const { return begin() + kLengte; }
  uint16_t operator[](size_t i) const { return waarden_ ? (*waarden_)[i] : 0; }
  uint16_t& operator[](size_t i) {
    if (!waarden_) waarden_ = std::make_unique<Waarden>();
    return (*waarden_)[i];
  }
  void fill(uint16_t waarde) {
    if (waarde == 0) {
      waarden_.reset();
      return;
    }
    if (!waarden_) waarden_ = std::make_unique<Waarden>();
    waarden_->fill(waarde);
  }

 private:
  using Waarden = std::array<uint16_t, kLengte>;
  static constexpr Waarden kNullen{};
  std::unique_ptr<Waarden> waarden_;
};

struct PersoonData : PERSOON_REC {
  // The record as given; every member of the loops and numbering cleared.
  PersoonData(const PERSOON_REC& rec, Stamboom* boom);
  PersoonData(PERSOON_REC&& rec, Stamboom* boom);

  Koppeling koppeling{};  // the link that led here, seen from the loop owner
  int32_t generatie = 0;  // 0 when not numbered
  int32_t volgnummer = 0;
  int32_t rapportPositie = 0;
  // Descendant path: the ordinal of the child taken at each depth, unsigned
  // and wide enough for any number of children.
  LidPad pad;
  std::string kwartiernummer;
  std::string kwartiernummerMoeder;
  std::string kwartiernummerVader;
  Datum relatieDatum;  // of a partner: the civil-marriage date of the relation, else 0
  Datum relatieEinde;
  int16_t soortTag = 0;          // parent kind, relation form or witness role tag; 0 none
  Stamboom* stamboom = nullptr;  // not owned
};
