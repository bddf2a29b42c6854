// Which text list the maintenance window opens for a command of the
// "Onderhoud" submenu (by the item's Tag) and for "Huidige veld..." (by the
// name of the focused field of the main window). Main thread only.
#pragma once

#include <string>

struct OnderhoudLijst {
  int pool = 0;           // records/text_pools.h pool number
  const char* naam = "";  // Dutch list name for the caption
  int keuze = 0;          // index of the window's list chooser
};

// The list of a menu Tag (0 to 23); the code list for any other Tag.
OnderhoudLijst OnderhoudLijstVanTag(int tag);

struct VeldOnderhoud {
  OnderhoudLijst lijst;
  bool zoektekst = false;  // the field's text becomes the search text
};
// The list of a focused field; the code list without search text for any
// field the table does not name (dates, check boxes, grids).
VeldOnderhoud OnderhoudLijstVanVeld(const std::string& veldNaam);
