/*
 * Decides the order of set members and what makes two events the same. A sort key is a tag;
 * KeysVan turns the sort state into at most three keys with their directions, and each key's value
 * is read and then compared in the way its kind requires. Persons are compared pair by pair or
 * sorted as a list of indexes with the values read beforehand, and ties fall back on ids, so
 * different persons never compare equal. Events compare directly and may tie. The generation and
 * branch keys are texts built so that plain byte order gives the numbering order.
 */
#include "reports/engine/sjab_sets.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "app/tekst_case.h"
#include "app/tekst_compare.h"
#include "model/persoon_helpers.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace {

// One key of one member, read once per sort.
struct SleutelWaarde {
  bool heeft = false;  // a text key: the text exists
  // The leading number of a code, the person id or the date value, depending on the key; n2 holds
  // the birth time.
  int64_t n = 0;
  int64_t n2 = 0;
  std::string t;
};

enum class SleutelSoort { kGeen, kTekst, kCode, kGetal, kDatum, kBytes };

// Tags not listed here are no person key: they are not read when sorting and compare as equal.
SleutelSoort SoortVan(int16_t key) {
  switch (key) {
    case Tag("_SURN"):
    case Tag("_NAMESORT"):
    case Tag("_NAMEPREF"):
    case Tag("_NAMEFIRS"):
    case Tag("_NAMENICK"):
    case Tag("_BIRTPLAC"):
    case Tag("_BAPTPLAC"):
    case Tag("_DEATPLAC"):
    case Tag("_BURIPLAC"):
      return SleutelSoort::kTekst;
    case Tag("_CODE"):
      return SleutelSoort::kCode;
    case Tag("_CODEINTE"):
      return SleutelSoort::kGetal;
    case Tag("_BIRTDATE"):
    case Tag("_BAPTDATE"):
    case Tag("_DEATDATE"):
    case Tag("_RELASTAR"):
      return SleutelSoort::kDatum;
    case Tag("_DESCGENE"):
    case Tag("_DESCBRAN"):
      return SleutelSoort::kBytes;
    default:
      return SleutelSoort::kGeen;
  }
}

// False, with uit untouched, when there is no tree, no id, no pool or no text. The caller can thus
// tell a missing text from an empty one.
bool PoolTekst(const PersoonData& p, int pool, uint32_t id, bool link, std::string& uit) {
  if (!p.stamboom || id == 0) return false;
  const TxtFile* bron = p.stamboom->Pool(PoolSlot(pool));
  if (!bron) return false;
  const auto t = bron->GetText(id, nullptr, link);
  if (!t) return false;
  uit.assign(*t);
  return true;
}

SleutelWaarde Lees(const PersoonData& p, int16_t key) {
  SleutelWaarde w;
  const PERSOON& q = p.persoon;
  switch (key) {
    case Tag("_SURN"):
      w.heeft = PoolTekst(p, kPoolAchternaam, q.surname, false, w.t);
      break;
    case Tag("_NAMESORT"):
      w.heeft = PoolTekst(p, kPoolAchternaam, q.surname, true, w.t);
      break;
    case Tag("_NAMEPREF"):
      w.heeft = PoolTekst(p, kPoolVoorvoegsel, q.prefix, false, w.t);
      break;
    case Tag("_NAMEFIRS"):
      w.heeft = PoolTekst(p, kPoolVoornaam, q.givenNames, false, w.t);
      break;
    case Tag("_NAMENICK"):
      w.heeft = PoolTekst(p, kPoolVoornaam, q.callName, false, w.t);
      break;
    case Tag("_BIRTPLAC"):
      w.heeft = PoolTekst(p, kPoolPlaats, q.birthPlace, false, w.t);
      break;
    case Tag("_BAPTPLAC"):
      w.heeft = PoolTekst(p, kPoolPlaats, q.baptismPlace, false, w.t);
      break;
    case Tag("_DEATPLAC"):
      w.heeft = PoolTekst(p, kPoolPlaats, q.deathPlace, false, w.t);
      break;
    case Tag("_BURIPLAC"):
      w.heeft = PoolTekst(p, kPoolPlaats, q.burialPlace, false, w.t);
      break;
    // A code is split into its leading number and the rest: "12a" becomes 12 and "a". A code
    // without leading digits gets -1 and so comes before all numbered ones.
    case Tag("_CODE"): {
      w.heeft = PoolTekst(p, kPoolCode, q.code, false, w.t);
      if (!w.heeft) break;
      size_t i = 0;
      while (i < w.t.size() && w.t[i] >= '0' && w.t[i] <= '9') ++i;
      if (i == 0) {
        w.n = -1;
      } else {
        // Digits beyond 18 would overflow; such codes compare by the rest.
        std::from_chars(w.t.data(), w.t.data() + std::min<size_t>(i, 18), w.n);
      }
      w.t.erase(0, i);
      break;
    }
    case Tag("_CODEINTE"):
      w.n = q.id;
      break;
    case Tag("_BIRTDATE"):
      w.n = GetGeboortedatum(p).GetWaarde();
      w.n2 = q.birthTime;
      break;
    case Tag("_BAPTDATE"):
      w.n = GetDoopdatum(p).GetWaarde();
      break;
    case Tag("_DEATDATE"):
      w.n = GetOverlijdensdatum(p).GetWaarde();
      break;
    case Tag("_RELASTAR"):
      w.n = p.relatieDatum.GetWaarde();
      break;
    case Tag("_DESCGENE"):
      w.t = GeneratieSleutel(p);
      break;
    case Tag("_DESCBRAN"):
      w.t = TakSleutel(p);
      break;
    default:
      break;
  }
  return w;
}

int Teken(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int VergelijkSleutel(int16_t key, const SleutelWaarde& a, const SleutelWaarde& b) {
  switch (SoortVan(key)) {
    case SleutelSoort::kTekst:
      // A missing text goes in as null, so that the comparison can tell it from an empty one.
      return Teken(
          CompareTextNull(a.heeft ? a.t.c_str() : nullptr, b.heeft ? b.t.c_str() : nullptr));
    case SleutelSoort::kCode:
      // The number decides before the rest does: "9b" comes before "12a", where comparing text
      // would turn them round.
      if (a.n != b.n) return a.n < b.n ? -1 : 1;
      return Teken(CompareTextNull(a.t.c_str(), b.t.c_str()));
    case SleutelSoort::kGetal:
      return a.n < b.n ? -1 : (a.n > b.n ? 1 : 0);
    case SleutelSoort::kDatum: {
      const int c =
          Teken(CompareDatum(Datum(static_cast<uint32_t>(a.n)), Datum(static_cast<uint32_t>(b.n))));
      // Only birth dates have a second value: on equal dates the birth time decides.
      if (c != 0 || key != Tag("_BIRTDATE")) return c;
      return a.n2 < b.n2 ? -1 : (a.n2 > b.n2 ? 1 : 0);
    }
    case SleutelSoort::kBytes:
      return Teken(a.t.compare(b.t));
    case SleutelSoort::kGeen:
      return 0;
  }
  return 0;
}

// A missing code sorts after a present one in both directions.
bool CodeMist(int16_t key, const SleutelWaarde& a, const SleutelWaarde& b, int& c) {
  if (key != Tag("_CODE") || (a.heeft && b.heeft)) return false;
  // At least one code is missing here, so equal flags mean that both are. The callers do not
  // negate this result, which keeps missing codes last when descending too.
  c = a.heeft == b.heeft ? 0 : (a.heeft ? -1 : 1);
  return true;
}

// The keys that take part after the main one (the sort state).
int KeysVan(int16_t staat, const int16_t* keys, int16_t* uit, bool* omgekeerd, int16_t aflopend) {
  int n = 0;
  uit[n] = staat;
  omgekeerd[n++] = (aflopend & 1) != 0;
  // The second and third key count only while the current state is the main key, and the third
  // only behind a second. Direction bits 1, 2 and 4 go with keys one, two and three.
  if (staat == keys[0] && keys[1] != 0) {
    uit[n] = keys[1];
    omgekeerd[n++] = (aflopend & 2) != 0;
    if (keys[2] != 0) {
      uit[n] = keys[2];
      omgekeerd[n++] = (aflopend & 4) != 0;
    }
  }
  return n;
}

}  // namespace

std::string GeneratieSleutel(const PersoonData& p) {
  char buf[64];
  if (!p.kwartiernummer.empty()) {
    // From 40 digits on there is nothing left to pad, and the number might not fit the buffer.
    if (p.kwartiernummer.size() >= 40) return p.kwartiernummer;
    std::snprintf(buf, sizeof buf, "%40s", p.kwartiernummer.c_str());
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%03d", p.generatie);
  std::string s = buf;
  for (uint16_t b : p.pad) {
    if (b == 0) break;
    std::snprintf(buf, sizeof buf, ".%02u", static_cast<unsigned>(b));
    s += buf;
  }
  return s;
}

// Drops the generation and its dot, so the path alone decides: "01.02" comes before "01.02.01",
// and that before "01.03", which puts each person right before the descendants. Without a path the
// key is empty.
std::string TakSleutel(const PersoonData& p) {
  const std::string g = GeneratieSleutel(p);
  return g.size() > 4 ? g.substr(4) : std::string();
}

int PersoonSetRegels::Vergelijk(const PersoonData& a, const PersoonData& b, int16_t staat,
                                const int16_t* keys, int16_t aflopend) {
  if (a.persoon.id == b.persoon.id) return 0;
  int16_t k[3];
  bool om[3];
  const int n = KeysVan(staat, keys, k, om, aflopend);
  for (int i = 0; i < n; ++i) {
    const SleutelWaarde x = Lees(a, k[i]);
    const SleutelWaarde y = Lees(b, k[i]);
    int c = 0;
    if (!CodeMist(k[i], x, y, c)) {
      c = VergelijkSleutel(k[i], x, y);
      if (om[i]) c = -c;
    }
    if (c != 0) return c;
  }
  // Full ties are settled by id, so 0 is left for the same person only.
  return a.persoon.id < b.persoon.id ? -1 : 1;
}

void PersoonSetRegels::SorteerData(std::vector<uint32_t>& volgorde,
                                   const std::vector<const PersoonData*>& data, const int32_t* orde,
                                   int16_t staat, const int16_t* keys, int16_t aflopend,
                                   bool relatie) {
  int16_t k[3];
  bool om[3];
  const int n = KeysVan(staat, keys, k, om, aflopend);
  // Every key of every member is read once, not at each comparison.
  std::vector<std::array<SleutelWaarde, 3>> w(data.size());
  // volgorde holds indexes into data, and w and orde use the same indexes; only the order of the
  // indexes changes, the members stay where they are.
  for (uint32_t s : volgorde)
    for (int i = 0; i < n; ++i)
      if (SoortVan(k[i]) != SleutelSoort::kGeen) w[s][i] = Lees(*data[s], k[i]);
  // In a relation list the relation id identifies a member, as the same person can occur in
  // several relations.
  const auto id = [&](uint32_t s) {
    return relatie ? data[s]->koppeling.relationId : data[s]->persoon.id;
  };
  std::stable_sort(volgorde.begin(), volgorde.end(), [&](uint32_t a, uint32_t b) {
    const uint32_t ia = id(a);
    const uint32_t ib = id(b);
    if (ia != ib) {
      for (int i = 0; i < n; ++i) {
        int c = 0;
        if (!CodeMist(k[i], w[a][i], w[b][i], c)) {
          c = VergelijkSleutel(k[i], w[a][i], w[b][i]);
          if (om[i]) c = -c;
        }
        if (c != 0) return c < 0;
      }
      return ia < ib;
    }
    // Entries with the same id skip the keys and keep the order given in orde, then their index,
    // so the outcome is fully fixed.
    if (orde[a] != orde[b]) return orde[a] < orde[b];
    return a < b;
  });
}

// Four date bytes, lowest first, and then the text. As the date part has a fixed length, two
// events share this string only when both date and text are equal.
std::string ESetRegels::Identiteit(const HrdEvent& e) {
  std::string s(4, '\0');
  const uint32_t d = e.datum.GetWaarde();
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((d >> (8 * i)) & 0xFF);
  return s + e.tekst;
}

namespace {

// The whole text must be a number: "+5" is 5, while "12a", an empty text and a value beyond 32
// bits all count as 0.
int32_t AlsGetal(const std::string& t) {
  int32_t v = 0;
  const char* b = t.data();
  const char* e = b + t.size();
  if (b != e && *b == '+') ++b;
  const auto [p, fout] = std::from_chars(b, e, v);
  return fout == std::errc() && p == e && b != e ? v : 0;
}

int EventSleutel(const HrdEvent& a, const HrdEvent& b, int16_t key) {
  switch (key) {
    // Without a key events sort by date, and on equal dates by the bytes of their text.
    case 0: {
      if (a.datum > b.datum) return 1;
      if (a.datum < b.datum) return -1;
      return Teken(a.tekst.compare(b.tekst));
    }
    case Tag("_SORTCASE"):
      return Teken(a.tekst.compare(b.tekst));
    case Tag("_SORTNOCA"):
      return Teken(LowerCaseTekst(a.tekst).compare(LowerCaseTekst(b.tekst)));
    case Tag("_SORTNUM"): {
      const int32_t x = AlsGetal(a.tekst);
      const int32_t y = AlsGetal(b.tekst);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Tag("_SORTDATE"):
      if (a.datum > b.datum) return 1;
      if (a.datum < b.datum) return -1;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int ESetRegels::Vergelijk(const HrdEvent& a, const HrdEvent& b, int16_t staat, const int16_t* keys,
                          int16_t aflopend) {
  int16_t k[3];
  bool om[3];
  const int n = KeysVan(staat, keys, k, om, aflopend);
  for (int i = 0; i < n; ++i) {
    int c = EventSleutel(a, b, k[i]);
    if (om[i]) c = -c;
    if (c != 0) return c;
  }
  // Unlike persons, events have no id to settle a tie, so different events can compare as equal,
  // such as "a" and "A" under _SORTNOCA.
  return 0;
}
