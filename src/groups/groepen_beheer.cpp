/*
 * Rebuilds the members of stored groups and makes new groups by copying or from a search.
 * RefreshGroep chooses the way by the group's kind: MakeVerwantenGroep for kGroepVast,
 * MakeRegelGroep for the rest, and then sets or clears the refresh mark through ZetMarkering. The
 * two functions that make a group hand BewaarGroep a record with number 0 and return the number it
 * holds afterwards.
 */
#include "groups/groepen_beheer.h"

#include "app/exception.h"
#include "app/log.h"
#include "app/progress.h"
#include "app/translate.h"
#include "groups/selectie.h"
#include "groups/selectie_tekst.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/groep.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"

namespace {

// Persons tested between two looks at the stop button.
constexpr size_t kStap = 512;

// Reads the record anew and changes only the one flag bit. An unknown group is passed over, a mark
// that already stands right costs no write, and a refused update is thrown by Vereis.
void ZetMarkering(Stamboom& boom, uint32_t groepId, bool aan) {
  GROEP g = boom.GetGroep(groepId);
  if (g.groupId == 0) return;
  const uint32_t vlaggen = aan ? g.flags | GROEP::kHerevalueren : g.flags & ~GROEP::kHerevalueren;
  if (vlaggen == g.flags) return;
  g.flags = vlaggen;
  schrijf_weigering::Vereis([&] { return boom.UpdateGroep(g); });
}

}  // namespace

bool MakeRegelGroep(Stamboom& boom, uint32_t groepId, Voortgang& voortgang) {
  const Selectie selectie(&boom, groepId);
  const PersonenFilter& lijst = boom.Personen().Zichtbaar();
  voortgang.SetMax(static_cast<int>(lijst.size()));
  voortgang.SetPos(0);
  std::vector<uint32_t> leden;
  PERSOON_REC rec;
  for (size_t i = 0; i < lijst.size(); ++i) {
    rec.persoon = *lijst[i];
    if (selectie.IsMatch(rec)) leden.push_back(rec.persoon.id);
    // With 1200 persons the stop is looked at after 512, 1024 and 1200. An empty person list skips
    // the loop, and the group then gets no members.
    if ((i + 1) % kStap == 0 || i + 1 == lijst.size()) {
      voortgang.SetPos(static_cast<int>(i + 1));
      // Leaving here is harmless to the group, as the matches so far are only in the local list.
      if (voortgang.Gestopt()) return false;
    }
  }
  boom.Groepen().Vervang(groepId, std::move(leden));
  return true;
}

bool RefreshGroep(Stamboom& boom, uint32_t groepId, Voortgang& voortgang) {
  const GROEP groep = boom.GetGroep(groepId);
  // A group that does not exist counts as done, not as stopped.
  if (groep.groupId == 0) return true;
  KoppelLijst& lijst = boom.Groepen();
  try {
    if (groep.kind == kGroepVast) {
      // The expansion adds to the group's list: it starts from none, and
      // the old members come back when it does not finish.
      const std::vector<uint32_t> oud = lijst.Find(groepId).Ids();
      lijst.Zet(groepId, {});
      bool klaar = false;
      try {
        // Anything thrown here first brings the old members back; the outer handler then sets the
        // mark when it is an Exception.
        klaar = Selectie(&boom, groepId).MakeVerwantenGroep(0);
      } catch (...) {
        lijst.Zet(groepId, oud);
        throw;
      }
      if (!klaar) {
        lijst.Vervang(groepId, oud);
        ZetMarkering(boom, groepId, true);
        return false;
      }
    } else if (!MakeRegelGroep(boom, groepId, voortgang)) {
      ZetMarkering(boom, groepId, true);
      return false;
    }
  } catch (const Exception&) {
    ZetMarkering(boom, groepId, true);
    throw;
  }
  // The mark goes last, once the new members are in place.
  ZetMarkering(boom, groepId, false);
  return true;
}

uint32_t KopieerGroep(Stamboom& boom, uint32_t bronId) {
  const GROEP bron = boom.GetGroep(bronId);
  if (bron.groupId == 0) return 0;
  // Kind and flags come along, so a source that needs a refresh gives a copy with the same mark.
  GROEP kopie = bron;
  const std::string naam =
      TranslateTekst("Kopie van") + " " + PoolTekstOfLeeg(&boom, kPoolGroepnaam, bron.name, false);
  kopie.groupId = 0;
  std::vector<Conditie> condities;
  boom.GetCondities(bronId, condities);
  // The copy and its conditions whole, or no copy (the refusal is thrown).
  boom.BewaarGroep(kopie, naam, &condities);
  return kopie.groupId;
}

uint32_t BewaarZoekresultaat(Stamboom& boom, const SelectieCriterium& regel,
                             const std::vector<uint32_t>& ids) {
  // The group, its rule and its members whole, or no group (the refusal is
  // thrown).
  GROEP groep{};
  groep.kind = kGroepCondities;
  std::vector<Conditie> condities{ZoekConditie(regel)};
  // Passing the ids stores the members along with the rule, so no evaluation is needed;
  // KopieerGroep passes none.
  boom.BewaarGroep(groep, CriteriumToTekst(regel), &condities, &ids);
  return groep.groupId;
}
