// The complete view of one person of the open tree: the person as stored
// and as being edited, its birth and death records, relations, facts,
// groups, material, relatives, witnesses and online-match data. The main
// window keeps one for its current person and reloads it after every
// change; nothing of it is stored as such, every change goes to the tree at
// once. The sets of all ancestors and descendants are not kept here: the
// commands that need them compute them, so that a load stays cheap.
//
// Loading, selection and life-course order: person_complete.cpp; the order
// of children and partners: person_complete_volgorde.cpp.
//
// The object borrows the tree and must not be used after the tree closed.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/datum.h"
#include "model/relatie.h"
#include "model/relatie_wording.h"
#include "records/archive.h"
#include "records/feit.h"
#include "records/geboorte.h"
#include "records/groep.h"
#include "records/myheritage_match.h"
#include "records/myheritage_value_add.h"
#include "records/overlijden.h"
#include "records/persoon_rec.h"

class Stamboom;
class GridSink;

// One row of the life course of the main window, built by its relatives
// panel. Rows sort ascending by operator<.
struct Levensloop {
  uint32_t persoon = 0;  // whose event the row tells
  Datum datum;
  int32_t volgorde1 = 0;   // orders rows of one date (from the time of birth)
  uint32_t relatieId = 0;  // the relation the row is about, 0 for none; second key
  int16_t volgorde3 = 0;   // orders rows equal on the keys before
  std::string leeftijd;    // the current person's age at the date
  std::string tekst1;
  std::string tekst2;
  std::string tekst3;
  uint8_t zekerheid = 0;    // certainty code 0-3 of the row person's kinship
  uint8_t gebeurtenis = 0;  // event icon: 1, 2 or another value
};

// Earlier date (CompareDatum) first; on equal dates volgorde1 (signed),
// relatieId (unsigned), volgorde3 (signed).
bool operator<(const Levensloop& a, const Levensloop& b);

class PersonComplete {
 public:
  // Empty members (indexes -1, ids 0, records as new); loads the person
  // unless the tree is null or the id 0, in which case it stays empty.
  PersonComplete(Stamboom* boom, uint32_t persoonId, bool levensloopLegen);
  PersonComplete(const PersonComplete&) = delete;
  PersonComplete& operator=(const PersonComplete&) = delete;

  // Refills every member from the tree for the same person; the life course
  // is emptied only when asked. Afterwards: huidigeRelatie is -1 exactly
  // when there are no partners and else a valid index whose link carries
  // huidigeRelatieId (which follows its relation when the partner order
  // changed); huidigMateriaal likewise for the material; relaties matches
  // partners entry for entry; opgeslagen equals persoon.
  void Load(bool levensloopLegen);
  // Reloads match, recordValueAdds and smartValueAdds.
  void LoadMatchWaarden();
  // Reloads the children and gives each the partner that is its other
  // parent (RelatieSamenvatting::andereOuder, andereOuderSoort).
  void LoadKinderen();
  // Selects a material item (clamped to the list); the current index.
  int32_t SetMateriaalIndex(int32_t index);
  // Makes a partner relation current: with the tag _RELA the partner of
  // that index, with _CHIL the relation of that child. False, with nothing
  // changed, for a partner or child index outside its list.
  bool SelectHuidige(int16_t tag, int32_t index);

  // Order of children and partners. Each writes the link index once.
  //
  // Swaps the order of child index and its neighbour (direction -1 or +1),
  // the same in the other parent's links, and reloads the children.
  void MoveKind(int32_t index, int32_t richting);
  // Moves child index to row naar by moves of one row, as the menu's "to
  // the top" and "to the bottom" do, writing the link index once for all.
  void MoveKindNaar(int32_t index, int32_t naar);
  // Gives the other parent's link to child index the child's order value
  // and sets that parent's manual child order. Leaves the file to the
  // caller.
  void SetKindVolgordeOuder(int32_t index);
  // Sets or clears the manual child order of child index's other parent.
  void SetKindVolgordeAutomatisch(int32_t index, bool handmatig);
  // Manual child order for the person, numbered by the children's ids.
  void SetKindVolgordeHandmatig();
  // Manual partner order for the person, numbered 1, 2, ... as shown.
  void SetPartnerVolgordeHandmatig();

  // Grids of the person window.
  //
  // Writes the list of the tag into the grid: _WITN witness roles, _CHIL
  // children, _FAMI siblings, _RELA partners, _FATH parents, _FACT facts (four
  // columns under a header row), _BIRW, _DERW and _MARW the witnesses of the
  // birth, the death and the current relation, _GROU groups. Cell (0, 0) is
  // emptied first; any other tag changes nothing else. A list grid gets one
  // row per entry in column 0, one empty row for an empty list. _RELA and
  // _MARW make the first partner current when none valid is.
  void FillGrid(int16_t tag, GridSink& grid);
  // One person row: the icon (none when icoon is negative), the colour,
  // kinship or parent-kind mark and prefix, the escaped summary, "</font>"
  // and the symbols with the match badge.
  std::string GetPersoonRegel(const PERSOON_REC& p, const PEREL& link, int32_t modus,
                              const std::string& prefix, int32_t icoon) const;
  // The certainty and sex icons before a person row, as the preferences ask.
  std::string GetIconenHtml(const PERSOON_REC& p, const PEREL& link) const;
  // No partner, or one partner who is the other parent of every child, of
  // that relation and of the same parent kind: children need no partner
  // numbers.
  bool IsEenGezin() const;

  // Text values by template tag.
  //
  // Data controls are named after the tag of their value; the values are
  // read and written here by that name and go to the tree at once
  // (person_tags.cpp).

  // What SetTekst gives back: the field's value as its record now holds it
  // (a pool text as the pool spells it), or a refusal with its message, in
  // which case nothing was stored.
  struct TekstResultaat {
    std::string tekst;
    std::string melding;  // translated; empty when the value was taken
    bool Geweigerd() const { return !melding.empty(); }
  };
  // The number of a tag name, case-sensitive; a control name with one
  // trailing character more (_BAPTDATE2) finds its tag; 0 for any other.
  static int16_t GetTagNummer(std::string_view naam);
  // The text value of the tag's field: pool texts, dates in the numeric
  // style, times as HH:MM, whole numbers in decimal with 0 as the empty
  // text. With set, waarde is stored first and its record written. Empty,
  // and nothing written, for a tag without a text value, and for a relation
  // (material) tag while no relation (material item) is current. A weight,
  // length or value-add count that is not a whole number is refused:
  // nothing is stored, and melding, when given, receives why.
  std::string AccessTekst(bool set, std::string_view tag, const std::string& waarde,
                          std::string* melding = nullptr);
  // AccessTekst with set; then the stored person equals the working person.
  TekstResultaat SetTekst(std::string_view tag, const std::string& waarde);

  // Flags and numbers by template tag.
  //
  // The yes/no value of the tag: a person flag, whether the burial kind or
  // the sex is the tag's choice, whether the current relation has the tag's
  // form or kind of divorce, the current material item's publish mark. With
  // set the flag is written first (the rules of _DEAT, _STIL, _CHILLESS,
  // _RELALESS and the choices are in person_tags.cpp) and the record goes
  // to the tree, except for _MHSRCH and _MHSRCHERR: they change only the
  // working person and reach the tree with its next write. With shift (the
  // Shift key held) _PHOTPRIV sets the mark of every material item. False,
  // nothing written, for a tag without a flag, and for a relation or
  // material tag while none is current.
  bool AccessVlag(bool set, std::string_view tag, bool waarde, bool shift = false);
  // AccessVlag with set; then the stored person equals the working person.
  bool SetVlag(std::string_view tag, bool waarde, bool shift = false);
  // _PERSCOLO the person's own colour, _MHALL its match count; with set the
  // value is stored first and the person written. 0 for any other tag.
  int32_t AccessNummer(bool set, std::string_view tag, int32_t waarde);
  // AccessNummer with set; then the stored person equals the working person.
  int32_t SetNummer(std::string_view tag, int32_t waarde);

  // Match hints and the search-result address.

  // --- Members, in their documented order ---------------------------------

  Stamboom* boom = nullptr;  // not owned
  uint32_t persoonId = 0;
  uint32_t huidigeRelatieId = 0;  // relation id of the selected partner, 0 for none
  int32_t huidigeRelatie = -1;    // index into partners, -1 for none
  int32_t huidigMateriaal = -1;   // index into materiaal, -1 for none
  PERSOON_REC opgeslagen;         // as last read from or written to the tree
  PERSOON_REC persoon;            // the working copy that reads and writes by tag act on
  GEBOORTE geboorte;
  OVERLIJDEN overlijden;
  std::vector<Relatie> relaties;  // one per partner, in the order of partners
  std::vector<FEIT> feiten;       // grouped by fact type
  std::vector<GROEP> groepen;
  std::vector<ARCHIVE> materiaal;
  std::vector<Levensloop> levensloop;   // filled by the main window
  std::vector<uint32_t> groepPersonen;  // the group tab's persons; filled by the main window
  std::map<uint32_t, PERSOON_REC*> uitsluiten1;  // hidden from the person list while adding
  std::map<uint32_t, PERSOON_REC*> uitsluiten2;
  PERSOON_RELATIE ouders;
  PERSOON_RELATIE partners;
  PERSOON_RELATIE kinderen;            // each with its other parent
  PERSOON_RELATIE gezin;               // the children of the parents, the person included
  PERSOON_RELATIE geboorteGetuigen;    // links of kind 9
  PERSOON_RELATIE overlijdenGetuigen;  // links of kind 10
  PERSOON_RELATIE getuigenissen;       // this person's witness roles, kinds 13-18
  MyHeritageMatch match;
  std::vector<MyHeritageValueAdd> recordValueAdds;  // kind 1 of the match
  std::vector<MyHeritageValueAdd> smartValueAdds;   // kind 2 of the match

 private:
  // Child index's other parent: the parent of the opposite sex (female for
  // a person of unknown sex) with the person's parent kind for the child,
  // else the partner that LoadKinderen found to be a parent of it; 0 when
  // neither exists.
  uint32_t AndereOuder(int32_t index) const;
  // Sets the order value of the stored link equal to k in all five keys;
  // nothing when the list does not hold it. The link as it was is kept in
  // gewijzigd_.
  void ZetPositie(const Koppeling& k, uint32_t positie);
  // The link index file takes the changed order values; when it cannot,
  // the links get their old values back (ZetTerug) and the result is false.
  bool SchrijfKoppelingen();
  // Puts the links of gewijzigd_ back and tells the user.
  void ZetTerug();
  // Sets a manual-order flag of the person (flagsC) and writes the person.
  void ZetVolgordeVlag(uint8_t bit);
  // Writes the other parent with its manual child order set or cleared.
  void SchrijfKinderVolgorde(uint32_t ouderId, bool handmatig);
  bool IsKind(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < kinderen.size();
  }

  // The links changed since the link index file last took them.
  std::vector<Koppeling> gewijzigd_;
  // Inside MoveKindNaar: the run writes the link index and the other
  // parents of uitgesteld_ once, at its end.
  int bulk_ = 0;
  std::vector<uint32_t> uitgesteld_;
};
