/*
 * Holds one constant table that says at which byte of which record the ids of a text pool are
 * stored. A reader walks the rows, keeps those of its pool, asks Geldt whether the row fits the
 * record in hand, and then reads or replaces the id with LeesTekstVeld or ZetTekstVeld. That
 * question cannot be skipped, because rows of different pools share one place in a fact record.
 * The offsets are plain numbers that nothing here checks against the record structs, so a change
 * of a struct's layout needs the same change in this table.
 */
#include "describe/tekst_velden.h"

#include <array>

#include "records/text_pools.h"

namespace {

using R = TekstRecord;
using T = TekstTab;
// A fact row with this value skips the comparison of types in Geldt. A 0 does not do the same: in
// a fact row it is the type number 0, and only in rows of other records does it go unread. For a
// fact of type 7, offset 40 therefore holds an Opleiding id, offset 44 fits the kNietAdres row and
// not the row with 0, and the rows at 36, 48, 52, 56 and 60 apply as they do for any type.
constexpr int kElk = TekstVeld::kElkeSoort;

// Facts keep place, country, occupation, religion, source and note whatever
// their type (the file repair counts them so): a field that is counted here
// is also rewritten by the merge and never loses its text.
constexpr std::array kVelden = {
    TekstVeld{kPoolCode, R::Persoon, 76, 0, 106, "Code", T::Persoon},
    TekstVeld{kPoolVoornaam, R::Persoon, 88, 0, 105, "Voornaam", T::Persoon},
    TekstVeld{kPoolVoornaam, R::Persoon, 92, 0, 96, "Roepnaam", T::Persoon},
    TekstVeld{kPoolVoorvoegsel, R::Persoon, 84, 0, 104, "Tussenvoegsel", T::Persoon},
    TekstVeld{kPoolAchternaam, R::Persoon, 80, 0, 3, "Achternaam", T::Persoon},
    TekstVeld{kPoolVermeld, R::Feit, 40, 10, 175, "Feit vermelding", T::Geen},
    TekstVeld{kPoolStraat, R::Feit, 40, 0, 145, "Feit straat", T::Feiten},
    TekstVeld{kPoolPlaats, R::Persoon, 100, 0, 38, "Plaats geboorte", T::Geboorte},
    TekstVeld{kPoolPlaats, R::Persoon, 104, 0, 18, "Plaats doop", T::Geboorte},
    TekstVeld{kPoolPlaats, R::Persoon, 108, 0, 77, "Plaats overlijden", T::Overlijden},
    TekstVeld{kPoolPlaats, R::Persoon, 112, 0, 10, "Plaats begraven", T::Overlijden},
    TekstVeld{kPoolPlaats, R::Geboorte, 24, 0, 18, "Plaats doop", T::Geboorte, true},
    TekstVeld{kPoolPlaats, R::Overlijden, 28, 0, 10, "Plaats begraven", T::Overlijden, true},
    TekstVeld{kPoolPlaats, R::Huwelijk, 20, 0, 275, "Plaats ondertrouw", T::HuwelijkOndertrouw},
    TekstVeld{kPoolPlaats, R::Huwelijk, 32, 0, 93, "Plaats burgerlijk huwelijk",
              T::HuwelijkKerkelijk},
    TekstVeld{kPoolPlaats, R::Huwelijk, 44, 0, 132, "Plaats kerkelijk huwelijk",
              T::HuwelijkKerkelijk},
    TekstVeld{kPoolPlaats, R::Huwelijk, 56, 0, 284, "Plaats ontbintenis huwelijk",
              T::HuwelijkBeeindiging},
    TekstVeld{kPoolPlaats, R::Feit, 44, 0, 147, "Plaats feit adres", T::Feiten},
    TekstVeld{kPoolPlaats, R::Feit, 44, TekstVeld::kNietAdres, 146, "Plaats feit", T::Feiten},
    TekstVeld{kPoolLand, R::Feit, 48, kElk, 148, "Feit land", T::Feiten},
    TekstVeld{kPoolHeerlijkheid, R::Feit, 40, 5, 158, "Feit heerlijkheid", T::Feiten},
    TekstVeld{kPoolOnderscheiding, R::Feit, 40, 6, 153, "Feit onderscheiding", T::Feiten},
    TekstVeld{kPoolPredikaat, R::Feit, 40, 8, 154, "Feit predikaat", T::Feiten},
    TekstVeld{kPoolTitel, R::Feit, 40, 9, 152, "Feit titel", T::Feiten},
    TekstVeld{kPoolOpleiding, R::Feit, 40, 7, 156, "Feit opleiding", T::Feiten},
    TekstVeld{kPoolBeroep, R::Feit, 52, kElk, 150, "Feit beroep", T::Feiten},
    TekstVeld{kPoolFunctie, R::Feit, 40, 4, 157, "Feit functie", T::Feiten},
    TekstVeld{kPoolReligie, R::Feit, 56, kElk, 151, "Feit gezindte", T::Feiten},
    TekstVeld{kPoolOorzaak, R::Overlijden, 20, 0, 76, "Oorzaak overlijden", T::Overlijden},
    TekstVeld{kPoolRedenScheiding, R::Huwelijk, 60, 0, 279, "Reden scheiding",
              T::HuwelijkBeeindiging},
    TekstVeld{kPoolUitzoeken, R::Persoon, 116, 0, 259, "Uitzoeken (veld 1)", T::Diversen},
    TekstVeld{kPoolUitzoeken, R::Persoon, 120, 0, 260, "Uitzoeken (veld 2)", T::Diversen},
    TekstVeld{kPoolUitzoeken, R::Persoon, 124, 0, 261, "Uitzoeken (veld 3)", T::Diversen},
    TekstVeld{kPoolBron, R::Geboorte, 28, 0, 1, "Bron geboorte aangifte", T::Geboorte},
    TekstVeld{kPoolBron, R::Geboorte, 32, 0, 34, "Bron geboorte", T::Geboorte},
    TekstVeld{kPoolBron, R::Geboorte, 36, 0, 16, "Bron doop", T::Geboorte},
    TekstVeld{kPoolBron, R::Huwelijk, 24, 0, 276, "Bron huwelijk ondertrouw",
              T::HuwelijkOndertrouw},
    TekstVeld{kPoolBron, R::Huwelijk, 36, 0, 273, "Bron burgerlijk huwelijk", T::HuwelijkKerkelijk},
    TekstVeld{kPoolBron, R::Huwelijk, 48, 0, 133, "Bron kerkelijk huwelijk", T::HuwelijkKerkelijk},
    TekstVeld{kPoolBron, R::Huwelijk, 64, 0, 280, "Bron ontbintenis huwelijk",
              T::HuwelijkBeeindiging},
    TekstVeld{kPoolBron, R::Overlijden, 24, 0, 74, "Bron overlijden", T::Overlijden},
    TekstVeld{kPoolBron, R::Overlijden, 32, 0, 8, "Bron begrafenis", T::Overlijden},
    TekstVeld{kPoolBron, R::Overlijden, 36, 0, 115, "Bron overlijden aangifte", T::Overlijden},
    TekstVeld{kPoolBron, R::Feit, 36, kElk, 143, "Bron feit", T::Feiten},
    TekstVeld{kPoolNotitie, R::Persoon, 128, 0, 69, "Notitie persoon", T::Persoon},
    TekstVeld{kPoolNotitie, R::Persoon, 132, 0, 70, "Notitie geboorte", T::Geboorte},
    TekstVeld{kPoolNotitie, R::Persoon, 136, 0, 72, "Notitie overlijden", T::Overlijden},
    TekstVeld{kPoolNotitie, R::Persoon, 140, 0, 263, "Notitie privacy", T::Geen},
    TekstVeld{kPoolNotitie, R::Huwelijk, 68, 0, 71, "Notitie huwelijk", T::HuwelijkKerkelijk},
    TekstVeld{kPoolNotitie, R::Feit, 60, kElk, 144, "Notitie feit", T::Feiten},
    TekstVeld{kPoolCategorie, R::Feit, 40, 3, 159, "Categorie feit", T::Feiten},
    TekstVeld{kPoolMateriaal, R::Materiaal, 4, 0, 26, "Gekoppeld bestand padnaam", T::Persoon},
    TekstVeld{kPoolMateriaal, R::Materiaal, 8, 0, 25, "Gekoppeld bestand bijschrift", T::Persoon},
    TekstVeld{kPoolGroepnaam, R::Groep, 4, 0, 0, "", T::Geen},
    TekstVeld{kPoolMatchUrl, R::Match, 24, 0, 517, "", T::Geen},
};

}  // namespace

// The span points into an array that lives as long as the program, so callers may keep it and
// nothing is copied. Two rows set alleenKopie: offset 24 of Geboorte and offset 28 of Overlijden
// repeat the codes 18 and 10 of the person's offsets 104 and 112. Code that lists uses must skip
// them or it names one field twice, while code that replaces ids must not, or the copy keeps the
// old id. The rows for Groep and Match have an empty label.
std::span<const TekstVeld> TekstVelden() { return kVelden; }
