// The member order of group lists, on the stored person records: a filtered
// copy may mask a name, and a list sorted on masked names cannot be
// searched once the filter changes.
#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>

#include "app/datum.h"
#include "app/tekst_compare.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"

namespace {

// Cutting to 16 bits makes a result of 65536 count as equal. TekstRang::Rangschik cuts in the same
// way, and the two have to agree for ComparePersonen and SorteerPersonen to give one order.
int Teksten(const Stamboom* boom, int pool, uint32_t a, uint32_t b) {
  std::deque<std::string> reserve;
  const char* ta = PoolCTekst(boom, pool, a, true, reserve);
  const char* tb = PoolCTekst(boom, pool, b, true, reserve);
  // Only the sign of the low 16 bits counts, as the list was always sorted.
  return static_cast<int16_t>(CompareTextNull(ta, tb) & 0xFFFF);
}

// The call name stands in when there are no given names. Both the comparison and the sort take
// their keys through these helpers, so the fallbacks are the same in each.
uint32_t Voornaam(const PERSOON& p) { return p.givenNames != 0 ? p.givenNames : p.callName; }
Datum Geboren(const PERSOON& p) { return Datum(p.birthDate != 0 ? p.birthDate : p.baptismDate); }
Datum Overleden(const PERSOON& p) { return Datum(p.deathDate != 0 ? p.deathDate : p.burialDate); }

// An id without a person gives an empty record instead of null, so it still has a fixed place,
// decided in the end by its id. The static object keeps the returned reference valid. boom must
// not be null; both callers test that first.
const PERSOON& Opgeslagen(const Stamboom* boom, uint32_t id) {
  static const PERSOON kLeeg{};
  const PERSOON* p = boom->Personen().FindPersoon(id);
  return p != nullptr ? *p : kLeeg;
}

// The texts of one pool ranked once: equal texts share a rank, so that
// persons sort on numbers instead of on texts.
class TekstRang {
 public:
  TekstRang(const Stamboom* boom, int pool) : boom_(boom), pool_(pool) {}
  // An id that is already there is left alone, so a text shared by many persons is ranked once.
  // All ids have to be taken before Rangschik runs.
  void Neem(uint32_t id) { rang_.emplace(id, 0); }
  void Rangschik() {
    std::vector<uint32_t> ids;
    ids.reserve(rang_.size());
    for (const auto& [id, r] : rang_) ids.push_back(id);
    std::deque<std::string> reserve;
    std::vector<const char*> tekst;
    // The map gives its ids in no fixed order; after this the texts are fetched in id order.
    std::sort(ids.begin(), ids.end());
    tekst.reserve(ids.size());
    for (uint32_t id : ids) tekst.push_back(PoolCTekst(boom_, pool_, id, true, reserve));
    // Holds positions in ids and tekst, so that those two stay aligned while only the positions
    // are sorted.
    std::vector<size_t> volgorde(ids.size());
    for (size_t i = 0; i < volgorde.size(); ++i) volgorde[i] = i;
    const auto cmp = [&](size_t a, size_t b) {
      return static_cast<int16_t>(CompareTextNull(tekst[a], tekst[b]) & 0xFFFF);
    };
    std::sort(volgorde.begin(), volgorde.end(), [&](size_t a, size_t b) { return cmp(a, b) < 0; });
    uint32_t r = 0;
    for (size_t i = 0; i < volgorde.size(); ++i) {
      // The rank rises only where the text differs from the one before: Bakker, Bakker, Smit get
      // 0, 0, 1. If equal texts under different ids got different ranks, the sort would decide on
      // them and not reach the next key.
      if (i > 0 && cmp(volgorde[i - 1], volgorde[i]) != 0) ++r;
      rang_[ids[volgorde[i]]] = r;
    }
  }
  // at() throws for an id that was not taken.
  uint32_t Rang(uint32_t id) const { return rang_.at(id); }

 private:
  const Stamboom* boom_;
  int pool_;
  std::unordered_map<uint32_t, uint32_t> rang_;
};

// The keys of ComparePersonen, worked out once per person and in the order in which they count.
struct VolgordeSleutel {
  uint32_t achternaam;
  uint32_t voorvoegsel;
  uint32_t voornaam;
  Datum geboren;
  int32_t tijd;
  Datum overleden;
  uint32_t id;
};

}  // namespace

// Follows the same keys as SorteerPersonen. A key changed in one has to change in the other, or a
// list sorted by the one cannot be searched with the other.
bool Koppel::ComparePersonen(const Stamboom* boom, uint32_t a, uint32_t b) {
  if (!boom) return a < b;
  const PERSOON& pa = Opgeslagen(boom, a);
  const PERSOON& pb = Opgeslagen(boom, b);
  if (int c = Teksten(boom, kPoolAchternaam, pa.surname, pb.surname)) return c < 0;
  if (int c = Teksten(boom, kPoolVoorvoegsel, pa.prefix, pb.prefix)) return c < 0;
  if (int c = Teksten(boom, kPoolVoornaam, Voornaam(pa), Voornaam(pb))) return c < 0;
  if (int c = CompareDatum(Geboren(pa), Geboren(pb))) return c < 0;
  if (pa.birthTime != pb.birthTime) {
    // Times compare as signed numbers, so a stored 0xFFFFFFFF would count as -1 and come before 0.
    // The sort key casts in the same way.
    return static_cast<int32_t>(pa.birthTime) < static_cast<int32_t>(pb.birthTime);
  }
  if (int c = CompareDatum(Overleden(pa), Overleden(pb))) return c < 0;
  return a < b;
}

void Koppel::SorteerPersonen(const Stamboom* boom, std::vector<uint32_t>& ids) {
  if (!boom) {
    std::sort(ids.begin(), ids.end());
    return;
  }
  // Ranking needs all texts of a pool together, hence two passes over ids: the first collects the
  // text ids, the second builds the keys from the finished ranks.
  TekstRang achternamen(boom, kPoolAchternaam);
  TekstRang voorvoegsels(boom, kPoolVoorvoegsel);
  TekstRang voornamen(boom, kPoolVoornaam);
  for (uint32_t id : ids) {
    const PERSOON& p = Opgeslagen(boom, id);
    achternamen.Neem(p.surname);
    voorvoegsels.Neem(p.prefix);
    voornamen.Neem(Voornaam(p));
  }
  achternamen.Rangschik();
  voorvoegsels.Rangschik();
  voornamen.Rangschik();
  std::vector<VolgordeSleutel> sleutels;
  sleutels.reserve(ids.size());
  for (uint32_t id : ids) {
    const PERSOON& p = Opgeslagen(boom, id);
    sleutels.push_back({achternamen.Rang(p.surname), voorvoegsels.Rang(p.prefix),
                        voornamen.Rang(Voornaam(p)), Geboren(p), static_cast<int32_t>(p.birthTime),
                        Overleden(p), id});
  }
  std::sort(sleutels.begin(), sleutels.end(),
            [](const VolgordeSleutel& a, const VolgordeSleutel& b) {
              if (a.achternaam != b.achternaam) return a.achternaam < b.achternaam;
              if (a.voorvoegsel != b.voorvoegsel) return a.voorvoegsel < b.voorvoegsel;
              if (a.voornaam != b.voornaam) return a.voornaam < b.voornaam;
              if (int c = CompareDatum(a.geboren, b.geboren)) return c < 0;
              if (a.tijd != b.tijd) return a.tijd < b.tijd;
              if (int c = CompareDatum(a.overleden, b.overleden)) return c < 0;
              return a.id < b.id;
            });
  // There is one key per element, duplicates included, so both lists have the same length.
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = sleutels[i].id;
}
