// The members of the tree that judge persons by the selection rules of its
// groups: they live with the evaluator, above the model.
#include <cstring>
#include <string>
#include <vector>

#include "app/user_interface.h"
#include "groups/selectie.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "store/koppel_lijst.h"

// Brings the stored members of each condition group in line with one changed person. Returns true
// when that person's membership changed in at least one group.
bool Stamboom::UpdateGroepenVoorPersoon(const PERSOON_REC& oud, const PERSOON_REC& nieuw) {
  bool gewijzigd = false;
  // A copy, so the loop does not depend on groepIndex staying the same while groups are updated.
  const std::vector<IndexEntry> groepen = groepIndex;
  for (const IndexEntry& entry : groepen) {
    GROEP groep = GetGroep(entry.key);
    if (groep.groupId == 0 || groep.kind != kGroepCondities) continue;
    const Selectie selectie(this, groep.groupId);
    // Rules the evaluator cannot judge keep the stored members.
    if (!selectie.KanBeoordelen()) continue;
    // The old side is the stored membership, not a judgement of the old record; only the new
    // record is evaluated.
    const bool was = IsPersoonInGroep(oud.persoon.id, groep.groupId);
    const bool is = selectie.IsMatch(nieuw);
    if (was == is) continue;
    gewijzigd = true;
    // The group is marked for re-evaluation as well; the person's own membership is still changed
    // below.
    if (selectie.HasRelatieVelden()) {
      groep.flags |= GROEP::kHerevalueren;
      schrijf_weigering::Vereis([&] { return UpdateGroep(groep); });
    }
    Koppel* koppel = koppelLijst_.FindVoorWijziging(groep.groupId);
    if (was) {
      if (koppel) koppel->Delete(oud.persoon.id);
    } else {
      // A group without a list gets one only when there is a member to add; for a removal there is
      // then nothing to do.
      if (!koppel) koppel = &koppelLijst_.Nieuw(groep.groupId);
      koppel->Add(nieuw.persoon.id);
    }
    koppelLijst_.gewijzigd = true;
    koppelLijst_.Save();
  }
  if (gewijzigd) CurrentUserInterface().VernieuwGroepenVenster();
  return gewijzigd;
}

// Marks groups for re-evaluation without touching their members. For "contains dam", a change from
// Amsterdam to Utrecht flips the outcome and marks the group; Amsterdam to Rotterdam does not.
bool Stamboom::MarkGroepenForTekst(const std::string& oud, const std::string& nieuw) {
  bool gemarkeerd = false;
  std::vector<Conditie> condities;
  const std::vector<IndexEntry> groepen = groepIndex;
  for (const IndexEntry& entry : groepen) {
    GROEP groep = GetGroep(entry.key);
    if (groep.groupId == 0 || groep.kind != kGroepCondities) continue;
    GetCondities(groep.groupId, condities);
    for (const Conditie& c : condities) {
      const std::string waarde(c.criterium.Waarde());
      if (waarde.empty()) continue;
      const bool hoofdletters = c.criterium.Hoofdlettergevoelig();
      const bool woorden = c.criterium.HeleWoorden();
      const int16_t op = c.criterium.operatorToken;
      if (MatchTekst(oud, waarde, op, hoofdletters, woorden) ==
          MatchTekst(nieuw, waarde, op, hoofdletters, woorden)) {
        continue;
      }
      groep.flags |= GROEP::kHerevalueren;
      schrijf_weigering::Vereis([&] { return UpdateGroep(groep); });
      gemarkeerd = true;
      // One differing condition is enough, so the group is written at most once.
      break;
    }
  }
  if (gemarkeerd) CurrentUserInterface().VernieuwGroepenVenster();
  return gemarkeerd;
}
