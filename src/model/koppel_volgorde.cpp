// The member order of group lists.
#include <deque>
#include <string>

#include "app/datum.h"
#include "app/tekst_compare.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/koppel_lijst.h"

namespace {

int Teksten(const Stamboom* boom, int pool, uint32_t a, uint32_t b) {
  std::deque<std::string> reserve;
  const char* ta = PoolCTekst(boom, pool, a, true, reserve);
  const char* tb = PoolCTekst(boom, pool, b, true, reserve);
  // Only the sign of the low 16 bits counts, as the list was always sorted.
  return static_cast<int16_t>(CompareTextNull(ta, tb) & 0xFFFF);
}

}  // namespace

bool Koppel::ComparePersonen(const Stamboom* boom, uint32_t a, uint32_t b) {
  if (!boom) return a < b;
  const PERSOON_REC ra = boom->Personen().GetPersoon(a);
  const PERSOON_REC rb = boom->Personen().GetPersoon(b);
  const PERSOON& pa = ra.persoon;
  const PERSOON& pb = rb.persoon;
  if (int c = Teksten(boom, kPoolAchternaam, pa.surname, pb.surname)) return c < 0;
  if (int c = Teksten(boom, kPoolVoorvoegsel, pa.prefix, pb.prefix)) return c < 0;
  if (int c = Teksten(boom, kPoolVoornaam, pa.givenNames != 0 ? pa.givenNames : pa.callName,
                      pb.givenNames != 0 ? pb.givenNames : pb.callName)) {
    return c < 0;
  }
  const auto geboren = [](const PERSOON& p) {
    return Datum(p.birthDate != 0 ? p.birthDate : p.baptismDate);
  };
  if (int c = CompareDatum(geboren(pa), geboren(pb))) return c < 0;
  if (pa.birthTime != pb.birthTime) {
    return static_cast<int32_t>(pa.birthTime) < static_cast<int32_t>(pb.birthTime);
  }
  const auto overleden = [](const PERSOON& p) {
    return Datum(p.deathDate != 0 ? p.deathDate : p.burialDate);
  };
  if (int c = CompareDatum(overleden(pa), overleden(pb))) return c < 0;
  return a < b;
}
