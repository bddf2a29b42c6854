/*
 * Builds the life course of one person from the births, deaths and relations of a set of people,
 * and puts such a set in order. VulLevensloop adds a row for each event that falls within the
 * person's life, sorts the list and then walks it with MergeLevensloop. That merge looks only at
 * neighbouring rows, so it relies on the sort having run.
 */
#include "mainwin/levensloop_opbouw.h"

#include <algorithm>
#include <string>

#include "app/datum.h"
#include "app/translate.h"
#include "kinship/thread_verwanten.h"
#include "model/persoon_helpers.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "settings/configuratie.h"

namespace {

uint8_t GraadOptie() { return Configuratie.Voorkeur.VerwantschapsgraadTonen() ? 1 : 0; }

// a <= d <= b, or a < d < b when strikt.
bool Binnen(Datum a, Datum d, Datum b, bool strikt) {
  // An unknown date lies in no range.
  if (d.GetWaarde() == 0) return false;
  const int van = CompareDatum(a, d);
  const int tot = CompareDatum(d, b);
  return strikt ? (van < 0 && tot < 0) : (van <= 0 && tot <= 0);
}

std::string Voornaam(const Stamboom& boom, const PERSOON_REC& p) {
  return boom.GetVoornaam(p).value_or("");
}

bool IsPartner(const PERSOON_RELATIE& partners, uint32_t id) {
  return std::any_of(partners.begin(), partners.end(),
                     [id](const PEREL& e) { return e.persoon.persoon.id == id; });
}

}  // namespace

void VulLevensloop(Stamboom& boom, const PERSOON_REC& p, const PERSOON_RELATIE& partners,
                   const objPersonen& set, std::vector<Levensloop>& lijst) {
  const PERSOON& pp = p.persoon;
  const Datum begin(pp.birthDate != 0 ? pp.birthDate : pp.baptismDate);
  const Datum einde = boom.GetLaatsteLevensDatum(p);
  // Without a usable life span nothing is added: a stillborn person, no birth or baptism date, or
  // a death without a date. The list is then left as it came, unsorted.
  if (pp.Levenloos() || begin.GetWaarde() == 0 || (pp.Overleden() && einde.GetWaarde() == 0)) {
    return;
  }
  const uint8_t optie = GraadOptie();
  // What all rows share. The age is that of p on the date of the event, not the age of the
  // relative r.
  const auto rij = [&](uint32_t persoon, Datum datum, const PERSOON_REC& r) {
    Levensloop l;
    l.persoon = persoon;
    l.datum = datum;
    l.leeftijd = Stamboom::GetLeeftijdOpDatum(p, datum, false);
    l.zekerheid = static_cast<uint8_t>(GetVerwantschapGraad(r));
    return l;
  };

  for (uint32_t id : set.Ids()) {
    const PERSOON_REC& r = set.GetPersoon(id);
    const PERSOON& rp = r.persoon;
    const bool zelf = rp.id == pp.id;
    const Datum eerste(rp.birthDate != 0 ? rp.birthDate : rp.baptismDate);
    Datum laatste(rp.deathDate != 0 ? rp.deathDate : rp.burialDate);
    // A stillborn child with a known first date loses its death date, so it cannot appear with
    // both a birth and a death.
    if (rp.Levenloos() && eerste.GetWaarde() != 0) laatste = Datum();

    if (!zelf) {
      const std::string verwant = GetVerwantschapTekst(r, false, optie);
      const std::string naam = Voornaam(boom, r);
      // The birth of a partner is left out; the death of a partner is still listed below.
      if (GetAanverwantschap(r) != kPartner && Binnen(begin, eerste, einde, false)) {
        Levensloop l = rij(rp.id, eerste, r);
        l.volgorde1 = static_cast<int32_t>(rp.birthTime);
        l.tekst1 = verwant;
        l.tekst2 = naam;
        l.tekst3 = TranslateTekst(GeboorteTekst(r));
        lijst.push_back(std::move(l));
      }
      if (Binnen(begin, laatste, einde, false)) {
        Levensloop l = rij(rp.id, laatste, r);
        // One more than the birth row has, so a birth and a death on the same day differ:
        // birthTime 900 gives 900 and 901.
        l.volgorde1 = static_cast<int32_t>(rp.birthTime + 1);
        l.tekst1 = verwant;
        l.tekst2 = naam;
        l.tekst3 = TranslateTekst(OverlijdenTekst(r));
        lijst.push_back(std::move(l));
      }
    }

    // Relations of p's partners are not fetched, so a relation with p does not come in a second
    // time from the partner's side.
    if (IsPartner(partners, rp.id)) continue;
    PERSOON_RELATIE relaties;
    boom.GetRelaties(rp.id, kPartner, 0, relaties);
    for (const PEREL& e : relaties) {
      if (e.relatie.vorm == kGeenRelatie) continue;
      const PERSOON_REC& partner = e.persoon;
      const auto relatierij = [&](Datum datum) {
        // A relation of p points to the partner, a relation of a relative to that relative. The
        // relation id set next is what MergeLevensloop matches on.
        Levensloop l = rij(zelf ? partner.persoon.id : rp.id, datum, r);
        l.relatieId = e.koppeling.relationId;
        l.volgorde3 = GetAanverwantschap(r);
        return l;
      };
      const std::string woord =
          zelf ? boom.GetVerwantschapTekst(p, partner, 6, "", false, true) : std::string();
      const Datum start(e.relatie.datum);
      // Strict, unlike births and deaths: a relation that starts on p's own first or last date
      // gets no row.
      if (Binnen(begin, start, einde, true)) {
        Levensloop l = relatierij(start);
        if (zelf) {
          l.tekst1 = TranslateTekst(e.RelatievormTekst(true));
          l.tekst2 = TranslateTekst("met") + (woord.empty() ? "" : " " + woord);
          l.tekst3 = Voornaam(boom, partner);
        } else {
          l.tekst1 = GetVerwantschapTekst(r, false, optie);
          l.tekst2 = Voornaam(boom, r);
          l.tekst3 = TranslateTekst(e.RelatievormTekst(true));
        }
        lijst.push_back(std::move(l));
      }
      const Datum eind(e.relatie.eindDatum);
      // An end on the partner's date of death gets no row, so a relation ended by that death is
      // not listed as ended or "gescheiden".
      if (e.relatie.eindDatum != partner.persoon.deathDate && Binnen(begin, eind, einde, true)) {
        Levensloop l = relatierij(eind);
        if (zelf) {
          // One blank between the kinship word and the given name.
          l.tekst1 = TranslateTekst(e.RelatievormTekst(false));
          l.tekst2 = TranslateTekst("met") + " " + (woord.empty() ? "" : woord + " ") +
                     Voornaam(boom, partner);
          l.tekst3 = TranslateTekst(
              "be\xEB"
              "indigd");
        } else {
          l.tekst1 = GetVerwantschapTekst(r, false, optie);
          l.tekst2 = Voornaam(boom, r);
          l.tekst3 = e.relatie.vorm != kHuwelijk ? TranslateTekst(e.RelatievormTekst(false)) + " " +
                                                       TranslateTekst(
                                                           "be\xEB"
                                                           "indigd")
                                                 : TranslateTekst("gescheiden");
        }
        lijst.push_back(std::move(l));
      }
    }
  }

  // Rows that were in the list before the call are sorted and merged along with the new ones.
  std::stable_sort(lijst.begin(), lijst.end());
  // The index returned is where to go on: the same one after a merge, so a further row of that
  // relation is compared too, otherwise the next. Each merge shortens the list, so the loop ends.
  for (size_t i = 0; i < lijst.size();) i = MergeLevensloop(i, lijst);
}

size_t MergeLevensloop(size_t positie, std::vector<Levensloop>& lijst) {
  if (positie + 1 >= lijst.size()) return positie + 1;
  Levensloop& a = lijst[positie];
  const Levensloop& b = lijst[positie + 1];
  // Id 0 marks a row without a relation, so two births on one day stay apart.
  if (a.relatieId == 0 || b.relatieId != a.relatieId ||
      a.datum.GetWaarde() != b.datum.GetWaarde()) {
    return positie + 1;
  }
  // Two relatives who married each other give two rows; "nicht", "Anna" and "neef", "Piet" become
  // "nicht Anna en" and "neef Piet". tekst3 of the first row stays and that of the second is
  // dropped.
  a.tekst1 = a.tekst1 + " " + a.tekst2 + " " + TranslateTekst("en");
  a.tekst2 = b.tekst1 + " " + b.tekst2;
  // Last, because b refers to the row that is erased here.
  lijst.erase(lijst.begin() + static_cast<std::ptrdiff_t>(positie) + 1);
  return positie;
}

void OrdenVerwanten(objPersonen& set) {
  // The comparison gets only ids and looks the persons up in the set that is being sorted.
  set.Sort([&set](uint32_t a, uint32_t b) { return CompareVerwanten(set, a, b); });
  set.RemoveIf([](const PERSOON_REC& r) { return r.lijn1.K_A == 0; });
}
