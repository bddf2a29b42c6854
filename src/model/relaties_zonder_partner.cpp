#include "model/relaties_zonder_partner.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// Trees belong to one thread each, but more than one thread may hold one.
std::mutex sets_mutex;
std::unordered_map<const Stamboom*, std::unique_ptr<RelatiesZonderPartner>>& Sets() {
  static std::unordered_map<const Stamboom*, std::unique_ptr<RelatiesZonderPartner>> sets;
  return sets;
}

}  // namespace

RelatiesZonderPartner& ZonderPartnerVan(const Stamboom& boom) {
  const std::lock_guard lock(sets_mutex);
  auto& set = Sets()[&boom];
  if (!set) set = std::make_unique<RelatiesZonderPartner>();
  return *set;
}

void LaatZonderPartnerLos(const Stamboom& boom) {
  const std::lock_guard lock(sets_mutex);
  Sets().erase(&boom);
}

void RelatiesZonderPartner::Erbij(const HuwelijkIndexEntry& e, const Index& index) {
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
  if (Telt(e)) {
    const auto it = set_.find(SleutelVan(e));
    if (it == set_.end()) {
      bekend_ = false;
      return;
    }
    set_.erase(it);
  }
  aantal_ = index.size();
}

void RelatiesZonderPartner::Vervangen(const HuwelijkIndexEntry& oud,
                                      const HuwelijkIndexEntry& nieuw, const Index& index) {
  if (!bekend_ || aantal_ != index.size()) {
    bekend_ = false;
    return;
  }
  if (Telt(oud)) {
    const auto it = set_.find(SleutelVan(oud));
    if (it == set_.end()) {
      bekend_ = false;
      return;
    }
    set_.erase(it);
  }
  if (Telt(nieuw)) set_.insert(SleutelVan(nieuw));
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
