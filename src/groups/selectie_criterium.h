// One selection rule as the rule dialog edits it and the tree search keeps
// it: rubriek, field and operator by their vocabulary tokens, a value text,
// a number value and two flags. The default is the rule a new search starts
// from: "Alle gegevens", "Minimaal een van de tekstvelden", "bevat".
#pragma once

#include <cstdint>
#include <string>

struct SelectieCriterium {
  int32_t rubriek = -980;
  int32_t veld = -983;
  int16_t operatorToken = -1991;
  std::string waarde;
  int32_t getal = 0;
  bool hoofdlettergevoelig = false;
  bool heleWoorden = false;
};
