/*
 * Defines the changed flag, which is false until some code sets it.
 */
#include "checks/notitie_gewijzigd.h"

bool NotitieGewijzigd = false;
