// Members of the main window that belong to subsystems not built yet: the
// thread controllers, the access token of the matching service, the rule of
// the tree search and the two kinship lines. Each is a minimal placeholder
// holding the state the window constructs it with, until its subsystem
// brings the real type. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Stamboom;

// Controller of the relatives thread (placeholder): stopped, no thread.
struct ThreadVerwanten {
  bool gestopt = true;
  bool heeftThread = false;
  int64_t startTijd = 0;
  void Stop(bool) { gestopt = true; }
};

// Controller of the plug-in version check (placeholder): stopped, no thread.
struct ThreadPlugin {
  bool gestopt = true;
  bool heeftThread = false;
  int64_t startTijd = 0;
};

// Controller of the online-matching thread (placeholder): never runs.
struct ThreadTovan {
  bool gestopt = true;
};

// The access token of the matching service (placeholder).
struct MyHeritageAccessToken {
  std::string token;
  double verloopt = 0;  // expiry date and time
  int32_t pogingen = 0;
  bool geldig = false;
};

// The rule of a tree search (placeholder): rubriek, field and operator by
// their vocabulary tokens, a value and two flags. The default is the rule a
// new search starts from: "Alle gegevens", "Minimaal een van de
// tekstvelden", "bevat".
struct SelectieCriterium {
  int16_t rubriek = -980;
  int16_t veld = -983;
  int16_t operatorToken = -1991;
  std::string waarde;
  bool hoofdlettergevoelig = false;
  bool heleWoorden = false;
};

// One kinship line from a person up to a common ancestor (placeholder):
// for no tree, person 0, ancestor number 1.
struct AscentList {
  Stamboom* boom = nullptr;
  uint32_t persoon = 0;
  int64_t kwartierNummer = 1;
};
