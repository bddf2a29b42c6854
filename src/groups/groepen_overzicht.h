// The HTML bodies of the group pages: the overview of all groups with
// their conditions, the overview of the chosen groups with the persons
// shown, and the page of a tree search. Every tree text (group names,
// condition texts, person summaries) is escaped whole; only the program's
// own markup stays markup. Main thread only (reads the tree).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "groups/groepen_modus.h"
#include "records/conditie.h"
#include "records/groep.h"

class Stamboom;
class Voortgang;

// The rows of a group's conditions; empty for a group without any.
std::string GroepConditiesHtml(Stamboom& boom, uint32_t groepId);

// All groups of the window, in its order.
std::string GroepenOverzichtHtml(Stamboom& boom, const std::vector<GROEP>& groepen);

// The chosen groups and the persons shown. geselecteerd and aangevinkt are
// the counts of selected and ticked group rows; they choose the heading and
// the sentence before the persons. A person that reads back empty (the
// publication filter) is left out; the gauge counts the persons written.
std::string PersonenOverzichtHtml(Stamboom& boom, const std::vector<GROEP>& gekozen,
                                  int geselecteerd, int aangevinkt, GroepModus modus,
                                  const std::vector<uint32_t>& personen, Voortgang& voortgang);

// The persons a tree search found with the rule.
std::string ZoekresultaatHtml(Stamboom& boom, const SelectieCriterium& regel,
                              const std::vector<uint32_t>& personen);
