// The person comparator and its sort keys.
#include <algorithm>

#include "app/datum.h"
#include "app/tekst_compare.h"
#include "settings/configuratie.h"
#include "model/persoon_helpers.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "records/text_pools.h"
#include "model/stamboom.h"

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

template <class T>
int Cmp(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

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

PersoonVergelijker::Sleutels PersoonVergelijker::Lees(const PERSOON_REC& rec,
                                                      std::deque<std::string>& reserve) const {
  Sleutels s;
  s.rec = const_cast<PERSOON_REC*>(&rec);
  const PERSOON& p = rec.persoon;
  s.id = p.id;
  auto tekst = [&](int pool, uint32_t id) { return PoolCTekst(&boom_, pool, id, true, reserve); };
  for (uint32_t k : sortering_.sleutels) {
    if (k == 0) break;
    switch (k) {
      case kVoorvoegsel: s.voorvoegsel = tekst(kPoolVoorvoegsel, p.prefix); break;
      case kAchternaam: s.achternaam = tekst(kPoolAchternaam, p.surname); break;
      case kVoornamen: s.voornamen = tekst(kPoolVoornaam, p.givenNames); break;
      case kRoepnaam: s.roepnaam = tekst(kPoolVoornaam, p.callName); break;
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
      case kGeneraties: s.generaties = generaties_.Van(p.id); break;
      default: break;
    }
  }
  return s;
}

int16_t PersoonVergelijker::Compare(const Sleutels& sa, const Sleutels& sb) const {
  const PERSOON& a = sa.rec->persoon;
  const PERSOON& b = sb.rec->persoon;
  for (size_t i = 0; i < kAantalSorteersleutels; ++i) {
    const uint32_t k = sortering_.sleutels[i];
    if (k == 0) break;
    int c = 0;
    switch (k) {
      case kVoorvoegsel: c = CmpNaam(boom_, kPoolVoorvoegsel, sa.voorvoegsel, sb.voorvoegsel); break;
      case kAchternaam: c = CmpNaam(boom_, kPoolAchternaam, sa.achternaam, sb.achternaam); break;
      case kVoornamen: c = CompareTextNull(sa.voornamen, sb.voornamen); break;
      case kRoepnaam: c = CompareTextNull(sa.roepnaam, sb.roepnaam); break;
      case kGeboortedatum:
        c = CompareDatum(GetGeboortedatum(*sa.rec), GetGeboortedatum(*sb.rec));
        if (c == 0) c = Cmp(static_cast<int32_t>(a.birthTime), static_cast<int32_t>(b.birthTime));
        break;
      case kGeboorteplaats: c = CompareTextNull(sa.geboorteplaats, sb.geboorteplaats); break;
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
      case kGeslacht: c = Cmp(a.sex, b.sex); break;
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
      case kPersoonId: c = Cmp(sa.id, sb.id); break;
      case kGeneraties:
        c = Cmp(sa.generaties.koppelingen, sb.generaties.koppelingen);
        if (c == 0) c = Cmp(sa.generaties.voorgeslacht, sb.generaties.voorgeslacht);
        if (c == 0) c = Cmp(sa.generaties.nageslacht, sb.generaties.nageslacht);
        break;
      case kMatches: c = Cmp(b.matchCount, a.matchCount); break;
      default: break;
    }
    if (c != 0) return static_cast<int16_t>(Teken(c));
  }
  return static_cast<int16_t>(Cmp(sa.id, sb.id));
}

int16_t PersoonVergelijker::Compare(const PERSOON_REC& a, const PERSOON_REC& b) const {
  std::deque<std::string> reserve;
  return Compare(Lees(a, reserve), Lees(b, reserve));
}
