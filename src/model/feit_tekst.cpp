/*
 * Turns a fact record into display text and puts facts and groups in order. The text functions
 * look ids up in the tree's text pools, while the period comes from the two date fields alone. The
 * comparers work as a chain in which the first key that differs decides, and a record number or
 * group id closes the chain. IsOverzichtFeit and IsOverzichtFeitGewijzigd name the same five types
 * and have to stay in step.
 */
#include "model/feit_tekst.h"

#include <cstring>
#include <deque>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/tekst_compare.h"
#include "app/translate.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

// Compares with < instead of subtracting, so that unsigned ids cannot wrap: Cmp(1u, 2u) is -1,
// where 1u - 2u would be a large positive number.
template <class T>
int16_t Cmp(T a, T b) {
  return static_cast<int16_t>(a < b ? -1 : (b < a ? 1 : 0));
}

// The array may be filled to its last byte without a closing zero, so strnlen bounds the read by
// the array's size.
std::string Postcode(const FEIT& f) {
  return std::string(f.postalCode.data(), strnlen(f.postalCode.data(), f.postalCode.size()));
}

// The year number without the before-Christ mark.
int JaarNummer(uint32_t d) { return Datum(d).JaarVeld(); }

}  // namespace

std::string FeitSoortTekst(const FEIT& feit, const Stamboom* boom) {
  if (feit.type == kFeitCategorie) return PoolTekstOfLeeg(boom, kPoolCategorie, feit.value, false);
  const std::string naam = FeitNaam(feit.type);
  return naam.empty() ? naam : TranslateTekst(naam);
}

std::string FeitPeriodeTekst(const FEIT& feit) {
  const Datum van(feit.fromDate);
  const Datum tot(feit.untilDate);
  if (feit.fromDate != 0 && feit.untilDate != 0) {
    // A period within one year shows that year once: March 1900 until May 1900 gives "1900", not
    // "1900 - 1900".
    if (JaarNummer(feit.fromDate) == JaarNummer(feit.untilDate)) return DatumJaarTekst(van);
    return DatumJaarTekst(van) + " - " + DatumJaarTekst(tot);
  }
  if (feit.fromDate != 0) return TranslateTekst("vanaf") + " " + DatumJaarTekst(van);
  if (feit.untilDate != 0) return TranslateTekst("tot") + " " + DatumJaarTekst(tot);
  return "";
}

std::string FeitWaardeTekst(const FEIT& feit, const Stamboom* boom) {
  if (!boom) return "";
  if (feit.type == kFeitAdres) {
    std::string adres;
    // Skips a field that is not filled and puts the separator before a part only when another
    // precedes it, so an address with just a place and a country has no leading comma.
    auto deel = [&](bool gegeven, const std::string& tekst) {
      if (!gegeven) return;
      if (!adres.empty()) adres += ", ";
      adres += tekst;
    };
    deel(feit.value != 0, PoolTekstOfLeeg(boom, kPoolStraat, feit.value, false));
    deel(feit.postalCode[0] != '\0', Postcode(feit));
    deel(feit.place != 0, PoolTekstOfLeeg(boom, kPoolPlaats, feit.place, false));
    deel(feit.country != 0, PoolTekstOfLeeg(boom, kPoolLand, feit.country, false));
    return adres;
  }
  if (feit.type == kFeitCategorie) return "";
  const FeitWaarde w = FeitWaardeVan(feit.type);
  if (w.pool < 0) return "";
  // The offset selects the field that holds the pool id: 52 takes occupation, 56 religion and any
  // other offset value. Types without a pool have already returned.
  const uint32_t id = w.offset == 52   ? feit.occupation
                      : w.offset == 56 ? feit.religion
                                       : feit.value;
  return PoolTekstOfLeeg(boom, w.pool, id, false);
}

std::string FeitNotitieTekst(const FEIT& feit, const Stamboom* boom) {
  return PoolTekstOfLeeg(boom, kPoolNotitie, feit.note, false);
}

bool IsOverzichtFeit(const FEIT& feit) {
  switch (feit.type) {
    case kFeitAdres:
    case kFeitBeroep:
    case kFeitReligie:
    case kFeitHeerlijkheid:
    case kFeitOpleiding:
      return true;
    default:
      return false;
  }
}

bool IsOverzichtFeitGewijzigd(const FEIT& oud, const FEIT& nieuw) {
  // The old record's type picks the fields that count besides the period. The note is compared for
  // no type, so a change in it alone gives false.
  const bool periode = oud.fromDate != nieuw.fromDate || oud.untilDate != nieuw.untilDate;
  switch (oud.type) {
    case kFeitAdres:
      // Comparing the postcodes as texts keeps bytes behind the closing zero from counting as a
      // change.
      return periode || CompareTextNull(Postcode(oud).c_str(), Postcode(nieuw).c_str()) != 0 ||
             oud.value != nieuw.value || oud.place != nieuw.place || oud.country != nieuw.country;
    case kFeitBeroep:
      return periode || oud.occupation != nieuw.occupation;
    case kFeitReligie:
      return periode || oud.religion != nieuw.religion;
    case kFeitHeerlijkheid:
    case kFeitOpleiding:
      return periode || oud.value != nieuw.value;
    default:
      return false;
  }
}

int16_t CompareFeitOpSoort(const Stamboom& boom, const FEIT& a, const FEIT& b) {
  if (int16_t c = Cmp(a.type, b.type)) return c;
  if (a.type == kFeitCategorie) {
    // Shared by both look-ups and alive until the comparison is done. A deque that grows at its
    // end leaves its earlier strings in place, so a pointer into the first would survive the
    // second call.
    std::deque<std::string> reserve;
    const int c = CompareTextNull(PoolCTekst(&boom, kPoolCategorie, a.value, true, reserve),
                                  PoolCTekst(&boom, kPoolCategorie, b.value, true, reserve));
    if (c != 0) return static_cast<int16_t>(Teken(c));
  }
  // A fact without a start sorts on its end: one that only has "until 1910" stands among those
  // that begin in 1910.
  const uint32_t beginA = a.fromDate != 0 ? a.fromDate : a.untilDate;
  const uint32_t beginB = b.fromDate != 0 ? b.fromDate : b.untilDate;
  if (int c = CompareDatum(Datum(beginA), Datum(beginB))) return static_cast<int16_t>(c);
  const Datum vandaag = DatumVandaag();
  const Datum eindA = a.untilDate != 0 ? Datum(a.untilDate) : vandaag;
  const Datum eindB = b.untilDate != 0 ? Datum(b.untilDate) : vandaag;
  if (int c = CompareDatum(eindA, eindB)) return static_cast<int16_t>(c);
  return Cmp(a.recordNr, b.recordNr);
}

// Unlike CompareFeitOpSoort this takes both dates as stored: a missing start does not borrow the
// end, and an open end does not become today.
int16_t CompareFeitOpDatum(const FEIT& a, const FEIT& b) {
  if (int c = CompareDatum(Datum(a.fromDate), Datum(b.fromDate))) return static_cast<int16_t>(c);
  if (int c = CompareDatum(Datum(a.untilDate), Datum(b.untilDate))) return static_cast<int16_t>(c);
  return Cmp(a.recordNr, b.recordNr);
}

int16_t CompareGroep(Stamboom& boom, const GROEP& a, const GROEP& b) {
  std::deque<std::string> reserve;
  const int c = CompareTextNull(PoolCTekst(&boom, kPoolGroepnaam, a.name, true, reserve),
                                PoolCTekst(&boom, kPoolGroepnaam, b.name, true, reserve));
  if (c != 0) return static_cast<int16_t>(Teken(c));
  const size_t na = boom.Groepen().Find(a.groupId).Ids().size();
  const size_t nb = boom.Groepen().Find(b.groupId).Ids().size();
  if (int16_t m = Cmp(na, nb)) return m;
  return Cmp(a.groupId, b.groupId);
}
