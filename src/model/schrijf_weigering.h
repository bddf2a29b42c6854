// The message for new persons whose record could not be written. A full
// disk refuses every add until room is made: one message says so while the
// cause lasts, not one per add, and the count of the adds refused follows
// once it is over. Defined beside AddPersoon
// (stamboom_personen_toevoegen.cpp). Main thread only.
#pragma once

#include <optional>

#include "app/exception.h"
#include "app/translate.h"
#include "platform/file_io.h"
#include "store/restore_locatie.h"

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

// A change of the tree that answered false (nothing written) is refused in
// words: SchrijfFout with "Helmrod kan het record niet schrijven." and the
// file and the system's reason of the first failure the watch saw. The
// window that asked catches it at its boundary and shows it.
[[noreturn]] inline void Weiger(const platform::FileErrorWatch& fouten) {
  throw SchrijfFout(
      MetBestandFout(TranslateTekst("Helmrod kan het record niet schrijven."), fouten.First()));
}

// For a change whose false also means "nothing to do" (the link is there
// already, the record is gone): the false is handed back, and only a
// failure the file layer saw meanwhile is refused as Weiger does.
template <class F>
bool Probeer(F&& schrijf) {
  const platform::FileErrorWatch fouten;
  const bool gelukt = schrijf();
  if (!gelukt && fouten.First()) Weiger(fouten);
  return gelukt;
}

// Runs schrijf, a write of the tree that answers false when it did not take
// place, and refuses that false as Weiger does.
template <class F>
void Vereis(F&& schrijf) {
  const platform::FileErrorWatch fouten;
  if (!schrijf()) Weiger(fouten);
}

}  // namespace schrijf_weigering
