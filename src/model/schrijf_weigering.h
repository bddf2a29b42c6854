// The message for new persons whose record could not be written. A full
// disk refuses every add until room is made: one message says so while the
// cause lasts, not one per add, and the count of the adds refused follows
// once it is over. Defined beside AddPersoon
// (stamboom_personen_toevoegen.cpp). Main thread only.
#pragma once

#include <optional>

#include "platform/file_io.h"

namespace schrijf_weigering {

// An add whose record was refused, with the failure that refused it when
// known. The first of a run with one cause shows "Helmrod kan record niet
// schrijven" with the file and the system's reason; further refusals with
// the same cause are counted (and logged by the caller), not shown. Another
// cause ends the run first.
void Geweigerd(const std::optional<platform::FileError>& oorzaak);

// A record was written again, or the user saves or closes the tree: the run
// ends, and when more adds were refused than the one shown, their number is
// said once.
void Voorbij();

}  // namespace schrijf_weigering
