// What a data field of the main window stores when it is left: the rules
// between the remembered value of a field and the current person, without
// the window. The field is named after the template tag of its value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tekenvouw.h"

class PersonComplete;

namespace veld_opslag {

// How a field keeps its value.
enum class VeldKlasse { Geen, Tekst, Label, Vlag };

// The value of a field: its text (edit, memo, label) or its checked state.
struct VeldWaarde {
  VeldKlasse klasse = VeldKlasse::Geen;
  std::string tekst;
  bool vlag = false;
  // The typed characters that the text holds replaced (Windows-1252 lacks them).
  std::vector<VervangenTeken> vervangen;
};

// What one store did.
struct Uitkomst {
  bool opgeslagen = false;
  // The dates that the kinship texts depend on changed.
  bool datumGewijzigd = false;
  // A name, vital date, place or the sex changed: the other windows and the
  // online matching see the person again.
  bool naamGewijzigd = false;
  // A new text may have gone into a text list.
  bool tekstLijstGewijzigd = false;
  // Set when the value was refused: translated, naming the field; nothing
  // was stored and the field should show the stored value again.
  std::string melding;
  // A date read in part that was not confirmed: nothing was stored and the
  // field should show the stored value again, without a message.
  bool nietBevestigd = false;
  // A text with replaced characters that was not confirmed: nothing was
  // stored and the field keeps what was typed, for mending.
  bool tekensNietBevestigd = false;
};

// Asked before a date read in part or a text with replaced characters is
// stored: gelezen is the text as it will be stored, vraag the translated
// question (shown with the replaced characters, when it names them). True
// stores it.
using DatumBevestiging = std::function<bool(const std::string& gelezen, const VraagTekst& vraag)>;

// The fields whose change empties and recomputes the relatives. The twins
// _BAPTDATE2 and _BURIDATE2 are not among them.
bool IsDatumVeld(std::string_view naam);
// The fields whose change refreshes the other person lists and queues the
// person for online matching.
bool IsNaamVeld(std::string_view naam);
// The text of an edit or memo as it is compared and stored: without
// leading and trailing blanks and control characters.
std::string Bijgesneden(std::string_view tekst);
// Compares the field with the value remembered when it was entered and
// stores a change through the person; a label counts untrimmed. A date
// that is read only in part, or a text that holds replaced characters, is
// stored only when bevestig says so; without bevestig it is not stored.
Uitkomst SlaOp(PersonComplete& persoon, std::string_view naam, const VeldWaarde& nu,
               const VeldWaarde& onthouden, const DatumBevestiging& bevestig = {});

// The record a field's value lives in: the person (with its birth and death
// records), the current relation, or the current material item.
enum class VeldBron { Persoon, Relatie, Materiaal };
// The text fields of the current relation.
inline constexpr std::array<std::string_view, 14> kRelatieVelden = {
    "_RELASTAR", "_RELAPLAC", "_RELASOUR", "_MARLDATE", "_MARLPLAC", "_MARLSOUR", "_MARCDATE",
    "_MARCPLAC", "_MARCSOUR", "_DIVDATE",  "_DIVPLAC",  "_DIVSOUR",  "_DIVREAS",  "_RELANOTE"};
VeldBron BronVan(std::string_view naam);

// The page of the right pane that shows a field's event (0 "Persoon",
// 1 "Geboorte", 3 "Overlijden"); -1 for a field that selects none.
int TabbladVan(std::string_view naam);

// The text list a field completes from while typing: 1 surnames, 2 name
// prefixes, 3 first names, 4 places, 5 divorce reasons, 6 causes of death,
// 7 inquiry texts, 8 sources, 10 codes; 0 for none.
int AanvulLijstVan(std::string_view naam);
// The pool number of such a list; -1 for 0 or an unknown list.
int PoolVanAanvulLijst(int lijst);

// The twin of a mirrored field (_BAPTDATE and _BAPTDATE2 ...): the other
// field that shows the same value; empty for any other field.
std::string_view TweelingVan(std::string_view naam);

}  // namespace veld_opslag
