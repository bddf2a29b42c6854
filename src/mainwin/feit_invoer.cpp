/*
 * Translates between a fact record and the texts of the fact dialog, without touching a widget.
 * One table ties each list position to a label, a stored kind code and a text pool, and the
 * lookups go through it. Laad turns the ids of a request into texts for the fields of its kind;
 * LeesTerug stores the texts of that kind and writes the new ids into the request. The caller owns
 * the category list: LeesTerug may append to it, and the index it hands back counts in that longer
 * list.
 */
#include "mainwin/feit_invoer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/datum_parser.h"
#include "app/datum_tekst.h"
#include "app/tekst_case.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace feit_invoer {

namespace {

// The row index is the list position, while code is what the record holds, and they differ:
// Functie is position 2 with code 4, Religie position 7 with code 2. kPositieAdres and
// kPositieOverig name the first and last row, so a change of order must keep them in step.
struct Soort {
  const char* label;
  int32_t code;
  int pool;
};

// In the order of the kind list.
constexpr std::array<Soort, kAantalSoorten> kSoorten = {{
    {"Adres", 0, kPoolStraat},
    {"Beroep", 1, kPoolBeroep},
    {"Functie", 4, kPoolFunctie},
    {"Heerlijkheid", 5, kPoolHeerlijkheid},
    {"Onderscheiding", 6, kPoolOnderscheiding},
    {"Opleiding", 7, kPoolOpleiding},
    {"Predikaat", 8, kPoolPredikaat},
    {"Religie", 2, kPoolReligie},
    {"Titel", 9, kPoolTitel},
    {"Vermelding", 10, kPoolVermeld},
    {"Overig", kSoortOverig, kPoolCategorie},
}};

bool Geldig(int positie) { return positie >= 0 && positie < kAantalSoorten; }

// Blanks and control characters at both ends go, as the dialog trims.
std::string Trim(const std::string& s) {
  // The unsigned casts below matter: where char is signed, bytes from 0x80 up, such as accented
  // letters, would be negative and be trimmed as blanks. For a text of blanks b runs up to e and
  // the result is empty.
  size_t b = 0;
  size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Id 0 stands for no text and is answered without looking in the pool.
std::string Tekst(const Stamboom* boom, int pool, uint32_t id) {
  return id == 0 ? std::string() : PoolTekstOfLeeg(boom, pool, id, false);
}

// Find-or-add; an empty text gives 0 and stores nothing.
uint32_t Bewaar(Stamboom& boom, int pool, const std::string& tekst) {
  TxtFile* p = boom.Pool(PoolSlot(pool));
  if (p == nullptr || tekst.empty()) return 0;
  return p->Store(0, tekst.c_str(), true);
}

// The record field that holds the value of a single-value kind.
uint32_t& WaardeVeld(FEIT& f, int positie) {
  // Occupation and religion have fields of their own; the other kinds share value. Position 7
  // gives code 2 and so f.religion. The result is a reference, so LeesTerug can assign through it.
  const int32_t code = SoortVanPositie(positie);
  if (code == 1) return f.occupation;
  if (code == 2) return f.religion;
  return f.value;
}

}  // namespace

const char* SoortLabel(int positie) { return Geldig(positie) ? kSoorten[positie].label : ""; }

int32_t SoortVanPositie(int positie) { return Geldig(positie) ? kSoorten[positie].code : -1; }

int PositieVanSoort(int32_t soort, int huidig) {
  if (soort == -1) return 0;
  // Searched by code, since the table is not in code order: code 3 is found at position 10, code 4
  // at position 2.
  for (int i = 0; i < kAantalSoorten; ++i) {
    if (kSoorten[static_cast<size_t>(i)].code == soort) return i;
  }
  return huidig;
}

int WaardePool(int positie) { return Geldig(positie) ? kSoorten[positie].pool : -1; }

std::optional<int> AanvulPool(int tag, int positie) {
  switch (tag) {
    case 4:
      return kPoolPlaats;
    case 5:
      return kPoolLand;
    case 7:
      // Positions 1 to 9 share one value field. Address and own category have fields with their
      // own Tags, 8 and 10.
      if (positie >= 1 && positie <= 9) return WaardePool(positie);
      return std::nullopt;
    case 8:
      return kPoolStraat;
    case 9:
      return kPoolBron;
    case 10:
      return kPoolCategorie;
    default:
      return std::nullopt;
  }
}

bool KnoppenAan(const FeitVelden& v) {
  for (const std::string* s : {&v.van, &v.tot, &v.bron, &v.straat, &v.postcode, &v.plaats, &v.land,
                               &v.opmAdres, &v.religie, &v.opmReligie, &v.inhoud}) {
    if (!s->empty()) return true;
  }
  return false;
}

std::string BevestigFout(const FeitVelden& v) {
  // Trimmed as in LeesTerug, so a category of blanks is refused instead of being stored as empty.
  if (v.positie == kPositieOverig && Trim(v.categorie).empty()) {
    return "Er is geen categorie opgeven";
  }
  return {};
}

int CategorieIndex(const std::vector<std::string>& items, const std::string& tekst) {
  const std::string gezocht = UpperCaseTekst(tekst);
  for (size_t i = 0; i < items.size(); ++i) {
    if (UpperCaseTekst(items[i]) == gezocht) return static_cast<int>(i);
  }
  return -1;
}

void Laad(const Stamboom* boom, const FeitInvoer& invoer,
          const std::vector<std::string>& categorieItems, FeitVelden& v) {
  const FEIT& f = invoer.feit;
  // The present position is handed in as the fallback for an unknown code.
  v.positie = PositieVanSoort(f.type, v.positie);
  // An index of -1 or past the list leaves the category text as it is.
  if (invoer.categorieIndex >= 0 &&
      static_cast<size_t>(invoer.categorieIndex) < categorieItems.size()) {
    v.categorie = categorieItems[static_cast<size_t>(invoer.categorieIndex)];
  }
  // Emptied first, so that no text of an earlier fact stays behind in the fields of another kind.
  // Source and dates are not in this list because they are assigned for each kind below.
  for (std::string* s : {&v.straat, &v.postcode, &v.plaats, &v.land, &v.opmAdres, &v.religie,
                         &v.opmReligie, &v.inhoud}) {
    s->clear();
  }
  const bool nieuw = invoer.nieuw != 0;
  v.toevoegenAan = nieuw;
  // A change of an existing fact shows the boxes off, whatever the request says.
  v.ouders = nieuw && invoer.ouders != 0;
  v.gezin = nieuw && invoer.gezin != 0;
  v.partner = nieuw && invoer.partner != 0;
  v.kinderen = nieuw && invoer.kinderen != 0;
  if (v.positie == kPositieAdres) {
    v.straat = Tekst(boom, kPoolStraat, f.value);
    // A code that fills the whole array has no closing zero, so the length is bounded by the
    // array's size.
    v.postcode =
        std::string(f.postalCode.data(), strnlen(f.postalCode.data(), f.postalCode.size()));
    v.plaats = Tekst(boom, kPoolPlaats, f.place);
    v.land = Tekst(boom, kPoolLand, f.country);
    v.opmAdres = Tekst(boom, kPoolNotitie, f.note);
  } else if (v.positie == kPositieOverig) {
    // A category the caller proposes for a new fact survives.
    if (!nieuw) v.categorie = Tekst(boom, kPoolCategorie, f.value);
    // For an own category, value names the category and the content itself is the note.
    v.inhoud = Tekst(boom, kPoolNotitie, f.note);
  } else {
    // WaardeVeld wants a record it may change and f is const, hence the copy.
    FEIT kopie = f;
    v.religie = Tekst(boom, WaardePool(v.positie), WaardeVeld(kopie, v.positie));
    v.opmReligie = Tekst(boom, kPoolNotitie, f.note);
  }
  v.bron = Tekst(boom, kPoolBron, f.source);
  v.van = f.fromDate == 0 ? std::string() : DatumToTekst(Datum(f.fromDate), 0, false);
  v.tot = f.untilDate == 0 ? std::string() : DatumToTekst(Datum(f.untilDate), 0, false);
  v.volgendeZichtbaar = nieuw;
}

void LeesTerug(Stamboom& boom, const FeitVelden& v, std::vector<std::string>& categorieItems,
               FeitInvoer& invoer) {
  FEIT& f = invoer.feit;
  // Stays 0 for the other kinds; an own category replaces it below.
  invoer.categorieIndex = 0;
  f.type = SoortVanPositie(v.positie);
  f.fromDate = v.van.empty() ? 0 : LeesGetypteDatum(v.van).datum.GetWaarde();
  f.untilDate = v.tot.empty() ? 0 : LeesGetypteDatum(v.tot).datum.GetWaarde();
  // The source is stored as typed; an emptied field gives 0 and removes
  // nothing, since other records may share the text.
  f.source = Bewaar(boom, kPoolBron, v.bron);
  invoer.ouders = v.ouders ? 1 : 0;
  invoer.gezin = v.gezin ? 1 : 0;
  invoer.partner = v.partner ? 1 : 0;
  invoer.kinderen = v.kinderen ? 1 : 0;
  if (v.positie == kPositieAdres) {
    f.value = Bewaar(boom, kPoolStraat, Trim(v.straat));
    // Cut to 15 bytes before the copy into the fixed array. The fill with zeros wipes the tail of
    // a longer earlier code: "1234" over "1234 AB" must not keep " AB".
    const std::string postcode = Trim(v.postcode).substr(0, kMaxPostcode);
    f.postalCode.fill(0);
    std::copy(postcode.begin(), postcode.end(), f.postalCode.begin());
    f.place = Bewaar(boom, kPoolPlaats, Trim(v.plaats));
    f.country = Bewaar(boom, kPoolLand, Trim(v.land));
    f.note = Bewaar(boom, kPoolNotitie, Trim(v.opmAdres));
  } else if (v.positie == kPositieOverig) {
    const std::string categorie = Trim(v.categorie);
    f.value = Bewaar(boom, kPoolCategorie, categorie);
    f.note = Bewaar(boom, kPoolNotitie, Trim(v.inhoud));
    // A category already in the list keeps its place even when typed in another case. A new one
    // goes to the end: in a list of 4 items it becomes index 4.
    int index = CategorieIndex(categorieItems, categorie);
    if (index < 0) {
      categorieItems.push_back(categorie);
      index = static_cast<int>(categorieItems.size()) - 1;
    }
    invoer.categorieIndex = index;
  } else if (v.positie > 0 && v.positie < kPositieOverig) {
    // Writes just the field of this kind: for Religie that is f.religion, and f.value stays
    // untouched.
    WaardeVeld(f, v.positie) = Bewaar(boom, WaardePool(v.positie), Trim(v.religie));
    f.note = Bewaar(boom, kPoolNotitie, Trim(v.opmReligie));
  }
}

}  // namespace feit_invoer
