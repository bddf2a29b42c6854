/*
 * Replaces, refreshes or clears the person that kinship is counted from, in the tree's header and
 * its person index. Setting one wipes the old data, numbers anew and sorts last, so the sort sees
 * the fresh numbers. Refreshing takes the same path as long as the person exists.
 */
#include "mainwin/referentie.h"

#include <climits>

#include "app/progress.h"
#include "model/personen.h"
#include "model/persoon_helpers.h"
#include "model/stamboom.h"

void ZetReferentie(Stamboom& boom, PERSOON_REC& persoon) {
  StamboomHeader& kop = boom.Header();
  if (persoon.persoon.id != kop.referencePersonId) kop.changed = 1;
  ClearVerwantschap(persoon);
  Personen& index = boom.Personen();
  // Must come before the numbering below; after it, this would wipe the numbers just set.
  index.ClearVerwantschapAlle();
  kop.referencePersonId = persoon.persoon.id;
  boom.SetKwartierNummers(persoon, -1);
  boom.SetGeneratieNummers(persoon, -1);
  index.ResortPersonen();
}

bool VernieuwReferentie(Stamboom& boom) {
  PERSOON_REC referentie = boom.Personen().GetPersoon(boom.Header().referencePersonId);
  if (referentie.persoon.id != 0) {
    // The id already equals the header's, so this call does not mark the tree changed.
    ZetReferentie(boom, referentie);
    return true;
  }
  boom.Header().referencePersonId = 0;
  boom.Personen().ClearVerwantschapAlle();
  boom.Personen().ResortPersonen();
  return false;
}

void HefReferentieOp(Stamboom& boom, Voortgang* voortgang) {
  StamboomHeader& kop = boom.Header();
  if (kop.referencePersonId != 0) kop.changed = 1;
  kop.referencePersonId = 0;
  Personen& index = boom.Personen();
  const size_t aantal = index.Aantal();
  // The gauge counts in int, so a larger count is capped.
  const int max = aantal > INT_MAX ? INT_MAX : static_cast<int>(aantal);
  if (voortgang) {
    voortgang->SetMax(max);
    voortgang->SetPos(0);
  }
  // Only persons holding a number have one to clear; the gauge goes to its
  // end in one step.
  index.ClearKwartiernummersAlle();
  if (voortgang) voortgang->SetPos(max);
  index.ResortPersonen();
}
