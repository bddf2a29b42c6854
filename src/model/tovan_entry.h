// One request of a tree's online-match queue. The queue lives in the tree
// object only: it is never written to the tree's files, and a tree that has
// just been loaded starts with an empty one. Main thread only.
#pragma once

#include <cstdint>
#include <string>

// Why a person is in its batch, seen from the person the batch was made
// for; the words are what the matching monitor shows.
enum TovanRelatie : int32_t {
  kTovanPersoon = 0,   // "individual"
  kTovanPartner = 1,   // "spouse"
  kTovanOuder = 2,     // "parent"
  kTovanKind = 3,      // "child"
  kTovanLos = 4,       // "unknown": queued on its own by the main window
  kTovanBroerZus = 6,  // "sibling"
};

// Why a request is needed.
enum TovanReden : uint8_t {
  kTovanNieuw = 2,         // "new data"
  kTovanGewijzigd = 3,     // "changed data"
  kTovanVerlopen = 4,      // "expired data"
  kTovanInstellingen = 5,  // "changed settings"
  kTovanGeforceerd = 6,    // "forced"
};

struct TovanEntry {
  uint32_t persoonId = 0;
  bool bezig = false;  // its request has been sent
  int32_t relatieCode = kTovanPersoon;
  int32_t collectie = 0;  // the batch it was queued in
  // The next-request moment of the person's stored match record (a Datum and
  // a packed Tijd); both 0 while the person has none.
  uint32_t volgendeDatum = 0;
  uint32_t volgendeTijd = 0;
  uint8_t reden = kTovanNieuw;
  std::string samenvatting;  // the person's one-line life summary
  std::string body;          // the request body, UTF-8
  std::string digest;        // MD5 of the body: 32 lower-case hex digits
};
