// Members of the main window that belong to subsystems not built yet: the
// thread controllers, the access token of the matching service and the rule
// of the tree search. Each is a minimal placeholder holding the state the
// window constructs it with, until its subsystem brings the real type. The
// relatives run and the kinship lines are those of src/kinship. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "kinship/ascent_list.h"
#include "kinship/thread_verwanten.h"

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
