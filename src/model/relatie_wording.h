// The answer of a relation query: PEREL, one related person (the link from
// the queried person, that person's record and, for a partner, a summary of
// the relation), and PERSOON_RELATIE, a list of them. With them the words in
// which the program names such an entry (partner, father, grandson,
// "[adoptie]", the form of a relation and its marriage wording) and the
// orders in which relation lists are sorted. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/koppeling.h"
#include "records/persoon_rec.h"

class Stamboom;

// The eleven words that sum up a partner relation for a list entry; all zero
// for other link kinds and for a relation of form 4 (but the form). Two more
// words describe a child's other parent.
struct RelatieSamenvatting {
  uint32_t datum = 0;       // civil date, else church date, else banns date
  uint32_t eindDatum = 0;   // divorce or ending; not 0 = ended
  uint32_t vorm = 0;        // Relatievorm
  uint32_t datumSoort = 0;  // which date was taken: 0 civil, 1 church, 2 banns
  uint32_t scheiding = 0;   // 1 when a divorce reason is recorded
  uint32_t reserved5 = 0;
  uint32_t notitie = 0;  // text id _nt
  uint32_t reserved7 = 0;
  uint32_t reserved8 = 0;
  uint32_t plaats = 0;           // civil place, else church place, else banns place
  uint32_t scheidingPlaats = 0;  // text id _pl
  // Filled in child entries by the complete person view: the partner that
  // is the child's other parent (0 when none is) and that partner's parent
  // kind (OuderSoort) for the child.
  uint32_t andereOuder = 0;
  int32_t andereOuderSoort = 0;

  bool operator==(const RelatieSamenvatting&) const = default;
};

struct PEREL {
  Koppeling koppeling;  // from the queried person (A) to the related one (B)
  PERSOON_REC persoon;  // the related person, possibly masked
  RelatieSamenvatting relatie;

  // "[adoptie] ", "[pleeg] ", "[stief] ", "[wettig] " (translated) or "".
  std::string OuderSoortTekst() const;
  // The role of the other person: "echtgenote", "ex-partner", "grootvader",
  // "achterkleinzoon", ...; generaties counts the steps of the line.
  std::string RolTekst(unsigned generaties, bool metAanduiding) const;
  // The relation form: "geregistreerd partnerschap", "samenleven", ...;
  // werkwoordsvorm gives the wording of the event ("samen gaan leven").
  std::string RelatievormTekst(bool werkwoordsvorm) const;
  // The marriage event: "huwelijk", "kerkelijk huwelijk", "ondertrouw", ...
  std::string HuwelijkTekst(bool werkwoordsvorm) const;
};

// The word for a person of this sex: 0 female, 1 male, 2 not recorded;
// the empty word for any other code.
const char* KiesWoord(uint8_t geslacht, const char* vrouw, const char* man, const char* onbekend);

// A list of related persons, owned by value. Queries keep it in ascending
// order of the related person's id while they fill it and sort it once at
// the end in the order the caller asked for.
struct PERSOON_RELATIE : std::vector<PEREL> {
  // Whether the list, sorted by person id, holds an entry of the person of
  // entry (found by bisection).
  bool Bevat(const PEREL& entry) const;
  // Inserts a copy before the first entry whose person id is not smaller;
  // entries of one person are not merged.
  void VoegGesorteerdToe(const PEREL& entry);
  void VoegGesorteerdToe(PEREL&& entry);
};

// Strict "a sorts before b" tests for sorting relation lists.
// By a's link kind: partners by relation date then relation id, parents by
// kind then sex (father first), children by birth, others by birth, death,
// surname and id. Reads relation records and pools of the tree.
bool VergelijkPerelDatum(Stamboom& boom, const PEREL& a, const PEREL& b);
// The custom order word of the link.
bool VergelijkPerelVolgorde(const PEREL& a, const PEREL& b);
// Birth date, time of birth, person id.
bool VergelijkPerelGeboorte(const PEREL& a, const PEREL& b);
// Relation id, link kind, person B, sub-kind.
bool VergelijkPerelKoppeling(const PEREL& a, const PEREL& b);
