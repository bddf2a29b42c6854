/*
 * Puts a related person's role and the form of a relation into Dutch words, keeps relation lists
 * in id order while they are filled, and supplies the tests that sort them. The words follow from
 * the link kind, the person's sex and the relation summary in the entry. Ondergrens serves the
 * lookup and both inserts, so these count on ascending person ids and must not be used once a list
 * is sorted otherwise. VergelijkPerelDatum may also read relation records and surname texts from
 * the tree; the other tests use the entries alone.
 */
#include "model/relatie_wording.h"

#include <algorithm>
#include <deque>

#include "app/datum.h"
#include "app/tekst_compare.h"
#include "app/translate.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/persoon_helpers.h"
#include "model/publicatie_filter.h"
#include "model/record_indexes.h"
#include "model/stamboom.h"
#include "model/verwantschap_naam.h"
#include "records/codes.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"

namespace {

using record_indexes::Cmp;

// The birth date of the entry's person, the third birth date when none.
Datum Geboorte(const PEREL& p) {
  const Datum d = GetGeboortedatum(p.persoon);
  return d.GetWaarde() != 0 ? d : Datum(p.persoon.persoon.birthDate3);
}

int CmpGeboorte(const PEREL& a, const PEREL& b) {
  // The time of birth decides between equal dates and is compared as a signed number, so a value
  // below 0 goes before 0.
  if (int c = CompareDatum(Geboorte(a), Geboorte(b))) return c;
  return Cmp(static_cast<int32_t>(a.persoon.persoon.birthTime),
             static_cast<int32_t>(b.persoon.persoon.birthTime));
}

// The relation date as stored, read with the publication filter off: the
// order of partners must not depend on what a publishing run may show.
uint32_t HuwelijkDatum(Stamboom& boom, const Koppeling& k) {
  HUWELIJK h{};
  {
    const PrivacycontroleScope zonderFilter(1);
    boom.GetHuwelijk(k.relationId, k.personA, k.personB, h);
  }
  // With civilDate 0 and churchDate set the church date counts; 0 comes back when all three are
  // empty.
  return h.civilDate != 0 ? h.civilDate : h.churchDate != 0 ? h.churchDate : h.bannsDate;
}

}  // namespace

const char* KiesWoord(uint8_t geslacht, const char* vrouw, const char* man, const char* onbekend) {
  switch (geslacht) {
    case kVrouw:
      return vrouw;
    case kMan:
      return man;
    case kGeslachtOnbekend:
      return onbekend;
    default:
      return "";
  }
}

std::string PEREL::OuderSoortTekst() const {
  // The :: picks the free function; without it the name would mean this method, which takes no
  // argument.
  const std::string mark = ::OuderSoortTekst(koppeling.subKind);
  return mark.empty() ? mark : TranslateTekst(mark) + " ";
}

std::string PEREL::RolTekst(unsigned generaties, bool metAanduiding) const {
  const uint8_t geslacht = persoon.persoon.sex;
  switch (koppeling.kind) {
    case kPartner: {
      const char* woord = relatie.vorm == kHuwelijk
                              ? KiesWoord(geslacht, "echtgenote", "echtgenoot", "partner")
                              : KiesWoord(geslacht, "partner", "partner", "partner");
      // A sex code outside the three known ones gives no word; leaving here keeps an ended
      // relation from being called a bare "ex-".
      if (*woord == '\0') return "";
      // The prefix is joined before the translation, so "ex-partner" is looked up as one text.
      return TranslateTekst((relatie.eindDatum != 0 ? std::string("ex-") : std::string()) + woord);
    }
    case kOuder:
    case 4:
    case 5: {
      std::string tekst = metAanduiding ? OuderSoortTekst() : "";
      tekst += GetGeneratieVoorvoegsel(static_cast<int>(generaties) + 1);
      const char* woord = KiesWoord(geslacht, "moeder", "vader", "ouder");
      if (*woord != '\0') tekst += TranslateTekst(woord);
      return tekst;
    }
    case kKind: {
      std::string tekst = metAanduiding ? OuderSoortTekst() : "";
      // Values 0 and 1 add nothing, so a son stays "zoon"; 2 gives "kleinzoon" and 3
      // "achterkleinzoon".
      if (generaties == 2) {
        tekst += "klein";
      } else if (generaties == 3) {
        tekst += "achterklein";
      } else if (generaties == 4) {
        tekst += "achterachterklein";
      } else if (generaties >= 5) {
        tekst = "...achterachterklein";
      }
      return tekst + KiesWoord(geslacht, "dochter", "zoon", "kind");
    }
    default:
      return "";
  }
}

// A marriage is passed on to HuwelijkTekst because its words depend on the kind of date. A
// registered partnership is worded here whatever its datumSoort; HuwelijkTekst does tell its
// notice apart.
std::string PEREL::RelatievormTekst(bool werkwoordsvorm) const {
  switch (relatie.vorm) {
    case kHuwelijk:
      return HuwelijkTekst(werkwoordsvorm);
    case kGeregistreerdPartnerschap:
      return werkwoordsvorm ? "partnerschap geregistreerd" : "geregistreerd partnerschap";
    case kSamenleven:
      return werkwoordsvorm ? "samen gaan leven" : "samenleven";
    case kOverigeRelatie:
      return "relatie";
    case kGeenRelatie:
      return "geen relatie";
    case kOnbekendeRelatievorm:
      return "onbekende relatievorm";
    default:
      return "";
  }
}

std::string PEREL::HuwelijkTekst(bool werkwoordsvorm) const {
  if (relatie.vorm == kHuwelijk) {
    switch (relatie.datumSoort) {
      case 1:
        return werkwoordsvorm ? "voor de kerk getrouwd" : "kerkelijk huwelijk";
      case 2:
        return werkwoordsvorm ? "in ondertrouw gegaan" : "ondertrouw";
      // Covers the civil date (0) and any unknown kind, so a marriage without dates still reads
      // "huwelijk".
      default:
        return werkwoordsvorm ? "getrouwd" : "huwelijk";
    }
  }
  if (relatie.vorm == kGeregistreerdPartnerschap) {
    if (relatie.datumSoort == 1) {
      return werkwoordsvorm ? "voorgenomen partnerschapsregistratie gemeld"
                            : "melding voorgenomen partnerschapsregistratie";
    }
    return werkwoordsvorm ? "partnerschap geregistreerd" : "geregistreerd partnerschap";
  }
  return "";
}

namespace {

// First position whose person id is not smaller than id. With ids 3, 5, 5, 9, asking for 5 gives
// the first 5, asking for 6 gives 9, and asking for 10 gives end().
auto Ondergrens(const std::vector<PEREL>& items, uint32_t id) {
  return std::lower_bound(items.begin(), items.end(), id,
                          [](const PEREL& e, uint32_t v) { return e.persoon.persoon.id < v; });
}

}  // namespace

bool PERSOON_RELATIE::Bevat(const PEREL& entry) const {
  const uint32_t id = entry.persoon.persoon.id;
  const auto it = Ondergrens(*this, id);
  return it != end() && it->persoon.persoon.id == id;
}

void PERSOON_RELATIE::VoegGesorteerdToe(const PEREL& entry) {
  insert(Ondergrens(*this, entry.persoon.persoon.id), entry);
}

void PERSOON_RELATIE::VoegGesorteerdToe(PEREL&& entry) {
  const auto plek = Ondergrens(*this, entry.persoon.persoon.id);
  insert(plek, std::move(entry));
}

// The kind of a alone picks the rule, so the entries of one sort must have kinds that share a
// case; otherwise a against b and b against a could follow different rules.
bool VergelijkPerelDatum(Stamboom& boom, const PEREL& a, const PEREL& b) {
  switch (a.koppeling.kind) {
    case kPartner: {
      uint32_t da = a.relatie.datum;
      uint32_t db = b.relatie.datum;
      // With the filter off the dates in the entries serve; otherwise each comparison costs two
      // reads of relation records.
      if (!GeenPrivacycontrole) {
        // The dates in the entries may be masked by the publication filter.
        da = HuwelijkDatum(boom, a.koppeling);
        db = HuwelijkDatum(boom, b.koppeling);
      }
      if (int c = CompareDatum(Datum(da), Datum(db))) return c < 0;
      return a.koppeling.relationId < b.koppeling.relationId;
    }
    case kOuder:
      if (a.koppeling.subKind != b.koppeling.subKind)
        return a.koppeling.subKind < b.koppeling.subKind;
      // Descending sex code: 2 (not recorded) goes before 1 (father), and 1 before 0 (mother).
      return a.persoon.persoon.sex > b.persoon.persoon.sex;
    case kKind:
      if (int c = CmpGeboorte(a, b)) return c < 0;
      return a.persoon.persoon.id < b.persoon.persoon.id;
    default: {
      if (int c = CmpGeboorte(a, b)) return c < 0;
      if (int c = CompareDatum(GetOverlijdensdatum(a.persoon), GetOverlijdensdatum(b.persoon))) {
        return c < 0;
      }
      // Holds texts the lookups put there until the comparison is done. A deque leaves its
      // elements in place when it grows at an end, so the first text stays valid while the second
      // is fetched.
      std::deque<std::string> reserve;
      const int c = CompareTextNull(
          PoolCTekst(&boom, kPoolAchternaam, a.persoon.persoon.surname, false, reserve),
          PoolCTekst(&boom, kPoolAchternaam, b.persoon.persoon.surname, false, reserve));
      if (c != 0) return c < 0;
      return a.persoon.persoon.id < b.persoon.persoon.id;
    }
  }
}

// Equal positions count as a tie, so a stable sort is needed where such links must keep their
// order.
bool VergelijkPerelVolgorde(const PEREL& a, const PEREL& b) {
  return a.koppeling.position < b.koppeling.position;
}

// Unlike the child order of VergelijkPerelDatum, this one does not fall back on birthDate3 when
// the birth date is empty.
bool VergelijkPerelGeboorte(const PEREL& a, const PEREL& b) {
  if (int c = CompareDatum(GetGeboortedatum(a.persoon), GetGeboortedatum(b.persoon))) return c < 0;
  if (int c = Cmp(static_cast<int32_t>(a.persoon.persoon.birthTime),
                  static_cast<int32_t>(b.persoon.persoon.birthTime))) {
    return c < 0;
  }
  return a.persoon.persoon.id < b.persoon.persoon.id;
}

bool VergelijkPerelKoppeling(const PEREL& a, const PEREL& b) {
  const Koppeling& x = a.koppeling;
  const Koppeling& y = b.koppeling;
  if (x.relationId != y.relationId) return x.relationId < y.relationId;
  if (x.kind != y.kind) return x.kind < y.kind;
  if (x.personB != y.personB) return x.personB < y.personB;
  return x.subKind < y.subKind;
}
