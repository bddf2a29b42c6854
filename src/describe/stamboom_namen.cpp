// The texts by which the program names a person: given names, the display
// name, the one-line summary that lists and hints show beside a person, and
// the line that names the persons of a witnessed event. The summary is asked
// for a screen of list rows at a time, so it reads each pool text once and
// builds one string.
#include <string_view>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "app/html_tekst.h"
#include "app/tekst_escapes.h"
#include "app/tekst_helpers.h"
#include "app/translate.h"
#include "model/personen_tekst.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

// An id without a text comes back as an empty view, so callers only need to test empty(). The view
// does not own its characters; the methods below copy them into a std::string before returning.
std::string_view Tekst(const Stamboom* boom, int pool, uint32_t id) {
  return PoolTekst(boom, pool, id, false).value_or(std::string_view());
}

// The letter of a relation form in the summary; none for "geen relatie".
const char* VormLetter(uint32_t vorm) {
  switch (vorm) {
    case kHuwelijk:
      return "x";
    case kGeregistreerdPartnerschap:
      return "g";
    case kSamenleven:
      return "s";
    case kOverigeRelatie:
      return "r";
    case kOnbekendeRelatievorm:
      return "o";
    default:
      // Null makes GetPersoonSamenvatting leave out the letter; the date of the relation is still
      // written.
      return nullptr;
  }
}

// Turns the flag into the 1 or 0 that GetRelaties takes as its order argument. The summary and the
// event line both use it, so they ask for the partners in the same order.
int16_t PartnerVolgorde(const PERSOON& p) {
  return p.Has(p.flagsC, persoon_vlag::kCPartnerVolgorde) ? 1 : 0;
}

}  // namespace

// The value of vorm picks the names. With given names "Johannes" and call name "Jan", 1 gives
// "Johannes", 2 gives "Jan", 3 gives "Johannes (Jan)" and 4 gives "Johannes". Forms 2 and 4 fall
// back on the other name when their own is empty, form 1 does not, and an unknown form gives an
// empty text.
std::string Stamboom::GetVoornaamTekst(const PERSOON_REC& persoon, int vorm) const {
  const PERSOON& p = persoon.persoon;
  const std::string_view voornamen = Tekst(this, kPoolVoornaam, p.givenNames);
  switch (vorm) {
    case 1:
      return std::string(voornamen);
    case 2: {
      const std::string_view roepnaam = Tekst(this, kPoolVoornaam, p.callName);
      return std::string(roepnaam.empty() ? voornamen : roepnaam);
    }
    case 3: {
      const std::string_view roepnaam = Tekst(this, kPoolVoornaam, p.callName);
      if (voornamen.empty()) return std::string(roepnaam);
      std::string tekst(voornamen);
      // Both names come from the same pool, so equal ids mean equal texts; comparing ids is enough
      // to avoid "Jan (Jan)".
      if (!roepnaam.empty() && p.callName != p.givenNames) {
        tekst += " (";
        tekst += roepnaam;
        tekst += ')';
      }
      return tekst;
    }
    case 4:
      return std::string(voornamen.empty() ? Tekst(this, kPoolVoornaam, p.callName) : voornamen);
    default:
      return "";
  }
}

// Joins the given name, in the form vorm asks for, with prefix and surname. "Jan", "van" and
// "Dijk" become "Jan van Dijk", or "Dijk, Jan van" with achternaamEerst.
std::string Stamboom::GetNaamTekst(const PERSOON_REC& persoon, int vorm,
                                   bool achternaamEerst) const {
  const PERSOON& p = persoon.persoon;
  const std::string voornaam = GetVoornaamTekst(persoon, vorm);
  const std::string_view voorvoegsel = Tekst(this, kPoolVoorvoegsel, p.prefix);
  // The masked surname is a marker and is not looked up in the pool; the configured text takes its
  // place. This string must stay a named local, because achternaam below may be a view into it.
  const std::string vervanging = p.surname == PERSOON::kMaskedSurname
                                     ? VeldTekst(Configuratie.Voorkeur.TekstNietPubliek)
                                     : std::string();
  const std::string_view achternaam = p.surname == PERSOON::kMaskedSurname
                                          ? std::string_view(vervanging)
                                          : Tekst(this, kPoolAchternaam, p.surname);
  std::string naam;
  // Three extra characters cover the longest set of separators: the comma and two spaces of the
  // surname-first order.
  naam.reserve(voornaam.size() + voorvoegsel.size() + achternaam.size() + 3);
  if (achternaamEerst) {
    if (!achternaam.empty()) {
      naam += achternaam;
      naam += ',';
    }
    if (!voornaam.empty()) {
      naam += ' ';
      naam += voornaam;
    }
    if (!voorvoegsel.empty()) {
      naam += ' ';
      naam += voorvoegsel;
    }
    return naam;
  }
  naam += voornaam;
  naam += ' ';
  if (!voorvoegsel.empty()) {
    naam += voorvoegsel;
    // "d'Ancona": a prefix that ends in an apostrophe joins the surname.
    if (voorvoegsel.back() != '\'') naam += ' ';
  }
  naam += achternaam;
  return naam;
}

// Builds the line from left to right: name, age, years of life, then relations and children in
// parentheses, for example "Jan van Dijk, 70, 1900-1970 (x1925, 3k) ". The closing parenthesis is
// followed by a space; without partners and children the text ends after the years. A record with
// id 0 gives an empty text.
std::string Stamboom::GetPersoonSamenvatting(const PERSOON_REC& persoon, bool achternaamEerst) {
  const PERSOON& p = persoon.persoon;
  if (p.id == 0) return "";
  std::string tekst = GetNaamTekst(persoon, 4, achternaamEerst);

  const std::string leeftijd = GetLeeftijd(persoon);
  if (!leeftijd.empty()) {
    tekst += ", ";
    tekst += leeftijd;
  }

  // GetLeeftijd gives no age for these persons, so one year and the word follow the name directly.
  // The year comes from the first date present: birth, baptism, death, burial.
  if (p.Levenloos()) {
    uint32_t datum = p.birthDate != 0 ? p.birthDate : p.baptismDate;
    if (datum == 0) datum = p.deathDate != 0 ? p.deathDate : p.burialDate;
    const std::string jaar = DatumJaarTekst(Datum(datum));
    tekst += ", ";
    if (!jaar.empty()) {
      tekst += jaar;
      tekst += ' ';
    }
    tekst += TranslateTekst("levenloos");
  } else {
    // Being marked deceased counts as a death even without a date. A birth alone reads "geb.
    // 1900", a death alone "ovl. 1970", and both together "1900-1970" without the words. A year
    // taken from the baptism gets "~" in front.
    const bool geboorte = p.birthDate != 0 || p.baptismDate != 0;
    const bool overlijden = p.deathDate != 0 || p.burialDate != 0 || p.Overleden();
    if (geboorte || overlijden) tekst += ", ";
    if (geboorte && !overlijden) tekst += TranslateTekst("geb.") + " ";
    if (overlijden && !geboorte) tekst += TranslateTekst("ovl.") + " ";
    if (geboorte) {
      if (p.birthDate == 0) tekst += '~';
      tekst += DatumJaarTekst(Datum(p.birthDate != 0 ? p.birthDate : p.baptismDate));
    }
    if (geboorte && overlijden) tekst += '-';
    if (overlijden) {
      // "[]" marks a year taken from the burial; "?" means that neither a death nor a burial date
      // is known.
      if (p.deathDate == 0 && p.burialDate != 0) {
        tekst += "[]";
      } else if (p.deathDate == 0) {
        tekst += '?';
      }
      tekst += DatumJaarTekst(Datum(p.deathDate != 0 ? p.deathDate : p.burialDate));
    }
  }

  const uint32_t kinderen = CountKinderen(p.id);
  PERSOON_RELATIE partners;
  GetRelaties(p.id, kPartner, PartnerVolgorde(p), partners);
  if (partners.empty() && kinderen == 0) return tekst;
  std::string relaties;
  for (const PEREL& e : partners) {
    if (!relaties.empty()) relaties += ", ";
    // A marriage from 1925 to 1940 reads "x1925-1940", and one without a start date "x?".
    if (const char* letter = VormLetter(e.relatie.vorm)) relaties += TranslateTekst(letter);
    relaties += e.relatie.datum != 0 ? DatumJaarTekst(Datum(e.relatie.datum)) : "?";
    if (e.relatie.eindDatum != 0) {
      relaties += '-';
      relaties += DatumJaarTekst(Datum(e.relatie.eindDatum));
    }
  }
  if (kinderen > 0) {
    if (!relaties.empty()) relaties += ", ";
    relaties += IntToTekst(static_cast<int32_t>(kinderen));
    relaties += 'k';
  }
  if (!relaties.empty()) {
    tekst += " (";
    tekst += relaties;
    tekst += ") ";
  }
  return tekst;
}

// Returns HTML, so names are escaped and wrapped in the colour tag of their person. For a
// witnessed birth or death the date follows the name; for a marriage or registration the partner
// comes first and then the date. Other kinds give the name alone, as does a relation that is not
// among the person's partners.
std::string Stamboom::GetGebeurtenisTekst(const PERSOON_REC& persoon, int kind, int subKind,
                                          uint32_t relatieId) {
  const PERSOON& p = persoon.persoon;
  if (p.id == 0) return TranslateTekst("Onbekend");
  std::string tekst =
      GetKleurFontTag(persoon) + EscapeHtmlNaam(GetNaamTekst(persoon, 1, false)) + "</FONT>";
  // The qualifier signs of the date are escaped too: the cell is HTML.
  const auto datum = [&] {
    // Looked up only when a branch below calls it; an empty date gives an empty text, so no loose
    // comma remains.
    const Datum d = GetGebeurtenisDatum(p.id, kind, subKind, relatieId);
    return d.GetWaarde() != 0 ? std::string(", ").append(DatumToTekstHtml(d, 0, false))
                              : std::string();
  };
  if (kind == kIsGetuigeGeboorte || kind == kIsGetuigeOverlijden) return tekst + datum();
  if (kind != kIsGetuigeHuwelijk && kind != kIsGetuigeRegistratie) return tekst;
  PERSOON_RELATIE partners;
  GetRelaties(p.id, kPartner, PartnerVolgorde(p), partners);
  for (const PEREL& e : partners) {
    if (e.koppeling.relationId != relatieId) continue;
    // Only the first entry of the relation counts, as for its date.
    if (e.persoon.persoon.id == 0) break;
    tekst += ' ';
    tekst += TranslateTekst("en");
    tekst += ' ';
    tekst += GetKleurFontTag(e.persoon);
    tekst += EscapeHtmlNaam(GetNaamTekst(e.persoon, 1, false));
    tekst += "</FONT>";
    tekst += datum();
    break;
  }
  return tekst;
}
