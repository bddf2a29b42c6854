// The raw command line and the five diagnostic switches read from it.
//
// The command line is the text the program hands to the main window's
// start-up: on Linux, the arguments after the program's own path joined with
// single blanks, an argument holding a blank or a tab (or an empty one) set in
// double quotes. It is kept as the native (UTF-8) text of the arguments.
//
// A switch is on exactly when its text occurs anywhere in the command line
// (case-sensitive); the switches stay in the command line. Main-thread-only.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The switches in the order of their flags in app/globals.h.
enum class DiagnosticSwitch {
  Debug = 1,     // DebugModus
  Geheugen = 2,  // GeheugenModus
  Slot = 3,      // SlotModus
  Match = 4,     // MatchModus
  Monitor = 5,   // MonitorModus
};

// Joins argv[1..argc-1] as described above.
std::string CommandLineFromArgs(int argc, const char* const* argv);

// The one argument as it was given when the command line is that argument
// set in quotes by the join (a path with a blank, say); none otherwise.
std::optional<std::string> QuotedArgument(const std::string& commandLine);

// The arguments the join put together, each quoted one without its quotes
// (it runs to a quote that ends the line or stands before a blank).
std::vector<std::string> ArgumentsFromCommandLine(const std::string& commandLine);

// The one argument that is not a diagnostic switch, when there is exactly
// one (a path given with switches before or after it); none otherwise.
std::optional<std::string> PathArgument(const std::string& commandLine);

// The switch's text. The texts are kept scrambled in the program's data and
// made readable in place by the first call.
const char* SwitchText(DiagnosticSwitch which);

// Whether the command line holds the switch's text.
bool HasSwitch(const std::string& commandLine, DiagnosticSwitch which);

// Sets DebugModus, GeheugenModus, SlotModus, MatchModus and MonitorModus from
// the command line; every flag whose switch is absent becomes false.
void ReadDiagnosticSwitches(const std::string& commandLine);
