// The status texts of the person lists: the number of persons of status
// panel 0 and the one-line count of the tree's records that the person-list
// window shows as its title. Main thread only, like the tree.
#pragma once

#include <string>

class Stamboom;

// "Personen: 18" (translated).
std::string PersonenAantalTekst(const Stamboom& boom);
// "Personen: 18, Geboorte: 3, Relatie: 4, ..."; with diagnostics every part
// is followed by the number of record slots of its table file, deleted
// slots included, in parentheses.
std::string PersonenlijstStatusTekst(Stamboom& boom, bool diagnose);
