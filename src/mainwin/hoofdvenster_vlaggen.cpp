/*
 * Defines the program-wide flags; only OpstartBezig starts out set.
 */
#include "mainwin/hoofdvenster_vlaggen.h"

bool ProgrammaStopt = false;
bool VensterVullen = false;
bool ToonAutoUpdate = false;
bool OpstartBezig = true;
