// The group commands that change stored groups: re-evaluating a group,
// copying one, and storing the result of a tree search as a group. A new
// member list is built aside and replaces the old one only when it is
// complete and saved; a stop or a failure leaves the old members with the
// needs-refresh mark. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "records/conditie.h"

class Stamboom;
class Voortgang;

// The members of a rule group: every person of the visible person list
// that satisfies its rules, read from the stored records. False when the
// user stopped (nothing changed). Throws "Groepbestand niet gevonden"
// when the group file cannot be written (the old members stay).
[[nodiscard]] bool MakeRegelGroep(Stamboom& boom, uint32_t groepId, Voortgang& voortgang);

// Re-evaluates the group by its kind (a relatives group through its own
// expansion window) and clears its needs-refresh mark; false when stopped,
// with the old members and the mark kept. A group file that cannot be
// written leaves the mark set and the exception goes on.
[[nodiscard]] bool RefreshGroep(Stamboom& boom, uint32_t groepId, Voortgang& voortgang);

// A copy of the group named "Kopie van " + its name, with copies of its
// conditions, whole or not at all; its members are not built here. The
// new id, 0 when there is no such group. Throws SchrijfFout with the file
// and the system's reason when the copy cannot be stored.
uint32_t KopieerGroep(Stamboom& boom, uint32_t bronId);

// A rule group named after the rule, with the rule as its condition and
// the ids as its members. The new id; when the group file cannot be
// written, the record and condition stay, marked for a refresh, and the
// exception goes on.
uint32_t BewaarZoekresultaat(Stamboom& boom, const SelectieCriterium& regel,
                             const std::vector<uint32_t>& ids);
