// The cell texts of the person lists: small HTML fragments made per painted
// cell from the tree and the settings, never kept, so that a list of any
// length costs only the rows on screen. Texts that come from the tree (names,
// code, places, the partners' summaries) are escaped; only the program's own
// markup stays markup. Main thread only, like the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/persoon_rec.h"
#include "settings/configuratie_rec.h"

class Stamboom;
struct PERSOON_RELATIE;

// The ancestor number from which the ancestor marking stops counting; a
// number at or below it reads " [...]".
inline constexpr int64_t kKwartierOverloop = -1073741823;

// Icons of the person lists' image list, by number.
enum PersonenlijstIcoon : int {
  kIcoonUitzoeken = 0,
  kIcoonNotities = 1,
  kIcoonMateriaal = 2,
  kIcoonFeiten = 3,
  kIcoonLeeg = 4,
  kIcoonMan = 5,
  kIcoonVrouw = 6,
  kIcoonUitgesloten = 7,
  kIcoonToestemming = 8,
  kAantalPersonenlijstIconen = 9,
};

// The text of a data cell: the person at position `index` of the tree's
// visible person list in a column of that kind. Empty when index lies
// beyond the list or the kind is not 0-18.
std::string PersonenlijstCelTekst(Stamboom& boom, const VOORKEUR_REC& v, size_t index, int soort);
// The same for a person record (a plain, unfiltered copy).
std::string PersonenlijstCelTekst(Stamboom& boom, const VOORKEUR_REC& v, const PERSOON_REC& persoon,
                                  int soort);

// A person's one-line life summary, escaped for a cell.
std::string GetSamenvattingHtml(Stamboom& boom, const PERSOON_REC& persoon);

// The partners that the Relatie cell lists, in its order: relations of the
// form "geen relatie" are left out.
void GetGetoondePartners(Stamboom& boom, const PERSOON_REC& persoon, PERSOON_RELATIE& lijst);
