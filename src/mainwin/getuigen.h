// Witnesses and the form of a relation as commands of the person window:
// linking witnesses in a loop of add-or-link passes, unlinking them, their
// quality and sub-kind, the state of the three witness popups, the way
// between a witness and its event, and changing the form of the selected
// relation with what that means for its witnesses and data. Free of
// widgets: the dialog comes through NieuwPersoonDialoog, questions through
// app/vraag.h. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mainwin/nieuw_persoon.h"
#include "model/relatie_wording.h"

class PersonComplete;
class Stamboom;
struct HUWELIJK;

// The sub-kind chosen for the last witness of each kind of event, proposed
// for the next one; for the whole run, across trees.
extern int32_t LaatsteGetuigeHuwelijk;
extern int32_t LaatsteGetuigeGeboorte;
extern int32_t LaatsteGetuigeOverlijden;

namespace getuigen {

inline constexpr int kHelpHuwelijk = 12311000;
inline constexpr int kHelpGeboorte = 12211000;
inline constexpr int kHelpOverlijden = 12411000;

// Pages of the person window's main page control.
inline constexpr int kPaginaGeboorte = 1;
inline constexpr int kPaginaHuwelijk = 2;
inline constexpr int kPaginaOverlijden = 3;
inline constexpr int kPaginaFeiten = 4;

class GetuigeCommandos {
 public:
  GetuigeCommandos(Stamboom& boom, NieuwPersoonDialoog& dialoog);

  std::function<void()> voorDialoog;  // before the passes
  std::function<void()> naGang;       // after every linked witness

  // The loop of "Getuige koppelen": each pass asks for a person and links
  // it as a witness of the kind (7 to 10) with the sub-kind chosen, which
  // becomes the proposal of the next pass and is kept in onthouden. The
  // modal result of the last pass.
  int KoppelGetuige(uint32_t relatieId, uint32_t persoonId, int32_t& onthouden, int16_t soort,
                    int helpContext);
  // The three link commands on the current person: the current relation
  // (kind 7 for a marriage, else 8 with a proposal of 0 that is not kept),
  // the birth (9) and the death (10). Nothing without a current relation.
  int KoppelHuwelijksGetuige(PersonComplete& p);
  int KoppelGeboorteGetuige(PersonComplete& p);
  int KoppelOverlijdenGetuige(PersonComplete& p);

  // Unlinks the witness of row rij of the list, link and mirror; the
  // person stays. False for an empty list or no row.
  bool Ontkoppel(const PERSOON_RELATIE& lijst, int rij);
  // A popup item by its Tag: 0 to 3 the quality; 4 and up the sub-kind
  // (Tag - 4), 4 to 6 for relation witnesses and 4 and 5 for the others.
  bool ZetKwaliteitOfSubsoort(const PERSOON_RELATIE& lijst, int rij, int tag, bool relatie);

 private:
  Stamboom& boom_;
  NieuwPersoonDialoog& dialoog_;
};

// The state of a witness popup for the selected row: what is enabled and
// which quality (0 to 3) and sub-kind item (0 to 2) is checked, -1 for
// none.
struct PopupStaat {
  bool ontkoppel = false;
  bool kwaliteit = false;
  bool subsoort = false;
  int kwaliteitVink = -1;
  int subsoortVink = -1;
};
// Birth and death witnesses: two sub-kind items, the second for any
// sub-kind but 0.
PopupStaat GebeurtenisPopup(const PERSOON_RELATIE& lijst, int rij);
// Relation witnesses: the sub-kind items only for a link of kind 7;
// "Ondertrouw" for any sub-kind above 1.
PopupStaat RelatiePopup(const PERSOON_RELATIE& lijst, int rij);

// The first row of the list whose person is the id; -1 when none.
int RijVan(const PERSOON_RELATIE& lijst, uint32_t persoonId);

// Where a double click on a witness role leads: the event's person, the
// relation to select among its partners, the page to show (-1 none) and
// the witness to select in that page's list.
struct RolDoel {
  uint32_t persoon = 0;
  uint32_t relatieId = 0;
  int pagina = -1;
  uint32_t getuige = 0;
};
// For row rij of the current person's roles; nothing (persoon 0) for an
// empty list or no row. A role of kind 14 (a relation of another form than
// marriage) leads to the relation page like kind 13.
RolDoel DoelVanRol(const PersonComplete& p, int rij);

// Whether a relation holds any value that "Geen relatie" would clear.
bool HeeftRelatieWaarden(const HUWELIJK& h);

// Changes the form of the current relation to code through the item of
// that name (a menu item of either relation-form menu), with the questions
// about its witnesses and data. False when refused ("Nee") or when there
// is no current relation.
bool WijzigVorm(PersonComplete& p, const std::string& naam, int code);

}  // namespace getuigen
