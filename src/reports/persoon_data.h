// A person as the template interpreter sees it: the record the privacy-aware
// person access returned, with the link through which a loop reached it, its
// report numbering, the dates of the relation through which a partner was
// reached and the tag that names how it is related to the loop owner.
// Nothing in it is written back to the tree. A value type: a copy owns its
// own texts. Belongs to the report thread of one run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/datum.h"
#include "records/koppeling.h"
#include "records/persoon_rec.h"

class Stamboom;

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
  std::array<uint16_t, 100> pad{};
  std::string kwartiernummer;
  std::string kwartiernummerMoeder;
  std::string kwartiernummerVader;
  Datum relatieDatum;  // of a partner: the civil-marriage date of the relation, else 0
  Datum relatieEinde;
  int16_t soortTag = 0;          // parent kind, relation form or witness role tag; 0 none
  Stamboom* stamboom = nullptr;  // not owned
};
