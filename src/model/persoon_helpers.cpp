#include "model/persoon_helpers.h"

#include <initializer_list>

#include "model/verwantschap_naam.h"
#include "records/codes.h"

namespace {

Datum EersteVan(std::initializer_list<uint32_t> datums) {
  for (uint32_t d : datums) {
    if (d != 0) return Datum(d);
  }
  return Datum();
}

// Death and burial step in only when the ordinary choice found nothing: a stillborn with just a
// burial date gets that one.
Datum MetLevenloos(const PERSOON& p, Datum gevonden) {
  if (gevonden.GetWaarde() != 0 || !p.Levenloos()) return gevonden;
  return EersteVan({p.deathDate, p.burialDate});
}

}  // namespace

void UpdateVerwantschapStatus(PERSOON_REC& p) {
  const uint64_t ka = p.lijn1.K_A;
  const uint64_t kb = p.lijn1.K_B;
  const int64_t n = p.kwartiernummer;
  // Either source is enough and the first match wins: K_A 1 with K_B 3 gives kStatusNakomeling
  // when the number is 0, but kStatusVoorouder when it is -2.
  if ((ka == 1 && kb == 1) || n == -1) {
    p.verwantschapStatus = kStatusZelf;
  } else if ((ka > 1 && kb == 1) || n <= -2) {
    p.verwantschapStatus = kStatusVoorouder;
  } else if ((ka == 1 && kb > 1) || n > 0) {
    p.verwantschapStatus = kStatusNakomeling;
  } else {
    p.verwantschapStatus = kStatusOverig;
  }
}

// Leaves the affinity and the stored kinship text alone, so GetVerwantschapTekst falls back to
// that text afterwards.
void ClearVerwantschap(PERSOON_REC& p) {
  p.lijn1 = KinCode{};
  p.lijn2 = KinCode{};
  p.kwartiernummer = 0;
  UpdateVerwantschapStatus(p);
}

void SetKwartiernummer(PERSOON_REC& p, int64_t nummer) {
  p.kwartiernummer = nummer;
  UpdateVerwantschapStatus(p);
}

std::string GeboorteTekst(const PERSOON_REC& p) {
  if (p.persoon.Levenloos()) return "levenloos geboren";
  if (p.persoon.birthDate != 0) return "geboren";
  if (p.persoon.baptismDate != 0) return "gedoopt";
  return "";
}

std::string OverlijdenTekst(const PERSOON_REC& p) {
  if (p.persoon.Levenloos() && p.persoon.birthDate == 0) return "levenloos geboren";
  if (p.persoon.deathDate != 0) return "overleden";
  return BegrafenisTekst(p);
}

std::string BegrafenisTekst(const PERSOON_REC& p) {
  if (p.persoon.burialDate == 0) return "";
  return BegrafenissoortTekst(p.persoon.burialKind);
}

std::string GetVerwantschapTekst(const PERSOON_REC& p, bool metOmschrijving, uint8_t optie) {
  if (p.lijn1.K_A == 0) return p.verwantschapTekst;
  const VerwantschapTabel& tabel = VerwantschapTabel::Instance();
  const bool tweedeLijn = p.lijn2.K_A != 0;
  return metOmschrijving ? GetVerwantschapNaamOmschrijving(tabel, p.lijn1.K_A, p.lijn1.K_B,
                                                           p.persoon.sex, tweedeLijn, optie)
                         : GetVerwantschapNaam(tabel, p.lijn1.K_A, p.lijn1.K_B, p.persoon.sex,
                                               tweedeLijn, optie);
}

int16_t GetAanverwantschap(const PERSOON_REC& p) {
  return p.lijn1.K_A != 0 ? int16_t{0} : p.aanverwantschap.waarde;
}

uint32_t GetVerwantschapGraad(const PERSOON_REC& p) {
  return p.lijn1.K_A != 0 ? p.lijn1.certainty : p.aanverwantschap.graad;
}

Datum GetGeboortedatum(const PERSOON& q) {
  return MetLevenloos(q, EersteVan({q.birthDate, q.baptismDate, q.birthDate3}));
}

Datum GetDoopdatum(const PERSOON_REC& p) {
  const PERSOON& q = p.persoon;
  return MetLevenloos(q, EersteVan({q.baptismDate, q.birthDate, q.birthDate3}));
}

Datum GetOverlijdensdatum(const PERSOON& q) {
  return EersteVan({q.deathDate, q.burialDate, q.deathDate3});
}

DatumTijd GetWijzigingsmoment(const PERSOON_REC& p) {
  const PERSOON& q = p.persoon;
  DatumTijd m;
  // changeDate alone decides, and the time comes from the same pair: a changeTime of 0 is not
  // replaced by entryTime.
  if (q.changeDate != 0) {
    m.datum = Datum(q.changeDate);
    m.tijd = TijdMsToTijd(q.changeTime);
  } else {
    m.datum = Datum(q.entryDate);
    m.tijd = TijdMsToTijd(q.entryTime);
  }
  return m;
}
