// A person's material items (_ma with its index _xmi): photos, texts, movies
// and sounds, their counts and the portrait the online matching sends.
#include <algorithm>
#include <string>

#include "app/tekst_case.h"
#include "model/persoon_records.h"
#include "model/stamboom.h"
#include "records/archive.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

// UpdateMateriaal writes nothing when this returns true, so a new field of ARCHIVE must be
// compared here too or a change to it alone is not stored.
bool GelijkMateriaal(const ARCHIVE& a, const ARCHIVE& b) {
  // Only the public bit of the flag byte takes part.
  return a.personId == b.personId && a.path == b.path && a.description == b.description &&
         a.Publiek() == b.Publiek() && a.kind == b.kind && a.position == b.position &&
         a.recordNr == b.recordNr;
}

// The extension of a file name: from its last full stop on, in upper case.
bool IsJpeg(std::string_view pad) {
  // For "a.b.jpeg" this finds the second stop, giving ".JPEG"; a name without a stop is no JPEG.
  const size_t punt = pad.rfind('.');
  if (punt == std::string_view::npos) return false;
  const std::string ext = UpperCaseTekst(pad.substr(punt));
  return ext == ".JPG" || ext == ".JPEG";
}

}  // namespace

// The list is emptied before the privacy check, so a refused person yields an empty list and not
// the caller's old items. Items with equal positions come in no fixed order.
void Stamboom::GetMateriaal(uint32_t persoonId, std::vector<ARCHIVE>& materiaal) {
  materiaal.clear();
  if (!CheckPrivacyfilterById(persoonId, false)) return;
  persoon_records::LeesVanPersoon(*this, kMateriaal, materiaalIndex, persoonId, materiaal);
  std::sort(materiaal.begin(), materiaal.end(),
            [](const ARCHIVE& a, const ARCHIVE& b) { return a.position < b.position; });
}

bool Stamboom::AddMateriaal(uint32_t persoonId, ARCHIVE& item) {
  return persoon_records::VoegToe(*this, kMateriaal, kMateriaalIdx, materiaalIndex, persoonId,
                                  item);
}

// False means the stored record could not be read or written. An unchanged item returns true
// without a write and without recalculating the groups.
bool Stamboom::UpdateMateriaal(const ARCHIVE& item) {
  const auto bewerking = Bewerking();
  ARCHIVE opgeslagen{};
  if (!relaties::LeesRecord(*this, kMateriaal, item.recordNr, opgeslagen)) return false;
  if (GelijkMateriaal(opgeslagen, item)) return true;
  if (!relaties::SchrijfRecord(*this, kMateriaal, item.recordNr, item)) return false;
  relaties::HerberekenGroepenVoor(*this, item.personId);
  return true;
}

bool Stamboom::DeleteMateriaal(uint32_t persoonId, uint32_t recordNr) {
  return persoon_records::Verwijder(*this, kMateriaal, kMateriaalIdx, materiaalIndex, persoonId,
                                    recordNr);
}

// Answers from the index alone: no record is read and no privacy check is made here.
bool Stamboom::HeeftMateriaal(uint32_t persoonId) const {
  int i = 0;
  return ZoekIndexEntry(materiaalIndex, persoonId, i);
}

// Counts photos only, and reads the records directly instead of through GetMateriaal, so that
// method's privacy check does not apply.
int Stamboom::CountMateriaal(uint32_t persoonId) {
  std::vector<ARCHIVE> items;
  persoon_records::LeesVanPersoon(*this, kMateriaal, materiaalIndex, persoonId, items);
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const ARCHIVE& a) { return a.kind == kFoto; }));
}

// With three photos of which two are public, the result is 2; a public item of another kind adds
// nothing.
int Stamboom::CountMateriaalGemarkeerd(uint32_t persoonId) {
  std::vector<ARCHIVE> items;
  persoon_records::LeesVanPersoon(*this, kMateriaal, materiaalIndex, persoonId, items);
  return static_cast<int>(std::count_if(
      items.begin(), items.end(), [](const ARCHIVE& a) { return a.kind == kFoto && a.Publiek(); }));
}

// Takes the first match in position order: with a public PNG at 1 and a public JPEG at 2, the JPEG
// wins. The output is left untouched when the result is false.
bool Stamboom::GetPortret(uint32_t persoonId, ARCHIVE& portret) {
  std::vector<ARCHIVE> items;
  GetMateriaal(persoonId, items);
  const TxtFile* pool = Pool(PoolSlot(kPoolMateriaal));
  for (const ARCHIVE& a : items) {
    // Without an open pool no path can be looked up, so each item is skipped and the result is
    // false.
    if (!a.Publiek() || a.kind != kFoto || !pool) continue;
    const auto pad = pool->GetText(a.path);
    if (pad && IsJpeg(*pad)) {
      portret = a;
      return true;
    }
  }
  return false;
}
