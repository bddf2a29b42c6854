/*
 * Gives the five diagnostic switches their storage, each of them starting off.
 */
#include "app/globals.h"

bool DebugModus = false;
bool GeheugenModus = false;
bool SlotModus = false;
bool MatchModus = false;
bool MonitorModus = false;
