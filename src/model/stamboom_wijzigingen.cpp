// The change state of a tree and the switch between direct file access and
// memory images.
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"

void Stamboom::SetModified(bool flag) {
  if (!open_) return;
  for (auto& r : records_) r->dirty = r->realdirty = flag;
  for (auto& i : indexen_) i->dirty = i->realdirty = flag;
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    if (slot == kSlotAantekening || !pools_[slot]) continue;
    pools_[slot]->dirty = pools_[slot]->realdirty = flag;
  }
  NotitieGewijzigd = flag;
  koppelLijst_.gewijzigd = flag;
  TabsGewijzigd = flag;
  header_.changed = flag ? 1 : 0;
}

bool Stamboom::IsModified() const {
  if (!open_) return false;
  return TabsGewijzigd || NotitieGewijzigd || koppelLijst_.gewijzigd || header_.changed != 0 ||
         IsAnyTableChanged();
}

bool Stamboom::IsAnyTableChanged() const {
  if (!open_) return false;
  for (const auto& r : records_) {
    if (r->realdirty) return true;
  }
  for (const auto& i : indexen_) {
    if (i->realdirty) return true;
  }
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    if (slot != kSlotAantekening && pools_[slot] && pools_[slot]->realdirty) return true;
  }
  return false;
}

std::string Stamboom::GetChangedTablesText() const {
  std::string tekst;
  if (TabsGewijzigd) tekst += "Tab ";
  for (size_t i = kPersoon; i <= kGroep; ++i) {
    if (records_[i]->dirty) tekst += kRecordBestanden[i].label;
  }
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    if (slot != kSlotAantekening && pools_[slot] && pools_[slot]->dirty)
      tekst += kPools[slot].label;
  }
  for (size_t i = kConditie; i <= kValueAdd; ++i) {
    if (records_[i]->dirty) tekst += kRecordBestanden[i].label;
  }
  for (size_t i = 0; i < indexen_.size(); ++i) {
    if (indexen_[i]->dirty) tekst += kIndexBestanden[i].label;
  }
  if (NotitieGewijzigd) tekst += "Notitie ";
  if (koppelLijst_.gewijzigd) tekst += "Groeplijst ";
  if (header_.changed != 0) tekst += "Stamboom ";
  return tekst;
}

// Record files 0-5 and the match files follow the tree's mode; groups and
// conditions keep theirs.
bool Stamboom::VolgtBoomModus(size_t slot) {
  return slot <= kMateriaal || slot == kMatch || slot == kValueAdd;
}

bool Stamboom::SetDirectMode(bool direct, bool flushFirst) {
  if (direct == direct_) return direct_;
  const bool vorige = direct_;
  if (!direct_ && flushFirst) {
    // Nothing is switched when the images cannot reach the files.
    const platform::FileErrorWatch fouten;
    if (!FlushIndexes()) schrijf_weigering::Weiger(fouten);
  }
  direct_ = direct;
  for (size_t i = kKoppelingIdx; i <= kMateriaalIdx; ++i) {
    indexen_[i]->set_direct(direct);
    // What the file lacks of the array is no longer known as splices.
    IndexArrayVan(i).MarkeerHeel();
  }
  for (size_t i = 0; i < records_.size(); ++i) {
    if (!VolgtBoomModus(i)) continue;
    // The file writes a pending memory image before it changes mode, so
    // that a switch without flushFirst loses no change either.
    records_[i]->SetDirect(direct);
    records_[i]->Close();
  }
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    if (slot == kSlotGroepnaam) continue;
    if (pools_[slot]) {
      pools_[slot]->SetDirect(direct);
    }
  }
  return vorige;
}

bool Stamboom::FlushIndexes() {
  bool goed = true;
  for (size_t i = kKoppelingIdx; i <= kMateriaalIdx; ++i) {
    if (!indexen_[i]->WriteAll(IndexBytes(i))) goed = false;
  }
  for (size_t i = 0; i < records_.size(); ++i) {
    if (VolgtBoomModus(i)) records_[i]->Flush();
  }
  for (size_t slot = 0; slot < pools_.size(); ++slot) {
    if (slot != kSlotGroepnaam && pools_[slot]) pools_[slot]->Flush();
  }
  return goed;
}
