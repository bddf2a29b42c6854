#include "model/persoon_opslag.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "platform/large_memory.h"
#include "platform/large_memory_touch.h"

namespace {

// The smallest block; a tree that grows past its blocks adds half of what
// it has, so that n single adds take log n blocks.
constexpr size_t kMinBlok = 1024;
constexpr size_t kPagina = 4096;

}  // namespace

// PersoonOpslag

PersoonOpslag::~PersoonOpslag() { Clear(); }

PersoonOpslag::Blok PersoonOpslag::NieuwBlok(size_t n) {
  // Room for single adds after the load as well, up to the end of the
  // last huge page: the first add after an open then needs no fresh page,
  // whose clearing would make it many times dearer than the next.
  Blok b;
  b.capaciteit = platform::LargeSize((n + kMinBlok) * sizeof(PERSOON)) / sizeof(PERSOON);
  b.data = static_cast<PERSOON*>(platform::AllocateLarge(b.capaciteit * sizeof(PERSOON)));
  return b;
}

void PersoonOpslag::MaakRestPrive(const Blok& b, size_t n) {
  // The room past the load is mapped in now, since no load writes it.
  const size_t bytes = b.capaciteit * sizeof(PERSOON);
  const size_t gevuld = n * sizeof(PERSOON) / kPagina * kPagina;
  platform::MaakPrivePaginas(reinterpret_cast<std::byte*>(b.data) + gevuld, bytes - gevuld);
}

std::span<std::byte> PersoonOpslag::Reserveer(size_t n, bool aanraken) {
  const size_t ruimte =
      blokken_.empty() ? 0 : blokken_.back().capaciteit - blokken_.back().gebruikt;
  if (n <= ruimte + vrij_.size()) return {};
  Blok b = NieuwBlok(n);
  // A load fills the block from its start: its pages are better cleared
  // on several threads now than one by one as the records come in.
  if (aanraken) {
    platform::TouchLarge(b.data, b.capaciteit * sizeof(PERSOON));
    MaakRestPrive(b, n);
  }
  blokken_.push_back(b);
  capaciteit_ += b.capaciteit;
  return std::as_writable_bytes(std::span(b.data, n));
}

std::span<PERSOON> PersoonOpslag::Plaatsen(size_t n) { return NeemPlaatsen(LosBlok(n)); }

PersoonOpslag::LosBlok::LosBlok(size_t n, bool restLater) : b_(NieuwBlok(n)) {
  b_.gebruikt = n;
  if (!restLater) MaakRestPrive();
}

void PersoonOpslag::LosBlok::MaakRestPrive() const {
  if (b_.data) PersoonOpslag::MaakRestPrive(b_, b_.gebruikt);
}

PersoonOpslag::LosBlok::~LosBlok() {
  if (b_.data) platform::FreeLarge(b_.data, b_.capaciteit * sizeof(PERSOON));
}

PersoonOpslag::LosBlok::LosBlok(LosBlok&& ander) noexcept : b_(std::exchange(ander.b_, {})) {}

PersoonOpslag::LosBlok& PersoonOpslag::LosBlok::operator=(LosBlok&& ander) noexcept {
  if (this != &ander) {
    LosBlok weg(std::move(*this));
    b_ = std::exchange(ander.b_, {});
  }
  return *this;
}

std::span<PERSOON> PersoonOpslag::NeemPlaatsen(LosBlok&& los) {
  if (!los.b_.data) return {};
  blokken_.push_back(los.b_);
  capaciteit_ += los.b_.capaciteit;
  return {std::exchange(los.b_, {}).data, blokken_.back().gebruikt};
}

PERSOON* PersoonOpslag::Nieuw(const PERSOON& p) {
  PERSOON* plek = nullptr;
  if (!vrij_.empty()) {
    plek = vrij_.back();
    vrij_.pop_back();
  } else {
    if (blokken_.empty() || blokken_.back().gebruikt == blokken_.back().capaciteit) {
      // Grown by single adds: its pages come as the adds reach them.
      Blok nieuw;
      nieuw.capaciteit = std::max(kMinBlok, capaciteit_ / 2);
      nieuw.data =
          static_cast<PERSOON*>(platform::AllocateLarge(nieuw.capaciteit * sizeof(PERSOON)));
      blokken_.push_back(nieuw);
      capaciteit_ += nieuw.capaciteit;
    }
    Blok& b = blokken_.back();
    plek = b.data + b.gebruikt++;
  }
  return new (plek) PERSOON(p);
}

void PersoonOpslag::Vrij(PERSOON* p) {
  geheugen_.erase(p);
  vrij_.push_back(p);
}

void PersoonOpslag::Clear() {
  for (const Blok& b : blokken_) platform::FreeLarge(b.data, b.capaciteit * sizeof(PERSOON));
  blokken_.clear();
  capaciteit_ = 0;
  vrij_.clear();
  geheugen_.clear();
}

const PersoonGeheugen* PersoonOpslag::Geheugen(const PERSOON* p) const {
  const auto it = geheugen_.find(p);
  return it == geheugen_.end() ? nullptr : &it->second;
}

void PersoonOpslag::ZetGeheugen(const PERSOON* p, const PersoonGeheugen& g) {
  static const PersoonGeheugen kLeeg;
  if (g == kLeeg) {
    geheugen_.erase(p);
  } else {
    geheugen_[p] = g;
  }
}

void PersoonOpslag::WijzigGeheugens(const std::function<void(PersoonGeheugen&)>& wijzig) {
  static const PersoonGeheugen kLeeg;
  for (auto it = geheugen_.begin(); it != geheugen_.end();) {
    wijzig(it->second);
    it = it->second == kLeeg ? geheugen_.erase(it) : std::next(it);
  }
}

// PersoonIds

// The table grows by doubling up to twice the number of records, so that
// a run of new ids costs O(1) each and a stray high id costs no table.
size_t PersoonIds::Grens() const { return 2 * std::max(aantal_, verwacht_) + 65536; }

void PersoonIds::Reserveer(size_t n, uint32_t hoogste) {
  verwacht_ = std::max(verwacht_, aantal_ + n);
  // With room past the highest id: the adds after a load then find their
  // places without the table doubling under the first of them.
  if (hoogste >= dicht_.size() && hoogste < Grens())
    Groei(std::min(Grens(), size_t{hoogste} + 1 + std::max<size_t>(1024, n / 16)));
}

void PersoonIds::Groei(size_t n) {
  platform::Vergroot(dicht_, n);
  while (!ver_.empty() && ver_.begin()->first < dicht_.size()) {
    dicht_[ver_.begin()->first] = ver_.begin()->second;
    hoogsteDicht_ = std::max(hoogsteDicht_, ver_.begin()->first);
    ver_.erase(ver_.begin());
  }
}

PERSOON*& PersoonIds::Plek(uint32_t id) {
  if (id < dicht_.size()) return dicht_[id];
  const size_t grens = Grens();
  if (id < grens) {
    Groei(std::max<size_t>(size_t{id} + 1, std::min(grens, 2 * dicht_.size())));
    return dicht_[id];
  }
  return ver_[id];
}

void PersoonIds::Zet(uint32_t id, PERSOON* p) {
  PERSOON*& plek = Plek(id);
  if (plek) ouder_.emplace(id, plek);
  plek = p;
  if (id < dicht_.size()) hoogsteDicht_ = std::max(hoogsteDicht_, id);
  ++aantal_;
}

PERSOON* PersoonIds::Nieuwste(uint32_t id) const {
  if (id < dicht_.size()) return dicht_[id];
  const auto it = ver_.find(id);
  return it == ver_.end() ? nullptr : it->second;
}

bool PersoonIds::Heeft(uint32_t id, const PERSOON* p) const {
  if (!p) return false;
  const PERSOON* nieuwste = Nieuwste(id);
  if (!nieuwste) return false;
  if (nieuwste == p) return true;
  const auto [begin, eind] = ouder_.equal_range(id);
  return std::any_of(begin, eind, [p](const auto& e) { return e.second == p; });
}

bool PersoonIds::Haal(uint32_t id, const PERSOON* p) {
  PERSOON* nieuwste = Nieuwste(id);
  if (!nieuwste || !p) return false;
  const auto [begin, eind] = ouder_.equal_range(id);
  if (nieuwste != p) {
    const auto it = std::find_if(begin, eind, [p](const auto& e) { return e.second == p; });
    if (it == eind) return false;
    ouder_.erase(it);
    --aantal_;
    return true;
  }
  // The newest goes: the one before it becomes the newest.
  PERSOON* volgende = nullptr;
  if (begin != eind) {
    const auto vorige = std::prev(eind);
    volgende = vorige->second;
    ouder_.erase(vorige);
  }
  if (id < dicht_.size()) {
    dicht_[id] = volgende;
    while (hoogsteDicht_ > 0 && !dicht_[hoogsteDicht_]) --hoogsteDicht_;
  } else if (volgende) {
    ver_[id] = volgende;
  } else {
    ver_.erase(id);
  }
  --aantal_;
  return true;
}

uint32_t PersoonIds::Hoogste() const { return ver_.empty() ? hoogsteDicht_ : ver_.rbegin()->first; }

void PersoonIds::Clear() {
  dicht_ = {};
  ver_.clear();
  ouder_.clear();
  aantal_ = 0;
  verwacht_ = 0;
  hoogsteDicht_ = 0;
}
