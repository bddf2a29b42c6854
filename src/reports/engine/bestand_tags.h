// The tags that describe a whole report: its folder, file names and kinds,
// the files written per person or as one list, named files, copied support
// files, publication rules and progress (bestand_tags.cpp). Every path they
// touch passes the run's path checker first.
#pragma once

#include <string>

#include "reports/engine/persoon_tags.h"

struct RapportBestandTags {
  static void Registreer(PersoonTags::Tabel& t);

  // A template path text as a native relative path: "\" becomes "/".
  static std::string NaarPad(const std::string& tekst);
  // The support files _FILECOPYBACK may write into a template's folder.
  static bool IsSteunbestand(const std::string& naam);
};
