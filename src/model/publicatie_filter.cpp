#include "model/publicatie_filter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/translate.h"
#include "mainwin/configuratie.h"
#include "model/personen.h"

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

int PublicatieJaar(Datum datum) {
  if (datum.JaarVeld() == kJaarNietGegeven) return 0;
  return DatumJaarMetTeken(datum);
}

namespace {

void Reden(PERSOON_REC& p, const std::string& tekst) { p.publicatieReden = TranslateTekst(tekst); }

// The reason with %d replaced by the number, translated as a whole.
void Reden(PERSOON_REC& p, const std::string& tekst, int32_t jaren) {
  std::string s = tekst;
  const size_t pos = s.find("%d");
  if (pos != std::string::npos) s.replace(pos, 2, std::to_string(jaren));
  p.publicatieReden = TranslateTekst(s);
}

// The first date of the list that has a year.
std::optional<int> EersteJaar(std::initializer_list<Datum> datums) {
  for (Datum d : datums) {
    if (const int j = PublicatieJaar(d); j != 0) return j;
  }
  return std::nullopt;
}

// Copies what both name-keeping masks keep: id, sex, the custom-order flags
// and the substitute birth and death dates.
PERSOON_REC MaskerBasis(const PERSOON& p) {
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
  if (inst.jarenGeboorte == 0) {
    Reden(r, "Publiceren: geboorte is 0 jaar of langer geleden");
    return true;
  }

  // A period not yet run out keeps the first reason and lets the other
  // periods still publish the person.
  bool nogNiet = false;
  auto nietVerstreken = [&](const char* tekst, int32_t jaren) {
    if (!nogNiet) Reden(r, tekst, jaren);
    nogNiet = true;
  };

  if (p.Overleden()) {
    if (inst.jarenOverlijden == 0) {
      Reden(r, "Publiceren: persoon is overleden");
      return true;
    }
    std::optional<int> jaar = EersteJaar({Datum(p.deathDate), Datum(p.burialDate)});
    if (!jaar) jaar = EersteJaar({bron.OverlijdenAangifte(p.id)});
    if (jaar) {
      if (nu - *jaar < inst.jarenOverlijden) {
        nietVerstreken("Niet publiceren: (aangifte) overlijden is nog geen %d jaar geleden",
                       inst.jarenOverlijden);
      } else {
        Reden(r, "Publiceren: (aangifte) overlijden is %d jaar of langer geleden",
              inst.jarenOverlijden);
        return true;
      }
    }
  }

  const std::vector<Datum> relaties = bron.RelatieDatums(r);
  if (!relaties.empty()) {
    if (inst.jarenRelatie == 0) {
      Reden(r, "Publiceren: laatste relatie is 0 jaar of langer geleden");
      return true;
    }
    std::optional<int> laatste;
    for (Datum d : relaties) {
      if (const int j = PublicatieJaar(d); j != 0) laatste = std::max(laatste.value_or(j), j);
    }
    if (laatste) {
      if (nu - *laatste < inst.jarenRelatie) {
        nietVerstreken("Niet publiceren: laatste relatie is nog geen %d jaar geleden",
                       inst.jarenRelatie);
      } else {
        Reden(r, "Publiceren: laatste relatie is %d jaar of langer geleden", inst.jarenRelatie);
        return true;
      }
    }
  }

  std::optional<int> geboren = EersteJaar({Datum(p.birthDate), Datum(p.baptismDate)});
  if (!geboren) geboren = EersteJaar({bron.GeboorteAangifte(p.id)});
  if (geboren) {
    if (nu - *geboren < inst.jarenGeboorte) {
      nietVerstreken("Niet publiceren: (aangifte) geboorte is nog geen %d jaar geleden",
                     inst.jarenGeboorte);
    } else {
      Reden(r, "Publiceren: (aangifte) geboorte is %d jaar of langer geleden", inst.jarenGeboorte);
      return true;
    }
  }

  if (nogNiet) return masken ? MaskPersoonMet(r, inst) : false;

  for (Datum d : bron.FeitDatums(p.id)) {
    const int jaar = PublicatieJaar(d);
    if (jaar == 0) continue;
    if (nu - jaar < inst.jarenGeboorte) {
      Reden(r,
            "Niet publiceren: geschatte (aangifte) geboorte op basis van een feit is nog geen %d "
            "jaar geleden",
            inst.jarenGeboorte);
      return masken ? MaskPersoonMet(r, inst) : false;
    }
    Reden(r,
          "Publiceren: geschatte (aangifte) geboorte op basis van een feit is %d jaar of langer "
          "geleden",
          inst.jarenGeboorte);
    return true;
  }

  std::optional<int> vroegste;
  for (Datum d : bron.GetuigenisDatums(p.id)) {
    if (const int j = PublicatieJaar(d); j != 0) vroegste = std::min(vroegste.value_or(j), j);
  }
  if (vroegste) {
    // A witness is taken to have been at least 18 at the event.
    if (nu - *vroegste + 18 < inst.jarenGeboorte) {
      Reden(r,
            "Niet publiceren: geschatte geboorte (op basis van een getuigenis) is nog geen %d "
            "jaar geleden",
            inst.jarenGeboorte);
      return masken ? MaskPersoonMet(r, inst) : false;
    }
    Reden(r,
          "Publiceren: geschatte geboorte (op basis van een getuigenis) is %d jaar of langer "
          "geleden",
          inst.jarenGeboorte);
    return true;
  }

  if (bron.Nageslacht(p.id, 4) == 4) {
    Reden(r, "Publiceren: nageslacht bestaat uit minstens 4 generaties");
    return true;
  }
  Reden(r, "Niet publiceren: geboorte-, relatie- en overlijdensdatum niet bekend");
  return masken ? MaskPersoonMet(r, inst) : false;
}
