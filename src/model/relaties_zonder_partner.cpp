/*
 * Keeps the set of one-partner relations in step with the relation index by comparing entry
 * counts. Each edit checks the remembered count against the index as it is after the edit; on a
 * mismatch it merely drops the known flag, and Bijwerken rebuilds the set at the next question.
 */
#include "model/relaties_zonder_partner.h"

void RelatiesZonderPartner::Erbij(const HuwelijkIndexEntry& e, const Index& index) {
  // The index has already grown: a remembered 9 must meet a size of 10.
  if (!bekend_ || aantal_ + 1 != index.size()) {
    bekend_ = false;
    return;
  }
  if (Telt(e)) set_.insert(SleutelVan(e));
  aantal_ = index.size();
}

void RelatiesZonderPartner::Eruit(const HuwelijkIndexEntry& e, const Index& index) {
  if (!bekend_ || aantal_ != index.size() + 1) {
    bekend_ = false;
    return;
  }
  if (!Haal(e)) return;
  aantal_ = index.size();
}

void RelatiesZonderPartner::Vervangen(const HuwelijkIndexEntry& oud,
                                      const HuwelijkIndexEntry& nieuw, const Index& index) {
  if (!bekend_ || aantal_ != index.size()) {
    bekend_ = false;
    return;
  }
  if (!Haal(oud)) return;
  if (Telt(nieuw)) set_.insert(SleutelVan(nieuw));
}

bool RelatiesZonderPartner::Haal(const HuwelijkIndexEntry& e) {
  if (!Telt(e)) return true;
  const auto it = set_.find(SleutelVan(e));
  if (it == set_.end()) {
    bekend_ = false;
    return false;
  }
  set_.erase(it);
  return true;
}

void RelatiesZonderPartner::Bijwerken(const Index& index) {
  if (bekend_ && aantal_ == index.size()) return;
  set_.clear();
  for (const HuwelijkIndexEntry& e : index) {
    if (Telt(e)) set_.insert(SleutelVan(e));
  }
  aantal_ = index.size();
  bekend_ = true;
}
