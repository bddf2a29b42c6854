/*
 * Weighs the value of a field against the remembered one and passes a change on to the person,
 * reporting in Uitkomst what has to be refreshed. SlaOp works in a fixed order: trim, compare, ask
 * about replaced characters, ask about a date read in part, store, and set the change flags last.
 * The other public functions, apart from Bijgesneden, answer questions about a field or list from
 * fixed tables and cases. No state is kept between calls.
 */
#include "mainwin/veld_opslag.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/datum_invoer.h"
#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "describe/person_complete.h"
#include "records/tag_tabel.h"
#include "records/text_pools.h"

namespace veld_opslag {

namespace {

template <size_t N>
bool In(const std::array<std::string_view, N>& lijst, std::string_view naam) {
  return std::find(lijst.begin(), lijst.end(), naam) != lijst.end();
}

constexpr std::array<std::string_view, 8> kDatumVelden = {"_BIRTDATE", "_RELASTAR", "_MARLDATE",
                                                          "_MARCDATE", "_DIVDATE",  "_DEATDATE",
                                                          "_BAPTDATE", "_BURIDATE"};

constexpr std::array<std::string_view, 16> kNaamVelden = {
    "_SURN",      "_NAMEPREF", "_NAMEFIRS", "_NAMENICK",  "_BIRTDATE", "_BAPTDATE",
    "_BAPTDATE2", "_DEATDATE", "_BURIDATE", "_BURIDATE2", "_BIRTPLAC", "_BAPTPLAC",
    "_BAPTPLAC2", "_DEATPLAC", "_BURIPLAC", "_BURIPLAC2"};

// Page 0 is a real answer, so TabbladVan needs -1 for a missing name; twins such as _BAPTDATE2 are
// not listed and get that -1.
constexpr std::array<std::pair<std::string_view, int>, 14> kTabbladen = {{
    {"_CODE", 0},
    {"_SEX", 0},
    {"_SURN", 0},
    {"_NAMEPREF", 0},
    {"_NAMEFIRS", 0},
    {"_NAMENICK", 0},
    {"_BIRTDATE", 1},
    {"_BIRTPLAC", 1},
    {"_BAPTDATE", 1},
    {"_BAPTPLAC", 1},
    {"_DEATDATE", 3},
    {"_DEATPLAC", 3},
    {"_BURIDATE", 3},
    {"_BURIPLAC", 3},
}};

constexpr std::array<std::pair<std::string_view, int>, 30> kAanvulLijsten = {{
    {"_CODE", 10},    {"_SURN", 1},        {"_NAMEPREF", 2},    {"_NAMEFIRS", 3},
    {"_NAMENICK", 3}, {"_BIRTPLAC", 4},    {"_BAPTPLAC", 4},    {"_DEATPLAC", 4},
    {"_BURIPLAC", 4}, {"_BAPTPLAC2", 4},   {"_BURIPLAC2", 4},   {"_RELAPLAC", 4},
    {"_MARLPLAC", 4}, {"_MARCPLAC", 4},    {"_DIVPLAC", 4},     {"_DIVREAS", 5},
    {"_DEATCAUS", 6}, {"_INQUVAR1CAT", 7}, {"_INQUVAR2CAT", 7}, {"_INQUVAR3CAT", 7},
    {"_BIRTSOUR", 8}, {"_BIRRSOUR", 8},    {"_BAPTSOUR", 8},    {"_RELASOUR", 8},
    {"_MARLSOUR", 8}, {"_MARCSOUR", 8},    {"_DIVSOUR", 8},     {"_DEATSOUR", 8},
    {"_DEARSOUR", 8}, {"_BURISOUR", 8},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTweelingen = {{
    {"_BAPTDATE", "_BAPTDATE2"},
    {"_BAPTDATE2", "_BAPTDATE"},
    {"_BAPTPLAC", "_BAPTPLAC2"},
    {"_BAPTPLAC2", "_BAPTPLAC"},
    {"_BURIDATE", "_BURIDATE2"},
    {"_BURIDATE2", "_BURIDATE"},
    {"_BURIPLAC", "_BURIPLAC2"},
    {"_BURIPLAC2", "_BURIPLAC"},
}};

// Gives a pointer so that a stored 0 differs from not found. The loop must bind by reference:
// waarde then names the element in the constant table, whose address outlives the call, unlike
// that of a copy.
template <class T, size_t N>
const T* Zoek(const std::array<std::pair<std::string_view, T>, N>& lijst, std::string_view naam) {
  for (const auto& [sleutel, waarde] : lijst) {
    if (sleutel == naam) return &waarde;
  }
  return nullptr;
}

// A field that holds a date of the person, whatever its list: its tag, or
// the tag of its twin without the last character, is a date tag.
bool HoudtDatum(std::string_view naam) {
  // The shortened name is tried only when the full one has no row: _BAPTDATE2 would then be looked
  // up as _BAPTDATE. SlaOp can thus question a date in a twin although IsDatumVeld is false for
  // it.
  int rij = ZoekTag(naam);
  if (rij < 0 && !naam.empty()) rij = ZoekTag(naam.substr(0, naam.size() - 1));
  return rij >= 0 && kTagTabel[static_cast<size_t>(rij)].soort == kTagDatum;
}

}  // namespace

bool IsDatumVeld(std::string_view naam) { return In(kDatumVelden, naam); }

bool IsNaamVeld(std::string_view naam) { return In(kNaamVelden, naam); }

// Without the cast to unsigned char, bytes above 127 would be negative where char is signed and be
// cut off as blanks. A text of blanks alone ends with begin equal to eind and gives the empty
// text.
std::string Bijgesneden(std::string_view tekst) {
  // Blanks and every control character count as white space at either end.
  const auto wit = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t begin = 0;
  size_t eind = tekst.size();
  while (begin < eind && wit(tekst[begin])) ++begin;
  while (eind > begin && wit(tekst[eind - 1])) --eind;
  return std::string(tekst.substr(begin, eind - begin));
}

Uitkomst SlaOp(PersonComplete& persoon, std::string_view naam, const VeldWaarde& nu,
               const VeldWaarde& onthouden, const DatumBevestiging& bevestig) {
  Uitkomst u;
  switch (nu.klasse) {
    case VeldKlasse::Tekst:
    case VeldKlasse::Label: {
      const bool label = nu.klasse == VeldKlasse::Label;
      const std::string waarde = label ? nu.tekst : Bijgesneden(nu.tekst);
      // The remembered text is not trimmed here, so the caller has to remember it trimmed: against
      // "Jan " an untouched field would yield "Jan" and count as changed.
      if (waarde == onthouden.tekst) break;
      // An empty bevestig is tested first because calling it would throw; it counts as a refusal.
      // The break leaves the switch, so the date question is then not reached either.
      if (!nu.vervangen.empty() &&
          (!bevestig || !bevestig(waarde, VervangenTekensVraag(nu.vervangen, waarde)))) {
        u.tekensNietBevestigd = true;
        break;
      }
      if (!label && HoudtDatum(naam)) {
        const GetypteDatum d = LeesGetypteDatum(waarde);
        // A date value of 0 raises no question: such a text goes straight to SetTekst, which may
        // still refuse it.
        if (d.datum.GetWaarde() != 0 && !d.heel) {
          const std::string gelezen = DatumToTekst(d.datum, 0, false);
          if (!bevestig || !bevestig(gelezen, {DeelsGelezenVraag(waarde, gelezen), {}})) {
            u.nietBevestigd = true;
            break;
          }
        }
      }
      const PersonComplete::TekstResultaat r = persoon.SetTekst(naam, waarde);
      if (r.Geweigerd()) {
        u.melding = r.melding;
        break;
      }
      u.opgeslagen = true;
      if (label) {
        u.naamGewijzigd = naam == "_SEX";
      } else {
        u.datumGewijzigd = IsDatumVeld(naam);
        u.naamGewijzigd = IsNaamVeld(naam);
        u.tekstLijstGewijzigd = true;
      }
      break;
    }
    case VeldKlasse::Vlag:
      if (nu.vlag == onthouden.vlag) break;
      persoon.SetVlag(naam, nu.vlag);
      u.opgeslagen = true;
      break;
    case VeldKlasse::Geen:
      break;
  }
  return u;
}

VeldBron BronVan(std::string_view naam) {
  if (In(kRelatieVelden, naam)) return VeldBron::Relatie;
  if (naam == "_PHOTTITL") return VeldBron::Materiaal;
  return VeldBron::Persoon;
}

int TabbladVan(std::string_view naam) {
  const int* pagina = Zoek(kTabbladen, naam);
  return pagina != nullptr ? *pagina : -1;
}

int AanvulLijstVan(std::string_view naam) {
  const int* lijst = Zoek(kAanvulLijsten, naam);
  return lijst != nullptr ? *lijst : 0;
}

int PoolVanAanvulLijst(int lijst) {
  switch (lijst) {
    case 1:
      return kPoolAchternaam;
    case 2:
      return kPoolVoorvoegsel;
    case 3:
      return kPoolVoornaam;
    case 4:
      return kPoolPlaats;
    case 5:
      return kPoolRedenScheiding;
    case 6:
      return kPoolOorzaak;
    case 7:
      return kPoolUitzoeken;
    case 8:
      return kPoolBron;
    case 10:
      return kPoolCode;
    // Also catches 0, the answer of AanvulLijstVan for a field without a list, so its result can
    // be passed in directly.
    default:
      return -1;
  }
}

// The view points into string literals and so stays valid after naam is gone.
std::string_view TweelingVan(std::string_view naam) {
  const std::string_view* twee = Zoek(kTweelingen, naam);
  return twee != nullptr ? *twee : std::string_view();
}

}  // namespace veld_opslag
