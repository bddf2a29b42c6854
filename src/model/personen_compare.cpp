// The person comparator and its sort keys.
#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <utility>

#include "app/datum.h"
#include "app/tekst_compare.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/persoon_helpers.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "platform/large_memory.h"
#include "platform/thread.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

enum Sleutel : uint32_t {
  kVoorvoegsel = 1,
  kAchternaam = 2,
  kVoornamen = 3,
  kRoepnaam = 4,
  kGeboortedatum = 5,
  kGeboorteplaats = 6,
  kOverlijdensdatum = 8,
  kOverlijdensplaats = 9,
  kUitzoekpunten = 11,
  kGeslacht = 12,
  kCode = 13,
  kLaatsteWijziging = 15,
  kPersoonId = 16,
  kGeneraties = 18,
  kMatches = 19,
};

using record_indexes::Cmp;

int CmpDatum(uint32_t a, uint32_t b) { return CompareDatum(Datum(a), Datum(b)); }

// Blank-free for a pool opened case-sensitive, else case-insensitive.
int CmpNaam(const Stamboom& boom, int pool, const char* a, const char* b) {
  const TxtFile* p = boom.Pool(PoolSlot(pool));
  return p && p->case_sensitive() ? CompareTekstZonderSpaties(a, b) : Teken(CompareTextNull(a, b));
}

// The research points in their order: points 1-3, then birth, relation,
// children, death.
uint8_t Uitzoekbit(const PERSOON& p, int i) {
  if (i < 3) return static_cast<uint8_t>((p.flagsB >> i) & 1u);
  return static_cast<uint8_t>((p.flagsA >> (i + 1)) & 1u);
}

// At most this many leading digits make the number of a code.
constexpr size_t kMaxCodeCijfers = 255;

// The number of the leading digits (saturating at all bits set, the value
// of a code without digits) and the rest of the text after them.
void LeesCode(const char* code, uint32_t& nummer, const char*& rest) {
  size_t n = 0;
  uint64_t waarde = 0;
  while (n < kMaxCodeCijfers && code[n] >= '0' && code[n] <= '9') {
    waarde = std::min<uint64_t>(waarde * 10 + static_cast<uint64_t>(code[n] - '0'), 0xFFFFFFFFu);
    ++n;
  }
  nummer = n == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(waarde);
  rest = code + n;
}

}  // namespace

bool PersonenSortering::HeeftSleutel(uint32_t code) const {
  for (uint32_t k : sleutels) {
    if (k == 0) return false;
    if (k == code) return true;
  }
  return false;
}

PersonenSortering SorteringUitConfiguratie() {
  PersonenSortering s;
  // The person list never lets the last key go: an empty list means the
  // settings were not read, and the keys of new settings hold.
  if (Configuratie.Voorkeur.Sorteersleutels[0] == 0) return s;
  for (size_t i = 0; i < kAantalSorteersleutels; ++i) {
    s.sleutels[i] = static_cast<uint32_t>(Configuratie.Voorkeur.Sorteersleutels[i]);
  }
  s.sorteerGeneraties = Configuratie.Voorkeur.SorteerGeneraties;
  return s;
}

void PersoonVergelijker::VernieuwGeneraties() {
  if (!sortering_.HeeftSleutel(kGeneraties)) {
    generaties_.Clear();
    return;
  }
  const int64_t diepte = static_cast<int64_t>(sortering_.sorteerGeneraties) + 1;
  generaties_.Bereken(boom_.koppelingen, diepte <= 0 ? 0u : static_cast<uint32_t>(diepte));
}

PersoonVergelijker::Sleutels PersoonVergelijker::Lees(const PERSOON& p,
                                                      std::deque<std::string>& reserve) const {
  Sleutels s;
  s.rec = const_cast<PERSOON*>(&p);
  s.id = p.id;
  auto tekst = [&](int pool, uint32_t id) { return PoolCTekst(&boom_, pool, id, true, reserve); };
  for (uint32_t k : sortering_.sleutels) {
    if (k == 0) break;
    switch (k) {
      case kVoorvoegsel:
        s.voorvoegsel = tekst(kPoolVoorvoegsel, p.prefix);
        break;
      case kAchternaam:
        s.achternaam = tekst(kPoolAchternaam, p.surname);
        break;
      case kVoornamen:
        s.voornamen = tekst(kPoolVoornaam, p.givenNames);
        break;
      case kRoepnaam:
        s.roepnaam = tekst(kPoolVoornaam, p.callName);
        break;
      case kGeboorteplaats:
        s.geboorteplaats = tekst(kPoolPlaats, p.birthPlace != 0 ? p.birthPlace : p.baptismPlace);
        break;
      case kOverlijdensplaats:
        s.overlijdensplaats = tekst(kPoolPlaats, p.deathPlace != 0 ? p.deathPlace : p.burialPlace);
        break;
      case kCode: {
        const char* code = tekst(kPoolCode, p.code);
        s.heeftCode = code != nullptr && *code != '\0';
        if (s.heeftCode) LeesCode(code, s.codeNummer, s.codeRest);
        break;
      }
      case kGeneraties:
        s.generaties = generaties_.Van(p.id);
        break;
      default:
        break;
    }
  }
  return s;
}

int16_t PersoonVergelijker::Compare(const Sleutels& sa, const Sleutels& sb) const {
  const PERSOON& a = *sa.rec;
  const PERSOON& b = *sb.rec;
  for (size_t i = 0; i < kAantalSorteersleutels; ++i) {
    const uint32_t k = sortering_.sleutels[i];
    if (k == 0) break;
    int c = 0;
    switch (k) {
      case kVoorvoegsel:
        c = CmpNaam(boom_, kPoolVoorvoegsel, sa.voorvoegsel, sb.voorvoegsel);
        break;
      case kAchternaam:
        c = CmpNaam(boom_, kPoolAchternaam, sa.achternaam, sb.achternaam);
        break;
      case kVoornamen:
        c = CompareTextNull(sa.voornamen, sb.voornamen);
        break;
      case kRoepnaam:
        c = CompareTextNull(sa.roepnaam, sb.roepnaam);
        break;
      case kGeboortedatum:
        c = CompareDatum(GetGeboortedatum(*sa.rec), GetGeboortedatum(*sb.rec));
        if (c == 0) c = Cmp(static_cast<int32_t>(a.birthTime), static_cast<int32_t>(b.birthTime));
        break;
      case kGeboorteplaats:
        c = CompareTextNull(sa.geboorteplaats, sb.geboorteplaats);
        break;
      case kOverlijdensdatum:
        c = CompareDatum(GetOverlijdensdatum(*sa.rec), GetOverlijdensdatum(*sb.rec));
        if (c == 0) c = Cmp(a.Overleden(), b.Overleden());
        break;
      case kOverlijdensplaats:
        c = CompareTextNull(sa.overlijdensplaats, sb.overlijdensplaats);
        if (c == 0) c = Cmp(a.Overleden(), b.Overleden());
        break;
      case kUitzoekpunten:
        for (int bit = 0; bit < 7 && c == 0; ++bit) c = Cmp(Uitzoekbit(b, bit), Uitzoekbit(a, bit));
        break;
      case kGeslacht:
        c = Cmp(a.sex, b.sex);
        break;
      case kCode:
        if (sa.heeftCode != sb.heeftCode) {
          // The first key puts persons with a code first, any later key last.
          c = (sa.heeftCode == (i == 0)) ? -1 : 1;
        } else if (sa.heeftCode) {
          c = Cmp(sa.codeNummer, sb.codeNummer);
          if (c == 0) c = CompareTextNull(sa.codeRest, sb.codeRest);
        }
        break;
      case kLaatsteWijziging: {
        const bool wa = a.changeDate != 0;
        const bool wb = b.changeDate != 0;
        c = CmpDatum(wa ? a.changeDate : a.entryDate, wb ? b.changeDate : b.entryDate);
        if (c == 0) {
          c = Cmp(static_cast<int32_t>(wa ? a.changeTime : a.entryTime),
                  static_cast<int32_t>(wb ? b.changeTime : b.entryTime));
        }
        break;
      }
      case kPersoonId:
        c = Cmp(sa.id, sb.id);
        break;
      case kGeneraties:
        c = Cmp(sa.generaties.koppelingen, sb.generaties.koppelingen);
        if (c == 0) c = Cmp(sa.generaties.voorgeslacht, sb.generaties.voorgeslacht);
        if (c == 0) c = Cmp(sa.generaties.nageslacht, sb.generaties.nageslacht);
        break;
      case kMatches:
        c = Cmp(b.matchCount, a.matchCount);
        break;
      default:
        break;
    }
    if (c != 0) return static_cast<int16_t>(Teken(c));
  }
  return static_cast<int16_t>(Cmp(sa.id, sb.id));
}

int16_t PersoonVergelijker::Compare(const PERSOON& a, const PERSOON& b) const {
  std::deque<std::string> reserve;
  return Compare(Lees(a, reserve), Lees(b, reserve));
}

// The sort on ranks. Comparing two persons looks up and compares their name
// texts; a sort of n persons does that n log n times. Here every distinct
// value of a key (a name text, a place, a code, a date) is compared only
// with the other values of that key, once per sort, and gets its rank
// there; the persons then sort on a few small integers each. The order is
// Compare's, key by key; Compare stays the rule for single inserts and
// searches.

namespace {

// Replaces every value by its rank among the distinct values: sleutelVan
// gives each distinct value its comparison form once, vergelijk orders two
// forms (negative, 0, positive); values that compare equal share a rank.
template <class SleutelVan, class Vergelijk>
void Rangschik(std::vector<uint32_t>& waarden, SleutelVan sleutelVan, Vergelijk vergelijk) {
  if (waarden.empty()) return;
  const uint32_t hoogste = *std::max_element(waarden.begin(), waarden.end());
  // Pool ids are dense: a table over them spares sorting the values.
  const bool tabel = hoogste <= 2 * waarden.size() + 65536;
  std::vector<uint32_t> plaats;
  std::vector<uint32_t> uniek;
  if (tabel) {
    plaats.assign(static_cast<size_t>(hoogste) + 1, 0);
    for (uint32_t w : waarden) plaats[w] = 1;
    for (uint32_t w = 0; w <= hoogste; ++w) {
      if (plaats[w]) uniek.push_back(w);
      if (w == hoogste) break;
    }
  } else {
    uniek = waarden;
    std::sort(uniek.begin(), uniek.end());
    uniek.erase(std::unique(uniek.begin(), uniek.end()), uniek.end());
  }
  using Sleutel = decltype(sleutelVan(uint32_t{}));
  std::vector<Sleutel> sleutels;
  sleutels.reserve(uniek.size());
  for (uint32_t w : uniek) sleutels.push_back(sleutelVan(w));
  std::vector<uint32_t> volgorde(uniek.size());
  std::iota(volgorde.begin(), volgorde.end(), 0u);
  std::sort(volgorde.begin(), volgorde.end(),
            [&](uint32_t a, uint32_t b) { return vergelijk(sleutels[a], sleutels[b]) < 0; });
  std::vector<uint32_t> rang(uniek.size());
  uint32_t r = 0;
  for (size_t i = 0; i < volgorde.size(); ++i) {
    if (i > 0 && vergelijk(sleutels[volgorde[i - 1]], sleutels[volgorde[i]]) != 0) ++r;
    rang[volgorde[i]] = r;
  }
  if (tabel) {
    for (size_t i = 0; i < uniek.size(); ++i) plaats[uniek[i]] = rang[i];
    for (uint32_t& w : waarden) w = plaats[w];
  } else {
    for (uint32_t& w : waarden) {
      w = rang[static_cast<size_t>(std::lower_bound(uniek.begin(), uniek.end(), w) -
                                   uniek.begin())];
    }
  }
}

// A signed number as an unsigned word of the same order.
uint32_t Ondertekend(uint32_t w) { return w ^ 0x80000000u; }

// The research points as one word, the order of the comparator: points
// 1-3, then birth, relation, children, death, a set point first.
uint32_t Uitzoekwoord(const PERSOON& p) {
  uint32_t bits = 0;
  for (int i = 0; i < 7; ++i) {
    const uint32_t bit = i < 3 ? (p.flagsB >> i) & 1u : (p.flagsA >> (i + 1)) & 1u;
    bits |= bit << (6 - i);
  }
  return 127u - bits;
}

struct Code {
  bool heeft = false;
  uint32_t nummer = 0;
  const char* rest = nullptr;
};

struct SorteerItem {
  uint64_t sleutel;
  uint32_t pos;
};

// Sort items are written whole before they are read: a fresh array of them
// needs no clearing, only its pages.
template <class T>
struct ZonderNul : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = ZonderNul<U>;
  };
  ZonderNul() = default;
  template <class U>
  ZonderNul(const ZonderNul<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
using SorteerItems = std::vector<SorteerItem, ZonderNul<SorteerItem>>;

// Least significant digit first, 11 bits a digit, only over the bits in
// use; a digit that all items share costs no pass. Stable, so each pass
// keeps the order of the ones before.
void RadixSort(SorteerItems& items, SorteerItems& hulp, unsigned bits) {
  constexpr unsigned kDigit = 11;
  constexpr size_t kEmmers = size_t{1} << kDigit;
  const size_t n = items.size();
  const unsigned passen = (bits + kDigit - 1) / kDigit;
  if (n < 2 || passen == 0) return;
  std::vector<std::array<uint32_t, kEmmers>> tellingen(passen);
  for (auto& t : tellingen) t.fill(0);
  for (const SorteerItem& it : items) {
    for (unsigned p = 0; p < passen; ++p)
      ++tellingen[p][(it.sleutel >> (p * kDigit)) & (kEmmers - 1)];
  }
  platform::Vergroot(hulp, n);
  SorteerItem* van = items.data();
  SorteerItem* naar = hulp.data();
  for (unsigned p = 0; p < passen; ++p) {
    auto& t = tellingen[p];
    if (std::find(t.begin(), t.end(), n) != t.end()) continue;
    uint32_t som = 0;
    for (uint32_t& c : t) {
      const uint32_t c0 = c;
      c = som;
      som += c0;
    }
    const unsigned schuif = p * kDigit;
    for (size_t i = 0; i < n; ++i) {
      const SorteerItem it = van[i];
      naar[t[(it.sleutel >> schuif) & (kEmmers - 1)]++] = it;
    }
    std::swap(van, naar);
  }
  if (van != items.data()) items.swap(hulp);
}

// Arrays kept from one sort to the next: fresh ones cost page faults and
// zeroing on every sort of a large list.
struct Werkruimte {
  std::vector<std::vector<uint32_t>> woorden;
  SorteerItems items;
  SorteerItems hulp;
};

Werkruimte& Ruimte() {
  thread_local Werkruimte ruimte;
  return ruimte;
}

}  // namespace

std::vector<uint32_t> PersoonVergelijker::Volgorde(std::span<PERSOON* const> personen) const {
  const size_t n = personen.size();
  std::deque<std::string> reserve;
  // The words of every person, key after key: woorden[k][i] is word k of
  // person i; the id is the last word of all. The records lie scattered in
  // memory, so every word that comes from a record is read in one visit
  // per person (lezer); the words that are ranks are ranked after (rang).
  using Lezer = uint32_t (*)(const PERSOON&);
  struct Woord {
    Lezer lezer = nullptr;
    std::function<void(std::vector<uint32_t>&)> rang;
  };
  std::vector<Woord> plan;
  auto tekstRang = [&](int pool, Lezer idVan, bool naam) {
    const TxtFile* p = boom_.Pool(PoolSlot(pool));
    const bool zonderSpaties = naam && p && p->case_sensitive();
    plan.push_back(
        {idVan, [this, &reserve, pool, zonderSpaties](std::vector<uint32_t>& w) {
           Rangschik(
               w, [&](uint32_t id) { return PoolCTekst(&boom_, pool, id, true, reserve); },
               [zonderSpaties](const char* a, const char* b) {
                 return zonderSpaties ? CompareTekstZonderSpaties(a, b) : CompareTextNull(a, b);
               });
         }});
  };
  auto datumRang = [&](Lezer datumVan) {
    plan.push_back({datumVan, [](std::vector<uint32_t>& w) {
                      Rangschik(
                          w, [](uint32_t d) { return d; },
                          [](uint32_t a, uint32_t b) { return CompareDatum(Datum(a), Datum(b)); });
                    }});
  };
  auto veld = [&](Lezer waardeVan) { plan.push_back({waardeVan, {}}); };

  std::vector<GeneratieTelling> generaties;
  const auto generatieWoord = [&](uint32_t (*deel)(const GeneratieTelling&)) {
    plan.push_back({nullptr, [&generaties, deel](std::vector<uint32_t>& w) {
                      for (size_t i = 0; i < w.size(); ++i) w[i] = deel(generaties[i]);
                    }});
  };

  for (size_t k = 0; k < kAantalSorteersleutels; ++k) {
    const uint32_t sleutel = sortering_.sleutels[k];
    if (sleutel == 0) break;
    switch (sleutel) {
      case kVoorvoegsel:
        tekstRang(
            kPoolVoorvoegsel, [](const PERSOON& p) { return p.prefix; }, true);
        break;
      case kAchternaam:
        tekstRang(
            kPoolAchternaam, [](const PERSOON& p) { return p.surname; }, true);
        break;
      case kVoornamen:
        tekstRang(
            kPoolVoornaam, [](const PERSOON& p) { return p.givenNames; }, false);
        break;
      case kRoepnaam:
        tekstRang(
            kPoolVoornaam, [](const PERSOON& p) { return p.callName; }, false);
        break;
      case kGeboortedatum:
        datumRang([](const PERSOON& r) { return GetGeboortedatum(r).GetWaarde(); });
        veld([](const PERSOON& r) { return Ondertekend(r.birthTime); });
        break;
      case kGeboorteplaats:
        tekstRang(
            kPoolPlaats,
            [](const PERSOON& p) { return p.birthPlace != 0 ? p.birthPlace : p.baptismPlace; },
            false);
        break;
      case kOverlijdensdatum:
        datumRang([](const PERSOON& r) { return GetOverlijdensdatum(r).GetWaarde(); });
        veld([](const PERSOON& r) { return uint32_t{r.Overleden()}; });
        break;
      case kOverlijdensplaats:
        tekstRang(
            kPoolPlaats,
            [](const PERSOON& p) { return p.deathPlace != 0 ? p.deathPlace : p.burialPlace; },
            false);
        veld([](const PERSOON& r) { return uint32_t{r.Overleden()}; });
        break;
      case kUitzoekpunten:
        veld([](const PERSOON& r) { return Uitzoekwoord(r); });
        break;
      case kGeslacht:
        veld([](const PERSOON& r) { return uint32_t{r.sex}; });
        break;
      case kCode: {
        // The first key puts persons with a code first, any later key last.
        const bool zonderLaatst = k == 0;
        plan.push_back({[](const PERSOON& r) { return r.code; },
                        [this, &reserve, zonderLaatst](std::vector<uint32_t>& w) {
                          Rangschik(
                              w,
                              [&](uint32_t id) {
                                Code c;
                                const char* tekst =
                                    PoolCTekst(&boom_, kPoolCode, id, true, reserve);
                                c.heeft = tekst != nullptr && *tekst != '\0';
                                if (c.heeft) LeesCode(tekst, c.nummer, c.rest);
                                return c;
                              },
                              [zonderLaatst](const Code& a, const Code& b) {
                                if (a.heeft != b.heeft) return (a.heeft == zonderLaatst) ? -1 : 1;
                                if (!a.heeft) return 0;
                                if (a.nummer != b.nummer) return a.nummer < b.nummer ? -1 : 1;
                                return CompareTextNull(a.rest, b.rest);
                              });
                        }});
        break;
      }
      case kLaatsteWijziging:
        datumRang([](const PERSOON& r) { return r.changeDate != 0 ? r.changeDate : r.entryDate; });
        veld([](const PERSOON& r) {
          return Ondertekend(r.changeDate != 0 ? r.changeTime : r.entryTime);
        });
        break;
      case kPersoonId:
        veld([](const PERSOON& r) { return r.id; });
        break;
      case kGeneraties:
        generatieWoord([](const GeneratieTelling& g) { return g.koppelingen ? 1u : 0u; });
        generatieWoord([](const GeneratieTelling& g) { return uint32_t{g.voorgeslacht}; });
        generatieWoord([](const GeneratieTelling& g) { return uint32_t{g.nageslacht}; });
        break;
      case kMatches:
        veld([](const PERSOON& r) { return ~Ondertekend(static_cast<uint32_t>(r.matchCount)); });
        break;
      default:
        break;
    }
  }
  veld([](const PERSOON& r) { return r.id; });

  const size_t m = plan.size();
  Werkruimte& ruimte = Ruimte();
  std::vector<std::vector<uint32_t>>& woorden = ruimte.woorden;
  if (woorden.size() < m) woorden.resize(m);
  std::vector<size_t> gelezen;
  for (size_t k = 0; k < m; ++k) {
    platform::Vergroot(woorden[k], n);
    if (plan[k].lezer != nullptr) gelezen.push_back(k);
  }
  const auto lees = [&](size_t van, size_t tot) {
    for (size_t i = van; i < tot; ++i) {
      const PERSOON& p = *personen[i];
      for (size_t k : gelezen) woorden[k][i] = plan[k].lezer(p);
    }
  };
  // Threads wait on memory side by side; below this they cost more.
  platform::InDelen(n, size_t{1} << 16, lees);
  if (sortering_.HeeftSleutel(kGeneraties)) {
    generaties.reserve(n);
    for (uint32_t id : woorden[m - 1]) generaties.push_back(generaties_.Van(id));
  }
  for (size_t k = 0; k < m; ++k) {
    if (plan[k].rang) plan[k].rang(woorden[k]);
  }

  // As many leading words as fit go into one 64-bit key, each in the bits
  // its range needs; a radix sort orders the keys. Persons whose keys tie
  // are then ordered on the words left out.
  std::vector<uint32_t> laag(m, 0);
  std::vector<unsigned> breedte(m, 0);
  size_t gepakt = 0;
  unsigned bits = 0;
  for (; gepakt < m && n > 0; ++gepakt) {
    const auto [lo, hi] = std::minmax_element(woorden[gepakt].begin(), woorden[gepakt].begin() + n);
    laag[gepakt] = *lo;
    breedte[gepakt] = static_cast<unsigned>(std::bit_width(*hi - *lo));
    if (bits + breedte[gepakt] > 64) break;
    bits += breedte[gepakt];
  }
  SorteerItems& items = ruimte.items;
  platform::Vergroot(items, n);
  for (size_t i = 0; i < n; ++i) {
    uint64_t sleutel = 0;
    for (size_t k = 0; k < gepakt; ++k)
      sleutel = (sleutel << breedte[k]) | (woorden[k][i] - laag[k]);
    items[i] = {sleutel, static_cast<uint32_t>(i)};
  }
  RadixSort(items, ruimte.hulp, bits);
  if (gepakt < m) {
    const auto kleiner = [&](const SorteerItem& a, const SorteerItem& b) {
      for (size_t k = gepakt; k < m; ++k) {
        const uint32_t wa = woorden[k][a.pos];
        const uint32_t wb = woorden[k][b.pos];
        if (wa != wb) return wa < wb;
      }
      return false;
    };
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && items[j].sleutel == items[i].sleutel) ++j;
      if (j - i > 1) std::sort(items.begin() + i, items.begin() + j, kleiner);
      i = j;
    }
  }
  std::vector<uint32_t> uit;
  platform::Vergroot(uit, n);
  for (size_t i = 0; i < n; ++i) uit[i] = items[i].pos;
  return uit;
}
