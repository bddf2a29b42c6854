#include "frames/personenlijst_zoeken.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <deque>
#include <optional>

#include "app/datum_parser.h"
#include "app/tekst_compare.h"
#include "app/translate.h"
#include "frames/personenlijst_kolommen.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/text_pools.h"

namespace {

// The pool of a key's texts; -1 for keys that hold no text.
int PoolVanSleutel(int32_t sleutel) {
  switch (sleutel) {
    case kKolTussenvoegsel + 1:
      return kPoolVoorvoegsel;
    case kKolAchternaam + 1:
      return kPoolAchternaam;
    case kKolVoornaam + 1:
    case kKolRoepnaam + 1:
      return kPoolVoornaam;
    case kKolGeboorteplaats + 1:
    case kKolOverlijdensplaats + 1:
      return kPoolPlaats;
    case kKolCode + 1:
      return kPoolCode;
    default:
      return -1;
  }
}

// The text field of the person that a key of a pool compares.
uint32_t* TekstVeld(PERSOON& p, int32_t sleutel) {
  switch (sleutel) {
    case kKolTussenvoegsel + 1:
      return &p.prefix;
    case kKolAchternaam + 1:
      return &p.surname;
    case kKolVoornaam + 1:
      return &p.givenNames;
    case kKolRoepnaam + 1:
      return &p.callName;
    case kKolGeboorteplaats + 1:
      return &p.birthPlace;
    case kKolOverlijdensplaats + 1:
      return &p.deathPlace;
    case kKolCode + 1:
      return &p.code;
    default:
      return nullptr;
  }
}

uint32_t* DatumVeld(PERSOON& p, int32_t sleutel) {
  switch (sleutel) {
    case kKolGeboren + 1:
      return &p.birthDate;
    case kKolDoopdatum + 1:
      return &p.baptismDate;
    case kKolOverleden + 1:
      return &p.deathDate;
    case kKolBegraafdatum + 1:
      return &p.burialDate;
    case kKolGewijzigd + 1:
      return &p.changeDate;
    default:
      return nullptr;
  }
}

std::optional<int64_t> Geheel(const std::string& tekst) {
  int64_t waarde = 0;
  const char* eind = tekst.data() + tekst.size();
  const auto [p, fout] = std::from_chars(tekst.data(), eind, waarde);
  if (fout != std::errc() || p != eind) return std::nullopt;
  return waarde;
}

// The id of the text a key compares for a person; places fall back to the
// baptism or burial place, as the sort does.
uint32_t WaardeId(const PERSOON& p, int32_t sleutel) {
  switch (sleutel) {
    case kKolGeboorteplaats + 1:
      return p.birthPlace != 0 ? p.birthPlace : p.baptismPlace;
    case kKolOverlijdensplaats + 1:
      return p.deathPlace != 0 ? p.deathPlace : p.burialPlace;
    default: {
      const uint32_t* veld = TekstVeld(const_cast<PERSOON&>(p), sleutel);
      return veld ? *veld : 0;
    }
  }
}

const char* TelLabel(int32_t sleutel) {
  switch (sleutel) {
    case kKolTussenvoegsel + 1:
      return "Aantal met tussenvoegsel";
    case kKolAchternaam + 1:
      return "Aantal met naam";
    case kKolVoornaam + 1:
      return "Aantal met voornaam";
    case kKolRoepnaam + 1:
      return "Aantal met roepnaam";
    case kKolGeboorteplaats + 1:
      return "Aantal geboren in";
    case kKolOverlijdensplaats + 1:
      return "Aantal overleden in";
    case kKolCode + 1:
      return "Aantal met code";
    default:
      return nullptr;
  }
}

// Whether the list's order puts the persons of one value of this key
// together, as equal by CompareTextNull: the key sorts first, and by that
// comparison.
bool GegroepeerdOp(const Stamboom& boom, const PersonenFilter& lijst, int32_t sleutel) {
  if (lijst.Sortering().sleutels[0] != static_cast<uint32_t>(sleutel)) return false;
  switch (sleutel) {
    case kKolTussenvoegsel + 1:
    case kKolAchternaam + 1: {
      // A pool of its own case compares names without their blanks.
      const TxtFile* pool = ZoekPool(boom, sleutel);
      return pool != nullptr && !pool->case_sensitive();
    }
    case kKolVoornaam + 1:
    case kKolRoepnaam + 1:
    case kKolGeboorteplaats + 1:
    case kKolOverlijdensplaats + 1:
      return true;
    default:  // a code sorts by its number first
      return false;
  }
}

}  // namespace

std::vector<ZoekveldPlaats> ZoekveldPlaatsen(const VOORKEUR_REC& v, int linkerKolom) {
  return ZoekveldPlaatsen(v, linkerKolom, v.Sorteersleutels);
}

std::vector<ZoekveldPlaats> ZoekveldPlaatsen(const VOORKEUR_REC& v, int linkerKolom,
                                             const int32_t* sleutels) {
  std::vector<ZoekveldPlaats> plaatsen;
  for (int j = 0; j < kAantalPersonenKolommen && sleutels[j] != 0; ++j) {
    const int32_t sleutel = sleutels[j];
    const int soort = sleutel - 1;
    if (soort == kKolGeslacht || soort == kKolSymbolen || soort == kKolGeneratie) continue;
    for (int positie = std::max(0, linkerKolom); positie < kAantalPersonenKolommen; ++positie) {
      if (KolomSoortOp(v, positie) == soort) {
        plaatsen.push_back({sleutel, positie});
        break;
      }
    }
  }
  return plaatsen;
}

TxtFile* ZoekPool(const Stamboom& boom, int32_t sleutel) {
  const int pool = PoolVanSleutel(sleutel);
  return pool < 0 ? nullptr : boom.Pool(PoolSlot(pool));
}

ZoekPersoon MaakZoekPersoon(const Stamboom& boom, const std::vector<ZoekTekst>& teksten) {
  ZoekPersoon z;
  PERSOON& probe = z.persoon;
  probe.burialKind = 0;  // every field empty, the sex unknown
  for (size_t i = 0; i < teksten.size(); ++i) {
    const ZoekTekst& t = teksten[i];
    if (uint32_t* veld = TekstVeld(probe, t.sleutel)) {
      const TxtFile* pool = ZoekPool(boom, t.sleutel);
      *veld = pool && !t.tekst.empty() ? pool->FindId(t.tekst) : 0;
      if (*veld == 0 && pool && !t.tekst.empty() && pool->count() > 0) {
        // Past the last text: an empty value would sort first.
        if (i == 0) z.voorbijEinde = true;
        pool->GetRow(pool->count() - 1, veld, nullptr);
      }
    } else if (uint32_t* datum = DatumVeld(probe, t.sleutel)) {
      *datum = TekstToDatum(t.tekst).GetWaarde();
    } else if (t.sleutel == kKolIntern + 1 || t.sleutel == kKolMatch + 1) {
      if (t.tekst.empty()) continue;
      const std::optional<int64_t> getal = Geheel(t.tekst);
      if (!getal || *getal < 0 || *getal >= INT32_MAX) {
        z.cijferFout = true;
        continue;
      }
      if (t.sleutel == kKolIntern + 1) {
        probe.id = static_cast<uint32_t>(*getal);
      } else {
        probe.matchCount = static_cast<int32_t>(*getal + 1);
      }
    }
  }
  return z;
}

size_t ZoekPositie(const PersonenFilter& lijst, const ZoekPersoon& probe) {
  if (lijst.empty()) return 0;
  if (probe.voorbijEinde) return lijst.size() - 1;
  return std::min(lijst.LowerBound(probe.persoon), lijst.size() - 1);
}

std::string ZoekTelling(Stamboom& boom, size_t positie, int32_t sleutel) {
  return ZoekTelling(boom, boom.Personen().Zichtbaar(), positie, sleutel);
}

std::string ZoekTelling(Stamboom& boom, const PersonenFilter& lijst, size_t positie,
                        int32_t sleutel) {
  if (positie >= lijst.size()) return {};
  const bool totEinde = sleutel == kKolUitzoeken + 1 || sleutel == kKolMatch + 1;
  const char* label = TelLabel(sleutel);
  if (!label && !totEinde) return {};
  if (totEinde) return ": " + std::to_string(lijst.size() - positie);

  const int pool = PoolVanSleutel(sleutel);
  const bool plaats = pool == kPoolPlaats;
  const uint32_t gevonden = WaardeId(*lijst[positie], sleutel);
  std::deque<std::string> reserve;
  const char* waarde = PoolCTekst(&boom, pool, gevonden, true, reserve);
  std::string tekst = TranslateTekst(label) + " " + (waarde ? waarde : "");

  // Whether the person at i belongs to the run that starts at positie.
  auto telt = [&](size_t i) {
    const uint32_t id = WaardeId(*lijst[i], sleutel);
    // A person without a place counts with the places; without a name it
    // ends the run.
    if (id == 0) return plaats;
    if (id == gevonden) return true;
    const char* ander = PoolCTekst(&boom, pool, id, true, reserve);
    return waarde != nullptr && ander != nullptr && CompareTextNull(waarde, ander) == 0;
  };
  size_t einde = positie;
  if (!GegroepeerdOp(boom, lijst, sleutel)) {
    while (einde < lijst.size() && telt(einde)) ++einde;
  } else if (telt(positie)) {
    // Equal values stand together: the end of a run of a common name in a
    // large tree is found by leaps and halving, not person by person.
    size_t binnen = positie;
    size_t stap = 1;
    while (stap < lijst.size() - binnen && telt(binnen + stap)) {
      binnen += stap;
      stap *= 2;
    }
    einde = std::min(lijst.size(), binnen + stap);
    while (binnen + 1 < einde) {
      const size_t midden = binnen + (einde - binnen) / 2;
      if (telt(midden)) {
        binnen = midden;
      } else {
        einde = midden;
      }
    }
  }
  const size_t aantal = einde - positie;
  if (aantal > 0) tekst += ": " + std::to_string(aantal);
  return tekst;
}
