// The cell texts of the main window's life-course grid, relatives grid and
// the two kinship-line grids, in the grids' HTML subset. Tree texts (given
// names, places in summaries) are escaped. Row 0 is the header row; a row
// beyond the list, and every data row without a tree, gives the empty text.
// Main thread only (they read the tree).
#pragma once

#include <string>
#include <vector>

#include "describe/person_complete.h"
#include "kinship/ascent_list.h"
#include "model/obj_personen.h"

class Stamboom;

// Row r (r >= 1) shows entry r - 1 of the life course.
std::string LevensloopCel(Stamboom* boom, const std::vector<Levensloop>* levensloop, int col,
                          int row);
// Row r (r >= 1) shows member r - 1 of the set.
std::string VerwantenCel(Stamboom* boom, const objPersonen& set, int col, int row);
// Row 1 shows the ancestor (in bold), the last row the start person.
std::string VerwantschapslijnCel(Stamboom* boom, const AscentList& lijn, int col, int row);
