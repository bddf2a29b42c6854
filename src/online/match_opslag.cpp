/*
 * Turns the reply to a match exchange into stored records: the match, its value adds and the
 * status flags of the person asked about. VerwerkMatchResultaat checks person and reply, builds
 * the new match, compares it with the stored one and writes unless both are the same.
 * VerwerkToegangstoken takes over a new token and passes it to the redactor. Log and monitor lines
 * go through RedigeerMatchRegel, which reads the secrets shared through SetMatchGeheimen, so these
 * must be set before a line can hold them.
 */
#include "online/match_opslag.h"

#include <cstring>

#include "app/globals.h"
#include "app/log.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "online/tovan_antwoord.h"
#include "records/persoon.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"

namespace {

MatchMonitorRegel& Monitor() {
  static MatchMonitorRegel regel;
  return regel;
}

struct Geheimen {
  std::string token;
  std::string sleutel;
};

Geheimen& HuidigeGeheimen() {
  static Geheimen g;
  return g;
}

void LogRegel(const std::string& tekst) { ProgrammaLog().Log(RedigeerMatchRegel(tekst)); }

void MonitorRegel(const std::string& tekst) {
  if (MonitorModus && Monitor()) Monitor()(RedigeerMatchRegel(tekst));
}

// An empty needle would be found at every position, so an unset secret returns at once. The search
// resumes three characters on, past the inserted stars, so it ends even for a secret that itself
// consists of stars.
void VervangAlles(std::string& s, const std::string& wat) {
  if (wat.empty()) return;
  for (size_t i = s.find(wat); i != std::string::npos; i = s.find(wat, i + 3))
    s.replace(i, wat.size(), "***");
}

// Packs the search preferences into 12 bits: type in bits 0-1, the three status choices in bits
// 2-4, minimum confidence in bits 5-11. Type 1 with confirmed and unconfirmed on (2 + 4 = 6) and
// confidence 50 gives 1 + 24 + 1600 = 1625.
uint32_t Instellingen() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  uint32_t status = (v.MatchAfgewezen() ? 1u : 0u) | (v.MatchBevestigd() ? 2u : 0u) |
                    (v.MatchOnbevestigd() ? 4u : 0u);
  return (static_cast<uint32_t>(v.MatchType()) & 0x3u) | (status << 2) |
         ((static_cast<uint32_t>(v.MinimaleBetrouwbaarheid) & 0x7Fu) << 5);
}

// Compares urlPrefix as a pool id, so the new prefix must be in the pool before this is called.
// The low 12 settings bits count too: the same reply under changed preferences is a different
// result.
bool ZelfdeResultaat(const MyHeritageMatch& a, const MyHeritageMatch& b) {
  return a.personId == b.personId && a.kind == b.kind && a.urlPrefix == b.urlPrefix &&
         std::strncmp(a.requestId.data(), b.requestId.data(), a.requestId.size()) == 0 &&
         a.confidence == b.confidence && a.count == b.count && a.recordPending == b.recordPending &&
         a.recordConfirmed == b.recordConfirmed && a.recordRejected == b.recordRejected &&
         a.recordValueAdd == b.recordValueAdd && a.smartPending == b.smartPending &&
         a.smartConfirmed == b.smartConfirmed && a.smartRejected == b.smartRejected &&
         a.smartValueAdd == b.smartValueAdd && a.allPending == b.allPending &&
         a.allConfirmed == b.allConfirmed && a.allRejected == b.allRejected &&
         a.allValueAdd == b.allValueAdd && (a.settings & 0xFFFu) == (b.settings & 0xFFFu);
}

bool IsFoto(uint8_t veld) { return veld == 9 || veld == 10; }

}  // namespace

void SetMatchMonitorRegel(MatchMonitorRegel regel) { Monitor() = std::move(regel); }

void SchrijfMatchMonitor(const std::string& regel) { MonitorRegel(regel); }

void SetMatchGeheimen(const std::string& token, const std::string& clientSleutel) {
  HuidigeGeheimen() = {token, clientSleutel};
}

std::string RedigeerMatchRegel(std::string regel) {
  // The value of a bearer_token pair, whatever token it holds.
  for (size_t i = regel.find("bearer_token"); i != std::string::npos;
       i = regel.find("bearer_token", i + 1)) {
    // Skips the 12 characters of the key, then its closing quote and the separators. In
    // "bearer_token":"abc" j ends on the a and k on the last quote, so only abc turns into stars.
    size_t j = i + 12;
    if (j < regel.size() && regel[j] == '"') ++j;
    while (j < regel.size() && (regel[j] == ' ' || regel[j] == ':' || regel[j] == '=')) ++j;
    const bool aanhaling = j < regel.size() && regel[j] == '"';
    if (aanhaling) ++j;
    size_t k = j;
    // A quoted value runs to its closing quote, a bare one to a separator. A backslash takes the
    // next character with it, so an escaped quote does not end the value early and leave its tail
    // readable.
    while (k < regel.size() && (aanhaling ? regel[k] != '"'
                                          : regel[k] != ',' && regel[k] != '&' && regel[k] != ' ' &&
                                                regel[k] != '}' && regel[k] != '<'))
      k += regel[k] == '\\' && k + 1 < regel.size() ? 2 : 1;
    if (k > j) regel.replace(j, k - j, "***");
  }
  VervangAlles(regel, HuidigeGeheimen().token);
  VervangAlles(regel, HuidigeGeheimen().sleutel);
  return regel;
}

// Looks one way only: is there an entry in a that b lacks? With a = {x} and b = {x, y} it answers
// false, so the caller asks again with the lists swapped.
bool ValueAddsVerschillen(const std::vector<MyHeritageValueAdd>& a,
                          const std::vector<MyHeritageValueAdd>& b, bool gemarkeerdeFoto) {
  for (const MyHeritageValueAdd& x : a) {
    if (x.matchKind == 0 || (gemarkeerdeFoto && IsFoto(x.field))) continue;
    bool gevonden = false;
    for (const MyHeritageValueAdd& y : b)
      gevonden |= x.personId == y.personId && x.kind == y.kind && x.matchKind == y.matchKind &&
                  x.field == y.field && x.modifier == y.modifier && x.reserved8 == y.reserved8;
    if (!gevonden) return true;
  }
  return false;
}

void ZetMatchStatus(Stamboom& boom, uint32_t persoonId, int32_t aantal, int32_t score, bool mislukt,
                    bool serverFout) {
  // The copy of this record is saved back, so it has to be read unmasked.
  const PrivacycontroleScope ruw(1);
  const PERSOON_REC gelezen = boom.Personen().GetPersoon(persoonId);
  if (gelezen.persoon.id == 0) return;
  PERSOON_REC kopie = gelezen;
  PERSOON& p = kopie.persoon;
  PERSOON::Set(p.flagsD, persoon_vlag::kDOnlineGezocht, true);
  PERSOON::Set(p.flagsD, persoon_vlag::kDOnlineMislukt, mislukt);
  PERSOON::Set(p.flagsD, persoon_vlag::kDOnlineStatus500, serverFout);
  p.matchCount = aantal;
  p.valueAddScore = static_cast<uint8_t>(score & 0xFF);
  // A refused save shows its own message, and nothing follows it here.
  static_cast<void>(boom.SavePersoon(gelezen, kopie, false));
}

void VerwerkMatchResultaat(Stamboom& boom, MyHeritageMatchComplete* result, uint32_t persoonId,
                           int reden) {
  {
    const PrivacycontroleScope ruw(1);
    if (boom.Personen().GetPersoon(persoonId).persoon.id == 0) {
      LogRegel("Tovan: persoon is inmiddels verwijderd");
      return;
    }
  }
  if (result == nullptr) {
    ZetMatchStatus(boom, persoonId, 0, 0, true, false);
    LogRegel("Tovan [FOUT]: geen resultaat");
    return;
  }
  // Code 500 is not turned away here: its reply is stored like a good one and shows in the
  // server-error flag set at the end.
  if (result->foutcode != 0 && result->foutcode != 500) {
    ZetMatchStatus(boom, persoonId, 0, 0, true, false);
    LogRegel("Tovan [FOUT]: " + std::to_string(result->foutcode) + " - " +
             result->foutOmschrijving);
    return;
  }
  result->match.personId = persoonId;
  for (MyHeritageValueAdd& v : result->valueAdds) {
    v.personId = persoonId;
    v.kind = 1;
  }
  MyHeritageMatch nieuw = result->match;
  const std::string requestId(nieuw.requestId.data(),
                              strnlen(nieuw.requestId.data(), nieuw.requestId.size()));
  // The prefix is whatever precedes the request id in the link. No id, no occurrence or an id at
  // the very start all leave it empty, and urlPrefix stays 0.
  const size_t plek = requestId.empty() ? std::string::npos : result->link.find(requestId);
  const std::string prefix =
      plek == std::string::npos ? std::string() : result->link.substr(0, plek);
  nieuw.urlPrefix = 0;
  // The badge opens this address: only an https prefix is kept.
  if (!prefix.empty()) {
    if (prefix.rfind("https://", 0) == 0) {
      if (TxtFile* pool = boom.Pool(kPoolMatchUrl))
        nieuw.urlPrefix = pool->Store(0, prefix.c_str(), false);
    } else {
      LogRegel("Tovan: koppeling zonder https genegeerd");
    }
  }
  nieuw.settings = (nieuw.settings & ~0xFFFu) | Instellingen();

  const MyHeritageMatch oud = boom.GetMatch(persoonId, nieuw.kind);
  const bool heeftOud = oud.personId != 0;
  // The shortcut needs a plain success: code 500 and reden 4 go on to the writes even when nothing
  // changed.
  if (result->foutcode == 0 && reden != 4 && heeftOud && ZelfdeResultaat(oud, nieuw)) {
    const bool foto = boom.CountMateriaalGemarkeerd(persoonId) != 0;
    const std::vector<MyHeritageValueAdd> opgeslagen = boom.GetValueAdds(nieuw, 0);
    if (!ValueAddsVerschillen(opgeslagen, result->valueAdds, foto) &&
        !ValueAddsVerschillen(result->valueAdds, opgeslagen, foto)) {
      MonitorRegel("No new matches found");
      return;
    }
  }
  // The old value adds go before the new ones are added below, so the list is replaced and not
  // extended.
  schrijf_weigering::Vereis([&] { return boom.DeleteValueAdds(nieuw, true); });
  if (heeftOud) {
    schrijf_weigering::Vereis([&] { return boom.UpdateMatch(nieuw, true); });
  } else {
    schrijf_weigering::Vereis([&] { return boom.AddMatch(nieuw, true); });
  }
  for (const MyHeritageValueAdd& v : result->valueAdds) {
    // The same entries are left out here as in ValueAddsVerschillen; if the two rules drifted
    // apart, an unchanged reply could look new each time.
    if (v.matchKind == 0) continue;
    if (IsFoto(v.field) && boom.CountMateriaalGemarkeerd(persoonId) != 0) continue;
    schrijf_weigering::Vereis([&] { return boom.AddValueAdd(v, true); });
  }
  ZetMatchStatus(boom, persoonId, nieuw.count, nieuw.allValueAdd, false, result->foutcode != 0);
  MonitorRegel("Matches found: " + std::to_string(nieuw.count));
  MonitorRegel("    Value add: " + std::to_string(nieuw.allValueAdd));
}

void VerwerkToegangstoken(const MyHeritageMatchComplete* result, MyHeritageAccessToken& token) {
  // An unreadable token reply brings no token either.
  if (result == nullptr || (result->foutcode == 0 && !result->Geldig())) {
    LogRegel("Tovan [FOUT]: geen resultaat");
    return;
  }
  if (result->foutcode != 0) {
    LogRegel("Tovan [FOUT]: " + std::to_string(result->foutcode) + " - " +
             result->foutOmschrijving);
    return;
  }
  token = result->token;
  SetMatchGeheimen(token.token, HuidigeGeheimen().sleutel);
}
