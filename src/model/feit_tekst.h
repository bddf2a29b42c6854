// The texts in which a fact is shown (its kind, period, value and note),
// which fact changes reach the online matching, the two orders of a
// person's facts and the order of groups. Free functions that change
// nothing; main thread only, since they read the tree's pools.
#pragma once

#include <cstdint>
#include <string>

#include "records/feit.h"
#include "records/groep.h"

class Stamboom;

// "Adres", "Beroep", ... translated; for an own category the category
// text (empty without a tree); "" for an unknown type.
std::string FeitSoortTekst(const FEIT& feit, const Stamboom* boom);
// The years of the period: "1900", "1900 - 1910", "vanaf 1900", "tot 1910"
// or "".
std::string FeitPeriodeTekst(const FEIT& feit);
// The value: an address joined by ", ", else the text of the type's field;
// "" without a tree and for an own category.
std::string FeitWaardeTekst(const FEIT& feit, const Stamboom* boom);
// The note, "" without a tree or note.
std::string FeitNotitieTekst(const FEIT& feit, const Stamboom* boom);

// Types whose facts the online matching uses: address, occupation,
// religion, lordship, education.
bool IsOverzichtFeit(const FEIT& feit);
// Whether the change from oud to nieuw touches a field the online matching
// uses (by the stored fact's type).
bool IsOverzichtFeitGewijzigd(const FEIT& oud, const FEIT& nieuw);

// By type (own categories by their text), start, end (an open end is
// today), record number. Negative, 0 or positive.
int16_t CompareFeitOpSoort(const Stamboom& boom, const FEIT& a, const FEIT& b);
// By from date, until date, record number.
int16_t CompareFeitOpDatum(const FEIT& a, const FEIT& b);
// By name, number of members (fewer first), group id.
int16_t CompareGroep(Stamboom& boom, const GROEP& a, const GROEP& b);
