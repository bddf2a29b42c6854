// The rules of the fact dialog without its widgets: the request that the
// fact commands and the dialog exchange, the list of kinds with its mapping
// to the stored kind codes, the pools of each kind, the enable rule of the
// confirm buttons, loading a fact into the dialog's texts and reading them
// back into the record. Main thread only (the pools belong to the tree).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/feit.h"

class Stamboom;
class TxtFile;

struct FeitInvoer {
  FEIT feit{};
  int32_t categorieIndex = 0;  // position of the category in the dialog's list
  uint8_t nieuw = 0;           // 1 for a new fact, 0 for a change
  uint8_t ouders = 0;          // "Ook toevoegen bij:" parents
  uint8_t gezin = 0;           // siblings
  uint8_t partner = 0;         // the selected partner
  uint8_t kinderen = 0;        // children
};

namespace feit_invoer {

inline constexpr int kAantalSoorten = 11;
inline constexpr int kPositieAdres = 0;
inline constexpr int kPositieOverig = 10;
// The stored kind of an own category.
inline constexpr int32_t kSoortOverig = 3;
inline constexpr int kMaxPostcode = 15;
inline constexpr int kMaxDatum = 31;
// The help context of the dialog.
inline constexpr int kHelpContext = 11415000;

// The Dutch label of a list position (untranslated), "" outside the list.
const char* SoortLabel(int positie);
// The stored kind code of a list position; -1 outside the list.
int32_t SoortVanPositie(int positie);
// The list position of a stored kind: -1 and 0 give 0; a code outside -1..10
// gives the position as it was.
int PositieVanSoort(int32_t soort, int huidig);
// The pool (records/text_pools.h) of the value of a list position.
int WaardePool(int positie);
// The pool that a completing field's Tag chooses; the single-value field
// (Tag 7) takes the pool of the kind at positie. Nothing for another Tag.
std::optional<int> AanvulPool(int tag, int positie);

// The texts of the dialog's fields.
struct FeitVelden {
  int positie = 0;  // CmbSoort
  std::string van, tot, bron;
  std::string straat, postcode, plaats, land, opmAdres;
  std::string religie, opmReligie;
  std::string categorie;  // the text of CmbCategorie
  std::string inhoud;     // EdtOv1
  bool ouders = false, gezin = false, partner = false, kinderen = false;
  bool toevoegenAan = true;  // the four boxes and their label enabled
  bool volgendeZichtbaar = true;
};

// Whether OK and "Volgende toevoegen" are enabled: some date, source,
// address, value, note or content field holds a character (blanks count).
// The category and the kind are not looked at.
bool KnoppenAan(const FeitVelden& v);
// The error that keeps the dialog open, Dutch and untranslated: an own
// category without a category text; empty when the dialog may close.
std::string BevestigFout(const FeitVelden& v);

// Loads the request into the fields, as the dialog shows it: the kind, the
// texts of the record's ids (only the fields of its kind), the dates as
// numeric texts, the add-to boxes for a new fact. The category text stays
// as the caller left it for a new fact. categorieItems is the category
// list; a valid index puts that item's text in the category box.
void Laad(const Stamboom* boom, const FeitInvoer& invoer,
          const std::vector<std::string>& categorieItems, FeitVelden& v);

// Reads the fields back into the request: kind, dates as read to be stored
// (the dialog asked first for a date read in part),
// source, the trimmed value and note fields of the kind stored in their
// pools (find-or-add) and the add-to boxes. Ids of fields of other kinds
// stay as they were. For an own category the category index is that of the
// first item equal to the text without regard to case; a text not in the
// list is appended to categorieItems and takes the new position.
void LeesTerug(Stamboom& boom, const FeitVelden& v, std::vector<std::string>& categorieItems,
               FeitInvoer& invoer);

// The category list position of the text, compared without regard to case;
// -1 when absent.
int CategorieIndex(const std::vector<std::string>& items, const std::string& tekst);

}  // namespace feit_invoer
