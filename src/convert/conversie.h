// The conversion of a tree kept in the older folder format. Everything new
// is written into a fresh folder beside the old files, which are only read;
// the caller takes that folder as the work folder once the conversion is
// complete and removes the old files after the container was packed.
#pragma once

#include <string>

#include "app/user_interface.h"

class Voortgang;

struct ConversieOpties {
  std::string gebruiker;  // the footer's "door" name; empty leaves it out
  std::string datumTijd;  // the footer's date and time text
};

// The fresh folder of oudeBasis ({dir}/Genealogie/{name}).
std::string ConversieMap(const std::string& oudeBasis);
// The exact old files of the tree that the conversion replaces.
std::vector<std::string> OudeTabelBestanden(const std::string& oudeBasis);

// Runs the whole conversion: safety zip, tables, links, texts, notes and
// the report {dir}/conversie.html. stap shows the step texts and the gauge
// within a step, totaal the total gauge; either may be null.
ConversieUitkomst Convert(const std::string& oudeBasis, Voortgang* stap, Voortgang* totaal,
                          const ConversieOpties& opties = {});
