// Ages and the dates of a person's life: the age texts of every person view
// and the last date at which a deceased person is known to have been alive.
#include <algorithm>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/kalender.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/feit.h"
#include "settings/configuratie.h"

namespace {

int16_t Volgorde(const PERSOON& p, uint8_t vlag) { return p.Has(p.flagsC, vlag) ? 1 : 0; }

// About nine months before a child's birth: a father is known to have been
// alive when the child was conceived, not when it was born. A date without
// a month goes one year back; one without a usable year stays as it is.
Datum NegenMaandenEerder(Datum geboren) {
  const int jaar = geboren.JaarVeld();
  if (geboren.IsVoorChristus() || jaar <= 1 || jaar >= kJaarVraag) return geboren;
  Datum d = geboren;
  const int maand = geboren.MaandVeld();
  if (maand < 1 || maand > 12) {
    d.SetJaar(jaar - 1);
    return d;
  }
  if (maand > 9) {
    d.SetMaand(maand - 9);
  } else {
    d.SetJaar(jaar - 1);
    d.SetMaand(maand + 3);
  }
  const int dag = geboren.DagVeld();
  if (dag >= 1 && dag <= 31)
    d.SetDag(std::min(dag, DagenInMaand(d.MaandVeld(), d.JaarVeld(), false)));
  return d;
}

// L becomes the day after d when d is later.
void NaDatum(Datum d, Datum& laatste) {
  if (CompareDatum(d, laatste) > 0) laatste = DatumAddDagen(d, 1);
}

}  // namespace

std::string Stamboom::GetLeeftijdTekst(Datum van, Datum tot) {
  if (van.GetWaarde() == 0 || tot.GetWaarde() == 0) return "";
  if (CompareDatum(van, tot) > 0 || CompareDatum(van, DatumVandaag()) > 0) return "";
  const Datum duur = DatumVerschil(van, tot);
  const int jaren = duur.JaarVeld();
  if (jaren >= kJaarVraag) return "";  // a year "?" or not given
  const int maanden = duur.MaandVeld();
  const int dagen = duur.DagVeld();
  std::string tekst = KwalificatieTeken(duur.Kwalificatie());
  if (jaren == 0) {
    if (maanden == 0 && dagen <= 31) {
      return tekst + IntToTekst(dagen) + " " + TranslateTekst(dagen == 1 ? "dag" : "dagen");
    }
    if (maanden <= 12) {
      return tekst + IntToTekst(maanden) + " " + TranslateTekst(maanden == 1 ? "maand" : "maanden");
    }
    return tekst + "0";
  }
  const bool zeker = (maanden >= 1 && maanden <= 12) || (maanden == 0 && dagen <= 31);
  if (zeker || !tekst.empty()) return tekst + IntToTekst(jaren);
  // The months are not known: the birthday may not have come yet.
  return IntToTekst(jaren - 1) + " " + TranslateTekst("of") + " " + IntToTekst(jaren);
}

std::string Stamboom::GetLeeftijdOpDatum(const PERSOON_REC& persoon, Datum datum, bool ongeveer) {
  const PERSOON& p = persoon.persoon;
  if (p.Levenloos()) return "";
  const bool vanafDoop = p.birthDate == 0;
  const Datum begin(vanafDoop ? p.baptismDate : p.birthDate);
  if (begin.GetWaarde() == 0) return "";
  const std::string leeftijd = GetLeeftijdTekst(begin, datum);
  if (leeftijd.empty() || !(vanafDoop || ongeveer)) return leeftijd;
  return std::string("~").append(leeftijd);
}

std::string Stamboom::GetLeeftijd(const PERSOON_REC& persoon) {
  const PERSOON& p = persoon.persoon;
  if (!p.Overleden()) {
    // Nobody lives past the privacy filter's years after birth: without a
    // death date such a person has simply not been marked deceased.
    const int32_t oudste = Configuratie.Voorkeur.PrivacyJaren[0];
    if (oudste > 0 && p.deathDate == 0 && p.burialDate == 0) {
      const Datum begin = GetGeboorteOfDoopdatum(persoon);
      const Datum vandaag = DatumVandaag();
      if (begin.GetWaarde() != 0 && CompareDatum(begin, vandaag) <= 0) {
        const int jaren = DatumVerschil(begin, vandaag).JaarVeld();
        if (jaren < kJaarVraag && jaren > oudste) return "";
      }
    }
    return GetLeeftijdOpDatum(persoon, DatumVandaag(), false);
  }
  if (p.deathDate != 0) return GetLeeftijdOpDatum(persoon, Datum(p.deathDate), false);
  if (p.burialDate != 0) return GetLeeftijdOpDatum(persoon, Datum(p.burialDate), true);
  return "";
}

Datum Stamboom::GetGeboorteOfDoopdatum(const PERSOON_REC& persoon) {
  const PERSOON& p = persoon.persoon;
  return Datum(p.birthDate != 0 ? p.birthDate : p.baptismDate);
}

Datum Stamboom::GetLaatsteLevensDatum(const PERSOON_REC& persoon) {
  const PERSOON& p = persoon.persoon;
  if (!p.Overleden()) return DatumVandaag();
  Datum laatste;

  PERSOON_RELATIE lijst;
  GetRelaties(p.id, kKind, Volgorde(p, persoon_vlag::kCKinderVolgorde), lijst);
  if (!lijst.empty()) {
    const Datum kind = GetGeboorteOfDoopdatum(lijst.back().persoon);
    if (kind.GetWaarde() != 0) laatste = p.sex == kMan ? NegenMaandenEerder(kind) : kind;
  }

  GetRelaties(p.id, kPartner, Volgorde(p, persoon_vlag::kCPartnerVolgorde), lijst);
  if (!lijst.empty()) NaDatum(Datum(lijst.back().relatie.datum), laatste);

  std::vector<FEIT> feiten;
  GetFeiten(p.id, feiten, -1, false);
  for (const FEIT& f : feiten) {
    NaDatum(Datum(f.fromDate), laatste);
    NaDatum(Datum(f.untilDate), laatste);
  }

  GetGetuigenissen(p.id, lijst);
  for (const PEREL& rol : lijst) {
    const Koppeling& k = rol.koppeling;
    NaDatum(GetGebeurtenisDatum(k.personB, k.kind, k.subKind, k.relationId), laatste);
  }

  // An empty D counts as earlier than anything found.
  const Datum dood(p.deathDate != 0 ? p.deathDate : p.burialDate);
  const bool voor = dood.GetWaarde() != 0 && dood.Kwalificatie() == DatumKwalificatie::Voor;
  if (voor || CompareDatum(dood, laatste) < 0) {
    // With nothing found a "voor" date says nothing about when the person
    // was last alive.
    if (laatste.GetWaarde() == 0) return Datum();
    laatste.SetKwalificatie(DatumKwalificatie::Na);
    return laatste;
  }
  return dood;
}
