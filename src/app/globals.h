// Diagnostic flags, written once at start-up from the command line and only
// read afterwards.
#pragma once

extern bool DebugModus;     // switch 1: diagnostics, second instance allowed
extern bool GeheugenModus;  // switch 2: memory tracking
extern bool SlotModus;      // switch 3: the global lock wrapper is on
extern bool MatchModus;     // switch 4: hidden matching settings shown
extern bool MonitorModus;   // switch 5: matching monitor and traffic log
