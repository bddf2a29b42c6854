/*
 * Maps a menu Tag or the name of a focused field to the text list that the maintenance window
 * opens. Both paths end in one constant table, whose row number equals the chooser index stored in
 * the row. A Tag first passes through a translation table, while a field name is searched in a
 * list of pairs that already hold the chooser index. Input that matches nothing falls back to the
 * first row, the code list.
 */
#include "mainwin/materiaal_veldonderhoud.h"

#include <array>
#include <string_view>

#include "records/text_pools.h"

namespace {

// In the order of the window's list chooser.
constexpr std::array<OnderhoudLijst, 24> kLijsten = {{
    {kPoolCode, "Code", 0},
    {kPoolVoornaam, "Voor- of roepnaam", 1},
    {kPoolVoorvoegsel, "Tussenvoegsel", 2},
    {kPoolAchternaam, "Achternaam", 3},
    {kPoolVermeld, "Vermelding", 4},
    {kPoolStraat, "Straat", 5},
    {kPoolPlaats, "Plaats", 6},
    {kPoolLand, "Land", 7},
    {kPoolHeerlijkheid, "Heerlijkheid", 8},
    {kPoolOnderscheiding, "Onderscheiding", 9},
    {kPoolPredikaat, "Predikaat", 10},
    {kPoolTitel, "Titel", 11},
    {kPoolOpleiding, "Opleiding", 12},
    {kPoolBeroep, "Beroep", 13},
    {kPoolFunctie, "Functie", 14},
    {kPoolReligie, "Religie", 15},
    {kPoolOorzaak, "Oorzaak overlijden", 16},
    {kPoolRedenScheiding, "Reden scheiding", 17},
    {kPoolUitzoeken, "Uitzoeken", 18},
    {kPoolBron, "Bron", 19},
    {kPoolNotitie, "Notitie", 20},
    {kPoolCategorie, "Categorie", 21},
    {kPoolMateriaal, "Materiaal", 22},
    {kPoolGroepnaam, "Groepen", 23},
}};

// Menu Tags 0 to 23 to chooser indexes: "Vermeld..." came last to the menu
// and carries Tag 23, the others follow the chooser without it.
constexpr std::array<int, 24> kKeuzeVanTag = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 4};

struct VeldRij {
  std::string_view naam;
  // Row of kLijsten, not a menu Tag: notes have 20 here, while Tag 19 leads to them from the menu.
  int keuze;
};

constexpr VeldRij kVelden[] = {
    {"_CODE", 0},      {"_SURN", 3},         {"_NAMEPREF", 2},     {"_NAMEFIRS", 1},
    {"_NAMENICK", 1},  {"_BIRTPLAC", 6},     {"_BAPTPLAC", 6},     {"_BAPTPLAC2", 6},
    {"_DEATPLAC", 6},  {"_BURIPLAC", 6},     {"_BURIPLAC2", 6},    {"_RELAPLAC", 6},
    {"_MARLPLAC", 6},  {"_MARCPLAC", 6},     {"_DIVPLAC", 6},      {"_BIRTSOUR", 19},
    {"_BIRRSOUR", 19}, {"_BAPTSOUR", 19},    {"_RELASOUR", 19},    {"_MARLSOUR", 19},
    {"_MARCSOUR", 19}, {"_DIVSOUR", 19},     {"_DEATSOUR", 19},    {"_DEARSOUR", 19},
    {"_BURISOUR", 19}, {"_INQUVAR1CAT", 18}, {"_INQUVAR2CAT", 18}, {"_INQUVAR3CAT", 18},
    {"_DEATCAUS", 16}, {"_DIVREAS", 17},     {"_NOTE", 20},        {"_BIRTNOTE", 20},
    {"_RELANOTE", 20}, {"_DEATNOTE", 20},    {"_PERMNOTE", 20},    {"_PHOTTITL", 22},
};

}  // namespace

OnderhoudLijst OnderhoudLijstVanTag(int tag) {
  if (tag < 0 || tag >= static_cast<int>(kKeuzeVanTag.size())) return kLijsten[0];
  // Tag 4 gives index 5, the street list, and Tag 23 gives index 4, "Vermelding".
  return kLijsten[static_cast<size_t>(kKeuzeVanTag[static_cast<size_t>(tag)])];
}

VeldOnderhoud OnderhoudLijstVanVeld(const std::string& veldNaam) {
  for (const VeldRij& rij : kVelden) {
    if (rij.naam != veldNaam) continue;
    // The list is a copy, so changing its caption below leaves the shared row as it was, and the
    // pool and chooser index still point at the material list.
    VeldOnderhoud uit{kLijsten[static_cast<size_t>(rij.keuze)], true};
    // The material field opens the material list under its older name.
    if (rij.naam == "_PHOTTITL") uit.lijst.naam = "Diversen";
    return uit;
  }
  return {kLijsten[0], false};
}
