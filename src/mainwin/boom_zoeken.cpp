/*
 * Runs a caller's test over the visible person list and collects the ids that pass, moving the
 * gauge along. The sort comes last, so a stopped search returns without it.
 */
#include "mainwin/boom_zoeken.h"

#include <algorithm>

#include "app/progress.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "store/koppel_lijst.h"

namespace {

// Persons tested between two looks at the stop button.
constexpr size_t kStap = 512;

}  // namespace

ZoekUitkomst ZoekInStamboom(Stamboom& boom, const std::function<bool(const PERSOON_REC&)>& isMatch,
                            Voortgang& voortgang) {
  ZoekUitkomst uitkomst;
  const PersonenFilter& lijst = boom.Personen().Zichtbaar();
  voortgang.SetMax(static_cast<int>(lijst.size()));
  voortgang.SetPos(0);
  PERSOON_REC rec;
  for (size_t i = 0; i < lijst.size(); ++i) {
    // One rec serves the whole loop and only its persoon part is filled here.
    rec.persoon = *lijst[i];
    if (isMatch(rec)) uitkomst.treffers.push_back(rec.persoon.id);
    // With 1300 persons the looks come after 512, 1024 and 1300.
    if ((i + 1) % kStap == 0 || i + 1 == lijst.size()) {
      voortgang.SetPos(static_cast<int>(i + 1));
      if (voortgang.Gestopt()) {
        uitkomst.gestopt = true;
        return uitkomst;
      }
    }
  }
  std::sort(uitkomst.treffers.begin(), uitkomst.treffers.end(),
            [&boom](uint32_t a, uint32_t b) { return Koppel::ComparePersonen(&boom, a, b); });
  return uitkomst;
}
