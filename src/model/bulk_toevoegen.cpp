#include "model/bulk_toevoegen.h"

#include "app/log.h"
#include "model/personen.h"

BulkToevoegen::BulkToevoegen(Stamboom& boom)
    : boom_(boom), bundel_(new IndexJournaal::Bundel(boom.BulkBewerking())) {
  if (boom_.bulkToevoegen++ == 0) {
    const Personen& personen = boom_.Personen();
    zichtbaarVolledig_ =
        !personen.Zichtbaar().empty() && personen.Zichtbaar().size() == personen.Alle().size();
  }
  for (size_t slot = 0; slot < bytes_.size(); ++slot) {
    scope_.Add(boom_.Index(slot), [this, slot] {
      bytes_[slot] = boom_.IndexBytes(slot);
      return std::span<const uint8_t>(bytes_[slot]);
    });
  }
}

BulkToevoegen::~BulkToevoegen() {
  // Only when the caller left early by an exception, the failure the user
  // hears of; a second one here can only be logged.
  if (!klaar_ && !Finish()) WriteLog("Toegevoegde personen niet alle geschreven");
}

bool BulkToevoegen::Finish() {
  if (klaar_) return true;
  klaar_ = true;
  const bool ok = SorteerEnSchrijf();
  // The index files written above took the waiting records along; what
  // waits still goes now, in one write and one flush.
  bundel_.reset();
  return ok;
}

bool BulkToevoegen::SorteerEnSchrijf() {
  if (--boom_.bulkToevoegen == 0) {
    Personen& personen = boom_.Personen();
    // Only added persons stand unsorted; a scope of other edits leaves the
    // lists as they are. A visible list that held every person before holds
    // the new ones too: Sort then makes it a copy of the sorted whole.
    if (personen.HeeftOngesorteerde()) {
      // With an empty visible list the later sort fills it as this one would.
      if (sorteerLater_ && personen.Zichtbaar().empty()) return scope_.Finish();
      if (zichtbaarVolledig_) personen.ToonAlle();
      personen.SorteerToegevoegde(true);
    } else {
      // Deletes inside the scope left the generation counts unsorted.
      personen.ResortPersonen();
    }
  }
  return scope_.Finish();
}
