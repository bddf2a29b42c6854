// The six commands of the edit menu ("Bewerken" and the field popup) and
// when each is enabled, from the state of the focused field. Pure.
#pragma once

#include <array>
#include <optional>
#include <string_view>

// The window marks its data fields with this property: kVeldSoortEdit on a
// one-line field, kVeldSoortMemo on a multi-line one. Only marked fields
// drive the edit menu; derived or other controls leave it alone.
inline constexpr const char* kVeldSoortEigenschap = "veldSoort";
inline constexpr std::string_view kVeldSoortEdit = "edit";
inline constexpr std::string_view kVeldSoortMemo = "memo";

enum class VeldSoort { Anders, Edit, Memo };

// The kind of a field from the value of its property.
VeldSoort VeldSoortVan(std::string_view eigenschap);

// The six commands in menu order.
enum EditCommando { kEditOngedaan, kEditKnip, kEditKopie, kEditPlak, kEditVerwijder, kEditAlles };
inline constexpr size_t kAantalEditCommandos = 6;

// The actions of the commands, and their handlers, in menu order.
inline constexpr std::array<std::string_view, kAantalEditCommandos> kEditActies = {
    "ActEditUndo",  "ActEditCut",    "ActEditCopy",
    "ActEditPaste", "ActEditDelete", "ActEditSelectAll"};
inline constexpr std::array<std::string_view, kAantalEditCommandos> kEditHandlers = {
    "MenuBewerkenOngedaanMakenClick", "MenuBewerkenKnipClick",
    "MenuBewerkenKopieClick",         "MenuBewerkenPlakClick",
    "MenuBewerkenVerwijderClick",     "MenuBewerkenAllesSelecterenClick"};

// The command of a handler name; empty for any other name.
std::optional<EditCommando> EditCommandoVan(std::string_view handler);

struct EditVeld {
  VeldSoort soort = VeldSoort::Anders;
  bool kanOngedaan = false;
  int selectieLengte = 0;
  bool tekstLeeg = true;
};

using EditMenuStaat = std::array<bool, kAantalEditCommandos>;  // by EditCommando

// The enabled state of the six commands; empty when the menu is to be left
// as it is: while the window fills its fields, or for a field that is not a
// marked data field.
std::optional<EditMenuStaat> BerekenEditMenu(const EditVeld& veld, bool klembordHeeftTekst,
                                             bool vensterVullen);
