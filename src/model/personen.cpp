#include "model/personen.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "model/persoon_helpers.h"
#include "model/stamboom.h"
#include "platform/dispatcher.h"
#include "platform/large_memory.h"
#include "platform/thread.h"
#include "store/index_array.h"

thread_local constinit uint8_t GeenPrivacycontrole = 1;

// A plain thread, not platform::Thread: its waiters (any reader, a worker's
// too) must not run the main thread's posted work while they wait.
struct Personen::SorteerDraad {
  std::thread draad;
  bool kopie = false;
  bool mislukt = false;
};

// PersonenFilter

size_t PersonenFilter::LowerBound(const PERSOON& p) const {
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

int PersonenFilter::IndexOf(const PERSOON& p) const {
  if (lijst_.empty()) return 0;
  const size_t i = LowerBound(p);
  return i == lijst_.size() ? 0 : static_cast<int>(i);
}

size_t PersonenFilter::Find(const PERSOON* rec) const {
  if (!rec) return lijst_.size();
  // Where its fields say it belongs, among the records of its id.
  const uint32_t id = rec->id;
  for (size_t i = LowerBound(*rec); i < lijst_.size() && lijst_[i]->id == id; ++i) {
    if (lijst_[i] == rec) return i;
  }
  return lijst_.size();
}

void PersonenFilter::Insert(PERSOON* rec) {
  lijst_.insert(LowerBound(*rec), rec);
  ++wijzigingen_;
}

size_t PersonenFilter::Remove(const PERSOON* rec) {
  size_t i = Find(rec);
  // A record whose fields changed after it was placed is not where its
  // fields say; it must still leave the list before it is freed.
  if (i == lijst_.size()) {
    i = 0;
    for (const PERSOON* p : lijst_) {
      if (p == rec) break;
      ++i;
    }
  }
  if (i < lijst_.size()) {
    lijst_.erase(i);
    ++wijzigingen_;
  }
  return i;
}

void PersonenFilter::Sort() {
  const std::vector<PERSOON*> alles = lijst_.ToVector();
  const std::vector<uint32_t> volgorde = v_.Volgorde(alles);
  std::vector<PERSOON*> uit;
  platform::Vergroot(uit, volgorde.size());
  for (size_t i = 0; i < volgorde.size(); ++i) uit[i] = alles[volgorde[i]];
  lijst_.Assign(uit);
  ++wijzigingen_;
}

bool PersonenFilter::SorteerVolgens(const PersonenFilter& volgorde) {
  uint32_t hoogste = 0;
  for (const PERSOON* p : volgorde) hoogste = std::max(hoogste, p->id);
  if (hoogste > 4 * volgorde.size() + 65536) return false;
  std::vector<const PERSOON*> perId(size_t{hoogste} + 1, nullptr);
  for (const PERSOON* p : volgorde) {
    if (perId[p->id] != nullptr) return false;
    perId[p->id] = p;
  }
  std::vector<uint8_t> hier(perId.size(), 0);
  for (const PERSOON* p : lijst_) {
    if (p->id > hoogste || perId[p->id] != p || hier[p->id]) return false;
    hier[p->id] = 1;
  }
  std::vector<PERSOON*> uit;
  uit.reserve(lijst_.size());
  for (PERSOON* p : volgorde) {
    if (hier[p->id]) uit.push_back(p);
  }
  lijst_.Assign(uit);
  ++wijzigingen_;
  return true;
}

size_t PersonenFilter::RemoveAll(const std::unordered_set<const PERSOON*>& weg, size_t voor) {
  std::vector<PERSOON*> alles = lijst_.ToVector();
  size_t ervoor = 0;
  for (size_t n = 0; n < std::min(voor, alles.size()); ++n)
    ervoor += weg.contains(alles[n]) ? 1 : 0;
  std::erase_if(alles, [&weg](const PERSOON* p) { return weg.contains(p); });
  lijst_.Assign(alles);
  ++wijzigingen_;
  return ervoor;
}

void PersonenFilter::MergeTail(size_t gesorteerd) {
  if (gesorteerd == 0) {
    Sort();
    return;
  }
  if (gesorteerd >= lijst_.size()) return;
  const std::vector<PERSOON*> alles = lijst_.ToVector();
  const std::span<PERSOON* const> staart(alles.begin() + static_cast<std::ptrdiff_t>(gesorteerd),
                                         alles.end());
  std::deque<std::string> reserve;
  std::vector<PersoonVergelijker::Sleutels> nieuw;
  nieuw.reserve(staart.size());
  for (uint32_t i : v_.Volgorde(staart)) nieuw.push_back(v_.Lees(*staart[i], reserve));
  std::vector<PERSOON*> uit;
  uit.reserve(alles.size());
  auto begin = alles.begin();
  const auto eind = alles.begin() + static_cast<std::ptrdiff_t>(gesorteerd);
  for (const auto& n : nieuw) {
    const auto plaats = std::lower_bound(begin, eind, n, [&](PERSOON* e, const auto& s) {
      return v_.Compare(v_.Lees(*e, reserve), s) < 0;
    });
    uit.insert(uit.end(), begin, plaats);
    uit.push_back(n.rec);
    begin = plaats;
  }
  uit.insert(uit.end(), begin, eind);
  lijst_.Assign(uit);
  ++wijzigingen_;
}

// Personen

Personen::Personen(const Stamboom& boom)
    : vergelijker_(boom), alle_(vergelijker_), zichtbaar_(vergelijker_) {
  vergelijker_.SetSortering(SorteringUitConfiguratie());
}

Personen::~Personen() { Clear(); }

PERSOON* Personen::Eigen(const PERSOON& p) const {
  if (ids_.Heeft(p.id, &p)) return const_cast<PERSOON*>(&p);
  return ids_.Nieuwste(p.id);
}

PERSOON_REC Personen::Kopie(const PERSOON& opgeslagen) const {
  PERSOON_REC kopie;
  if (const PersoonGeheugen* g = opslag_.Geheugen(&opgeslagen)) {
    static_cast<PersoonGeheugen&>(kopie) = *g;
  }
  kopie.persoon = opgeslagen;
  return kopie;
}

bool Personen::SetKwartiernummer(uint32_t id, int64_t nummer) {
  PERSOON* p = FindPersoon(id);
  if (!p) return false;
  PERSOON_REC rec = Kopie(*p);
  ::SetKwartiernummer(rec, nummer);
  opslag_.ZetGeheugen(p, rec);
  return true;
}

void Personen::ClearVerwantschapAlle() {
  opslag_.WijzigGeheugens([](PersoonGeheugen& g) {
    PERSOON_REC rec;
    static_cast<PersoonGeheugen&>(rec) = std::move(g);
    ::ClearVerwantschap(rec);
    g = std::move(static_cast<PersoonGeheugen&>(rec));
  });
}

void Personen::ClearKwartiernummersAlle() {
  opslag_.WijzigGeheugens([](PersoonGeheugen& g) {
    PERSOON_REC rec;
    static_cast<PersoonGeheugen&>(rec) = std::move(g);
    ::SetKwartiernummer(rec, 0);
    g = std::move(static_cast<PersoonGeheugen&>(rec));
  });
}

PERSOON_REC Personen::GetPersoon(uint32_t id) const {
  const PERSOON* p = FindPersoon(id);
  if (!p) return PERSOON_REC{};
  PERSOON_REC kopie = Kopie(*p);
  if (publicatieFilter_) publicatieFilter_(kopie);
  return kopie;
}

PERSOON* Personen::FindPersoon(uint32_t id) const { return ids_.Nieuwste(id); }

void Personen::Vooruit(uint32_t id, bool record) const {
  if (!record) {
    ids_.Vooruit(id);
    return;
  }
  const auto* p = reinterpret_cast<const char*>(ids_.Nieuwste(id));
  if (p == nullptr) return;
  for (size_t b = 0; b < sizeof(PERSOON); b += 64) __builtin_prefetch(p + b);
  __builtin_prefetch(p + sizeof(PERSOON) - 1);
}

uint32_t Personen::NextId() const { return ids_.Aantal() == 0 ? 1 : ids_.Hoogste() + 1; }

PERSOON* Personen::Opslaan(const PERSOON& p) {
  PERSOON* plek = opslag_.Nieuw(p);
  ids_.Zet(plek->id, plek);
  return plek;
}

PERSOON* Personen::Opslaan(const PERSOON_REC& rec) {
  PERSOON* plek = Opslaan(rec.persoon);
  opslag_.ZetGeheugen(plek, rec);
  return plek;
}

void Personen::Vergeet(PERSOON* p) {
  ids_.Haal(p->id, p);
  opslag_.Vrij(p);
}

PERSOON* Personen::AddUnsorted(const PERSOON& p) {
  // Bulk work, which notes no undo.
  if (terug_ != nullptr) terug_->Onvolledig();
  WachtOpSortering();
  PERSOON* plek = Opslaan(p);
  if (!ongesorteerd_) gesorteerdTot_ = alle_.size();
  alle_.PushBack(plek);
  ongesorteerd_ = true;
  return plek;
}

void Personen::LaadSlots(size_t n, const SlotLezer& lees) {
  WachtOpSortering();
  NeemSlots(LeesSlots(n, lees));
}

PersoonSlotLezing Personen::LeesSlots(size_t n, const SlotLezer& lees) {
  PersoonSlotLezing l;
  if (n == 0) return l;
  l.n = n;
  // The pages that no reader fills are mapped in on a thread of their own:
  // the block's room past the places, and the table by id, sized for ids up
  // to about the number of slots, as most trees have them (NeemSlots grows
  // it for higher ones). A small load is not worth the thread.
  constexpr size_t kVooraf = size_t{1} << 16;
  l.blok = PersoonOpslag::LosBlok(n, true);
  std::jthread vooraf;
  if (n >= kVooraf) {
    try {
      vooraf = std::jthread([&l, n] {
        l.blok.MaakRestPrive();
        try {
          l.tabel.Reserveer(n, static_cast<uint32_t>(std::min<size_t>(n, UINT32_MAX)));
        } catch (const std::bad_alloc&) {
          l.tabel.Clear();  // the index grows its own
        }
      });
    } catch (const std::system_error&) {
      // the index sizes its own table
    }
  }
  if (!vooraf.joinable()) l.blok.MaakRestPrive();
  const std::span<PERSOON> plaatsen = l.blok.Plaatsen();
  platform::Vergroot(l.levend, n);
  // The ids, read on the threads: the join then reads no record.
  platform::Vergroot(l.ids, n);
  // The highest id, so that the table by id takes its size once.
  std::atomic<uint32_t> hoogste{0};
  std::mutex m;
  try {
    // All threads: each part clears the fresh pages it fills.
    platform::InDelen(
        n, size_t{1} << 16,
        [&](size_t van, size_t tot) {
          // The persons read before a failure are listed as the file has them.
          std::exception_ptr leesFout;
          try {
            lees(van, tot, plaatsen, l.levend);
          } catch (...) {
            leesFout = std::current_exception();
          }
          uint32_t h = 0;
          std::vector<std::vector<PERSOON*>> blokken;
          for (size_t i = van; i < tot; ++i) {
            if (!l.levend[i]) continue;
            l.ids[i] = plaatsen[i].id;
            h = std::max(h, l.ids[i]);
            if (blokken.empty() || blokken.back().size() == BlokLijst<PERSOON*>::kBlok) {
              blokken.emplace_back().reserve(BlokLijst<PERSOON*>::kBlok);
            }
            blokken.back().push_back(&plaatsen[i]);
          }
          for (uint32_t oud = hoogste.load(); h > oud && !hoogste.compare_exchange_weak(oud, h);) {
          }
          {
            std::lock_guard lock(m);
            l.delen.emplace_back(van, std::move(blokken));
          }
          if (leesFout) std::rethrow_exception(leesFout);
        },
        std::thread::hardware_concurrency());
  } catch (...) {
    l.fout = std::current_exception();
  }
  if (vooraf.joinable()) vooraf.join();
  l.hoogste = hoogste.load();
  std::sort(l.delen.begin(), l.delen.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return l;
}

void Personen::NeemSlots(PersoonSlotLezing&& l) {
  WachtOpSortering();
  if (l.n == 0) {
    if (l.fout) std::rethrow_exception(l.fout);
    return;
  }
  const std::span<PERSOON> plaatsen = opslag_.NeemPlaatsen(std::move(l.blok));
  // An index that holds no one yet takes the table made beside the reading.
  if (ids_.Aantal() == 0) ids_ = std::move(l.tabel);
  ids_.Reserveer(l.n, l.hoogste);
  if (!ongesorteerd_) gesorteerdTot_ = alle_.size();
  for (size_t i = 0; i < l.n; ++i) {
    PERSOON* plek = &plaatsen[i];
    if (!l.levend[i]) {
      opslag_.Vrij(plek);
      continue;
    }
    ids_.Zet(l.ids[i], plek);
  }
  // In slot order, as AddUnsorted would add them.
  for (auto& deel : l.delen) alle_.AppendBlokken(std::move(deel.second));
  ongesorteerd_ = ongesorteerd_ || alle_.size() > gesorteerdTot_;
  if (l.fout) std::rethrow_exception(l.fout);
}

PERSOON* Personen::AddUnsorted(const PERSOON_REC& rec) {
  PERSOON* plek = AddUnsorted(rec.persoon);
  opslag_.ZetGeheugen(plek, rec);
  return plek;
}

void Personen::InLijsten(PERSOON* p) {
  // Among unsorted persons a sorted insert has no sure place: sort all later.
  gesorteerdTot_ = 0;
  alle_.Insert(p);
  zichtbaar_.Insert(p);
}

void Personen::UitLijsten(PERSOON* p) {
  if (alle_.Remove(p) < gesorteerdTot_) --gesorteerdTot_;
  zichtbaar_.Remove(p);
}

bool Personen::Later() const {
  // Only a thread that still runs or ended well: after a failure the next
  // reader sorts, and the edit waits for that as before.
  return bezig_.load(std::memory_order_acquire) && draad_ && zichtbaarAlle_;
}

void Personen::NoteerTerugVan(const PERSOON* p) {
  if (terug_ == nullptr || !terug_->Volledig() || p == nullptr) return;
  terug_->Noteer([this, rec = Kopie(*p)] { Insert(rec); }, sizeof(PERSOON_REC));
}

PERSOON* Personen::Insert(const PERSOON_REC& rec) {
  if (terug_ != nullptr && terug_->Volledig()) {
    terug_->Noteer([this, id = rec.persoon.id] {
      if (const PERSOON* p = FindPersoon(id)) Remove(*p);
    });
  }
  {
    std::lock_guard lock(samenvoegen_);
    if (Later()) {
      PERSOON* p = Opslaan(rec);
      later_.push_back({p, true});
      ++aantalAlle_;
      ++aantalZichtbaar_;
      return p;
    }
  }
  WachtOpSortering();
  PERSOON* p = Opslaan(rec);
  InLijsten(p);
  return p;
}

void Personen::Remove(const PERSOON& p) {
  NoteerTerugVan(Eigen(p));
  {
    std::lock_guard lock(samenvoegen_);
    if (Later()) {
      PERSOON* eigen = Eigen(p);
      if (!eigen) return;
      const auto erbij = std::find_if(later_.begin(), later_.end(),
                                      [eigen](const LaterWerk& w) { return w.p == eigen; });
      if (erbij != later_.end()) {
        // Added while the sort ran: in no list yet.
        later_.erase(erbij);
        Vergeet(eigen);
      } else {
        // The sort reads the record until it ends: only then is it freed.
        ids_.Haal(eigen->id, eigen);
        opslag_.ZetGeheugen(eigen, {});
        later_.push_back({eigen, false});
      }
      --aantalAlle_;
      --aantalZichtbaar_;
      return;
    }
  }
  WachtOpSortering();
  PERSOON* eigen = Eigen(p);
  if (!eigen) return;
  UitLijsten(eigen);
  Vergeet(eigen);
}

void Personen::RemoveMany(const std::unordered_set<const PERSOON*>& recs) {
  WachtOpSortering();
  if (recs.empty()) return;
  for (const PERSOON* p : recs) {
    if (p != nullptr && ids_.Heeft(p->id, p)) NoteerTerugVan(p);
  }
  gesorteerdTot_ -= alle_.RemoveAll(recs, gesorteerdTot_);
  zichtbaar_.RemoveAll(recs, 0);
  for (const PERSOON* p : recs) {
    if (ids_.Heeft(p->id, p)) Vergeet(const_cast<PERSOON*>(p));
  }
}

void Personen::Clear() {
  StopSortering();
  later_.clear();
  opnieuw_ = false;
  bezig_.store(false, std::memory_order_release);
  ongesorteerd_ = false;
  alle_.Clear();
  zichtbaar_.Clear();
  ids_.Clear();
  opslag_.Clear();
}

void Personen::Sort(bool kopie) {
  WachtOpSortering();
  vergelijker_.VernieuwGeneraties();
  SorteerLijsten(kopie);
  ongesorteerd_ = false;
}

void Personen::SortOpAchtergrond(bool kopie) {
  WachtOpSortering();
  ongesorteerd_ = false;
  zichtbaarAlle_ = (zichtbaar_.empty() || zichtbaar_.size() == alle_.size()) && kopie;
  aantalAlle_ = alle_.size();
  aantalZichtbaar_ = zichtbaarAlle_ ? alle_.size() : zichtbaar_.size();
  auto draad = std::make_unique<SorteerDraad>();
  draad->kopie = kopie;
  klaar_.store(false, std::memory_order_relaxed);
  SorteerDraad* d = draad.get();
  std::weak_ptr<std::function<void()>> melding = bijKlaar_;
  try {
    draad->draad = std::thread(
        [this, d, melding = std::move(melding), vooraf = voorAchtergrondSortering]() mutable {
          try {
            if (vooraf) vooraf();
            // The links it counts wait for this thread before they change.
            vergelijker_.VernieuwGeneraties();
            SorteerLijsten(d->kopie);
          } catch (...) {
            d->mislukt = true;
          }
          klaar_.store(true, std::memory_order_release);
          try {
            platform::PostToMainThread([melding = std::move(melding)] {
              const auto fn = melding.lock();
              if (!fn || !*fn) return;
              const std::function<void()> kopie = *fn;  // fn may replace itself
              kopie();
            });
          } catch (...) {
            // Without the message the window learns the order at its next refresh.
          }
        });
  } catch (...) {
    // No thread to be had: sorted here, as before threads.
    vergelijker_.VernieuwGeneraties();
    SorteerLijsten(kopie);
    return;
  }
  draad_ = std::move(draad);
  // Last: a reader that sees it finds the thread and both counts.
  bezig_.store(true, std::memory_order_release);
}

void Personen::Samenvoegen(bool sorteer) const {
  std::lock_guard lock(samenvoegen_);
  if (draad_) {
    draad_->draad.join();
    opnieuw_ = draad_->mislukt;
    opnieuwKopie_ = draad_->kopie;
    draad_.reset();
  }
  // Sorting again here lets a failure reach a reader as it would have
  // reached the load; until one succeeds the lists keep waiting for it.
  if (opnieuw_ && sorteer) {
    // The counts may be missing or of links changed since.
    const_cast<Personen*>(this)->vergelijker_.VernieuwGeneraties();
    const_cast<Personen*>(this)->SorteerLijsten(opnieuwKopie_);
    opnieuw_ = false;
  }
  if (opnieuw_) return;
  // The edits made meanwhile, in their order, now that the lists are sorted.
  auto* zelf = const_cast<Personen*>(this);
  for (const LaterWerk& w : later_) {
    if (w.erbij) {
      zelf->InLijsten(w.p);
    } else {
      zelf->UitLijsten(w.p);
      zelf->opslag_.Vrij(w.p);
    }
  }
  later_.clear();
  bezig_.store(false, std::memory_order_release);
}

void Personen::SorteerLijsten(bool kopie) {
  alle_.Sort();
  if (!zichtbaar_.empty() && zichtbaar_.size() != alle_.size()) {
    if (!zichtbaar_.SorteerVolgens(alle_)) zichtbaar_.Sort();
  } else if (kopie) {
    zichtbaar_.CopyFrom(alle_);
  }
}

void Personen::SorteerToegevoegde(bool kopie) {
  WachtOpSortering();
  if (!ongesorteerd_ || vergelijker_.Sortering().HeeftSleutel(18)) {
    Sort(kopie);
    return;
  }
  alle_.MergeTail(gesorteerdTot_);
  ongesorteerd_ = false;
  // The visible list holds none of the added persons: it stays sorted.
  if ((zichtbaar_.empty() || zichtbaar_.size() == alle_.size()) && kopie)
    zichtbaar_.CopyFrom(alle_);
}

void Personen::SortPersonen(const PersonenSortering& sortering) {
  WachtOpSortering();
  vergelijker_.SetSortering(sortering);
  Sort(true);
}

void Personen::SortPersonen() { SortPersonen(SorteringUitConfiguratie()); }

void Personen::ResortPersonen() {
  // The keys change only after a wait for the sort: read here without one.
  if (vergelijker_.Sortering().HeeftSleutel(18)) Sort(true);
}

void Personen::AddToFilter(const PERSOON& p) {
  WachtOpSortering();
  PERSOON* eigen = Eigen(p);
  if (eigen && zichtbaar_.Find(eigen) == zichtbaar_.size()) zichtbaar_.Insert(eigen);
}

void Personen::RemoveFromFilter(const PERSOON& p) {
  WachtOpSortering();
  if (PERSOON* eigen = Eigen(p)) zichtbaar_.Remove(eigen);
}

size_t Personen::FindInFilter(const PERSOON& p) const {
  WachtOpSortering();
  const PERSOON* eigen = Eigen(p);
  return eigen ? zichtbaar_.Find(eigen) : zichtbaar_.size();
}

bool Personen::IsInFilter(uint32_t id) const {
  WachtOpSortering();
  const PERSOON* p = FindPersoon(id);
  if (p == nullptr) return false;
  if (!inFilter_.empty() &&
      inFilterStand_ == std::make_pair(zichtbaar_.Wijzigingen(), alle_.Wijzigingen()))
    return id < inFilter_.size() && inFilter_[id] != 0;
  return zichtbaar_.Find(p) < zichtbaar_.size();
}

void Personen::OnthoudFilter() {
  WachtOpSortering();
  inFilter_.clear();
  const uint32_t hoogste = NextId() - 1;
  if (!TabelPerSleutel(hoogste, Aantal())) return;
  inFilter_.assign(size_t{hoogste} + 1, 0);
  for (const PERSOON* p : zichtbaar_) {
    if (FindPersoon(p->id) == p) inFilter_[p->id] = 1;
  }
  inFilterStand_ = {zichtbaar_.Wijzigingen(), alle_.Wijzigingen()};
}

// EigenVolgorde

EigenVolgorde::EigenVolgorde(const Stamboom& boom, const Personen& personen,
                             const PersonenSortering& sortering)
    : personen_(personen), vergelijker_(boom), lijst_(vergelijker_) {
  vergelijker_.SetSortering(sortering);
}

void EigenVolgorde::SetSortering(const PersonenSortering& sortering) {
  vergelijker_.SetSortering(sortering);
  gelezen_ = false;
}

const PersonenFilter& EigenVolgorde::Lijst() const {
  const PersonenFilter& bron = personen_.Zichtbaar();
  const bool generaties = vergelijker_.Sortering().HeeftSleutel(18);
  if (gelezen_ && bronWijzigingen_ == bron.Wijzigingen() &&
      (!generaties || koppelWijzigingen_ == personen_.KoppelWijzigingen())) {
    return lijst_;
  }
  lijst_.CopyFrom(bron);
  // In the tree's order already when the keys are the same.
  if (!(vergelijker_.Sortering() == personen_.Vergelijker().Sortering()) || generaties) {
    vergelijker_.VernieuwGeneraties();
    lijst_.Sort();
  }
  gelezen_ = true;
  bronWijzigingen_ = bron.Wijzigingen();
  koppelWijzigingen_ = personen_.KoppelWijzigingen();
  return lijst_;
}
