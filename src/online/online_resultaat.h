// What the main window shows of the current person's online matching: the
// badge on the person panel, the fields of the page "Online informatie"
// and its result tree. Plain values; the window puts them on its controls.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"

class PersonComplete;
class Stamboom;

// Colours as RGB.
inline constexpr uint32_t kGeldGroen = 0xC0DCC0;   // queued, or no matches
inline constexpr uint32_t kMatchGroen = 0x00CF00;  // matches found
inline constexpr uint32_t kGrijsTekst = 0x999999;

struct MatchBadge {
  bool zichtbaar = false;
  bool wachtrij = false;  // the "?" blinks
  std::string tekst;
  uint32_t kleur = kGeldGroen;
  uint32_t tekstKleur = kGrijsTekst;
  bool vet = false;
  bool onderstreept = false;
  bool hand = false;  // clickable
  int32_t tag = 0;
};

// The badge for a person with this stored record, queued or not.
MatchBadge BerekenMatchBadge(uint8_t status, bool inWachtrij, const MyHeritageMatch& match);

struct OnlinePagina {
  std::string link;  // the result link up to the request id
  std::string requestId;
  std::string aangeroepen;
  std::string volgende;
  std::string matches;
  std::string gezocht;  // "true" or "false"
  std::string fout;
  std::string wacht;
  int afbeelding = -1;  // 21 queue busy, 22 online, -1 none
};

OnlinePagina BerekenOnlinePagina(const Stamboom& boom, const PersonComplete& persoon,
                                 uint8_t status);

struct ResultaatKnoop {
  std::string tekst;
  std::vector<ResultaatKnoop> kinderen;
};

// The result tree; an empty root text when the record has no matches.
ResultaatKnoop BouwResultaatBoom(const MyHeritageMatch& match,
                                 const std::vector<MyHeritageValueAdd>& recordValueAdds,
                                 const std::vector<MyHeritageValueAdd>& smartValueAdds);
