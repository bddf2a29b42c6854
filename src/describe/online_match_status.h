// The state of online matching for the whole program. It is kept here and
// not with the online matching because the person texts read it (no badge
// while matching is switched off) and sit below the online folder. Main
// thread only.
#pragma once

#include <cstdint>

enum OnlineMatchToestand : uint8_t {
  kOnlineMatchActief = 0,
  kOnlineMatchWacht = 1,           // the service asked to wait
  kOnlineMatchGepauzeerd = 2,      // paused, or offline
  kOnlineMatchUit = 3,             // switched off
  kOnlineMatchTokenGeweigerd = 4,  // the access token was refused
};

// Rests at kOnlineMatchUit until the online settings are applied.
extern uint8_t OnlineMatchStatus;
