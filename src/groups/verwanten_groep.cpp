// The expansion of a group's relatives conditions, as the group commands
// call it.
#include "groups/selectie.h"
#include "groups/verwanten_uitbreiding.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/groep.h"

bool Selectie::MakeVerwantenGroep(int modus) {
  if (boom_ == nullptr || condities_.empty()) return true;
  const bool voltooid = RunVerwantenGroep(*boom_, condities_, static_cast<uint32_t>(modus));
  if (!voltooid) {
    // A stopped run stored only part of the members: the group is built
    // again later.
    GROEP groep = boom_->GetGroep(condities_.front().groupId);
    if (groep.groupId != 0) {
      groep.flags |= GROEP::kHerevalueren;
      schrijf_weigering::Vereis([&] { return boom_->UpdateGroep(groep); });
    }
  }
  return voltooid;
}
