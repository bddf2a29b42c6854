/*
 * Climbs from a person to one ancestor by reading the ancestor number's bits from high to low,
 * with one parent lookup per bit.
 */
#include "kinship/ascent_list.h"

#include <algorithm>
#include <bit>

#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"

AscentList::AscentList(Stamboom* boom, uint32_t persoonId, uint64_t kwartier)
    : boom_(boom), persoon_(persoonId), kwartier_(kwartier) {
  if (boom_ == nullptr || persoonId == 0) return;
  // The generations to climb: the highest set bit among bits 62 to 1.
  const uint64_t bits = kwartier & ((uint64_t{1} << 63) - 2);
  // Number 6 is binary 110: two steps, first bit 1 (the mother, number 3), then bit 0 (her father,
  // number 6).
  int stappen = bits == 0 ? 0 : 63 - std::countl_zero(bits);

  uint32_t id = persoonId;
  uint64_t nummer = 1;
  uint32_t zekerheid = 0;
  PERSOON_RELATIE ouders;
  for (;;) {
    // Stored before the test, so number 1 gives the person alone and a broken path ends with the
    // last parent found.
    entries_.push_back({id, nummer, zekerheid});
    if (stappen == 0) break;
    --stappen;
    const bool moeder = ((kwartier >> stappen) & 1) != 0;
    const uint8_t geslacht = moeder ? kVrouw : kMan;
    boom_->GetRelaties(id, kOuder, 0, ouders);
    const auto ouder = std::find_if(ouders.begin(), ouders.end(), [&](const PEREL& r) {
      return r.koppeling.subKind == kBiologisch && r.persoon.persoon.sex == geslacht;
    });
    if (ouder == ouders.end()) break;
    id = ouder->persoon.persoon.id;
    nummer = 2 * nummer + (moeder ? 1 : 0);
    zekerheid = std::max(zekerheid, static_cast<uint32_t>(std::max(0, ouder->koppeling.quality)));
  }
}
