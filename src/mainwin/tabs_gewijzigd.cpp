/*
 * Defines the shared tab-change flag, which starts false in each run.
 */
#include "mainwin/tabs_gewijzigd.h"

bool TabsGewijzigd = false;
