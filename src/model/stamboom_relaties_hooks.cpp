#include "model/stamboom_relaties_hooks.h"

#include "mainwin/configuratie.h"
#include "model/personen.h"
#include "model/stamboom_relaties_opslag.h"
#include "store/stamboom.h"

namespace relaties {

PERSOON_REC LeesPersoon(const Stamboom& boom, uint32_t persoonId) {
  return boom.Personen().GetPersoon(persoonId);
}

bool IsInFilter(const Stamboom& boom, uint32_t persoonId) {
  return boom.Personen().IsInFilter(persoonId);
}

// Until the publication filter is built every person is published.
// TODO(publicatiefilter): return boom.CheckPrivacyfilterById(persoonId, false).
bool MagPubliceren(Stamboom& boom, uint32_t persoonId) {
  (void)boom;
  (void)persoonId;
  return true;
}

bool ToonNamenVanVerborgen() { return Configuratie.Voorkeur.PrivacyAlleenNaam != 0; }

// TODO(groepen): boom.UpdateGroepenVoorPersoon with the person's current
// record as the old and the new record.
void HerberekenGroepenVoor(Stamboom& boom, uint32_t persoonId) {
  (void)boom;
  (void)persoonId;
}

// TODO(groepen): boom.UpdateGroepenVanPersoon(persoonId).
bool HerberekenGroepenVan(Stamboom& boom, uint32_t persoonId) {
  (void)boom;
  (void)persoonId;
  return false;
}

void VernieuwGroepenVenster() {}

bool SlaIndexOp(Stamboom& boom, size_t slot) {
  IndexFile& file = boom.Index(slot);
  if (!file.direct() || file.deferred()) return file.Save({}, true);
  const auto bytes = boom.IndexBytes(slot);
  return file.Save(bytes, true);
}

}  // namespace relaties
