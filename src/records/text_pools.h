// The 26 text pools of a family tree. A record holds no text, only the id of
// a text in one of these pools. Two numberings exist: the slot is the place
// of the pool in the tree (and the order of its file table); the pool number
// is what records, the text maintenance and the file repair name a pool by.
#pragma once

#include <array>
#include <cstddef>

enum PoolNummer : int {
  kPoolCode = 0,
  kPoolAchternaam = 1,
  kPoolVoorvoegsel = 2,
  kPoolVoornaam = 3,
  kPoolStraat = 4,
  kPoolPlaats = 5,
  kPoolLand = 6,
  kPoolBeroep = 7,
  kPoolReligie = 8,
  kPoolRedenScheiding = 9,
  kPoolOorzaak = 10,
  kPoolUitzoeken = 11,
  kPoolNotitie = 12,
  kPoolBron = 13,
  kPoolMateriaal = 14,
  kPoolFunctie = 15,
  kPoolHeerlijkheid = 16,
  kPoolOnderscheiding = 17,
  kPoolOpleiding = 18,
  kPoolPredikaat = 19,
  kPoolTitel = 20,
  kPoolCategorie = 21,
  kPoolAantekening = 22,
  kPoolGroepnaam = 23,
  kPoolVermeld = 24,
  kPoolMatchUrl = 25,
};

inline constexpr size_t kAantalPools = 26;

struct PoolInfo {
  const char* suffix;        // file name suffix, "_an"
  int nummer;                // pool number
  bool hoofdlettergevoelig;  // case rule the tree opens the pool with
  const char* alias;         // display name (translated when opened)
  const char* label;         // word in the changed-tables text, "" for none
};

// In slot order. The case rule is what the tree passes when it opens the
// pool; a non-empty pool file's first word overrides it, and an empty file of
// pool 1 or 2 takes the rule of StandaardHoofdlettergevoelig.
inline constexpr std::array<PoolInfo, kAantalPools> kPools = {{
    {"_cd", kPoolCode, false, "Code", "Code "},
    {"_an", kPoolAchternaam, true, "Achternaam", "Achternaam "},
    {"_vn", kPoolVoornaam, false, "Voornaam", "Voornaam "},
    {"_vv", kPoolVoorvoegsel, true, "Tussenvoegsel", "Voorvoegsel "},
    {"_st", kPoolStraat, false, "Straat", "Straat "},
    {"_pl", kPoolPlaats, false, "Plaats", "Plaats "},
    {"_ld", kPoolLand, false, "Land", "Land "},
    {"_bp", kPoolBeroep, false, "Beroep", "Beroep "},
    {"_rl", kPoolReligie, false, "Religie", "Religie "},
    {"_br", kPoolBron, false, "Bron", "Bron "},
    {"_rd", kPoolRedenScheiding, false, "Reden scheiding", "Reden "},
    {"_oz", kPoolOorzaak, false, "Oorzaak overlijden", "Oorzaak "},
    {"_op", kPoolMateriaal, false, "Materiaal", "Opmerking "},
    {"_uz", kPoolUitzoeken, false, "Uitzoeken", "Uitzoeken "},
    {"_nt", kPoolNotitie, false, "Notitie", "Notitie "},
    {"_fu", kPoolFunctie, false, "Functie", "Functie "},
    {"_hh", kPoolHeerlijkheid, false, "Heerlijkheid", "Heerlijkheid "},
    {"_os", kPoolOnderscheiding, false, "Onderscheiding", "Onderscheiding "},
    {"_ol", kPoolOpleiding, false, "Opleiding", "Opleiding "},
    {"_pk", kPoolPredikaat, false, "Predikaat", "Predikaat "},
    {"_ti", kPoolTitel, false, "Titel", "Titel "},
    {"_aa", kPoolAantekening, false, "Aantekening", ""},
    {"_ct", kPoolCategorie, false, "Categorie", "Categorie "},
    {"_gt", kPoolGroepnaam, false, "Groep", "Groepnaam "},
    {"_mt", kPoolVermeld, false, "Vermeld", "Vermeld "},
    {"_mu", kPoolMatchUrl, false, "MyHeritage Match Url Prefix", "MatchUrlPrefix "},
}};

// Slots the tree treats apart: the annotation pool belongs to the notes
// window's change tracking, the group-name pool never changes access mode.
inline constexpr size_t kSlotAantekening = 21;
inline constexpr size_t kSlotGroepnaam = 23;

// The slot of a pool number; kAantalPools for a number outside 0..25.
size_t PoolSlot(int nummer);

// The case rule an empty pool starts with: surnames case-insensitive, name
// prefixes case-sensitive, every other pool as the tree opens it.
bool StandaardHoofdlettergevoelig(int nummer);
