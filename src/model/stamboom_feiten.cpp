// A person's dated facts (_sf with its index _xfi) and the notes question
// over a person, its relations and its facts.
#include <algorithm>
#include <cstring>

#include "model/feit_tekst.h"
#include "model/personen.h"
#include "model/persoon_records.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "model/stamboom_relaties_hooks.h"
#include "model/stamboom_relaties_opslag.h"

namespace {

// Reads, adds, changes and deletes the facts of a person, and tells whether notes hang on that
// person. The person's id leads through feitIndex to records in the kFeit table; adding and
// deleting get both table and index, while an update rewrites one record by its recordNr and
// leaves the index alone. The notes question goes through the same filtered read as other callers
// of GetFeiten.
bool GelijkFeit(const FEIT& a, const FEIT& b) {
  // The postal code counts as text: bytes after its end take no part.
  const size_t n = a.postalCode.size();
  // strncmp stops at the first zero byte or after n bytes, so a code that fills the whole field
  // needs no terminator.
  return a.personId == b.personId && a.type == b.type && a.fromDate == b.fromDate &&
         strncmp(a.postalCode.data(), b.postalCode.data(), n) == 0 && a.untilDate == b.untilDate &&
         a.source == b.source && a.value == b.value && a.place == b.place &&
         a.country == b.country && a.occupation == b.occupation && a.religion == b.religion &&
         a.note == b.note && a.recordNr == b.recordNr;
}

}  // namespace

void Stamboom::GetFeiten(uint32_t persoonId, std::vector<FEIT>& feiten, int32_t soort,
                         bool opSoort) {
  feiten.clear();
  // The list is already empty here, so a person the filter holds back leaves no facts of an
  // earlier call in it.
  if (!CheckPrivacyfilterById(persoonId, false)) return;
  persoon_records::LeesVanPersoon(*this, kFeit, feitIndex, persoonId, feiten);
  // -1 keeps every kind; with 3, say, only facts of type 3 remain to be sorted.
  if (soort != -1) {
    std::erase_if(feiten, [soort](const FEIT& f) { return f.type != soort; });
  }
  if (opSoort) {
    std::sort(feiten.begin(), feiten.end(),
              [this](const FEIT& a, const FEIT& b) { return CompareFeitOpSoort(*this, a, b) < 0; });
  } else {
    std::sort(feiten.begin(), feiten.end(),
              [](const FEIT& a, const FEIT& b) { return CompareFeitOpDatum(a, b) < 0; });
  }
}

bool Stamboom::AddFeit(uint32_t persoonId, FEIT& feit) {
  return persoon_records::VoegToe(*this, kFeit, kFeitIdx, feitIndex, persoonId, feit);
}

bool Stamboom::UpdateFeit(const FEIT& feit) {
  const auto bewerking = Bewerking();
  FEIT opgeslagen{};
  // Read before the write, because the old record is needed twice: to skip an unchanged fact, and
  // afterwards to compare old with new for the overview.
  if (!relaties::LeesRecord(*this, kFeit, feit.recordNr, opgeslagen)) return false;
  if (GelijkFeit(opgeslagen, feit)) return true;
  if (!relaties::SchrijfRecord(*this, kFeit, feit.recordNr, feit)) return false;
  relaties::HerberekenGroepenVoor(*this, feit.personId);
  if (IsOverzichtFeitGewijzigd(opgeslagen, feit)) AddTovanEntries(feit.personId, 3, 0);
  return true;
}

bool Stamboom::DeleteFeit(uint32_t persoonId, uint32_t recordNr) {
  return persoon_records::Verwijder(*this, kFeit, kFeitIdx, feitIndex, persoonId, recordNr);
}

// Asks the index alone: no record is read and the privacy filter is not applied, so this can be
// true where GetFeiten returns an empty list.
bool Stamboom::HeeftFeiten(uint32_t persoonId) const {
  int i = 0;
  return ZoekIndexEntry(feitIndex, persoonId, i);
}

bool Stamboom::HeeftNotities(uint32_t persoonId) {
  const PERSOON_REC p = Personen().GetPersoon(persoonId);
  if (p.persoon.id == 0) return false;
  const PERSOON& r = p.persoon;
  // The first note found decides, so relations and facts are read only when the person's own four
  // note fields are all 0.
  if (r.note != 0 || r.birthNote != 0 || r.deathNote != 0 || r.publicationNote != 0) return true;
  PERSOON_RELATIE partners;
  GetRelaties(persoonId, kPartner, 0, partners);
  for (const PEREL& e : partners) {
    if (e.relatie.notitie != 0) return true;
  }
  std::vector<FEIT> feiten;
  GetFeiten(persoonId, feiten, -1, true);
  return std::any_of(feiten.begin(), feiten.end(), [](const FEIT& f) { return f.note != 0; });
}
