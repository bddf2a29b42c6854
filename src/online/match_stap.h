// One idle-time step of the online matching. The main window installs its
// direct and broker steps (online/match_werkstroom.h sends the requests);
// the other windows reach them through the tree. Main thread only.
#pragma once

#include <functional>

class Stamboom;
struct TovanEntry;

// The main window's step: direct requests (true) or through the broker.
using MatchStap = std::function<void(bool direct)>;
// Installs the step (null removes it).
void SetMatchStap(MatchStap stap);
// Runs the installed step; nothing without one.
void VoerMatchStapUit(bool direct);

// The front entry to send: none while no tree is open, while BewerkingBezig
// is set, while OnlineMatchStatus is 2 or 3, while a matching thread runs or
// when the queue is empty. Front entries of persons that no longer exist
// are dropped first (logged). A busy front entry is returned as it is: its
// exchange has not ended.
TovanEntry* VolgendMatchVerzoek(Stamboom* boom, bool threadLoopt);
