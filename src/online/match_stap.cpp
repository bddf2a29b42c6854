/*
 * Holds the installed matching step and picks the queue entry to send next, once the states that
 * forbid sending are ruled out.
 */
#include "online/match_stap.h"

#include "app/log.h"
#include "describe/online_match_status.h"
#include "model/personen.h"
#include "model/stamboom.h"

namespace {

MatchStap& Stap() {
  static MatchStap stap;
  return stap;
}

}  // namespace

void SetMatchStap(MatchStap stap) { Stap() = std::move(stap); }

void VoerMatchStapUit(bool direct) {
  if (Stap()) Stap()(direct);
}

TovanEntry* VolgendMatchVerzoek(Stamboom* boom, bool threadLoopt) {
  if (boom == nullptr || BewerkingBezig || OnlineMatchStatus == kOnlineMatchGepauzeerd ||
      OnlineMatchStatus == kOnlineMatchUit || threadLoopt)
    return nullptr;
  auto& wachtrij = boom->tovanWachtrij;
  while (!wachtrij.empty() &&
         boom->Personen().GetPersoon(wachtrij.front().persoonId).persoon.id == 0) {
    WriteLog("Tovan: persoon is inmiddels verwijderd");
    wachtrij.pop_front();
  }
  // The pointer refers to the entry inside the queue, so it is no longer valid once that entry is
  // popped.
  return wachtrij.empty() ? nullptr : &wachtrij.front();
}
