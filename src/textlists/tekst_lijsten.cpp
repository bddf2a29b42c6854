/*
 * Holds the table of text lists and the decisions behind the window's buttons, its search and its
 * hover summary, without touching the window itself. The table gives each list its pool and
 * permissions, which KnoppenVoor combines with the number of texts. Searches work on row positions
 * of a TxtFile. Nothing is kept here between calls: the hover memory lives in the caller's
 * HoverStand.
 */
#include "textlists/tekst_lijsten.h"

#include <array>
#include <string>

#include "records/text_pools.h"
#include "store/txt_file.h"

namespace textlists {

namespace {

// The order counts: TekstLijsten hides the match list by leaving off the last row. A new list goes
// before it, and the 24 and 25 there follow the array size.
constexpr std::array<TekstLijst, 25> kLijsten = {{
    {"Code", "Code", kPoolCode, 2, true, true, false, 0},
    {"Voor- en roepnaam", "Voor- of roepnaam", kPoolVoornaam, 2, true, true, false, 1},
    {"Tussenvoegsel", "Tussenvoegsel", kPoolVoorvoegsel, 2, true, true, true, 2},
    {"Achternaam", "Achternaam", kPoolAchternaam, 2, true, true, true, 3},
    {"Vermeld", "Vermeld", kPoolVermeld, 2, true, true, false, 23},
    {"Straat", "Straat", kPoolStraat, 2, true, true, false, 4},
    {"Plaats", "Plaats", kPoolPlaats, 2, true, true, false, 5},
    {"Land", "Land", kPoolLand, 2, true, true, false, 6},
    {"Heerlijkheid", "Heerlijkheid", kPoolHeerlijkheid, 2, true, true, false, 7},
    {"Onderscheiding", "Onderscheiding", kPoolOnderscheiding, 2, true, true, false, 8},
    {"Predikaat", "Predikaat", kPoolPredikaat, 2, true, true, false, 9},
    {"Titel", "Titel", kPoolTitel, 2, true, true, false, 10},
    {"Opleiding", "Opleiding", kPoolOpleiding, 2, true, true, false, 11},
    {"Beroep", "Beroep", kPoolBeroep, 2, true, true, false, 12},
    {"Functie", "Functie", kPoolFunctie, 2, true, true, false, 13},
    {"Religie", "Religie", kPoolReligie, 2, true, true, false, 14},
    {"Oorzaak overlijden", "Oorzaak overlijden", kPoolOorzaak, 2, true, true, false, 15},
    {"Reden scheiding", "Reden scheiding", kPoolRedenScheiding, 2, true, true, false, 16},
    {"Uitzoeken", "uitzoeken", kPoolUitzoeken, 1, false, true, false, 17},
    {"Bronnen", "Bron", kPoolBron, 1, false, true, false, 18},
    {"Notities", "Notities", kPoolNotitie, 1, false, true, false, 19},
    {"Categorie", "Categorie", kPoolCategorie, 1, false, true, false, 20},
    {"Materiaal", "Materiaal", kPoolMateriaal, 1, false, false, false, 21},
    {"Groepen", "Groepen", kPoolGroepnaam, 1, false, true, false, 22},
    {"Match URL prefix", "Match URL prefix", kPoolMatchUrl, 1, false, true, false, -1},
}};

// Only a to z change, so 'b' (98) becomes 'B' (66); accented letters keep their bytes and match
// only in the same case.
char Hoofdletter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// fragment must be in capitals already, as only tekst is converted; ZoekVolgende does that once
// before its loop.
bool Bevat(std::string_view tekst, const std::string& fragment) {
  std::string groot(tekst);
  for (char& c : groot) c = Hoofdletter(c);
  return groot.find(fragment) != std::string::npos;
}

}  // namespace

std::span<const TekstLijst> TekstLijsten(bool matchInstellingen) {
  return std::span<const TekstLijst>(kLijsten).first(matchInstellingen ? 25 : 24);
}

LijstKnoppen KnoppenVoor(const TekstLijst& lijst, int32_t aantal) {
  LijstKnoppen k;
  const bool gevuld = aantal > 0;
  k.zoek = gevuld;
  k.overzicht = gevuld;
  k.wijzig = gevuld && lijst.wijzigen;
  k.sorteer = gevuld && lijst.sorteren;
  return k;
}

int32_t SpringPositie(const TxtFile& pool, std::string_view tekst) {
  const int32_t p = pool.FindRow(tekst);
  // A position past the last row becomes 0: with three texts, 3 gives the first row.
  return p < pool.count() ? p : 0;
}

int32_t ZoekVolgende(const TxtFile& pool, int32_t huidig, std::string_view fragment, bool& piep) {
  piep = false;
  if (fragment.empty() || pool.count() == 0) return -1;
  std::string groot(fragment);
  for (char& c : groot) c = Hoofdletter(c);
  int32_t start = huidig + 1;
  if (huidig >= pool.count() - 1) {
    piep = true;
    start = 0;
  }
  for (int32_t i = 0; i < pool.count(); ++i) {
    // With five rows and huidig 2 the order is 3, 4, 0, 1, 2: the current row comes last, so a
    // sole match there is found again.
    const int32_t rij = (start + i) % pool.count();
    uint32_t id = 0;
    if (Bevat(pool.GetRowText(rij, &id, false).value_or(""), groot)) return rij;
  }
  piep = true;
  return -1;
}

HoverBesluit VolgendeHover(HoverStand& stand, bool ctrl, bool shift, int x, int y,
                           bool gedeeldVast) {
  if (!ctrl) {
    Herstel(stand);
    return HoverBesluit::Verberg;
  }
  if (gedeeldVast) return HoverBesluit::Klaar;
  if (ctrl != stand.vorigeCtrl) {
    stand.x = 0;
    stand.y = 0;
  }
  stand.vorigeCtrl = ctrl;
  // Held at (40, 60), Ctrl gives Bekijk once, then Klaar until the pointer moves. Adding Shift
  // there gives Bekijk once more and sets vast; after that it is Klaar until releasing Ctrl resets
  // stand.
  const bool zelfdePlek = x == stand.x && y == stand.y;
  // One pinned summary per Ctrl press; without Shift only a move asks again.
  if (stand.vast || (zelfdePlek && !shift)) return HoverBesluit::Klaar;
  stand.vast = shift;
  stand.x = x;
  stand.y = y;
  return HoverBesluit::Bekijk;
}

void Herstel(HoverStand& stand) { stand = HoverStand(); }

}  // namespace textlists
