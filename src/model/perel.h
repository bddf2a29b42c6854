// One related person as the relation queries return it, and the list of
// them. An entry holds the link from the queried person to the related one,
// the related person as the publication filter leaves it and, for partners,
// a summary of the partner relation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/koppeling.h"
#include "model/persoon_rec.h"

// The eleven words that sum up a partner relation for a list entry; all zero
// for other link kinds and for a relation of form 4 (but the form).
struct RelatieSamenvatting {
  uint32_t datum = 0;  // civil date, else church date, else banns date
  uint32_t eindDatum = 0;  // divorce date
  uint32_t vorm = 0;  // Relatievorm
  uint32_t datumSoort = 0;  // which date was taken: 0 civil, 1 church, 2 banns
  uint32_t scheiding = 0;  // 1 when a divorce reason is recorded
  uint32_t reserved5 = 0;
  uint32_t notitie = 0;  // text id _nt
  uint32_t reserved7 = 0;
  uint32_t reserved8 = 0;
  uint32_t plaats = 0;  // civil place, else church place, else banns place
  uint32_t scheidingPlaats = 0;  // text id _pl

  bool operator==(const RelatieSamenvatting&) const = default;
};

struct PEREL {
  Koppeling koppeling;  // from the queried person (A) to the related one (B)
  PERSOON_REC persoon;  // the related person, possibly masked
  RelatieSamenvatting samenvatting;

  // The id of the related person as the list orders it.
  uint32_t PersoonId() const { return persoon.persoon.id; }

  // Wording of the entry; defined with the relation wording.
  std::string OuderSoortTekst() const;
  std::string RolTekst(unsigned generaties, bool metAanduiding) const;
  std::string RelatievormTekst(bool werkwoordsvorm) const;
  std::string HuwelijkTekst(bool werkwoordsvorm) const;
};

// A list of related persons, owned by value. Queries keep it in ascending
// order of the related person's id while they fill it and sort it once at
// the end in the order the caller asked for. Main thread only.
struct PERSOON_RELATIE {
  std::vector<PEREL> items;

  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  void Clear() { items.clear(); }
  PEREL& operator[](size_t i) { return items[i]; }
  const PEREL& operator[](size_t i) const { return items[i]; }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }

  // Whether the list, sorted by person id, holds an entry of the person of
  // entry (found by bisection).
  bool Bevat(const PEREL& entry) const;
  bool BevatId(uint32_t persoonId) const;
  // Inserts a copy before the first entry whose person id is not smaller;
  // entries of one person are not merged.
  void VoegGesorteerdToe(const PEREL& entry);
  // The position of the first entry of the person, or size() when absent.
  size_t Zoek(uint32_t persoonId) const;
};
