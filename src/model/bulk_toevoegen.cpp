#include "model/bulk_toevoegen.h"

#include "model/personen.h"

BulkToevoegen::BulkToevoegen(Stamboom& boom) : boom_(boom) {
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
  if (!klaar_) Finish();
}

bool BulkToevoegen::Finish() {
  if (klaar_) return true;
  klaar_ = true;
  if (--boom_.bulkToevoegen == 0) {
    Personen& personen = boom_.Personen();
    personen.Sort(true);
    // A visible list that held every person before holds the new ones too;
    // Sort only re-sorts a list that differs in size from the whole.
    if (zichtbaarVolledig_ && personen.Zichtbaar().size() != personen.Alle().size()) {
      for (PERSOON_REC* p : personen.Alle()) {
        if (!personen.IsInFilter(p->persoon.id)) personen.AddToFilter(*p);
      }
    }
  }
  return scope_.Finish();
}
