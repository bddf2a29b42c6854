/*
 * Holds the vocabulary of the selection rules as one constant table and answers questions about
 * it. The table is copied once into the vector behind Records, and the SelectieRegel singleton
 * indexes pointers into that vector, with the labels alongside, by group; the vector must
 * therefore not grow or be reordered afterwards. Lookups either stay within one group or scan the
 * whole table and take the first hit. Separate from the table, small lists translate list tokens
 * to stored numbers and back, and the field kinds decide how a stored number is read and written
 * as words.
 */
#include "groups/selectie_regel.h"

#include <algorithm>
#include <array>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/tekst_case.h"
#include "app/tekst_helpers.h"
#include "app/tijd_tekst.h"
#include "app/translate.h"

namespace {

// One choice in the rule editor, with the group that follows it. Group 3 has {3, 81, "Persoon",
// 6}; group 6 has {6, 46, "Geslacht", 5}; group 5 has {5, 79, "Man", 2}, and 2 is an end marker. A
// text field goes by way of operators instead: "Achternaam" leads to 15, where "bevat" leads to 0
// and "is leeg" to 1.
struct Rij {
  int8_t groep;
  // Not unique in the table: 141 occurs in each group with a "Van" field, and 73 is both a rubriek
  // in group 3 and a field in group 11. A token identifies a row only together with its group.
  int16_t token;
  const char* label;
  // Wider than groep because the end marker rows carry 255, which an int8_t cannot hold.
  int32_t child;
};

// Groups 0, 1 and 2 are the end markers: a typed value, no value, a value
// chosen from a list.
constexpr std::array<Rij, 291> kRijen = {{
    {3, -980, "Alle gegevens", 31},
    {3, 81, "Persoon", 6},
    {3, -982, "Geboorte", 8},
    {3, 73, "Overlijden", 11},
    {3, 100, "Ouders", 40},
    {3, 49, "Kinderen", 39},
    {3, 86, "Relatie", 9},
    {3, 130, "Ondertrouw", 32},
    {3, 289, "Aangifte geregistreerd partnerschap", 33},
    {3, 134, "Samenlevingscontract", 34},
    {3, 277, "Kerkelijk huwelijk", 35},
    {3, 278, "Einde relatie", 29},
    {3, 20, "Materiaal", 36},
    {3, 164, "Feiten", 13},
    {3, 168, "Adres", 18},
    {3, 165, "Beroep", 19},
    {3, 173, "Functie", 20},
    {3, 174, "Heerlijkheid", 21},
    {3, 170, "Onderscheiding", 22},
    {3, 172, "Opleiding", 23},
    {3, 171, "Predikaat", 25},
    {3, 166, "Religie", 26},
    {3, 169, "Titel", 27},
    {3, 175, "Vermelding", 28},
    {3, 176, "Overige feiten", 24},
    {3, -974, "Diversen", 7},
    {3, 127, "Koppelingen", 14},
    {3, 502, "Online zoekresultaat", 41},
    {0, 0, "", 255},
    {1, 0, "", 255},
    {2, 0, "", 255},
    {4, -1998, "Ja", 2},
    {4, -1999, "Nee", 2},
    {15, -1997, "is gelijk aan", 0},
    {15, -1996, "is ongelijk aan", 0},
    {15, -1995, "is groter dan", 0},
    {15, -1994, "is groter of gelijk aan", 0},
    {15, -1993, "is kleiner dan", 0},
    {15, -1992, "is kleiner of gelijk aan", 0},
    {15, -1986, "begint met", 0},
    {15, -1985, "begint niet met", 0},
    {15, -1984, "eindigt op", 0},
    {15, -1983, "eindigt niet op", 0},
    {15, -1991, "bevat", 0},
    {15, -1979, "bevat reeks", 0},
    {15, -1980, "bevat alle", 0},
    {15, -1981, "bevat geen", 0},
    {15, -1989, "is leeg", 1},
    {15, -1988, "is niet leeg", 1},
    {16, -1997, "is gelijk aan", 0},
    {16, -1996, "is ongelijk aan", 0},
    {16, -1995, "is groter dan", 0},
    {16, -1994, "is groter of gelijk aan", 0},
    {16, -1993, "is kleiner dan", 0},
    {16, -1992, "is kleiner of gelijk aan", 0},
    {16, -1986, "begint met", 0},
    {16, -1985, "begint niet met", 0},
    {16, -1984, "eindigt op", 0},
    {16, -1983, "eindigt niet op", 0},
    {16, -1991, "bevat", 0},
    {16, -1979, "bevat reeks", 0},
    {16, -1980, "bevat alle", 0},
    {16, -1981, "bevat geen", 0},
    {16, -1989, "is leeg", 1},
    {16, -1988, "is niet leeg", 1},
    {17, -1997, "is gelijk aan", 0},
    {17, -1996, "is ongelijk aan", 0},
    {17, -1995, "is groter dan", 0},
    {17, -1994, "is groter of gelijk aan", 0},
    {17, -1993, "is kleiner dan", 0},
    {17, -1992, "is kleiner of gelijk aan", 0},
    {5, 79, "Man", 2},
    {5, 63, "Vrouw", 2},
    {5, -979, "Onbekend", 2},
    {10, 123, "Huwelijk", 2},
    {10, 124, "Geregistreerd partnerschap", 2},
    {10, 125, "Samenleven", 2},
    {10, 126, "Relatie", 2},
    {10, 127, "Onbekende relatievorm", 2},
    {10, 128, "Geen relatie", 2},
    {12, 7, "Begraven", 2},
    {12, 14, "Gecremeerd", 2},
    {12, 113, "Vermist", 2},
    {12, 112, "Ter beschikking wetenschap", 2},
    {12, 468, "Onbekend", 2},
    {37, -973, "Zeker", 2},
    {37, -972, "Waarschijnlijk", 2},
    {37, -971, "Twijfelachtig", 2},
    {37, -970, "Onbetrouwbaar", 2},
    {38, 122, "Natuurlijk", 2},
    {38, 120, "Adoptie", 2},
    {38, 418, "Gewettigd", 2},
    {38, 121, "Pleeg", 2},
    {38, 417, "Stief", 2},
    {31, -983, "Minimaal \xE9\xE9n van de tekstvelden", 15},
    {31, -966, "Geen van de tekstvelden", 15},
    {31, -977, "Minimaal \xE9\xE9n van de bronnen", 15},
    {31, -963, "Geen van de bronnen", 15},
    {31, -976, "Minimaal \xE9\xE9n van de datums", 16},
    {31, -962, "Geen van de datums", 16},
    {31, 69, "Minimaal \xE9\xE9n van de notities", 15},
    {31, -965, "Geen van de notities", 15},
    {31, -978, "Minimaal \xE9\xE9n van de plaatsen", 15},
    {31, -964, "Geen van de plaatsen", 15},
    {6, 106, "Code", 15},
    {6, 46, "Geslacht", 5},
    {6, 3, "Achternaam", 15},
    {6, 104, "Tussenvoegsel", 15},
    {6, 105, "Voornaam", 15},
    {6, 96, "Roepnaam", 15},
    {6, -1000, "Invoerdatum", 16},
    {6, -997, "Mutatiedatum", 16},
    {6, 61, "Kinderloos", 4},
    {6, 62, "Partnerloos", 4},
    {6, 464, "Kinderen handmatig sorteren", 4},
    {6, 465, "Partners handmatig sorteren", 4},
    {6, 69, "Notitie", 15},
    {7, 84, "Niet publiceren", 4},
    {7, 263, "Notitie privacy", 15},
    {7, 462, "Presentatie kleur", 4},
    {7, 461, "Presentatie onderstreept", 4},
    {7, 460, "Presentatie schuin", 4},
    {7, 459, "Presentatie vet", 4},
    {7, -999, "Publiceren volgens privacyfilter", 4},
    {7, 262, "Toestemming tot publicatie", 4},
    {7, 458, "Uitsluiten van controle", 4},
    {7, 256, "Uitzoeken eigen", 4},
    {7, 259, "Uitzoeken eigen tekst", 15},
    {7, 252, "Uitzoeken geboorte", 4},
    {7, 254, "Uitzoeken kinderen", 4},
    {7, 255, "Uitzoeken overlijden", 4},
    {7, 253, "Uitzoeken relatie", 4},
    {7, 251, "Uitzoeken standaard", 4},
    {8, 107, "Levenloos geboren", 4},
    {8, 35, "Datum geboorte", 16},
    {8, 39, "Tijdstip geboorte", 17},
    {8, 38, "Plaats geboorte", 15},
    {8, 37, "Lengte bij geboorte", 17},
    {8, 36, "Gewicht bij geboorte", 17},
    {8, 34, "Bron geboorte", 15},
    {8, 2, "Datum aangifte", 16},
    {8, 1, "Bron aangifte", 15},
    {8, 17, "Datum doop", 16},
    {8, 18, "Plaats doop", 15},
    {8, 16, "Bron doop", 15},
    {8, 70, "Notitie", 15},
    {40, 101, "Aantal ouders", 17},
    {40, 54, "Soort", 38},
    {40, -969, "Zekerheid", 37},
    {39, 50, "Aantal kinderen", 17},
    {39, 61, "Kinderloos", 4},
    {39, 53, "Soort", 38},
    {39, -967, "Zekerheid", 37},
    {9, 88, "Aantal relaties", 17},
    {9, 62, "Partnerloos", 4},
    {9, 95, "Soort relatie", 10},
    {9, 89, "Datum begin relatie", 15},
    {9, 93, "Plaats relatie", 15},
    {9, -968, "Zekerheid", 37},
    {9, 273, "Bron relatie", 15},
    {9, 71, "Notitie", 15},
    {29, 278, "Relatie be\xEBindigd", 4},
    {29, 283, "Datum einde relatie", 15},
    {29, 284, "Plaats einde relatie", 15},
    {29, 279, "Reden einde relatie", 15},
    {29, 280, "Bron einde relatie", 15},
    {29, 282, "Einde relatie geregistreerd", 4},
    {29, 281, "Einde relatie uitgesproken", 4},
    {32, 274, "Datum", 15},
    {32, 275, "Plaats", 15},
    {32, 276, "Bron", 15},
    {33, 291, "Datum", 15},
    {33, 290, "Plaats", 15},
    {33, 292, "Bron", 15},
    {34, 299, "Datum", 15},
    {34, 297, "Plaats", 15},
    {34, 298, "Bron", 15},
    {35, 131, "Datum", 15},
    {35, 132, "Plaats", 15},
    {35, 133, "Bron", 15},
    {11, 73, "Overleden", 4},
    {11, 75, "Datum overlijden", 16},
    {11, 78, "Tijdstip overlijden", 16},
    {11, 77, "Plaats overlijden", 15},
    {11, 76, "Oorzaak", 15},
    {11, 74, "Bron overlijden", 15},
    {11, 72, "Notitie", 15},
    {11, 114, "Datum aangifte", 16},
    {11, 115, "Bron aangifte", 15},
    {11, 6, "Stoffelijk overschot", 12},
    {11, 9, "Datum begraven", 16},
    {11, 10, "Plaats begraven", 15},
    {11, 8, "Bron begraven", 15},
    {36, -975, "Aantal bestanden", 17},
    {36, 383, "Bestandsnaam", 15},
    {36, 21, "Bijschrift", 15},
    {14, 101, "Aantal ouders", 17},
    {14, 88, "Aantal relaties", 17},
    {14, 50, "Aantal kinderen", 17},
    {14, -984, "Aantal generaties nageslacht", 17},
    {14, -985, "Aantal generaties voorgeslacht", 17},
    {14, 470, "Aantal getuigen", 17},
    {14, 266, "Aantal getuigen geboorte/doop", 17},
    {14, 270, "Aantal getuigen overlijden/begraven", 17},
    {14, 288, "Aantal getuigen relatie", 17},
    {14, 41, "Aantal maal getuigd", 17},
    {14, 27, "Aantal maal getuigd bij geboorte/doop", 17},
    {14, 32, "Aantal maal getuigd bij overlijden/begraven", 17},
    {14, 29, "Aantal maal getuigd bij relatie", 17},
    {13, 149, "Aantal feiten", 17},
    {18, -994, "Aantal", 17},
    {18, 145, "Straat", 15},
    {18, 146, "Postcode", 15},
    {18, 147, "Plaats", 15},
    {18, 148, "Land", 15},
    {18, 141, "Van", 16},
    {18, 142, "t/m", 16},
    {18, 143, "Bron", 15},
    {18, 144, "Notitie", 15},
    {19, -996, "Aantal", 17},
    {19, 150, "Beroep", 15},
    {19, 141, "Van", 16},
    {19, 142, "t/m", 16},
    {19, 143, "Bron", 15},
    {19, 144, "Notitie", 15},
    {20, -989, "Aantal", 17},
    {20, 157, "Functie", 15},
    {20, 141, "Van", 16},
    {20, 142, "t/m", 16},
    {20, 143, "Bron", 15},
    {20, 144, "Notitie", 15},
    {21, -988, "Aantal", 17},
    {21, 158, "Heerlijkheid", 15},
    {21, 141, "Van", 16},
    {21, 142, "t/m", 16},
    {21, 143, "Bron", 15},
    {21, 144, "Notitie", 15},
    {22, -992, "Aantal", 17},
    {22, 153, "Onderscheiding", 15},
    {22, 141, "Van", 16},
    {22, 142, "t/m", 16},
    {22, 143, "Bron", 15},
    {22, 144, "Notitie", 15},
    {23, -990, "Aantal", 17},
    {23, 156, "Opleiding", 15},
    {23, 141, "Van", 16},
    {23, 142, "t/m", 16},
    {23, 143, "Bron", 15},
    {23, 144, "Notitie", 15},
    {25, -991, "Aantal", 17},
    {25, 154, "Predikaat", 15},
    {25, 141, "Van", 16},
    {25, 142, "t/m", 16},
    {25, 143, "Bron", 15},
    {25, 144, "Notitie", 15},
    {26, -995, "Aantal", 17},
    {26, 151, "Religie", 15},
    {26, 141, "Van", 16},
    {26, 142, "t/m", 16},
    {26, 143, "Bron", 15},
    {26, 144, "Notitie", 15},
    {27, -993, "Aantal", 17},
    {27, 152, "Titel", 15},
    {27, 141, "Van", 16},
    {27, 142, "t/m", 16},
    {27, 143, "Bron", 15},
    {27, 144, "Notitie", 15},
    {28, -987, "Aantal", 17},
    {28, 175, "Vermelding", 15},
    {28, 141, "Van", 16},
    {28, 142, "t/m", 16},
    {28, 143, "Bron", 15},
    {28, 144, "Notitie", 15},
    {24, -986, "Aantal", 17},
    {24, 159, "Categorie", 15},
    {24, 141, "Van", 16},
    {24, 142, "t/m", 16},
    {24, 143, "Bron", 15},
    {24, 144, "Omschrijving", 15},
    {41, 504, "Alles", 17},
    {41, 506, "Alles bevestigd", 17},
    {41, 505, "Alles onbevestigd", 17},
    {41, 507, "Alles afgewezen", 17},
    {41, 512, "Record", 17},
    {41, 514, "Record bevestigd", 17},
    {41, 513, "Record onbevestigd", 17},
    {41, 515, "Record afgewezen", 17},
    {41, 508, "Smart", 17},
    {41, 510, "Smart bevestigd", 17},
    {41, 509, "Smart onbevestigd", 17},
    {41, 511, "Smart afgewezen", 17},
}};

// The one modifiable copy of the table. It is built at first use, so it does not depend on the
// order in which other static objects are initialised. The labels point at string literals and
// need no owner.
std::vector<RegelRecord>& Records() {
  static std::vector<RegelRecord> records = [] {
    std::vector<RegelRecord> r;
    r.reserve(kRijen.size());
    // Keeps the order of kRijen, so record i belongs to row i; InitRegelRecords and the first-hit
    // lookups rely on that.
    for (const Rij& rij : kRijen) r.push_back({rij.groep, rij.token, rij.label, rij.child});
    return r;
  }();
  return records;
}

bool Bevat(std::initializer_list<int32_t> lijst, int32_t v) {
  return std::find(lijst.begin(), lijst.end(), v) != lijst.end();
}

// The stored numbers of the list values, by list.
struct LijstWaarde {
  int16_t token;
  int32_t waarde;
};
// In these six lists a token may occur only once, because TokenToWaarde searches them one after
// another without knowing the field. The numbers are what rules store, so changing one gives
// existing rules another meaning. They also serve as positions in the word lists of WaardeToTekst,
// which must keep the same order.
constexpr std::array<LijstWaarde, 2> kJaNee = {{{-1999, 0}, {-1998, 1}}};
constexpr std::array<LijstWaarde, 3> kGeslacht = {{{63, 0}, {79, 1}, {-979, 2}}};
// The last two do not follow the token order: 128 is stored as 4 and 127 as 5, so the number
// cannot be computed from the token.
constexpr std::array<LijstWaarde, 6> kRelatievorm = {
    {{123, 0}, {124, 1}, {125, 2}, {126, 3}, {128, 4}, {127, 5}}};
// Here 0 is token 14 and 1 is token 7, the reverse of the order in which group 12 shows them.
constexpr std::array<LijstWaarde, 5> kBegrafenis = {
    {{14, 0}, {7, 1}, {112, 2}, {113, 3}, {468, 4}}};
constexpr std::array<LijstWaarde, 4> kZekerheid = {{{-973, 0}, {-972, 1}, {-971, 2}, {-970, 3}}};
constexpr std::array<LijstWaarde, 5> kOuderSoort = {
    {{122, 0}, {120, 1}, {121, 2}, {417, 3}, {418, 4}}};

// Taking the length as a template parameter lets lists of different sizes share one search.
template <size_t N>
int32_t ZoekToken(const std::array<LijstWaarde, N>& lijst, int32_t waarde) {
  for (const LijstWaarde& w : lijst)
    if (w.waarde == waarde) return w.token;
  // The answer for a number outside the list. In kRelatievorm 127 is also the token of number 5,
  // so for that list the result does not tell a hit from a miss.
  return 127;
}

// Uses the number as a position, counted from 0. With {"vrouw", "man", "m/v"} 1 gives "man", while
// 3 and -1 give null, on which WaardeToTekst writes the digits instead. The pointer stays valid
// after the call because the words are string literals.
const char* Woord(std::initializer_list<const char*> woorden, int32_t waarde) {
  if (waarde < 0 || static_cast<size_t>(waarde) >= woorden.size()) return nullptr;
  return woorden.begin()[waarde];
}

}  // namespace

// The lookups reach the table through here, so the labels are filled before a record is handed
// out.
const std::vector<RegelRecord>& RegelRecords() {
  InitRegelRecords();
  return Records();
}

void InitRegelRecords() {
  // A plain flag without a lock, so the first call must not run on two threads at once.
  static bool klaar = false;
  if (klaar) return;
  klaar = true;
  std::vector<RegelRecord>& r = Records();
  // Copies by position, which holds only while both tables have the same rows in the same order.
  for (size_t i = 0; i < r.size(); ++i) r[i].label = kRijen[i].label;
}

SelectieRegel* SelectieRegel::Instance() {
  // Never deleted, so references and row pointers obtained from it stay usable until the program
  // ends.
  static SelectieRegel* instance = new SelectieRegel();
  return instance;
}

SelectieRegel::SelectieRegel() {
  // Stores the addresses of the records, not copies. Rows and labels are appended in the same
  // pass, so a position from Labels or IndexOfLabel also points to the matching entry in Rijen.
  for (const RegelRecord& r : RegelRecords()) {
    rijen_[r.type].push_back(&r);
    labels_[r.type].emplace_back(r.label);
  }
}

const std::vector<const RegelRecord*>& SelectieRegel::Rijen(TypeRubriek groep) const {
  // An empty list that outlives the call, because the method returns a reference even for a group
  // without rows. Using find instead of the index operator keeps the map unchanged.
  static const std::vector<const RegelRecord*> geen;
  const auto it = rijen_.find(groep);
  return it == rijen_.end() ? geen : it->second;
}

const std::vector<std::string>& SelectieRegel::Labels(TypeRubriek groep) const {
  static const std::vector<std::string> geen;
  const auto it = labels_.find(groep);
  return it == labels_.end() ? geen : it->second;
}

// The group is not considered, so with a shared token the first row decides. 144 gives "Notitie"
// from group 18, although group 24 calls the same token "Omschrijving"; use FindVeld when the
// group is known.
const char* SelectieRegel::GetLabel(int32_t token) const {
  for (const RegelRecord& r : RegelRecords())
    if (r.token == token) return r.label;
  return nullptr;
}

// Meant for tokens whose first row is the wanted one. For 73 it returns the rubriek "Overlijden"
// with child 11, not the field "Overleden" with child 4.
const RegelRecord& SelectieRegel::FindToken(int32_t token) const {
  for (const RegelRecord& r : RegelRecords())
    if (r.token == token) return r;
  throw SelectieRegelFout("Unknow token");
}

// An unknown group has an empty row list and so ends in the same exception as an unknown token.
// The reference returned points into the shared table.
const RegelRecord& SelectieRegel::FindVeld(TypeRubriek groep, int32_t token) const {
  for (const RegelRecord* r : Rijen(groep))
    if (r->token == token) return *r;
  throw SelectieRegelFout("Unknow token");
}

// The same search as FindVeld with another message, so the caller can tell which part of a rule is
// unknown. Asking for -1991 in group 17 throws, because the number operators have no "bevat".
const RegelRecord& SelectieRegel::FindOperator(TypeRubriek groep, int32_t token) const {
  for (const RegelRecord* r : Rijen(groep))
    if (r->token == token) return *r;
  throw SelectieRegelFout("Unknow operator");
}

int SelectieRegel::IndexOfLabel(TypeRubriek groep, const std::string& label) const {
  const std::vector<std::string>& labels = Labels(groep);
  // Folded once, before the loop. The labels it is compared with are the Dutch ones, so a
  // translated label is found only where it reads the same.
  const std::string gezocht = LowerCaseTekst(label);
  for (size_t i = 0; i < labels.size(); ++i)
    if (LowerCaseTekst(labels[i]) == gezocht) return static_cast<int>(i);
  return -1;
}

// Looks at the token alone: 79 gives 1 and 417 gives 3. A token that also has another use in the
// table is still read as a list value; 127 gives 5 even when the rubriek "Koppelingen" was meant.
int SelectieRegel::TokenToWaarde(int32_t token) {
  for (const LijstWaarde& w : kJaNee)
    if (w.token == token) return w.waarde;
  for (const LijstWaarde& w : kGeslacht)
    if (w.token == token) return w.waarde;
  for (const LijstWaarde& w : kRelatievorm)
    if (w.token == token) return w.waarde;
  for (const LijstWaarde& w : kBegrafenis)
    if (w.token == token) return w.waarde;
  for (const LijstWaarde& w : kZekerheid)
    if (w.token == token) return w.waarde;
  for (const LijstWaarde& w : kOuderSoort)
    if (w.token == token) return w.waarde;
  // Cannot be confused with a stored number, since those start at 0.
  return -1;
}

// The reverse of TokenToWaarde, but here the field is needed, because each list starts again at 0:
// 0 is token 63 for field 46 and token 122 for field 54.
int32_t SelectieRegel::WaardeToToken(int32_t veld, int32_t waarde) {
  if (IsJaNeeVeld(veld)) return ZoekToken(kJaNee, waarde);
  switch (veld) {
    case 46:
      return ZoekToken(kGeslacht, waarde);
    case 95:
      return ZoekToken(kRelatievorm, waarde);
    case 6:
      return ZoekToken(kBegrafenis, waarde);
    // Parents, relations and children each have their own certainty field, and all three use one
    // list.
    case -969:
    case -968:
    case -967:
      return ZoekToken(kZekerheid, waarde);
    case 53:
    case 54:
      return ZoekToken(kOuderSoort, waarde);
    default:
      return 127;
  }
}

// The field decides how the number is read. Dates and times return at once with their own
// notation; list fields look up a word, and any other field is written as a number.
std::string SelectieRegel::WaardeToTekst(int32_t veld, int32_t waarde) {
  const char* woord = nullptr;
  if (veld == 6) {
    woord = Woord({"gecremeerd", "begraven", "ter beschikking wetenschap", "vermist", "onbekend"},
                  waarde);
  } else if (IsDatumVeld(veld)) {
    // The rule keeps its number signed while dates are unsigned; the cast gives back the same
    // bits.
    return DatumToTekst(Datum(static_cast<uint32_t>(waarde)), 0, false);
  } else if (IsTijdVeld(veld)) {
    return TijdMsToTekst(static_cast<uint32_t>(waarde), 1);
  } else if (veld == 46) {
    woord = Woord({"vrouw", "man", "m/v"}, waarde);
  } else if (veld == 53 || veld == 54) {
    woord = Woord({"natuurlijk", "adoptie", "pleeg", "stief", "gewettigd"}, waarde);
  } else if (IsJaNeeVeld(veld)) {
    woord = Woord({"nee", "ja"}, waarde);
  } else if (veld == 95) {
    // Number 3 reads "overig" here, while its row in the table is labelled "Relatie".
    woord = Woord({"huwelijk", "geregistreerd partnerschap", "samenleven", "overig", "geen relatie",
                   "onbekende relatievorm"},
                  waarde);
  } else if (veld == -969 || veld == -968 || veld == -967) {
    woord = Woord({"zeker", "waarschijnlijk", "twijfelachtig", "onbetrouwbaar"}, waarde);
  }
  // The words are Dutch and are translated only at this point. A list number without a word, such
  // as 3 for field 46, comes out as "3".
  return woord ? TranslateTekst(woord) : IntToTekst(waarde);
}

// The table's child group cannot replace this list: several relation dates, such as 89 and 274,
// lead to group 15 and the person's own dates to 16. Both groups offer the same operators, so the
// kind of value has to be settled here.
bool SelectieRegel::IsDatumVeld(int32_t veld) {
  return Bevat(
      {2, 9, 12, 17, 35, 75, 89, 114, 131, 141, 142, 274, 283, 291, 299, -1000, -997, -976, -962},
      veld);
}

// These two also differ in the table, where 39 leads to the number operators and 78 to group 16.
bool SelectieRegel::IsTijdVeld(int32_t veld) { return veld == 39 || veld == 78; }

// Two runs of tokens are tested as ranges: 504 to 515 are the counts of group 41, and -996 to -986
// the "Aantal" fields of the separate fact groups. A new token inside either range counts as a
// number automatically.
bool SelectieRegel::IsTelVeld(int32_t veld) {
  return Bevat({27, 29, 32, 36, 37, 41, 50, 88, 101, 149, 266, 270, 288, 470, -985, -984, -975},
               veld) ||
         (veld >= 504 && veld <= 515) || (veld >= -996 && veld <= -986);
}

// Each field whose row leads to group 4 is listed. A new one must be added by hand, or
// WaardeToToken and WaardeToTekst will not read its number as yes or no. Some tokens double as a
// rubriek, such as 73 and 278, so pass field tokens only.
bool SelectieRegel::IsJaNeeVeld(int32_t veld) {
  return Bevat({61,  62,  73,  84,  107, 251, 252, 253, 254, 255, 256, 259,
                262, 278, 281, 282, 458, 459, 460, 461, 462, 464, 465, -999},
               veld);
}

// The eight extra fields are the ones WaardeToToken handles in its switch; keep the two in step.
bool SelectieRegel::IsLijstVeld(int32_t veld) {
  return IsJaNeeVeld(veld) || Bevat({6, 46, 53, 54, 95, -969, -968, -967}, veld);
}
