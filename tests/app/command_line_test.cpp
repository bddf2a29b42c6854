/*
 * Checks how argv is joined into one command line, and how that line is split again and searched
 * for the diagnostic switches and the one path to open. Join and split are tested as a pair: what
 * CommandLineFromArgs quotes, QuotedArgument and ArgumentsFromCommandLine must give back
 * unchanged. The switch reader writes to global mode flags, so the tests that call it clear those
 * flags at their end and leave nothing switched on for later tests.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"

namespace {

// A snapshot of the five mode flags; the defaulted comparison lets one EXPECT_EQ check them
// together. The case rows fill it by position, so the field order is part of their meaning.
struct Flags {
  bool debug, geheugen, slot, match, monitor;
  bool operator==(const Flags&) const = default;
};

// Same order as the fields of Flags, as nothing but the position ties a global to its field.
Flags Current() { return {DebugModus, GeheugenModus, SlotModus, MatchModus, MonitorModus}; }

void SetAll(bool value) {
  DebugModus = GeheugenModus = SlotModus = MatchModus = MonitorModus = value;
}

TEST(DiagnosticSwitches, SwitchTextsAreDistinctAndNoneHoldsAnother) {
  // One switch inside another would turn both on.
  const DiagnosticSwitch all[] = {DiagnosticSwitch::Debug, DiagnosticSwitch::Geheugen,
                                  DiagnosticSwitch::Slot, DiagnosticSwitch::Match,
                                  DiagnosticSwitch::Monitor};
  for (DiagnosticSwitch a : all) {
    const std::string ta = SwitchText(a);
    EXPECT_GE(ta.size(), 3u);
    for (DiagnosticSwitch b : all) {
      // A text holds itself, so that pair is skipped. The other pairs come up in both orders,
      // because a may hold b without b holding a.
      if (a == b) continue;
      EXPECT_EQ(ta.find(SwitchText(b)), std::string::npos) << ta << " holds " << SwitchText(b);
    }
  }
  // Reading a text again does not scramble it a second time.
  EXPECT_STREQ(SwitchText(DiagnosticSwitch::Slot), SwitchText(DiagnosticSwitch::Slot));
  EXPECT_STREQ(SwitchText(DiagnosticSwitch::Debug), "--debug");
}

TEST(DiagnosticSwitches, FlagsFollowTheCommandLine) {
  struct Case {
    std::string line;
    Flags expected;
  };
  const std::vector<Case> cases = {
      {"", {false, false, false, false, false}},
      {"/home/ans/stamboom.hrdf", {false, false, false, false, false}},
      {"--debug", {true, false, false, false, false}},
      {"--geheugen", {false, true, false, false, false}},
      {"--slot", {false, false, true, false, false}},
      {"--match", {false, false, false, true, false}},
      {"--monitor", {false, false, false, false, true}},
      {"--monitor --match --slot --geheugen --debug", {true, true, true, true, true}},
      // Anywhere in the line, also inside another word.
      {"/tmp/a.hrdf x--slotx", {false, false, true, false, false}},
      {"\"/tmp/mijn stamboom.hrdf\" --debug", {true, false, false, false, false}},
      // Case-sensitive.
      {"--DEBUG --Slot", {false, false, false, false, false}},
      // Incomplete texts do not count.
      {"--debu --mat -slot", {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    // Starting from all true shows that the reader also switches off what the line does not name.
    // From all false, a reader that only turns flags on would pass as well.
    SetAll(true);
    ReadDiagnosticSwitches(c.line);
    EXPECT_EQ(Current(), c.expected) << "command line: " << c.line;
  }
  SetAll(false);
}

TEST(CommandLine, JoinsArgumentsAfterTheProgram) {
  struct Case {
    std::vector<const char*> args;  // without argv[0]
    std::string expected;
  };
  // A space or a tab puts quotes around an argument, and an empty one becomes two quotes so that
  // it is not lost. The bytes above 0x7F in the last row do not count as a reason to quote.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"/home/ans/a.hrdf"}, "/home/ans/a.hrdf"},
      {{"--debug", "/home/ans/a.hrdf"}, "--debug /home/ans/a.hrdf"},
      {{"/home/ans/mijn stamboom.hrdf", "--slot"}, "\"/home/ans/mijn stamboom.hrdf\" --slot"},
      {{"a\tb"}, "\"a\tb\""},
      {{"", "x"}, "\"\" x"},
      {{"caf\xc3\xa9.hrdf"}, "caf\xc3\xa9.hrdf"},
  };
  for (const Case& c : cases) {
    // The program path stands first as in a real argv and must not turn up in the joined line.
    std::vector<const char*> argv = {"/usr/bin/helmrod"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(CommandLineFromArgs(static_cast<int>(argv.size()), argv.data()), c.expected);
  }
}

// Start-up recovers a single argument that the join quoted exactly as it was
// given; a line that is not one quoted argument gives none.
TEST(CommandLine, OneQuotedArgumentComesBackAsGiven) {
  // The last two hold quotes of their own, so the join has to mark inner quotes in a way that the
  // reader undoes.
  for (const char* arg : {"/pad met spatie/Familie Smit.hrdf", "a\tb", "", "\"x y\"", "a\"b c"}) {
    const char* argv[] = {"/usr/bin/helmrod", arg};
    const auto terug = QuotedArgument(CommandLineFromArgs(2, argv));
    // ASSERT and not EXPECT, as the next line dereferences the optional.
    ASSERT_TRUE(terug.has_value()) << arg;
    EXPECT_EQ(*terug, arg);
  }
  // A quoted path without a blank gives none too: the join leaves such a path unquoted, so the
  // line cannot have come from it. Text before or after the quotes and a lone quote are refused as
  // well.
  for (const char* regel : {"/home/ans/a.hrdf", "\"/home/ans/a.hrdf\"", "\"a b\" --slot",
                            "--debug \"a b\"", "\"", ""}) {
    EXPECT_FALSE(QuotedArgument(regel).has_value()) << regel;
  }
}

// The arguments come back from the joined line as they were given; a path
// among the diagnostic switches is the path to open, and the switches
// still count.
TEST(CommandLine, APathAmongSwitchesIsThePathToOpen) {
  const struct {
    // Two arguments that are not switches leave no path, as a.hrdf with b.hrdf shows. An empty
    // argument does count as one: --match with an empty text gives the empty path, not none.
    std::vector<const char*> args;
    const char* pad;  // null: none
    bool match;
    bool debug;
  } cases[] = {
      {{"--match", "/pad met spatie/Boom.hrdf"}, "/pad met spatie/Boom.hrdf", true, false},
      {{"/pad met spatie/Boom.hrdf", "--debug", "--match"},
       "/pad met spatie/Boom.hrdf",
       true,
       true},
      {{"--debug", "/home/ans/a.hrdf"}, "/home/ans/a.hrdf", false, true},
      {{"/home/ans/a.hrdf"}, "/home/ans/a.hrdf", false, false},
      {{"--match", "a\"b c", "--slot"}, "a\"b c", true, false},
      {{"--match", "\"x y\""}, "\"x y\"", true, false},
      {{"--match", ""}, "", true, false},
      {{"--match"}, nullptr, true, false},
      {{}, nullptr, false, false},
      {{"a.hrdf", "b.hrdf"}, nullptr, false, false},
      {{"--match", "a b.hrdf", "c.hrdf"}, nullptr, true, false},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"/usr/bin/helmrod"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const std::string regel = CommandLineFromArgs(static_cast<int>(argv.size()), argv.data());
    const std::vector<std::string> terug = ArgumentsFromCommandLine(regel);
    // Checked before the path, so that a failure shows whether the split or the choice of the path
    // went wrong.
    EXPECT_EQ(terug, std::vector<std::string>(c.args.begin(), c.args.end())) << regel;
    const auto pad = PathArgument(regel);
    if (c.pad == nullptr) {
      EXPECT_FALSE(pad.has_value()) << regel;
    } else {
      ASSERT_TRUE(pad.has_value()) << regel;
      EXPECT_EQ(*pad, c.pad);
    }
    ReadDiagnosticSwitches(regel);
    EXPECT_EQ(MatchModus, c.match) << regel;
    EXPECT_EQ(DebugModus, c.debug) << regel;
  }
  // The last row leaves MatchModus on; a line without switches turns it off again.
  ReadDiagnosticSwitches("");
}

}  // namespace
