#include "model/personen.h"

#include <algorithm>
#include <utility>

#include "model/stamboom.h"

uint8_t GeenPrivacycontrole = 1;

// PersonenFilter

size_t PersonenFilter::LowerBound(const PERSOON_REC& p) const {
  std::deque<std::string> reserve;
  const PersoonVergelijker::Sleutels sp = v_.Lees(p, reserve);
  size_t laag = 0;
  size_t hoog = lijst_.size();
  while (laag < hoog) {
    const size_t midden = laag + (hoog - laag) / 2;
    if (v_.Compare(v_.Lees(*lijst_[midden], reserve), sp) < 0) {
      laag = midden + 1;
    } else {
      hoog = midden;
    }
  }
  return laag;
}

int PersonenFilter::IndexOf(const PERSOON_REC& p) const {
  if (lijst_.empty()) return 0;
  const size_t i = LowerBound(p);
  return i == lijst_.size() ? 0 : static_cast<int>(i);
}

size_t PersonenFilter::Find(const PERSOON_REC* rec) const {
  if (!rec) return lijst_.size();
  // Where its fields say it belongs, among the records of its id.
  const uint32_t id = rec->persoon.id;
  for (size_t i = LowerBound(*rec); i < lijst_.size() && lijst_[i]->persoon.id == id; ++i) {
    if (lijst_[i] == rec) return i;
  }
  return lijst_.size();
}

void PersonenFilter::Insert(PERSOON_REC* rec) { lijst_.insert(LowerBound(*rec), rec); }

size_t PersonenFilter::Remove(const PERSOON_REC* rec) {
  size_t i = Find(rec);
  // A record whose fields changed after it was placed is not where its
  // fields say; it must still leave the list before it is freed.
  if (i == lijst_.size()) {
    i = 0;
    for (const PERSOON_REC* p : lijst_) {
      if (p == rec) break;
      ++i;
    }
  }
  if (i < lijst_.size()) lijst_.erase(i);
  return i;
}

void PersonenFilter::Sort() {
  const std::vector<PERSOON_REC*> alles = lijst_.ToVector();
  std::vector<PERSOON_REC*> uit;
  uit.reserve(alles.size());
  for (uint32_t i : v_.Volgorde(alles)) uit.push_back(alles[i]);
  lijst_.Assign(uit);
}

size_t PersonenFilter::RemoveAll(const std::unordered_set<const PERSOON_REC*>& weg, size_t voor) {
  std::vector<PERSOON_REC*> alles = lijst_.ToVector();
  size_t ervoor = 0;
  for (size_t n = 0; n < std::min(voor, alles.size()); ++n) ervoor += weg.contains(alles[n]) ? 1 : 0;
  std::erase_if(alles, [&weg](const PERSOON_REC* p) { return weg.contains(p); });
  lijst_.Assign(alles);
  return ervoor;
}

void PersonenFilter::MergeTail(size_t gesorteerd) {
  if (gesorteerd == 0) {
    Sort();
    return;
  }
  if (gesorteerd >= lijst_.size()) return;
  const std::vector<PERSOON_REC*> alles = lijst_.ToVector();
  const std::span<PERSOON_REC* const> staart(alles.begin() + static_cast<std::ptrdiff_t>(gesorteerd),
                                              alles.end());
  std::deque<std::string> reserve;
  std::vector<PersoonVergelijker::Sleutels> nieuw;
  nieuw.reserve(staart.size());
  for (uint32_t i : v_.Volgorde(staart)) nieuw.push_back(v_.Lees(*staart[i], reserve));
  std::vector<PERSOON_REC*> uit;
  uit.reserve(alles.size());
  auto begin = alles.begin();
  const auto eind = alles.begin() + static_cast<std::ptrdiff_t>(gesorteerd);
  for (const auto& n : nieuw) {
    const auto plaats = std::lower_bound(begin, eind, n, [&](PERSOON_REC* e, const auto& s) {
      return v_.Compare(v_.Lees(*e, reserve), s) < 0;
    });
    uit.insert(uit.end(), begin, plaats);
    uit.push_back(n.rec);
    begin = plaats;
  }
  uit.insert(uit.end(), begin, eind);
  lijst_.Assign(uit);
}

// Personen

Personen::Personen(const Stamboom& boom)
    : vergelijker_(boom), alle_(vergelijker_), zichtbaar_(vergelijker_) {
  vergelijker_.SetSortering(SorteringUitConfiguratie());
}

Personen::~Personen() { Clear(); }

Personen::RecordMap::const_iterator Personen::Eigen(const PERSOON_REC& rec) const {
  const auto [begin, eind] = records_.equal_range(rec.persoon.id);
  if (begin == eind) return records_.end();
  for (auto it = begin; it != eind; ++it) {
    if (it->second.get() == &rec) return it;
  }
  return std::prev(eind);
}

Personen::RecordMap::iterator Personen::Eigen(const PERSOON_REC& rec) {
  const auto c = std::as_const(*this).Eigen(rec);
  return c == records_.end() ? records_.end() : records_.erase(c, c);
}

PERSOON_REC Personen::GetPersoon(uint32_t id) const {
  PERSOON_REC* p = FindPersoon(id);
  if (!p) return PERSOON_REC{};
  PERSOON_REC kopie = *p;
  if (publicatieFilter_) publicatieFilter_(kopie);
  return kopie;
}

PERSOON_REC* Personen::FindPersoon(uint32_t id) const {
  const auto eind = records_.upper_bound(id);
  if (eind == records_.begin()) return nullptr;
  const auto laatste = std::prev(eind);
  return laatste->first == id ? laatste->second.get() : nullptr;
}

uint32_t Personen::NextId() const {
  return records_.empty() ? 1 : records_.rbegin()->first + 1;
}

PERSOON_REC* Personen::Opslaan(const PERSOON_REC& rec) {
  auto eigen = std::make_unique<PERSOON_REC>(rec);
  PERSOON_REC* p = eigen.get();
  records_.emplace(p->persoon.id, std::move(eigen));
  return p;
}

PERSOON_REC* Personen::AddUnsorted(const PERSOON_REC& rec) {
  PERSOON_REC* p = Opslaan(rec);
  if (!ongesorteerd_) gesorteerdTot_ = alle_.size();
  alle_.PushBack(p);
  ongesorteerd_ = true;
  return p;
}

PERSOON_REC* Personen::Insert(const PERSOON_REC& rec) {
  PERSOON_REC* p = Opslaan(rec);
  // Among unsorted persons a sorted insert has no sure place: sort all later.
  gesorteerdTot_ = 0;
  alle_.Insert(p);
  zichtbaar_.Insert(p);
  return p;
}

void Personen::Remove(const PERSOON_REC& rec) {
  const auto it = Eigen(rec);
  if (it == records_.end()) return;
  if (alle_.Remove(it->second.get()) < gesorteerdTot_) --gesorteerdTot_;
  zichtbaar_.Remove(it->second.get());
  records_.erase(it);
}

void Personen::RemoveMany(const std::unordered_set<const PERSOON_REC*>& recs) {
  if (recs.empty()) return;
  gesorteerdTot_ -= alle_.RemoveAll(recs, gesorteerdTot_);
  zichtbaar_.RemoveAll(recs, 0);
  for (const PERSOON_REC* rec : recs) {
    const auto [begin, eind] = records_.equal_range(rec->persoon.id);
    for (auto it = begin; it != eind; ++it) {
      if (it->second.get() != rec) continue;
      records_.erase(it);
      break;
    }
  }
}

void Personen::Clear() {
  ongesorteerd_ = false;
  alle_.Clear();
  zichtbaar_.Clear();
  records_.clear();
}

void Personen::Sort(bool kopie) {
  vergelijker_.VernieuwGeneraties();
  alle_.Sort();
  ongesorteerd_ = false;
  if (!zichtbaar_.empty() && zichtbaar_.size() != alle_.size()) {
    zichtbaar_.Sort();
  } else if (kopie) {
    zichtbaar_.CopyFrom(alle_);
  }
}

void Personen::SorteerToegevoegde(bool kopie) {
  if (!ongesorteerd_ || vergelijker_.Sortering().HeeftSleutel(18)) {
    Sort(kopie);
    return;
  }
  alle_.MergeTail(gesorteerdTot_);
  ongesorteerd_ = false;
  // The visible list holds none of the added persons: it stays sorted.
  if ((zichtbaar_.empty() || zichtbaar_.size() == alle_.size()) && kopie) zichtbaar_.CopyFrom(alle_);
}

void Personen::SortPersonen(const PersonenSortering& sortering) {
  vergelijker_.SetSortering(sortering);
  Sort(true);
}

void Personen::SortPersonen() { SortPersonen(SorteringUitConfiguratie()); }

void Personen::ResortPersonen() {
  if (vergelijker_.Sortering().HeeftSleutel(18)) Sort(true);
}

void Personen::AddToFilter(const PERSOON_REC& rec) {
  const auto it = Eigen(rec);
  if (it == records_.end()) return;
  if (zichtbaar_.Find(it->second.get()) == zichtbaar_.size()) zichtbaar_.Insert(it->second.get());
}

void Personen::RemoveFromFilter(const PERSOON_REC& rec) {
  const auto it = Eigen(rec);
  if (it != records_.end()) zichtbaar_.Remove(it->second.get());
}

size_t Personen::FindInFilter(const PERSOON_REC& rec) const {
  const auto it = Eigen(rec);
  return it == records_.end() ? zichtbaar_.size() : zichtbaar_.Find(it->second.get());
}

bool Personen::IsInFilter(uint32_t id) const {
  const PERSOON_REC* p = FindPersoon(id);
  return p && zichtbaar_.Find(p) < zichtbaar_.size();
}
