/*
 * Joins the program's arguments into one text, takes that text apart again and looks up the
 * diagnostic switches in it. Splitting relies on the quoting done by CommandLineFromArgs, whose
 * rule, NeedsQuotes, is also checked by QuotedArgument. The switch texts lie in writable arrays,
 * lowered at compile time; SwitchText restores them before handing one out, so they have to be
 * read through it and not from kTexts.
 */
#include "app/command_line.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"

namespace {

// Every byte of a switch text is kept lowered by this amount, so that the
// texts cannot be read from the executable with a plain string search.
constexpr char kShift = 13;

template <std::size_t N>
consteval std::array<char, N> Scramble(const char (&text)[N]) {
  std::array<char, N> out{};
  // A character equal to kShift would become zero and end the text early in MakeReadable; the
  // switch texts hold none, '-' (45) becoming 32.
  for (std::size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<char>(text[i] - kShift);
  return out;  // the terminating zero stays zero
}

std::array<char, 8> gDebug = Scramble("--debug");
std::array<char, 11> gGeheugen = Scramble("--geheugen");
std::array<char, 7> gSlot = Scramble("--slot");
std::array<char, 8> gMatch = Scramble("--match");
std::array<char, 10> gMonitor = Scramble("--monitor");

// The order follows DiagnosticSwitch, since SwitchText uses the enum value minus 1 as the index.
char* const kTexts[5] = {gDebug.data(), gGeheugen.data(), gSlot.data(), gMatch.data(),
                         gMonitor.data()};
bool gReadable = false;

void MakeReadable() {
  // A second pass would raise the texts again, turning '-' (45) into ':' (58).
  if (gReadable) return;
  for (char* text : kTexts) {
    for (char* p = text; *p != 0; ++p) *p = static_cast<char>(*p + kShift);
  }
  gReadable = true;
}

bool NeedsQuotes(const char* arg) {
  if (*arg == 0) return true;
  for (const char* p = arg; *p != 0; ++p) {
    if (*p == ' ' || *p == '\t') return true;
  }
  return false;
}

}  // namespace

std::string CommandLineFromArgs(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    if (NeedsQuotes(argv[i])) {
      line += '"';
      line += argv[i];
      line += '"';
    } else {
      line += argv[i];
    }
  }
  return line;
}

std::optional<std::string> QuotedArgument(const std::string& commandLine) {
  // The size test comes first because a lone quote is both front and back, and size() - 2 would
  // then wrap round.
  if (commandLine.size() < 2 || commandLine.front() != '"' || commandLine.back() != '"') {
    return std::nullopt;
  }
  std::string arg = commandLine.substr(1, commandLine.size() - 2);
  // The join quotes exactly the arguments that are empty or hold a blank
  // or a tab; anything else was never one quoted argument.
  if (!NeedsQuotes(arg.c_str())) return std::nullopt;
  return arg;
}

std::vector<std::string> ArgumentsFromCommandLine(const std::string& commandLine) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < commandLine.size()) {
    if (commandLine[i] == '"') {
      size_t eind = commandLine.find('"', i + 1);
      // A quote followed by anything but a blank belongs to the argument, so the search goes on.
      // In "a b" --slot the closing quote is at 4 and i moves to 6, past the blank.
      while (eind != std::string::npos && eind + 1 < commandLine.size() &&
             commandLine[eind + 1] != ' ')
        eind = commandLine.find('"', eind + 1);
      if (eind != std::string::npos) {
        args.push_back(commandLine.substr(i + 1, eind - i - 1));
        i = eind + 2;
        continue;
      }
    }
    // Also reached when an opening quote is never closed; the quote then stays in the argument.
    const size_t blank = commandLine.find(' ', i);
    const size_t eind = blank == std::string::npos ? commandLine.size() : blank;
    args.push_back(commandLine.substr(i, eind - i));
    i = eind + 1;
  }
  return args;
}

std::optional<std::string> PathArgument(const std::string& commandLine) {
  std::optional<std::string> pad;
  for (const std::string& arg : ArgumentsFromCommandLine(commandLine)) {
    bool isSwitch = false;
    // Here a switch must be the whole argument, unlike in HasSwitch. The bounds are the enum's
    // first and last values.
    for (int which = 1; which <= 5 && !isSwitch; ++which)
      isSwitch = arg == SwitchText(static_cast<DiagnosticSwitch>(which));
    if (isSwitch) continue;
    if (pad) return std::nullopt;  // two paths: which is meant is not known
    pad = arg;
  }
  return pad;
}

const char* SwitchText(DiagnosticSwitch which) {
  MakeReadable();
  return kTexts[static_cast<int>(which) - 1];
}

bool HasSwitch(const std::string& commandLine, DiagnosticSwitch which) {
  return !commandLine.empty() && commandLine.find(SwitchText(which)) != std::string::npos;
}

void ReadDiagnosticSwitches(const std::string& commandLine) {
  DebugModus = HasSwitch(commandLine, DiagnosticSwitch::Debug);
  GeheugenModus = HasSwitch(commandLine, DiagnosticSwitch::Geheugen);
  SlotModus = HasSwitch(commandLine, DiagnosticSwitch::Slot);
  MatchModus = HasSwitch(commandLine, DiagnosticSwitch::Match);
  MonitorModus = HasSwitch(commandLine, DiagnosticSwitch::Monitor);
}
