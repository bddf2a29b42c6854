/*
 * Passes questions and updates on to the tree, its person list, the configuration or the user
 * interface, and keeps no state of its own.
 */
#include "model/stamboom_relaties_hooks.h"

#include "app/user_interface.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_opslag.h"

namespace relaties {

PERSOON_REC LeesPersoon(const Stamboom& boom, uint32_t persoonId) {
  return boom.Personen().GetPersoon(persoonId);
}

bool IsInFilter(const Stamboom& boom, uint32_t persoonId) {
  return boom.Personen().IsInFilter(persoonId);
}

bool MagPubliceren(Stamboom& boom, uint32_t persoonId) {
  return boom.CheckPrivacyfilterById(persoonId, false);
}

bool ToonNamenVanVerborgen() { return PrivacyInstellingen::UitConfiguratie().alleenNaam; }

void HerberekenGroepenVoor(Stamboom& boom, uint32_t persoonId) {
  // No group to judge the person by: no copy of the person (bulk adds).
  if (boom.groepIndex.empty()) return;
  // The person is looked up once and that record fills both arguments, so the two cannot differ.
  const PERSOON_REC persoon = boom.Personen().GetPersoon(persoonId);
  boom.UpdateGroepenVoorPersoon(persoon, persoon);
}

bool HerberekenGroepenVan(Stamboom& boom, uint32_t persoonId) {
  return boom.UpdateGroepenVanPersoon(persoonId);
}

void VernieuwGroepenVenster() { CurrentUserInterface().VernieuwGroepenVenster(); }

// Declared in stamboom_relaties_opslag.h, where nodiscard makes the compiler warn a caller that
// drops the result.
bool SlaIndexOp(Stamboom& boom, size_t slot) { return boom.SlaIndexOp(slot, true); }

}  // namespace relaties
