// What a click on an anchor in a grid cell of the main window may do. A
// person's match badge carries the person id; any other anchor comes from a
// note or text of the tree and is opened only when it is an http or https
// address or a document of a known, non-executable type inside the tree's
// material folder or one of its path-variable folders. Nothing else runs.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct AnkerBesluit {
  enum Soort { kPersoon, kOpenen, kGeweigerd };
  Soort soort = kGeweigerd;
  uint32_t persoonId = 0;  // kPersoon
  std::string doel;        // kOpenen: the address, or the document's native path
  std::string reden;       // kGeweigerd: why (Dutch, to be translated)
};

// mappen: the material folder and the four path variables (native paths),
// standing for "$MATERIAAL" and "$HELMROD1" to "$HELMROD4"; the macros are
// found in any case.
AnkerBesluit BeoordeelAnker(const std::string& anker, const std::array<std::string, 5>& mappen);

// The number of a status-bar icon in a control hint "text|4": the part
// after the bar (the whole hint without one) read as a whole decimal number;
// -1 when it does not start with a digit or is no whole number, which leaves
// the icon as it was.
int HintIcoonNummer(const std::string& hint);
