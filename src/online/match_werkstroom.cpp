/*
 * Sends the front entry of the open tree's queue and handles the reply, one exchange at a time. An
 * idle step enters through VraagMatches or VraagMatchesViaTovan; Voorbereid picks the entry, and
 * the connection later calls the end handler that belongs to the exchange. In direct mode an
 * invalid token causes a detour: VraagToegangstoken asks for one and TokenRequestDone then sends
 * the kept body. The entry stays at the front while its exchange runs, and MatchAfgerond relies on
 * that to know whose reply it has. OnlineMatchStatus carries the state of the last handled reply;
 * a reply with the paused state empties the queue and stops further steps.
 */
#include "online/match_werkstroom.h"

#include "app/datum_tekst.h"
#include "app/globals.h"
#include "app/log.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "online/match_opslag.h"
#include "online/match_verzoek.h"
#include "online/md5.h"
#include "online/online_instellingen.h"
#include "online/tovan_antwoord.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"

namespace {

// Every line this code writes to the program log goes through here, so that the redactor sees it
// first.
void Log(const std::string& tekst) { ProgrammaLog().Log(RedigeerMatchRegel(tekst)); }

const char* ServerRegel(uint8_t state) {
  switch (state) {
    case kOnlineMatchWacht:
      return "Server: wait";
    case kOnlineMatchGepauzeerd:
      return "Server: offline";
    case kOnlineMatchTokenGeweigerd:
      return "Server: bad token";
    default:
      return nullptr;
  }
}

void DebugServerRegel(uint8_t state) {
  if (!DebugModus) return;
  if (const char* regel = ServerRegel(state)) Log(regel);
}

std::string Getal(int64_t waarde) { return std::to_string(waarde); }

DatumTijd Moment(uint32_t datum, uint32_t tijd) { return DatumTijd{Datum(datum), Tijd(tijd)}; }

// Why nothing may be built or sent; empty when the settings allow it.
std::string OntbrekendeInstelling(bool direct) {
  if (OnlineClientSleutel().empty()) return "er is geen client key ingesteld";
  if (TovanAdres().empty()) return "er is geen adres van Tovan ingesteld";
  // Only the direct mode contacts the matching service itself; a relayed request needs just the
  // key and Tovan's address.
  if (direct && MatchDienstAdres().empty()) return "er is geen adres van de matchdienst ingesteld";
  return {};
}

}  // namespace

const char* MatchReasonText(int reden) {
  switch (reden) {
    case 2:
      return "new data";
    case 3:
      return "changed data";
    case 4:
      return "expired data";
    case 5:
      return "changed settings";
    case 6:
      return "forced";
    default:
      return "unknown";
  }
}

const char* RelationshipTypeText(int relatie) {
  switch (relatie) {
    case 0:
      return "individual";
    case 1:
      return "spouse";
    case 2:
      return "parent";
    case 3:
      return "child";
    case 6:
      return "sibling";
    default:
      return "unknown";
  }
}

MatchWerkstroom::MatchWerkstroom(MatchVerbinding& verbinding, MyHeritageAccessToken& token,
                                 MatchWerkstroomVenster& venster)
    : verbinding_(verbinding), token_(token), venster_(venster) {}

void MatchWerkstroom::Monitor(const std::string& tekst, bool metTijd) {
  if (MonitorModus) venster_.MonitorRegel(RedigeerMatchRegel(tekst), metTijd);
}

// Resets just the attempt count; a pause in OnlineMatchStatus is not lifted here.
void MatchWerkstroom::Hervat() { token_.pogingen = 0; }

// Returns a pointer into the queue, valid until that entry is removed. The idle check comes before
// the queue is touched, because the front entry belongs to the running exchange until its reply is
// handled.
TovanEntry* MatchWerkstroom::Voorbereid(bool direct) {
  Stamboom* boom = venster_.Boom();
  if (boom == nullptr || BewerkingBezig) return nullptr;
  if (OnlineMatchStatus == kOnlineMatchGepauzeerd || OnlineMatchStatus == kOnlineMatchUit)
    return nullptr;
  if (!verbinding_.IsIdle()) return nullptr;
  auto& wachtrij = boom->tovanWachtrij;
  // An id of 0 marks a person who no longer exists. This pass runs before the settings check, so
  // dead entries leave the queue even when nothing can be sent.
  while (!wachtrij.empty() &&
         boom->Personen().GetPersoon(wachtrij.front().persoonId).persoon.id == 0) {
    Log("Tovan: persoon is inmiddels verwijderd");
    wachtrij.pop_front();
  }
  if (wachtrij.empty()) return nullptr;
  const std::string ontbreekt = OntbrekendeInstelling(direct);
  if (!ontbreekt.empty()) {
    // Once per cause: every idle call comes here.
    if (ontbreekt != gemeld_) Log("Tovan: er wordt niets verzonden: " + ontbreekt);
    gemeld_ = ontbreekt;
    return nullptr;
  }
  // Forgets the cause, so that the same one is logged again if it returns later.
  gemeld_.clear();
  // The bodies carry the client key: the redactor must know it before any
  // line about a request is written.
  SetMatchGeheimen(token_.token, OnlineClientSleutel());
  const bool privacy = Configuratie.Voorkeur.OnlinePrivacyfilterAan();
  while (!wachtrij.empty()) {
    TovanEntry& voor = wachtrij.front();
    if (boom->Personen().GetPersoon(voor.persoonId).persoon.id == 0) {
      Log("Tovan: persoon is inmiddels verwijderd");
      wachtrij.pop_front();
      continue;
    }
    if (privacy) {
      // The filter is asked now, not when the entry was queued: the person,
      // a relative or the privacy settings may have changed meanwhile.
      const PersonComplete pc(boom, voor.persoonId, true);
      const std::string body = BouwMatchVerzoek(*boom, pc);
      // An empty body means the filter hides this person; the entry is dropped and the next one
      // tried.
      if (body.empty()) {
        Log("Tovan: persoon wordt door het online privacyfilter verborgen en is niet verzonden");
        wachtrij.pop_front();
        continue;
      }
      // Converted first and digested after, so the digest covers the UTF-8 bytes that are sent.
      // With the filter off, the body and digest stored in the entry are used as they are.
      voor.body = platform::Cp1252ToUtf8(body);
      voor.digest = Md5Hex(voor.body);
    }
    return &voor;
  }
  return nullptr;
}

void MatchWerkstroom::VraagMatches() {
  TovanEntry* entry = Voorbereid(true);
  if (entry == nullptr) return;
  if (MonitorModus) {
    Monitor("Request collection: " + Getal(entry->collectie), true);
    Monitor(std::string("Start request matches for ") + RelationshipTypeText(entry->relatieCode) +
                ": " + Getal(entry->persoonId) + " " + entry->samenvatting,
            true);
    Monitor("Expected next request: " +
                DatumTijdToTekst(Moment(entry->volgendeDatum, entry->volgendeTijd)),
            true);
    Monitor(std::string("Reason for requiring match: ") + MatchReasonText(entry->reden), true);
  }
  entry->bezig = true;
  const uint32_t id = entry->persoonId;
  // Copies: the start may run an end handler that changes the queue.
  const std::string digest = entry->digest;
  const std::string body = entry->body;
  if (token_.IsValid()) {
    SendMatchRequest(digest, body);
  } else {
    VraagToegangstoken(id, digest, body);
  }
  venster_.RefreshAfterMatch(id);
}

void MatchWerkstroom::VraagToegangstoken(uint32_t persoonId, const std::string& digest,
                                         const std::string& body) {
  // Six replies without a valid token bring the count from 0 to 6, since TokenRequestDone adds one
  // for each; the seventh call then pauses the matching instead of asking again.
  if (token_.pogingen > 5) {
    Log("[FOUT] Maximum aantal pogingen voor het verkrijgen van een access token bereikt");
    OnlineMatchStatus = kOnlineMatchGepauzeerd;
    return;
  }
  Stamboom* boom = venster_.Boom();
  if (boom == nullptr) return;
  std::string bericht =
      BouwTovanBericht(5, GuidTekst(boom->Header().treeGuid), persoonId, TovanSettingsXml(), {});
  ThreadTovanData data;
  // The match request travels along in the data, not in the message: TokenRequestDone reads it
  // back from LaatsteVerzoek and sends it.
  data.digest = digest;
  data.body = body;
  data.boom = boom;
  data.soort = 5;
  data.token = &token_;
  verbinding_.Stop(false);
  verbinding_.Start(data, TovanAdres(), std::move(bericht), true, MatchEinde::kToken);
}

std::string MatchWerkstroom::MatchUrl(const std::string& dienstAdres, const std::string& digest,
                                      const MyHeritageAccessToken& token) {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  std::string status;
  // The comma goes in before every word but the first: pending and rejected on gives
  // "pending,rejected", all off gives an empty value.
  const auto voeg = [&status](bool aan, const char* woord) {
    if (!aan) return;
    if (!status.empty()) status += ',';
    status += woord;
  };
  voeg(v.MatchOnbevestigd(), "pending");
  voeg(v.MatchBevestigd(), "confirmed");
  voeg(v.MatchAfgewezen(), "rejected");
  // Trailing slashes go, since the path added below starts with its own.
  std::string adres = dienstAdres;
  while (!adres.empty() && adres.back() == '/') adres.pop_back();
  return adres + "/matchingrequest-" + digest +
         "?bearer_token=" + (token.geldig ? token.token : "") + "&match_status=" + status +
         "&minimal_match_confidence=" + Getal(v.MinimaleBetrouwbaarheid) + "&list_matches=1";
}

void MatchWerkstroom::SendMatchRequest(const std::string& digest, const std::string& body) {
  Stamboom* boom = venster_.Boom();
  if (boom == nullptr) return;
  verbinding_.Stop(false);
  ThreadTovanData data;
  data.boom = boom;
  data.soort = 4;
  data.token = &token_;
  verbinding_.Start(data, MatchUrl(MatchDienstAdres(), digest, token_), body, true,
                    MatchEinde::kMatch);
}

void MatchWerkstroom::VraagMatchesViaTovan() {
  TovanEntry* entry = Voorbereid(false);
  if (entry == nullptr) return;
  entry->bezig = true;
  // No null check is needed: Voorbereid returns an entry only while a tree is open.
  Stamboom* boom = venster_.Boom();
  std::string bericht = BouwTovanBericht(3, GuidTekst(boom->Header().treeGuid), entry->persoonId,
                                         TovanSettingsXml(), entry->body);
  if (MatchModus) venster_.OnlineTabBezig();
  ThreadTovanData data;
  data.boom = boom;
  data.soort = 4;
  data.token = &token_;
  verbinding_.Stop(false);
  verbinding_.Start(data, TovanAdres(), std::move(bericht), false, MatchEinde::kViaTovan);
}

// The common start of the end handlers: true when the reply is dropped.
bool MatchWerkstroom::Afgebroken(Stamboom*& boom) {
  // An aborted exchange returns without a log line or Stop, and boom stays as the caller set it;
  // boom may be used only after a false return.
  if (verbinding_.Afgebroken()) return true;
  boom = venster_.Boom();
  if (boom == nullptr || venster_.ProgrammaSluit() || BewerkingBezig) {
    Log("Tovan: antwoord genegeerd");
    verbinding_.Stop(true);
    return true;
  }
  return false;
}

void MatchWerkstroom::TokenRequestDone(uint8_t state,
                                       std::unique_ptr<MyHeritageMatchComplete> result) {
  Stamboom* boom = nullptr;
  if (Afgebroken(boom)) return;
  OnlineMatchStatus = state;
  if (state != 0) {
    DebugServerRegel(state);
    // A pause clears the whole queue. After other errors the entry stays at the front, so a later
    // idle step can ask again.
    if (OnlineMatchStatus == kOnlineMatchGepauzeerd) {
      boom->tovanWachtrij.clear();
      venster_.ToonHuidigePersoon();
    }
    result.reset();
    verbinding_.Stop(true);
    return;
  }
  VerwerkToegangstoken(result.get(), token_);
  result.reset();
  verbinding_.Stop(true);
  if (!token_.IsValid()) {
    ++token_.pogingen;
    return;
  }
  token_.pogingen = 0;
  // A copy, because the Start inside SendMatchRequest replaces the kept data.
  const ThreadTovanData laatste = verbinding_.LaatsteVerzoek();
  SendMatchRequest(laatste.digest, laatste.body);
}

void MatchWerkstroom::MatchRequestDone(uint8_t state,
                                       std::unique_ptr<MyHeritageMatchComplete> result) {
  MatchAfgerond(state, std::move(result), true);
}

void MatchWerkstroom::RelayedMatchRequestDone(uint8_t state,
                                              std::unique_ptr<MyHeritageMatchComplete> result) {
  MatchAfgerond(state, std::move(result), false);
}

void MatchWerkstroom::MatchAfgerond(uint8_t state, std::unique_ptr<MyHeritageMatchComplete> result,
                                    bool direct) {
  Stamboom* boom = nullptr;
  if (Afgebroken(boom)) return;
  OnlineMatchStatus = state;
  auto& wachtrij = boom->tovanWachtrij;
  if (state == 0) {
    // The queue may have been emptied while the request ran; the result then has no person to be
    // stored for and is dropped.
    if (!wachtrij.empty()) {
      const TovanEntry& voor = wachtrij.front();
      VerwerkMatchResultaat(*boom, result.get(), voor.persoonId, voor.reden);
      if (direct && MonitorModus && result != nullptr) {
        Monitor("Planned next request: " +
                    DatumTijdToTekst(Moment(result->match.nextDate, result->match.nextTime)),
                true);
        Monitor("Finished request for matches", true);
        Monitor(" ", false);
      }
    }
  } else {
    DebugServerRegel(state);
  }
  result.reset();
  verbinding_.Stop(true);
  if (OnlineMatchStatus == kOnlineMatchGepauzeerd) {
    wachtrij.clear();
    venster_.RefreshAfterMatch(venster_.HuidigePersoonId());
    return;
  }
  // Success and errors other than a pause both end with the front entry removed, so one failing
  // person cannot hold up the rest.
  if (wachtrij.empty()) return;
  // Copied before pop_front destroys the entry.
  const uint32_t id = wachtrij.front().persoonId;
  if (direct) {
    wachtrij.pop_front();
    venster_.RefreshAfterMatch(id);
  } else {
    venster_.RefreshAfterMatch(id);
    wachtrij.pop_front();
  }
}
