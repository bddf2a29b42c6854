// Completes the relatives set of the current person with the family members
// that the blood numbering cannot reach: adoptive, foster, step and legal
// parents, children and siblings, the descendants of the children, and the
// partners. Each member is a copy of its record with the word the relatives
// grid shows for it and, in its affinity block, a copy of the link through
// which it was reached. Only adds; a person already in the set is left as
// it is. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "model/obj_personen.h"
#include "records/koppeling.h"

class Stamboom;

// Parents, then children (and their descendants up to maxGraad - 1 more
// generations), then partners of the person, in the order of the relation
// query.
void AddGezinsleden(Stamboom& boom, uint32_t persoonId, objPersonen& set, int maxGraad);
// The children of a parent as siblings: through a non-biological parent its
// biological children with that parent's mark, else the parent's
// non-biological children with their own mark ("[...] " when the marks of
// parent and child differ).
void AddBroersEnZussen(Stamboom& boom, uint32_t ouderId, const std::string& mark, objPersonen& set,
                       bool viaNietBiologischeOuder);
// The children of kindId not yet in the set, with their descendants, for
// resterend more generations; a child already in the set is passed over
// with everything below it.
void AddNakomelingen(Stamboom& boom, uint32_t kindId, const std::string& mark, objPersonen& set,
                     int resterend, int maxGraad);

// Adds person id to the set with its kinship text and, as its affinity, the
// link through which it was reached.
void AddGezinslid(Stamboom& boom, uint32_t id, const std::string& tekst, const Koppeling& via,
                  objPersonen& set);
