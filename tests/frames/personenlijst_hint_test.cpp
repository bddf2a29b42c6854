// The Ctrl pop-up of the person lists, step by step through the idle calls.
#include "frames/personenlijst_hint.h"

#include <gtest/gtest.h>

namespace {

// One idle call: the key state, the pointer and what lies under it, with the action expected in
// return. The label names the failing step.
struct Stap {
  const char* wat;
  bool ctrl;
  bool shift;
  std::pair<int, int> pointer;
  bool overRij;
  bool andere;
  HintActie actie;
};

// One state object runs through the whole list, so a step's outcome depends on the steps before it
// and their order matters.
void Loop(const std::vector<Stap>& stappen) {
  PersonenlijstHintStaat staat;
  for (const Stap& s : stappen) {
    EXPECT_EQ(PersonenlijstHintStap(staat, s.ctrl, s.shift, s.pointer, s.overRij, s.andere),
              s.actie)
        << s.wat;
  }
}

// A pop-up is shown again when the pointer has moved or after it was hidden. Hiding forgets the
// place: {5, 23} gives kToon once more after leaving the rows and after releasing Ctrl.
TEST(PersonenlijstHint, FollowsThePointerWhileCtrlIsHeld) {
  Loop({
      {"no Ctrl", false, false, {5, 5}, true, false, HintActie::kVerberg},
      {"Ctrl over a row", true, false, {5, 5}, true, false, HintActie::kToon},
      {"same place", true, false, {5, 5}, true, false, HintActie::kNiets},
      {"next row", true, false, {5, 23}, true, false, HintActie::kToon},
      {"off the rows", true, false, {5, 400}, false, false, HintActie::kVerberg},
      {"back on a row", true, false, {5, 23}, true, false, HintActie::kToon},
      {"Ctrl released", false, false, {5, 23}, true, false, HintActie::kVerberg},
      {"Ctrl again, same place", true, false, {5, 23}, true, false, HintActie::kToon},
  });
}

// After kToonVast nothing follows until Ctrl is released, even if the pointer moves or Shift goes
// up. Releasing Ctrl hides the pop-up and allows a new pin.
TEST(PersonenlijstHint, ShiftPinsOneCopyPerCtrlHold) {
  Loop({
      {"Ctrl", true, false, {5, 5}, true, false, HintActie::kToon},
      {"Shift added", true, true, {5, 5}, true, false, HintActie::kToonVast},
      {"still pinned, same place", true, true, {5, 5}, true, false, HintActie::kNiets},
      {"moved, still held", true, true, {5, 23}, true, false, HintActie::kNiets},
      {"Shift released, moved", true, false, {5, 41}, true, false, HintActie::kNiets},
      {"Ctrl released", false, false, {5, 41}, true, false, HintActie::kVerberg},
      {"a new hold pins again", true, true, {5, 41}, true, false, HintActie::kToonVast},
  });
}

// The step skipped for the other window is not remembered as shown, so the same place gives kToon
// right after.
TEST(PersonenlijstHint, APopUpOfAnotherWindowIsLeftAlone) {
  Loop({
      {"shown by another window", true, false, {5, 5}, true, true, HintActie::kNiets},
      {"own again", true, false, {5, 5}, true, false, HintActie::kToon},
  });
}

}  // namespace
