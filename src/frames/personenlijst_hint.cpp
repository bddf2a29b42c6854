/*
 * Decides, from the held keys and the pointer, whether the summary pop-up is shown, pinned, hidden
 * or left alone.
 */
#include "frames/personenlijst_hint.h"

HintActie PersonenlijstHintStap(PersonenlijstHintStaat& staat, bool ctrl, bool shift,
                                std::pair<int, int> pointer, bool overRij, bool andereEigenaar) {
  if (ctrl) {
    if (andereEigenaar) return HintActie::kNiets;
    if (ctrl != staat.ctrl) staat.positie.reset();
    staat.ctrl = ctrl;
    // An unmoved pointer shows nothing new, unless Shift has just come down to pin.
    if (staat.positie == pointer && (staat.vast || !shift)) return HintActie::kNiets;
    if (staat.vast) return HintActie::kNiets;
    staat.vast = shift;
    staat.positie = pointer;
    if (overRij) return shift ? HintActie::kToonVast : HintActie::kToon;
  }
  // Also reached with Ctrl held off the rows; the reset then undoes the vast set above, so Shift
  // can still pin on a later row.
  staat = {};
  return HintActie::kVerberg;
}
