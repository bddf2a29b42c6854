// Going from person to person in the main window, as plain rules: the back
// and forward history, the candidates of the history popup, the targets of
// the goto buttons and menus, and the neighbours of a person in the sorted
// visible list. The window keeps the state and does the moves; these
// functions only decide. Main thread only (they read the tree's lists).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/relatie_wording.h"

class PersonenFilter;
struct PERSOON;

using Historie = std::deque<uint32_t>;

// A move to another person with recording on: the forward history is
// emptied and the person shown so far goes to the back of the back history.
// No comparison with the target: going to the person shown records it once
// more. Nothing when huidig is 0 (no person shown).
void RegistreerSprong(Historie& terug, Historie& vooruit, uint32_t huidig);

// Back: takes the most recent id of terug and puts huidig on vooruit; the
// id to show. Ids whose person no longer exists (bestaat false) are taken
// off and passed over; none, and huidig not put on vooruit, when no id is
// left.
std::optional<uint32_t> StapTerug(Historie& terug, Historie& vooruit, uint32_t huidig,
                                  const std::function<bool(uint32_t)>& bestaat);
// Forward: the mirror of StapTerug.
std::optional<uint32_t> StapVooruit(Historie& terug, Historie& vooruit, uint32_t huidig,
                                    const std::function<bool(uint32_t)>& bestaat);

// Removes every occurrence of the id from the history.
void VerwijderUitHistorie(Historie& historie, uint32_t id);

// The most candidates the history popup examines.
inline constexpr size_t kMaxHistorieKandidaten = 25;

// The persons of the history popup. referentie is the reference person
// when it exists (0 otherwise): the popup shows it first, with a separator
// after it. personen follow in popup order: forward entries nearest first,
// then back entries most recent first, of the first 25 examined; an id
// that is the reference person, already listed, or not a person (bestaat
// false) is passed over but still counts as examined.
struct HistorieMenu {
  uint32_t referentie = 0;
  std::vector<uint32_t> personen;
};
HistorieMenu HistorieKandidaten(const Historie& terug, const Historie& vooruit, uint32_t referentie,
                                const std::function<bool(uint32_t)>& bestaat);

// The five goto buttons of the family toolbar.
enum class GotoKnop { Vader, Moeder, Gezin, Partner, Kind };

// The position in the button's list (parents, parents, siblings, partners,
// children) that a left click goes to: the first parent who is not a woman
// (a man or of unknown sex), the first woman, the sibling after the person
// (after the last the first; none when the person is not listed), the first
// partner, the first child. None for an empty list or no match.
std::optional<size_t> GotoKnopDoel(GotoKnop knop, const PERSOON_RELATIE& lijst, uint32_t huidig);

// The person before (richting -1) or after (+1) huidig in a sorted list, as
// a position; none at either end and for an empty list. A person that is not
// in the list sits at the place where it would sort in: after it comes the
// person sorting after it, before it the one sorting before it.
std::optional<size_t> BuurInLijst(const PersonenFilter& lijst, const PERSOON& huidig, int richting);

// One mouse-button icon of the status bar: a picture number and its
// distance in pixels from the panel's left edge.
struct MuisIcoon {
  int beeld;
  int x;
};
// The icons a control's long hint ("4" of "Ga naar vader (F2)|4") asks for:
// "1" to "6" each name a row; any other hint none.
std::vector<MuisIcoon> HintIconen(const std::string& langeHint);
