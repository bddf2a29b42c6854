// One selection rule as the rule dialog edits it, the tree search keeps it
// and a condition record stores it (the record type lives with Conditie;
// its members that log are defined here).
#pragma once

#include "records/conditie.h"
