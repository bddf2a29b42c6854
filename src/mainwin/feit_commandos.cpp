/*
 * Runs adding, changing and deleting a person's facts against the open tree, with the dialog and
 * the question supplied from outside. A grid row is turned into a fact by FeitVanRij, the dialog
 * fills a FeitInvoer from it, and the tree stores the record. Adding loops over dialog passes and
 * gives copies to relatives found in the view passed in. The last kind and category live in two
 * globals, so that one pass seeds the next pass and also the next call. naGang may reload the
 * view, so what is needed from it must be taken before that call.
 */
#include "mainwin/feit_commandos.h"

#include <vector>

#include "app/vraag.h"
#include "describe/person_complete.h"
#include "model/feit_tekst.h"
#include "model/personen_tekst.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

int32_t LaatsteFeitSoort = -1;
int32_t LaatsteFeitCategorie = 0;

namespace feit {

namespace {

// The online-match mode of an added fact and of a deleted one.
constexpr int kModusToegevoegd = 2;
constexpr int kModusVerwijderd = 3;

// Gives 0 for an empty text or an absent pool, so a fact without a note or source keeps id 0
// there.
uint32_t BewaarTekst(Stamboom& boom, int pool, const std::string& tekst) {
  TxtFile* p = boom.Pool(PoolSlot(pool));
  if (p == nullptr || tekst.empty()) return 0;
  return p->Store(0, tekst.c_str(), true);
}

}  // namespace

const FEIT* FeitVanRij(const PersonComplete& p, int rij) {
  // Row 0 is the header: only rows 1 and up select a fact.
  if (rij < 1 || static_cast<size_t>(rij) > p.feiten.size()) return nullptr;
  // Row 1 is feiten[0]. The pointer goes into the view's own list and is good until that list is
  // reloaded.
  return &p.feiten[static_cast<size_t>(rij - 1)];
}

FeitCommandos::FeitCommandos(Stamboom& boom, FeitDialoog& dialoog)
    : boom_(boom), dialoog_(dialoog) {
  // The default captures this: a copied FeitCommandos would still queue through the object it was
  // copied from.
  wachtrij = [this](uint32_t id, int modus) { boom_.AddTovanEntries(id, modus, 0); };
}

void FeitCommandos::Kopieer(const FEIT& feit, uint32_t persoonId, const std::string& notitie,
                            const std::string& bron) {
  // Starts from the whole record, so kind, dates, value and place ids are shared with the first
  // fact. The owner and the record number are set anew, since those belong to one person's record.
  FEIT kopie = feit;
  kopie.personId = persoonId;
  kopie.recordNr = 0;
  // Find-or-add: equal texts give the ids the person's own fact has.
  kopie.source = BewaarTekst(boom_, kPoolBron, bron);
  kopie.note = BewaarTekst(boom_, kPoolNotitie, notitie);
  schrijf_weigering::Vereis([&] { return boom_.AddFeit(persoonId, kopie); });
}

int FeitCommandos::Toevoegen(PersonComplete& huidige, int rij, int partnerRij) {
  if (const FEIT* gekozen = FeitVanRij(huidige, rij)) {
    LaatsteFeitSoort = gekozen->type;
    if (gekozen->type == feit_invoer::kSoortOverig) {
      // The new fact proposes the same category by its text.
      dialoog_.ZetCategorie(PoolTekstOfLeeg(&boom_, kPoolCategorie, gekozen->value, false));
      // No list item: Laad skips an index below 0, so the text given to ZetCategorie stays in the
      // box.
      LaatsteFeitCategorie = -1;
    }
  }
  if (voorDialoog) voorDialoog();
  const uint32_t persoonId = huidige.persoonId;
  // Carries the four add-to boxes from pass to pass. The first pass reads its defaults, so the
  // boxes start off.
  FeitInvoer vorige;
  bool matching = false;
  int resultaat = 0;
  do {
    FeitInvoer invoer;
    invoer.feit.personId = persoonId;
    invoer.feit.type = LaatsteFeitSoort;
    invoer.nieuw = 1;
    invoer.categorieIndex = LaatsteFeitCategorie;
    invoer.ouders = vorige.ouders;
    invoer.gezin = vorige.gezin;
    invoer.partner = vorige.partner;
    invoer.kinderen = vorige.kinderen;
    dialoog_.SetFeit(boom_, invoer);
    resultaat = dialoog_.Toon();
    // A cancel stores nothing of this pass; facts added by earlier passes stay.
    if (resultaat != 1 && resultaat != 4) break;
    dialoog_.GetFeit(invoer);
    LaatsteFeitSoort = invoer.feit.type;
    LaatsteFeitCategorie = invoer.categorieIndex;
    vorige = invoer;
    // Set again because GetFeit was free to write the whole request.
    invoer.feit.personId = persoonId;
    invoer.feit.recordNr = 0;
    schrijf_weigering::Vereis([&] { return boom_.AddFeit(persoonId, invoer.feit); });
    if (IsOverzichtFeit(invoer.feit)) matching = true;

    // Kopieer takes texts and not ids, so the stored ids are turned back into text once for all
    // the relatives.
    const std::string notitie = PoolTekstOfLeeg(&boom_, kPoolNotitie, invoer.feit.note, false);
    const std::string bron = PoolTekstOfLeeg(&boom_, kPoolBron, invoer.feit.source, false);
    std::vector<uint32_t> ontvangers;
    if (invoer.ouders != 0) {
      for (const PEREL& o : huidige.ouders) ontvangers.push_back(o.persoon.persoon.id);
    }
    if (invoer.gezin != 0) {
      for (const PEREL& g : huidige.gezin) {
        // The person may be in the sibling list and already has the fact.
        if (g.persoon.persoon.id != persoonId) ontvangers.push_back(g.persoon.persoon.id);
      }
    }
    // partnerRij counts from 0, unlike rij: 0 is the first partner, not a header.
    if (invoer.partner != 0 && partnerRij >= 0 &&
        static_cast<size_t>(partnerRij) < huidige.partners.size()) {
      ontvangers.push_back(huidige.partners[static_cast<size_t>(partnerRij)].persoon.persoon.id);
    }
    if (invoer.kinderen != 0) {
      for (const PEREL& k : huidige.kinderen) ontvangers.push_back(k.persoon.persoon.id);
    }
    for (uint32_t id : ontvangers) {
      if (id != 0) Kopieer(invoer.feit, id, notitie, bron);
    }
    if (naGang) naGang();
  } while (resultaat == 4);
  // Reached after a cancel too, so a fact added in an earlier pass still queues the person, and
  // once however many passes there were.
  if (matching && wachtrij) wachtrij(persoonId, kModusToegevoegd);
  return resultaat;
}

bool FeitCommandos::Wijzigen(PersonComplete& huidige, int rij) {
  const FEIT* gekozen = FeitVanRij(huidige, rij);
  if (gekozen == nullptr) return false;
  FeitInvoer invoer;
  // The copy keeps the record number and the ids that the dialog leaves alone, which UpdateFeit
  // then receives.
  invoer.feit = *gekozen;
  invoer.nieuw = 0;
  invoer.categorieIndex = 0;
  dialoog_.SetFeit(boom_, invoer);
  if (voorDialoog) voorDialoog();
  const int resultaat = dialoog_.Toon();
  bool gewijzigd = false;
  if (resultaat == 1) {
    dialoog_.GetFeit(invoer);
    gewijzigd = boom_.UpdateFeit(invoer.feit);
  }
  // Runs after a cancelled dialog as well.
  if (naGang) naGang();
  return gewijzigd;
}

bool FeitCommandos::Verwijderen(PersonComplete& huidige, int rij) {
  const FEIT* gekozen = FeitVanRij(huidige, rij);
  if (gekozen == nullptr) return false;
  if (!ShowVraagOnthoudAntwoord(kVraagFeitVerwijderen, kAltijdJa, "Feit verwijderen?"))
    return false;
  // Copied because gekozen points into the view's list.
  const FEIT feit = *gekozen;
  const bool matching = IsOverzichtFeit(feit);
  const bool verwijderd = boom_.DeleteFeit(huidige.persoonId, feit.recordNr);
  if (matching && wachtrij) wachtrij(huidige.persoonId, kModusVerwijderd);
  if (naGang) naGang();
  return verwijderd;
}

}  // namespace feit
