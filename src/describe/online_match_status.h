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

// Set while a long operation (the file repair, a group refresh) runs: the
// idle-time matching steps do nothing meanwhile. One flag for every such
// operation.
extern bool BewerkingBezig;

// Sets BewerkingBezig for one scope and restores the previous value on every
// way out.
class BewerkingBezigScope {
 public:
  BewerkingBezigScope() : vorige_(BewerkingBezig) { BewerkingBezig = true; }
  ~BewerkingBezigScope() { BewerkingBezig = vorige_; }
  BewerkingBezigScope(const BewerkingBezigScope&) = delete;
  BewerkingBezigScope& operator=(const BewerkingBezigScope&) = delete;

 private:
  bool vorige_;
};
