// The tree's online-match queue: who is queued, and whether a request is
// needed at all (change detection against the person's stored match
// record). Main thread only.
#include <algorithm>

#include "app/log.h"
#include "app/tijd.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "model/personen.h"
#include "model/persoon_helpers.h"
#include "model/publicatie_filter.h"
#include "model/relatie_wording.h"
#include "model/schrijf_weigering.h"
#include "model/stamboom.h"
#include "online/match_stap.h"
#include "online/match_verzoek.h"
#include "online/md5.h"
#include "online/online_instellingen.h"
#include "platform/cp1252.h"
#include "records/codes.h"
#include "records/persoon.h"
#include "settings/configuratie.h"

namespace {

// Both preferences must be on; either one off keeps AddTovanEntry from queueing.
bool OnlineDienstenAan() {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  return v.OnlineInformatieTonen() && v.MyHeritageAan();
}

// The current match settings in the layout of a match record's snapshot:
// status bits rejected, confirmed, pending from bit 0.
uint32_t StatusBits(const VOORKEUR_REC& v) {
  // With rejected and pending switched on and confirmed off, this gives 1 | 4 = 5.
  return (v.MatchAfgewezen() ? 1u : 0u) | (v.MatchBevestigd() ? 2u : 0u) |
         (v.MatchOnbevestigd() ? 4u : 0u);
}

// Compares the stored snapshot with the current preferences; one difference is enough. The masks
// cut the settings to 2 and 7 bits before comparing, so a confidence of 0x85 would compare as 5.
bool InstellingenGewijzigd(const MyHeritageMatch& m) {
  const VOORKEUR_REC& v = Configuratie.Voorkeur;
  return m.MatchType() != (static_cast<uint32_t>(v.MatchType()) & 0x3u) ||
         m.MatchStatus() != StatusBits(v) ||
         m.MinConfidence() != (static_cast<uint32_t>(v.MinimaleBetrouwbaarheid) & 0x7Fu);
}

// Cuts the array at its first NUL, or takes it whole when it has none, so that padding cannot
// spoil the comparison with the digest.
std::string RequestId(const MyHeritageMatch& m) {
  return std::string(m.requestId.begin(), std::find(m.requestId.begin(), m.requestId.end(), '\0'));
}

// Without a client key no body is built; the log says so once until a key
// is set.
bool KanMatchBouwen() {
  // Static, so it lasts between calls. Finding a key resets it, and losing that key later is
  // logged once again.
  static bool gemeld = false;
  if (!OnlineClientSleutel().empty()) {
    gemeld = false;
    return true;
  }
  if (!gemeld) WriteLog("Tovan: er wordt niets verzonden: er is geen client key ingesteld");
  gemeld = true;
  return false;
}

}  // namespace

// Refuses on the switches and the missing key first, because BuildTovanEntry does the costly work
// and can store a match record. True means that an entry was appended.
bool Stamboom::AddTovanEntry(uint32_t persoonId, int modus, int relatieCode, bool forceer) {
  if (!onlineMatching || OnlineMatchStatus == kOnlineMatchGepauzeerd ||
      OnlineMatchStatus == kOnlineMatchUit || !OnlineDienstenAan())
    return false;
  if (!KanMatchBouwen()) return false;
  TovanEntry entry;
  entry.persoonId = persoonId;
  entry.relatieCode = relatieCode;
  if (!BuildTovanEntry(entry, modus, forceer)) return false;

  // Searched only after the build succeeded: when BuildTovanEntry finds no request needed, an
  // entry already waiting stays untouched.
  const auto wachtend =
      std::find_if(tovanWachtrij.begin(), tovanWachtrij.end(),
                   [persoonId](const TovanEntry& e) { return e.persoonId == persoonId; });
  if (wachtend != tovanWachtrij.end()) {
    // A person is queued once; only changed data replaces a waiting request.
    if (modus != 3 || wachtend->bezig) return false;
    if (wachtend->relatieCode == relatieCode) tovanWachtrij.erase(wachtend);
  }
  // Entries of one batch share a number. Outside a batch the counter moves on at once, so the next
  // single request gets its own.
  entry.collectie = matchCollectie;
  if (!matchBatch) ++matchCollectie;
  tovanWachtrij.push_back(std::move(entry));
  return true;
}

// Queues the person, then parents, partners, children and siblings, each judged separately by
// AddTovanEntry. A refusal for one relative does not stop the others.
void Stamboom::AddTovanEntries(uint32_t persoonId, int modus, int optie) {
  const bool forceer = optie != 0;
  // Holds matchCollectie still for the calls below, so the whole family gets the same number.
  matchBatch = true;
  bool toegevoegd = AddTovanEntry(persoonId, modus, kTovanPersoon, forceer);
  PERSOON_RELATIE ouders;
  GetRelaties(persoonId, kOuder, 0, ouders);
  // The |= evaluates its right side regardless of the earlier result; a short-circuiting || would
  // stop queueing after the first success.
  for (const PEREL& r : ouders)
    toegevoegd |= AddTovanEntry(r.koppeling.personB, modus, kTovanOuder, forceer);
  PERSOON_RELATIE lijst;
  GetRelaties(persoonId, kPartner, 0, lijst);
  for (const PEREL& r : lijst)
    toegevoegd |= AddTovanEntry(r.koppeling.personB, modus, kTovanPartner, forceer);
  GetRelaties(persoonId, kKind, 0, lijst);
  for (const PEREL& r : lijst)
    toegevoegd |= AddTovanEntry(r.koppeling.personB, modus, kTovanKind, forceer);
  if (!ouders.empty()) {
    // Siblings are found as the children of the parents, a list that can hold the person too, who
    // was already handled above as kTovanPersoon.
    GetKinderenVanReeks(ouders, lijst, 0);
    for (const PEREL& r : lijst) {
      if (r.koppeling.personB != persoonId)
        toegevoegd |= AddTovanEntry(r.koppeling.personB, modus, kTovanBroerZus, forceer);
    }
  }
  matchBatch = false;
  // The number is used up only if something was queued; otherwise the next request takes it.
  if (toegevoegd) ++matchCollectie;
}

// Fills the entry and decides whether a request is needed. Refusals come first, then the reasons
// to send in order of precedence, so entry.reden holds the first one that applies. False can leave
// the entry partly filled; AddTovanEntry then discards it.
bool Stamboom::BuildTovanEntry(TovanEntry& entry, int modus, bool forceer) {
  if (modus == 0) return false;
  PERSOON_REC persoon = Personen().GetPersoon(entry.persoonId);
  if (persoon.persoon.id == 0) return false;
  {
    // The block ends the scope right after the check, before the names and the body are built.
    const PrivacycontroleScope scope(Configuratie.Voorkeur.OnlinePrivacyfilterAan() ? 0 : 1);
    if (!CheckPrivacyfilter(persoon, false)) return false;
  }
  // A person flagged kDOnlineMislukt is passed over unless forceer is set. That is all forceer
  // overrides here.
  if (!forceer && persoon.persoon.Has(persoon.persoon.flagsD, persoon_vlag::kDOnlineMislukt))
    return false;
  if (!MakeMMAPINames(*this, entry.persoonId).HeeftAchternaam()) return false;

  {
    const PersonComplete pc(this, entry.persoonId, true);
    const std::string body = BouwMatchVerzoek(*this, pc);
    // No client key, or a proband the online privacy filter hides.
    if (body.empty()) return false;
    entry.body = platform::Cp1252ToUtf8(body);
  }
  // Taken over the UTF-8 body, after conversion. The comparison with the stored request id below
  // depends on hashing the same form each time.
  entry.digest = Md5Hex(entry.body);

  const MyHeritageMatch opgeslagen = GetMatchVanPersoon(entry.persoonId, 1);
  const bool heeftRecord = opgeslagen.personId != 0;
  // Without a stored record these stay 0, also when a new record with its own next moment is added
  // below.
  entry.volgendeDatum = heeftRecord ? opgeslagen.nextDate : 0;
  entry.volgendeTijd = heeftRecord ? opgeslagen.nextTime : 0;
  entry.samenvatting = GetPersoonSamenvatting(persoon, false);
  const DatumTijd nu = DatumTijdNu();

  // A first request needs no change detection: the record is added here, before AddTovanEntry
  // queues the entry, and the reason is kTovanNieuw whatever the modus.
  if (!heeftRecord) {
    MyHeritageMatch nieuw;
    nieuw.personId = entry.persoonId;
    nieuw.kind = 1;
    nieuw.requestDate = nu.datum.GetWaarde();
    nieuw.requestTime = nu.tijd.GetWaarde();
    const DatumTijd volgende = DatumTijd::Add(nu, 0, 10, 0, 0);
    nieuw.nextDate = volgende.datum.GetWaarde();
    nieuw.nextTime = volgende.tijd.GetWaarde();
    schrijf_weigering::Vereis([&] { return AddMatch(nieuw, true); });
    entry.reden = kTovanNieuw;
    return true;
  }
  // These modes skip the date, settings and digest tests, and the mode number itself becomes the
  // reason.
  if (modus == 2 || modus == 3 || modus == 6) {
    entry.reden = static_cast<uint8_t>(modus);
    return true;
  }
  if (CompareDatumTijd(nu.datum, nu.tijd, Datum(opgeslagen.nextDate), Tijd(opgeslagen.nextTime)) >
      0) {
    entry.reden = kTovanVerlopen;
    return true;
  }
  // Tested before the digest, so changed settings lead to a request even when the body is the
  // same.
  if (InstellingenGewijzigd(opgeslagen)) {
    entry.reden = kTovanInstellingen;
    return true;
  }
  // An equal digest means the stored request already covered this body.
  if (RequestId(opgeslagen) == entry.digest) return false;
  const DatumTijd gewijzigd = GetWijzigingsmoment(persoon);
  // A different digest is not enough: a stored request later than the person's last change also
  // ends it. Equal moments count as changed.
  if (CompareDatumTijd(Datum(opgeslagen.requestDate), Tijd(opgeslagen.requestTime), gewijzigd.datum,
                       gewijzigd.tijd) > 0)
    return false;
  entry.reden = kTovanGewijzigd;
  return true;
}

void Stamboom::StepOnlineMatching() {
  // Skips this step while personenlijstActief is set; the queue is left as it is for a later call.
  if (personenlijstActief) return;
  VoerMatchStapUit(Configuratie.Voorkeur.MyHeritageDirect());
}
