/*
 * Decides whether a person may be published and, on request, masks the record in place.
 * EvalueerPublicatie tries its rules in a fixed order: the switch, consent, exclusion, then death,
 * partner relations, birth, and last the estimates from facts, witnessed events and descendants.
 * The rule that settles the matter leaves its translated reason through Reden. A refusal with
 * masking on takes its result from MaskPersoonMet, except for an explicitly excluded person, whose
 * record is emptied.
 */
#include "model/publicatie_filter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/translate.h"
#include "model/personen.h"
#include "settings/configuratie.h"

// PrivacyJaren holds the periods in the order birth, relation, death. The actief flag is only
// passed on: neither EvalueerPublicatie nor MaskPersoonMet tests it.
PrivacyInstellingen PrivacyInstellingen::UitConfiguratie() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  PrivacyInstellingen p;
  p.actief = v.PrivacyfilterAan != 0;
  p.jarenGeboorte = v.PrivacyJaren[0];
  p.jarenRelatie = v.PrivacyJaren[1];
  p.jarenOverlijden = v.PrivacyJaren[2];
  p.uitsluiten = v.PrivacyUitsluiten != 0;
  p.alleenNaam = v.PrivacyAlleenNaam != 0;
  p.aanduiding = v.PrivacyAanduiding != 0;
  p.rapport = v.PrivacyRapport != 0;
  return p;
}

PrivacycontroleScope::PrivacycontroleScope(uint8_t geenControle) : vorige_(GeenPrivacycontrole) {
  GeenPrivacycontrole = geenControle;
}

PrivacycontroleScope::~PrivacycontroleScope() { GeenPrivacycontrole = vorige_; }

// The missing year is caught before the conversion, so that callers can treat 0 as the one sign of
// no usable year and skip the date.
int PublicatieJaar(Datum datum) {
  if (datum.JaarVeld() == kJaarNietGegeven) return 0;
  return DatumJaarMetTeken(datum);
}

namespace {

void Reden(PERSOON_REC& p, const std::string& tekst) { p.publicatieReden = TranslateTekst(tekst); }

// The reason with %d replaced by the number: a pair for the whole text
// first, else the pair of the text with %d, which the language file holds.
void Reden(PERSOON_REC& p, const std::string& tekst, int32_t jaren) {
  const auto vul = [jaren](std::string s) {
    const size_t pos = s.find("%d");
    if (pos != std::string::npos) s.replace(pos, 2, std::to_string(jaren));
    return s;
  };
  const std::string heel = vul(tekst);
  const std::string vertaald = TranslateTekst(heel);
  // An unchanged text counts as untranslated. With 75 the filled-in sentence is looked up first;
  // if it comes back the same, the sentence with %d is translated and then filled in.
  p.publicatieReden = vertaald != heel ? vertaald : vul(TranslateTekst(tekst));
}

// The first date of the list that has a year.
std::optional<int> EersteJaar(std::initializer_list<Datum> datums) {
  // The order of the list is preference, not age: a burial year is used only when the death date
  // has none.
  for (Datum d : datums) {
    if (const int j = PublicatieJaar(d); j != 0) return j;
  }
  return std::nullopt;
}

// Copies what both name-keeping masks keep: id, sex, the custom-order flags
// and the substitute birth and death dates.
PERSOON_REC MaskerBasis(const PERSOON& p) {
  // Starts from an empty record, so a field that is not copied here stays hidden, also one added
  // to PERSOON later.
  PERSOON_REC m;
  m.persoon.id = p.id;
  m.persoon.sex = p.sex;
  m.persoon.flagsC = p.flagsC & (persoon_vlag::kCPartnerVolgorde | persoon_vlag::kCKinderVolgorde);
  m.persoon.birthDate3 = p.birthDate != 0 ? p.birthDate : p.baptismDate;
  m.persoon.deathDate3 = p.deathDate != 0 ? p.deathDate : p.burialDate;
  return m;
}

}  // namespace

bool MaskPersoonMet(PERSOON_REC& r, const PrivacyInstellingen& inst) {
  if (inst.uitsluiten) {
    r = PERSOON_REC{};
    return false;
  }
  if (inst.alleenNaam) {
    // p still refers to the record being masked, so the mask is built apart in m and assigned only
    // once everything is copied.
    const PERSOON& p = r.persoon;
    PERSOON_REC m = MaskerBasis(p);
    m.persoon.surname = p.surname;
    m.persoon.prefix = p.prefix;
    m.persoon.givenNames = p.givenNames;
    m.persoon.callName = p.callName;
    m.persoon.flagsB = p.flagsB & persoon_vlag::kBNietPubliceren;
    m.persoon.flagsC |= p.flagsC & persoon_vlag::kCToestemmingPubliceren;
    r = m;
    return true;
  }
  if (inst.aanduiding) {
    PERSOON_REC m = MaskerBasis(r.persoon);
    m.persoon.surname = PERSOON::kMaskedSurname;
    r = m;
    return true;
  }
  if (inst.rapport) {
    // This mode hides nothing itself: the data stay whole and the flag is the only mark of the
    // refusal.
    PERSOON::Set(r.persoon.flagsB, persoon_vlag::kBNietPubliceren, true);
    return true;
  }
  return false;
}

bool EvalueerPublicatie(PERSOON_REC& r, bool masken, const PrivacyInstellingen& inst, int nu,
                        uint8_t geenControle, PublicatieBron& bron) {
  using namespace persoon_vlag;
  const PERSOON& p = r.persoon;
  if (geenControle != 0) {
    Reden(r, "Publiceren: geen controle op privacyfilter");
    return true;
  }
  // Exclusion outweighs consent when both are set, and with masken it empties the record whatever
  // masking mode is chosen.
  const bool uitgesloten = p.Has(p.flagsB, kBNietPubliceren);
  if (p.Has(p.flagsC, kCToestemmingPubliceren) && !uitgesloten) {
    Reden(r, "Publiceren: toestemming tot publicatie verleend");
    return true;
  }
  if (uitgesloten) {
    Reden(r, "Uitsluiten van publicatie: optie 'uitsluiten van publicatie' is aangevinkt");
    if (masken) r = PERSOON_REC{};
    return false;
  }
  // Zero here publishes everyone who gets this far, before bron is asked anything and whatever the
  // other two periods are.
  if (inst.jarenGeboorte == 0) {
    Reden(r, "Publiceren: geboorte is 0 jaar of langer geleden");
    return true;
  }

  // A period not yet run out keeps the first such reason and lets the later
  // periods still publish the person; one that has run out publishes.
  bool nogNiet = false;
  // True means publish. False covers both an unknown year and a period still running; nogNiet
  // tells them apart. With nu 2000 and 75 years, 1925 publishes and 1926 (74 years) does not.
  auto verstreken = [&](std::optional<int> jaar, int32_t jaren, const char* niet, const char* wel) {
    if (!jaar) return false;
    if (nu - *jaar >= jaren) {
      Reden(r, wel, jaren);
      return true;
    }
    if (!nogNiet) Reden(r, niet, jaren);
    nogNiet = true;
    return false;
  };

  if (p.Overleden()) {
    if (inst.jarenOverlijden == 0) {
      Reden(r, "Publiceren: persoon is overleden");
      return true;
    }
    std::optional<int> jaar = EersteJaar({Datum(p.deathDate), Datum(p.burialDate)});
    if (!jaar) jaar = EersteJaar({bron.OverlijdenAangifte(p.id)});
    if (verstreken(jaar, inst.jarenOverlijden,
                   "Niet publiceren: (aangifte) overlijden is nog geen %d jaar geleden",
                   "Publiceren: (aangifte) overlijden is %d jaar of langer geleden")) {
      return true;
    }
  }

  const std::vector<Datum> relaties = bron.RelatieDatums(r);
  if (!relaties.empty()) {
    if (inst.jarenRelatie == 0) {
      Reden(r, "Publiceren: laatste relatie is 0 jaar of langer geleden");
      return true;
    }
    // The latest year counts, and dates without a year are passed over: 1950, 0 and 1980 give
    // 1980.
    std::optional<int> laatste;
    for (Datum d : relaties) {
      if (const int j = PublicatieJaar(d); j != 0) laatste = std::max(laatste.value_or(j), j);
    }
    if (verstreken(laatste, inst.jarenRelatie,
                   "Niet publiceren: laatste relatie is nog geen %d jaar geleden",
                   "Publiceren: laatste relatie is %d jaar of langer geleden")) {
      return true;
    }
  }

  std::optional<int> geboren = EersteJaar({Datum(p.birthDate), Datum(p.baptismDate)});
  if (!geboren) geboren = EersteJaar({bron.GeboorteAangifte(p.id)});
  if (verstreken(geboren, inst.jarenGeboorte,
                 "Niet publiceren: (aangifte) geboorte is nog geen %d jaar geleden",
                 "Publiceren: (aangifte) geboorte is %d jaar of langer geleden")) {
    return true;
  }

  // A known year whose period still runs ends it here, so the estimates below are used only when
  // no year was found at all.
  if (nogNiet) return masken ? MaskPersoonMet(r, inst) : false;

  // From here a period not run out decides at once.
  std::optional<int> feit;
  for (Datum d : bron.FeitDatums(p.id)) {
    if (const int j = PublicatieJaar(d); j != 0) {
      feit = j;
      break;
    }
  }
  if (feit) {
    if (verstreken(feit, inst.jarenGeboorte,
                   "Niet publiceren: geschatte (aangifte) geboorte op basis van een feit is nog "
                   "geen %d jaar geleden",
                   "Publiceren: geschatte (aangifte) geboorte op basis van een feit is %d jaar of "
                   "langer geleden")) {
      return true;
    }
    return masken ? MaskPersoonMet(r, inst) : false;
  }

  // The earliest event gives the oldest estimate of birth: events in 1940 and 1960 give 1940 - 18
  // = 1922, which with 100 years publishes from 2022.
  std::optional<int> getuige;
  for (Datum d : bron.GetuigenisDatums(p.id)) {
    if (const int j = PublicatieJaar(d); j != 0) getuige = std::min(getuige.value_or(j), j);
  }
  if (getuige) {
    // A witness is taken to have been born at least 18 years before the event.
    if (verstreken(*getuige - 18, inst.jarenGeboorte,
                   "Niet publiceren: geschatte geboorte (op basis van een getuigenis) is nog geen "
                   "%d jaar geleden",
                   "Publiceren: geschatte geboorte (op basis van een getuigenis) is %d jaar of "
                   "langer geleden")) {
      return true;
    }
    return masken ? MaskPersoonMet(r, inst) : false;
  }

  // The count is capped at 4, so equality means four or more.
  if (bron.Nageslacht(p.id, 4) == 4) {
    Reden(r, "Publiceren: nageslacht bestaat uit minstens 4 generaties");
    return true;
  }
  Reden(r, "Niet publiceren: geboorte-, relatie- en overlijdensdatum niet bekend");
  return masken ? MaskPersoonMet(r, inst) : false;
}
