/*
 * Turns stored match data into plain values for display; nothing is changed or kept here.
 * BerekenMatchBadge decides the badge from the queue state and the stored record,
 * BerekenOnlinePagina fills the text fields of the page, and BouwResultaatBoom builds the counts
 * and details as nested nodes. The three do not call one another, so the caller may use them in
 * any order.
 */
#include "online/online_resultaat.h"

#include <algorithm>

#include "app/datum_tekst.h"
#include "app/tijd.h"
#include "app/translate.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "model/personen_tekst.h"
#include "model/stamboom.h"
#include "records/persoon.h"
#include "records/text_pools.h"

namespace {

const char* Waar(bool b) { return b ? "true" : "false"; }

std::string Woord(const char* tekst) { return TranslateTekst(tekst); }

// "Confirmed", "Pending" and "Rejected" in this order, each when not 0.
void VoegAantallenToe(ResultaatKnoop& knoop, int64_t bevestigd, int64_t wachtend,
                      int64_t afgewezen) {
  if (bevestigd != 0)
    knoop.kinderen.push_back({Woord("Confirmed") + ": " + std::to_string(bevestigd), {}});
  if (wachtend != 0)
    knoop.kinderen.push_back({Woord("Pending") + ": " + std::to_string(wachtend), {}});
  if (afgewezen != 0)
    knoop.kinderen.push_back({Woord("Rejected") + ": " + std::to_string(afgewezen), {}});
}

// Adds one "Details" child with a line per value, or nothing at all for an empty list, so no bare
// heading appears.
void VoegDetailsToe(ResultaatKnoop& knoop, const std::vector<MyHeritageValueAdd>& lijst) {
  if (lijst.empty()) return;
  ResultaatKnoop details{Woord("Details"), {}};
  for (const MyHeritageValueAdd& v : lijst) {
    details.kinderen.push_back({Stamboom::GetValueAddVeldNaam(v.field) + " " +
                                    Woord(v.modifier == 0 ? "nieuw" : "aanvulling"),
                                {}});
  }
  knoop.kinderen.push_back(std::move(details));
}

}  // namespace

MatchBadge BerekenMatchBadge(uint8_t status, bool inWachtrij, const MyHeritageMatch& match) {
  MatchBadge b;
  // A person who is not queued and has request date 0 gets no badge, and switching the matching
  // off hides it for everyone.
  b.zichtbaar = status != kOnlineMatchUit && (inWachtrij || match.requestDate != 0);
  b.wachtrij = inWachtrij;
  b.tag = match.count;
  // Being queued wins over a stored result: even with a count of 5 the badge shows "?" and is not
  // clickable, while tag still holds 5.
  if (inWachtrij) {
    b.tekst = "?";
    b.kleur = kGeldGroen;
    b.tekstKleur = kGrijsTekst;
    b.vet = true;
    return b;
  }
  b.tekst = std::to_string(match.count);
  if (match.count != 0) {
    b.kleur = kMatchGroen;
    b.tekstKleur = 0;
    b.vet = true;
    b.onderstreept = true;
    b.hand = true;
  }
  return b;
}

OnlinePagina BerekenOnlinePagina(const Stamboom& boom, const PersonComplete& persoon,
                                 uint8_t status) {
  const MyHeritageMatch& m = persoon.match;
  OnlinePagina p;
  // The id may fill its whole field, so the copy ends at the first zero or at the field's end.
  p.requestId.assign(m.requestId.begin(), std::find(m.requestId.begin(), m.requestId.end(), '\0'));
  p.link = PoolTekstOfLeeg(&boom, kPoolMatchUrl, m.urlPrefix, false) + p.requestId;
  // A non-empty queue takes precedence over the active status; with neither, -1 stays and no image
  // is chosen.
  if (!boom.tovanWachtrij.empty()) {
    p.afbeelding = 21;
  } else if (status == kOnlineMatchActief) {
    p.afbeelding = 22;
  }
  p.aangeroepen = DatumTijdToTekst(DatumTijd{Datum(m.requestDate), Tijd(m.requestTime)});
  p.volgende = DatumTijdToTekst(DatumTijd{Datum(m.nextDate), Tijd(m.nextTime)});
  const PERSOON& r = persoon.persoon.persoon;
  // The count and flags come from the person record, the dates above from the match record.
  p.matches = std::to_string(r.matchCount);
  p.gezocht = Waar(r.Has(r.flagsD, persoon_vlag::kDOnlineGezocht));
  p.fout = Waar(r.Has(r.flagsD, persoon_vlag::kDOnlineMislukt));
  p.wacht = Waar(r.Has(r.flagsD, persoon_vlag::kDOnlineStatus500));
  return p;
}

ResultaatKnoop BouwResultaatBoom(const MyHeritageMatch& m,
                                 const std::vector<MyHeritageValueAdd>& recordValueAdds,
                                 const std::vector<MyHeritageValueAdd>& smartValueAdds) {
  ResultaatKnoop wortel;
  if (m.count == 0) return wortel;
  // The root names the service's own terms and stays untranslated.
  wortel.tekst = "Matches (minimal confidence: " + std::to_string(m.confidence) + ")";
  ResultaatKnoop alle{
      Woord("All") + " (" + Woord("score") + ": " + std::to_string(m.allValueAdd) + ")", {}};
  // The all-matches counts decide which children "All" has; the numbers
  // are the record and smart counts together.
  if (m.allConfirmed != 0)
    alle.kinderen.push_back(
        {Woord("Confirmed") + ": " + std::to_string(int64_t{m.recordConfirmed} + m.smartConfirmed),
         {}});
  // With 2 pending record matches and 1 pending smart match this line reads 3, provided allPending
  // is not 0.
  if (m.allPending != 0)
    alle.kinderen.push_back(
        {Woord("Pending") + ": " + std::to_string(int64_t{m.recordPending} + m.smartPending), {}});
  if (m.allRejected != 0)
    alle.kinderen.push_back(
        {Woord("Rejected") + ": " + std::to_string(int64_t{m.recordRejected} + m.smartRejected),
         {}});
  // Moved in first, so "All" stands above the record and smart groups.
  wortel.kinderen.push_back(std::move(alle));

  // Widened to 64 bits so that the sum cannot overflow; with all three counts 0 the group is left
  // out.
  if (int64_t{m.recordPending} + m.recordConfirmed + m.recordRejected != 0) {
    ResultaatKnoop record{Woord("Record matches") + " (" + Woord("score") + ": " +
                              std::to_string(m.recordValueAdd) + ")",
                          {}};
    VoegAantallenToe(record, m.recordConfirmed, m.recordPending, m.recordRejected);
    VoegDetailsToe(record, recordValueAdds);
    wortel.kinderen.push_back(std::move(record));
  }
  if (int64_t{m.smartPending} + m.smartConfirmed + m.smartRejected != 0) {
    ResultaatKnoop smart{Woord("Smart matches") + " (" + Woord("score") + ": " +
                             std::to_string(m.smartValueAdd) + ")",
                         {}};
    VoegAantallenToe(smart, m.smartConfirmed, m.smartPending, m.smartRejected);
    VoegDetailsToe(smart, smartValueAdds);
    wortel.kinderen.push_back(std::move(smart));
  }
  return wortel;
}
