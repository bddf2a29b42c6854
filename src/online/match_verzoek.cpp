#include "online/match_verzoek.h"

#include <cstdio>

#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

std::string Achternaam(const Stamboom& boom, const PERSOON& p) {
  const std::string voorvoegsel = PoolTekstOfLeeg(&boom, kPoolVoorvoegsel, p.prefix, false);
  const std::string achternaam = PoolTekstOfLeeg(&boom, kPoolAchternaam, p.surname, false);
  if (achternaam.empty()) return {};
  return voorvoegsel.empty() ? achternaam : voorvoegsel + " " + achternaam;
}

// A JSON string; the bytes above 0x7F stay as they are (the body is
// converted to UTF-8 as a whole afterwards).
std::string Json(const std::string& tekst) {
  std::string uit = "\"";
  for (const char c : tekst) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      uit += '\\';
      uit += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      uit += buf;
    } else {
      uit += c;
    }
  }
  return uit + '"';
}

std::string PersoonJson(const Stamboom& boom, const PERSOON& p) {
  return "{\"id\":" + std::to_string(p.id) +
         ",\"voornaam\":" + Json(PoolTekstOfLeeg(&boom, kPoolVoornaam, p.givenNames, false)) +
         ",\"achternaam\":" + Json(Achternaam(boom, p)) + ",\"geslacht\":" + std::to_string(p.sex) +
         ",\"geboren\":" + std::to_string(p.birthDate) +
         ",\"overleden\":" + std::to_string(p.deathDate) + "}";
}

std::string LijstJson(const Stamboom& boom, const PERSOON_RELATIE& lijst) {
  std::string uit = "[";
  for (const PEREL& r : lijst) {
    if (uit.size() > 1) uit += ',';
    uit += PersoonJson(boom, r.persoon.persoon);
  }
  return uit + "]";
}

}  // namespace

MMAPINamen MakeMMAPINames(Stamboom& boom, uint32_t persoonId) {
  MMAPINamen namen;
  const PERSOON_REC p = boom.Personen().GetPersoon(persoonId);
  if (p.persoon.id == 0) return namen;
  namen.voornaam = PoolTekstOfLeeg(&boom, kPoolVoornaam, p.persoon.givenNames, false);
  namen.roepnaam = PoolTekstOfLeeg(&boom, kPoolVoornaam, p.persoon.callName, false);
  namen.achternaam = Achternaam(boom, p.persoon);
  if (const uint32_t vader = boom.GetVader(persoonId); vader != 0) {
    const std::string naam = Achternaam(boom, boom.Personen().GetPersoon(vader).persoon);
    if (naam != namen.achternaam) namen.vaderAchternaam = naam;
  }
  if (p.persoon.sex == kVrouw) {
    PERSOON_RELATIE partners;
    boom.GetRelaties(persoonId, 1, 0, partners);
    for (const PEREL& r : partners) {
      if (r.persoon.persoon.sex != kMan) continue;
      namen.echtgenootAchternaam = Achternaam(boom, r.persoon.persoon);
      break;
    }
  }
  return namen;
}

std::string BouwMatchVerzoek(Stamboom& boom, const PersonComplete& persoon) {
  const PERSOON& p = persoon.persoon.persoon;
  const MMAPINamen namen = MakeMMAPINames(boom, p.id);
  return "{\"persoon\":" + PersoonJson(boom, p) + ",\"roepnaam\":" + Json(namen.roepnaam) +
         ",\"vader_achternaam\":" + Json(namen.vaderAchternaam) +
         ",\"echtgenoot_achternaam\":" + Json(namen.echtgenootAchternaam) +
         ",\"geboorteplaats\":" + Json(PoolTekstOfLeeg(&boom, kPoolPlaats, p.birthPlace, false)) +
         ",\"overlijdensplaats\":" +
         Json(PoolTekstOfLeeg(&boom, kPoolPlaats, p.deathPlace, false)) +
         ",\"ouders\":" + LijstJson(boom, persoon.ouders) +
         ",\"partners\":" + LijstJson(boom, persoon.partners) +
         ",\"kinderen\":" + LijstJson(boom, persoon.kinderen) + "}";
}
