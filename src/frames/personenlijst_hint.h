// The rule of the person lists' summary pop-up while Ctrl is held: it
// follows the pointer from row to row, Shift pins one copy once per Ctrl
// hold, and releasing Ctrl (or leaving the rows) hides the unpinned one. The
// state is shared by all person lists. Main thread only.
#pragma once

#include <optional>
#include <utility>

struct PersonenlijstHintStaat {
  bool ctrl = false;                           // the Ctrl state at the last idle step
  bool vast = false;                           // a pinned pop-up was made during this Ctrl hold
  std::optional<std::pair<int, int>> positie;  // the pointer at the last pop-up
};

enum class HintActie {
  kNiets,
  kToon,      // show the person under the pointer in the shared pop-up
  kToonVast,  // pin a pop-up of its own, then hide the shared one
  kVerberg,   // hide the shared pop-up when it is shown
};

// One idle step. overRij: the pointer is over a data row of a grid of a
// person list; andereEigenaar: the shared pop-up is shown by another window.
HintActie PersonenlijstHintStap(PersonenlijstHintStaat& staat, bool ctrl, bool shift,
                                std::pair<int, int> pointer, bool overRij, bool andereEigenaar);
