// Conditions as words: the caption of a search result, the name of a group
// stored from it, the lines of a group's condition list. Labels are stored
// Dutch and translated here, when shown.
#pragma once

#include <string>

#include "records/conditie.h"

// Kind 1 the rule, kind 2 the relatives composition, any other "Onbekend".
std::string ConditieToTekst(const Conditie& conditie);
std::string CriteriumToTekst(const SelectieCriterium& regel);
std::string VerwantenKeuzeToTekst(const VerwantenKeuze& keuze);
