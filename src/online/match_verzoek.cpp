/*
 * Builds the JSON body that describes a person and the close family to the matching service, and
 * the settings block for the broker. BouwMatchVerzoek makes one privacy gate, writes the proband
 * through PersoonObject, then does the same for parents, partners, children and siblings and joins
 * the pieces. PersoonObject draws on Namen for the name parts and on the event collectors, whose
 * lists BouwEventsJson filters and writes. Objects come back without their closing brace, so
 * whoever joins them must close them and mind the commas.
 */
#include "online/match_verzoek.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "app/datum_tekst.h"
#include "app/tekst_helpers.h"
#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/personen_tekst.h"
#include "model/publicatie_filter.h"
#include "model/relatie_wording.h"
#include "model/stamboom.h"
#include "online/online_instellingen.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/feit.h"
#include "records/huwelijk.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

// Whether a person's data or id may enter a body.
using Poort = std::function<bool(uint32_t)>;

// With online privacy on the filter is evaluated here, unmasked, whatever
// the program-wide switch holds: a masked record keeps its name, and a
// masked lookup would let a hidden father's surname through.
Poort MaakPoort(Stamboom& boom) {
  // The preference is read once, when the gate is made. With privacy off the gate passes even ids
  // that do not exist, so callers that go on to read the record still test its id for 0.
  if (!Configuratie.Voorkeur.OnlinePrivacyfilterAan()) return [](uint32_t) { return true; };
  return [&boom](uint32_t id) {
    PERSOON_REC p;
    {
      const PrivacycontroleScope ruw(1);
      p = boom.Personen().GetPersoon(id);
    }
    if (p.persoon.id == 0) return false;
    const PrivacycontroleScope aan(0);
    return boom.EvaluatePrivacyfilter(p, false);
  };
}

PERSOON_REC LeesRuw(Stamboom& boom, uint32_t id) {
  const PrivacycontroleScope ruw(1);
  return boom.Personen().GetPersoon(id);
}

// Takes an unsigned char on purpose: as a signed char an accented Windows-1252 letter is negative
// and would be trimmed as a blank.
bool IsRuimte(unsigned char c) { return c <= 0x20; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsRuimte(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && IsRuimte(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Kleine(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Pool(const Stamboom& boom, int pool, uint32_t id) {
  return id == 0 ? std::string() : PoolTekstOfLeeg(&boom, pool, id, false);
}

std::string VolleAchternaam(const Stamboom& boom, const PERSOON& p) {
  const std::string voorvoegsel = Pool(boom, kPoolVoorvoegsel, p.prefix);
  const std::string achternaam = Pool(boom, kPoolAchternaam, p.surname);
  return voorvoegsel.empty() ? achternaam : voorvoegsel + " " + achternaam;
}

// Line breaks vanish from values; the rest is escaped as JSON.
std::string Paar(std::string_view sleutel, std::string waarde, bool komma) {
  std::erase_if(waarde, [](char c) { return c == '\r' || c == '\n'; });
  return JsonPairTekst(sleutel, waarde, komma);
}

MMAPINames Namen(Stamboom& boom, uint32_t persoonId, const Poort& mag) {
  MMAPINames namen;
  const PERSOON_REC p = LeesRuw(boom, persoonId);
  if (p.persoon.id == 0) return namen;
  namen.achternaam = VolleAchternaam(boom, p.persoon);
  namen.voornaam = Trim(Pool(boom, kPoolVoornaam, p.persoon.givenNames));
  namen.roepnaam = Trim(Pool(boom, kPoolVoornaam, p.persoon.callName));
  if (const uint32_t vader = boom.GetVader(persoonId); vader != 0 && mag(vader)) {
    const PERSOON_REC v = LeesRuw(boom, vader);
    // Surnames are compared by pool id, not by text, so a father who shares the person's surname
    // entry adds nothing.
    if (v.persoon.id != 0 && v.persoon.surname != 0 && v.persoon.surname != p.persoon.surname)
      namen.vaderAchternaam = VolleAchternaam(boom, v.persoon);
  }
  if (p.persoon.sex == kVrouw) {
    PersonComplete pc(&boom, persoonId, true);
    for (const PEREL& r : pc.partners) {
      const uint32_t id = r.koppeling.personB;
      if (!mag(id)) continue;
      const PERSOON_REC partner = LeesRuw(boom, id);
      if (partner.persoon.id == 0 || partner.persoon.surname == 0) continue;
      // Partners without a surname were skipped above, so the commas stand only between names:
      // "Jansen,de Vries".
      if (!namen.echtgenootAchternaam.empty()) namen.echtgenootAchternaam += ',';
      namen.echtgenootAchternaam += VolleAchternaam(boom, partner.persoon);
    }
  }
  // Both calls look only at the end of the first name. For "Jan van der" the first finds "der" and
  // does nothing; the second moves "van der" in front of the surname.
  VerplaatsVoorvoegsel(namen, "van");
  VerplaatsVoorvoegsel(namen, "van der");
  return namen;
}

// The same form serves individual_id and parent_ids, so a parent id can be matched with the object
// of that parent in the same body.
std::string IndividualId(const Stamboom& boom, uint32_t persoonId) {
  return GuidTekst(boom.Header().treeGuid) + "-" + std::to_string(persoonId);
}

// Adds the events without looking at their content; BouwEventsJson later drops those with no date,
// place or text.
void PersoonEvents(const PERSOON& p, std::vector<MMAPIEvent>& uit) {
  auto voeg = [&uit](const char* type, uint32_t datum, uint32_t plaats) {
    MMAPIEvent e;
    e.soort = 0;
    e.type = type;
    e.datum = datum;
    e.plaats = plaats;
    uit.push_back(std::move(e));
  };
  voeg("BIRT", p.birthDate, p.birthPlace);
  voeg("BAPT", p.baptismDate, p.baptismPlace);
  voeg("DEAT", p.deathDate, p.deathPlace);
  static constexpr const char* kBegrafenis[] = {"CREM", "BURI", "Science", "Missing", "Unknown"};
  // burialKind is the index into the five names, so 1 gives "BURI"; from 5 on no event is added,
  // which also keeps the index inside the table.
  if (p.burialKind < 5) voeg(kBegrafenis[p.burialKind], p.burialDate, p.burialPlace);
}

void FeitEvents(const Stamboom& boom, const std::vector<FEIT>& feiten,
                std::vector<MMAPIEvent>& uit) {
  auto tekst = [&boom](int pool, uint32_t id) {
    // The request holds Windows-1252 alone.
    return platform::MessageTextToProgramText(boom.ExpandMacros(Pool(boom, pool, id), false));
  };
  for (const FEIT& f : feiten) {
    MMAPIEvent e;
    e.soort = 0;
    e.datum = f.fromDate;
    e.einddatum = f.untilDate;
    e.plaats = f.place;
    switch (f.type) {
      case 0: {
        e.type = "RESI";
        // The place becomes part of the address text below, so it is cleared here or it would be
        // sent twice. Empty parts leave no stray comma: a street and a place alone give
        // "Dorpsstraat, Ede".
        e.plaats = 0;
        const std::string huisnummer(f.postalCode.data(),
                                     strnlen(f.postalCode.data(), f.postalCode.size()));
        for (const std::string& deel : {tekst(kPoolStraat, f.value), huisnummer,
                                        tekst(kPoolPlaats, f.place), tekst(kPoolLand, f.country)}) {
          if (deel.empty()) continue;
          if (!e.kop.empty()) e.kop += ", ";
          e.kop += deel;
        }
        break;
      }
      case 1:
        e.type = "OCCU", e.kop = tekst(kPoolBeroep, f.occupation);
        break;
      case 2:
        e.type = "RELI", e.kop = tekst(kPoolReligie, f.religion);
        break;
      case 5:
        e.type = "PROP", e.kop = tekst(kPoolHeerlijkheid, f.value);
        break;
      case 7:
        e.type = "EDUC", e.kop = tekst(kPoolOpleiding, f.value);
        break;
      default:
        // Goes on with the next fact, so the half-filled event never reaches the list.
        continue;
    }
    uit.push_back(std::move(e));
  }
}

void GezinEvents(const HUWELIJK& h, std::vector<MMAPIEvent>& uit) {
  auto voeg = [&uit](const char* type, uint32_t datum, uint32_t plaats) {
    MMAPIEvent e;
    e.soort = 1;
    e.type = type;
    e.datum = datum;
    e.plaats = plaats;
    uit.push_back(std::move(e));
  };
  static constexpr const char* kSamen[] = {"Registered partnership", "Live together", "Partners"};
  // Forms 1 to 3 index kSamen from zero, so form 2 gives "Live together". Form 4 has no divorce
  // event, and other forms add nothing.
  switch (h.form) {
    case 0:
      voeg("MARL", h.bannsDate, h.bannsPlace);
      voeg("MARR", h.civilDate, h.civilPlace);
      voeg("DIV", h.divorceDate, h.divorcePlace);
      break;
    case 1:
    case 2:
    case 3:
      voeg(kSamen[h.form - 1], h.civilDate, h.civilPlace);
      voeg("DIV", h.divorceDate, h.divorcePlace);
      break;
    case 4:
      voeg("No partners", h.civilDate, h.civilPlace);
      break;
    default:
      break;
  }
}

// An empty result means the person must be left out: no name part at all, or, for the proband, no
// client key. Otherwise the text is an open object. Callers that pass a marriage should pass komma
// as false, since the family list opens with its own comma.
std::string PersoonObject(Stamboom& boom, const std::string& rol, const PERSOON_REC& rec,
                          const std::vector<FEIT>* feiten, const HUWELIJK* huwelijk, bool komma,
                          const Poort& mag) {
  const PERSOON& p = rec.persoon;
  const MMAPINames namen = Namen(boom, p.id, mag);
  if (namen.Leeg()) return {};
  std::string uit = JsonObjectBegin();
  const bool proband = rol == "proband";
  if (proband) {
    const std::string sleutel = OnlineClientSleutel();
    if (sleutel.empty()) return {};
    uit += Paar("client_key", sleutel, true);
    static constexpr const char* kTypen[] = {"all", "record_matches", "smart_matches"};
    const int type = Configuratie.Voorkeur.MatchType();
    if (type >= 0 && type <= 2) uit += Paar("match_type", kTypen[type], true);
  } else {
    uit += Paar("relationship_type", rol, true);
  }
  uit += Paar("individual_id", IndividualId(boom, p.id), true);
  uit += MMAPINamesJson(namen);
  uit += Paar("is_alive", p.Overleden() ? "false" : "true", true);
  // No comma follows, because the optional lists below bring their own leading comma.
  uit += Paar("gender", p.sex == kVrouw ? "F" : p.sex == kMan ? "M" : "U", false);

  PERSOON_RELATIE ouders;
  {
    const PrivacycontroleScope ruw(1);
    boom.GetOudersVanSoort(p.id, ouders, 0);
  }
  std::string ids;
  for (const PEREL& r : ouders) {
    // A hidden parent must not show up by id either, so the gate is asked here as well as for the
    // names.
    if (!mag(r.koppeling.personB)) continue;
    if (!ids.empty()) ids += ", ";
    ids += "\"" + IndividualId(boom, r.koppeling.personB) + "\"";
  }
  if (!ids.empty()) uit += "," + JsonArrayBegin("parent_ids") + ids + "]";

  if (proband) {
    ARCHIVE portret;
    const bool heeftPortret = boom.GetPortret(p.id, portret);
    // The portrait is counted among the material and is taken off again: three items with a
    // portrait give a photos_count of 2. Below zero is sent as 0.
    const int aantal = boom.CountMateriaal(p.id) - (heeftPortret ? 1 : 0);
    if (uit.back() != ',') uit += ',';
    uit += Paar("photos_count", std::to_string(aantal < 0 ? 0 : aantal), false);
    // The portrait only decides whether the entry appears; the text of the entry is constant and
    // takes nothing from the record.
    if (heeftPortret) {
      uit += "," + JsonArrayBegin("images") + "{" +
             Paar("url", "data:image/jpg;base64,D1AD43", true) + JsonPairGetal("width", 96, true) +
             JsonPairGetal("height", 128, false) + "}]";
    }
  }
  std::vector<MMAPIEvent> events;
  PersoonEvents(p, events);
  if (feiten != nullptr) FeitEvents(boom, *feiten, events);
  uit += BouwEventsJson(boom, events, komma);
  if (huwelijk != nullptr) {
    std::vector<MMAPIEvent> gezin;
    GezinEvents(*huwelijk, gezin);
    uit += BouwEventsJson(boom, gezin, komma);
  }
  return uit;
}

}  // namespace

std::string GuidTekst(const std::array<uint8_t, 16>& g) {
  // The first three groups are little-endian words, as the class library
  // writes a GUID.
  static constexpr int kVolgorde[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  std::string uit;
  for (int i = 0; i < 16; ++i) {
    // The hyphens fall before output bytes 4, 6, 8 and 10, giving groups of 8-4-4-4-12 digits.
    // Leading bytes 78 56 34 12 come out as 12345678.
    if (i == 4 || i == 6 || i == 8 || i == 10) uit += '-';
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", g[kVolgorde[i]]);
    uit += buf;
  }
  return uit;
}

// The end of the first name is lowered before the comparison, so voorvoegsel must be given in
// lower case; the moved text keeps its own case. "Jan Van" with surname "Dijk" becomes "Jan" and
// "Van Dijk".
void VerplaatsVoorvoegsel(MMAPINames& namen, const std::string& voorvoegsel) {
  const std::string& vn = namen.voornaam;
  if (vn.size() < voorvoegsel.size()) return;
  const size_t begin = vn.size() - voorvoegsel.size();
  if (Kleine(vn.substr(begin)) != voorvoegsel) return;
  // "Ivan" keeps its "van": the prefix must be a word of its own.
  if (begin > 0 && vn[begin - 1] != ' ') return;
  // vn refers to namen.voornaam itself, so the surname must be made before the first name is cut.
  namen.achternaam = vn.substr(begin) + " " + namen.achternaam;
  namen.voornaam = Trim(vn.substr(0, begin));
}

std::string MMAPINamesJson(const MMAPINames& n) {
  std::string uit;
  const std::pair<const char*, const std::string*> delen[] = {
      {"first_name", &n.voornaam},
      {"last_name", &n.achternaam},
      {"married_last_name", &n.gehuwdeAchternaam},
      {"father_last_name", &n.vaderAchternaam},
      {"husband_last_name", &n.echtgenootAchternaam},
      {"nick_name", &n.roepnaam}};
  for (const auto& [sleutel, waarde] : delen)
    if (!waarde->empty()) uit += Paar(sleutel, *waarde, true);
  return uit;
}

std::string BouwEventsJson(const Stamboom& boom, std::vector<MMAPIEvent>& events, bool komma) {
  std::erase_if(events, [](const MMAPIEvent& e) {
    return e.soort == 255 || (e.datum == 0 && e.einddatum == 0 && e.plaats == 0 && e.kop.empty());
  });
  if (events.empty()) return {};
  // The first event names the whole array, so a list must hold person events or family events, not
  // both.
  std::string uit = "," + JsonArrayBegin(events.front().soort == 0 ? "events" : "family_events");
  for (size_t i = 0; i < events.size(); ++i) {
    const MMAPIEvent& e = events[i];
    const bool datum = e.datum != 0 || e.einddatum != 0;
    // Each pair gets a comma only if a later one follows. An event with just a date has a comma
    // after its type and none after the date.
    uit += "{" + Paar("event_type", e.type, datum || e.plaats != 0 || !e.kop.empty());
    if (datum) uit += Paar("date", DatumToGedcom(Datum(e.datum)), e.plaats != 0 || !e.kop.empty());
    if (e.plaats != 0) uit += Paar("place", Pool(boom, kPoolPlaats, e.plaats), !e.kop.empty());
    if (!e.kop.empty()) uit += Paar("header", e.kop, false);
    uit += i + 1 < events.size() ? "}," : "}";
  }
  return uit + JsonArrayEnd(komma);
}

MMAPINames MakeMMAPINames(Stamboom& boom, uint32_t persoonId) {
  return Namen(boom, persoonId, MaakPoort(boom));
}

std::string BouwPersoonJson(Stamboom& boom, const std::string& rol, const PERSOON_REC& persoon,
                            const std::vector<FEIT>* feiten, const HUWELIJK* huwelijk, bool komma) {
  return PersoonObject(boom, rol, persoon, feiten, huwelijk, komma, MaakPoort(boom));
}

std::string BouwMatchVerzoek(Stamboom& boom, const PersonComplete& pc) {
  const uint32_t id = pc.persoon.persoon.id;
  const Poort mag = MaakPoort(boom);
  // A hidden proband stops the request here, before the client key or a relative is read.
  if (id == 0 || !mag(id)) return {};
  const PERSOON_REC proband = LeesRuw(boom, id);
  std::string body = PersoonObject(boom, "proband", proband, &pc.feiten, nullptr, true, mag);
  // Without any name part (or client key) there is nothing to send.
  if (body.empty()) return {};

  // Relatives are gathered first, so that close_family can be left out when none remains and the
  // last object gets no comma.
  std::vector<std::string> familie;
  auto voeg = [&](const std::string& rol, uint32_t ander, const HUWELIJK* h) {
    if (!mag(ander)) return;
    const PERSOON_REC rec = LeesRuw(boom, ander);
    if (rec.persoon.id == 0) return;
    std::string object = PersoonObject(boom, rol, rec, nullptr, h, false, mag);
    if (!object.empty()) familie.push_back(std::move(object));
  };
  // A parent whose sex is not recorded as female is sent as "father".
  for (const PEREL& r : pc.ouders)
    voeg(LeesRuw(boom, r.koppeling.personB).persoon.sex == kVrouw ? "mother" : "father",
         r.koppeling.personB, nullptr);
  for (const PEREL& r : pc.partners) {
    HUWELIJK h;
    {
      const PrivacycontroleScope ruw(1);
      boom.GetHuwelijk(r.koppeling.relationId, id, r.koppeling.personB, h);
    }
    // Form 5 sends the partner without family events.
    voeg("spouse", r.koppeling.personB, h.form == 5 ? nullptr : &h);
  }
  for (const PEREL& r : pc.kinderen) voeg("child", r.koppeling.personB, nullptr);
  // The family list can contain the proband, who is no sibling of their own.
  for (const PEREL& r : pc.gezin)
    if (r.koppeling.personB != id) voeg("sibling", r.koppeling.personB, nullptr);

  // Closes what PersoonObject left open. With relatives each object gets its brace and "]}" ends
  // the array and the proband. Without them a trailing comma is overwritten by the brace, or the
  // brace is simply added.
  if (!familie.empty()) {
    if (body.back() != ',') body += ',';
    body += JsonArrayBegin("close_family");
    for (size_t i = 0; i < familie.size(); ++i)
      body += familie[i] + (i + 1 < familie.size() ? "}," : "}");
    body += "]}";
  } else if (body.back() == ',') {
    body.back() = '}';
  } else {
    body += '}';
  }
  // Paar has already removed line breaks from the values; this pass covers the text around them,
  // so the body is one line.
  std::erase_if(body, [](char c) { return c == '\r' || c == '\n'; });
  return body;
}

// Holds only numbers, true or false and fixed words, so nothing needs XML escaping; a text
// preference added here would. A match type outside 0 to 2 leaves its element out.
std::string TovanSettingsXml() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  std::string uit = "<TovanSettings><Offline>";
  uit += v.MatchOffline() ? "true" : "false";
  uit += "</Offline><Error>" + std::to_string(v.MatchFoutcode) +
         "</Error><MinimalMatchConfidence>" + std::to_string(v.MinimaleBetrouwbaarheid) +
         "</MinimalMatchConfidence>";
  static constexpr const char* kTypen[] = {"all", "record_matches", "smart_matches"};
  const int type = v.MatchType();
  if (type >= 0 && type <= 2) uit += std::string("<MatchType>") + kTypen[type] + "</MatchType>";
  return uit + "</TovanSettings>";
}
