// The cell texts of the person lists: small HTML fragments made per painted
// cell from the tree and the settings, never kept, so that a list of any
// length costs only the rows on screen. Texts that come from the tree (names,
// code, places, the partners' summaries) are escaped; only the program's own
// markup stays markup. Main thread only, like the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "describe/symbool_tabel.h"
#include "records/persoon_rec.h"
#include "settings/configuratie_rec.h"

class Stamboom;
struct PERSOON_RELATIE;

// The ancestor number from which the ancestor marking stops counting; a
// number at or below it reads " [...]".
inline constexpr int64_t kKwartierOverloop = -1073741823;

// Icons of the person lists' image list, by number (kPersonenlijstSymbolen).
constexpr int PersonenlijstIcoon(Symbool s) { return SymboolNummer(kPersonenlijstSymbolen, s); }
inline constexpr int kIcoonUitzoeken = PersonenlijstIcoon(Symbool::Uitzoekpunten);
inline constexpr int kIcoonNotities = PersonenlijstIcoon(Symbool::Notities);
inline constexpr int kIcoonMateriaal = PersonenlijstIcoon(Symbool::Materiaal);
inline constexpr int kIcoonFeiten = PersonenlijstIcoon(Symbool::Feiten);
inline constexpr int kIcoonLeeg = PersonenlijstIcoon(Symbool::Leeg);
inline constexpr int kIcoonMan = PersonenlijstIcoon(Symbool::Man);
inline constexpr int kIcoonVrouw = PersonenlijstIcoon(Symbool::Vrouw);
inline constexpr int kIcoonUitgesloten = PersonenlijstIcoon(Symbool::Uitgesloten);
inline constexpr int kIcoonToestemming = PersonenlijstIcoon(Symbool::Toestemming);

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
