// The life course of the current person: what happened to the members of
// its relatives set while it lived (births, deaths, the start and end of
// their relations), as rows of the person's Levensloop list, and how the
// relatives set is brought into the order of the relatives grid afterwards.
// Plain code over the tree and the set; main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "describe/person_complete.h"
#include "model/obj_personen.h"
#include "model/relatie_wording.h"

class Stamboom;

// Appends the rows of every member of the set to lijst, sorts the list and
// joins the rows that tell one relation on one day. Nothing is appended for
// a stillborn person, one without birth and baptism dates, or a deceased
// person of whom no date of life is known. partners are the person's own
// partner rows: their relations are told from the person's side only.
void VulLevensloop(Stamboom& boom, const PERSOON_REC& persoon, const PERSOON_RELATIE& partners,
                   const objPersonen& set, std::vector<Levensloop>& lijst);

// Joins the row at positie with the next one when both tell the same
// relation (not 0) on the same day: the first takes the texts of the next,
// linked by the translated "en", and the next one goes. Returns positie when
// it joined (a third row may follow), else the position of the next row.
size_t MergeLevensloop(size_t positie, std::vector<Levensloop>& lijst);

// Puts the set in the order of the relatives grid (CompareVerwanten) and
// takes out every member without a kinship line: the list shows blood
// relatives only.
void OrdenVerwanten(objPersonen& set);
