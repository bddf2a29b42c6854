// Members of the main window that belong to subsystems not built yet: the
// thread controllers and the rule of the tree search. Each is a minimal placeholder holding the state the
// window constructs it with, until its subsystem brings the real type. The
// relatives run and the kinship lines are those of src/kinship. Main thread
// only.
#pragma once

#include <cstdint>
#include <string>

#include "groups/selectie_criterium.h"
#include "kinship/ascent_list.h"
#include "kinship/thread_verwanten.h"
#include "online/thread_tovan.h"
#include "online/tovan_antwoord.h"
#include "plugins/thread_plugin.h"
