// The state of online matching derived from the settings, the pause
// command, and the main window's Ctrl-hover rule. Main thread only.
#pragma once

#include <cstdint>

struct CONFIGURATIE_REC;
class Stamboom;

// 0 (active) when "Gebruik online diensten" and "MyHeritage" are both on,
// else 3 (switched off); 2 (paused) instead when the hidden matching
// settings are shown and the pause item offers starting (its Tag is 0).
uint8_t OnlineStatusUitInstellingen(const CONFIGURATIE_REC& c, bool verborgenInstellingen,
                                    int pauzeTag);
// Applies a status: the Match column of the person lists (kind 18) gets
// width 50 and is shown unless matching is switched off; with a tree, a
// switched-off status clears its matching flag and empties its queue, any
// other sets the flag.
void PasOnlineStatusToe(uint8_t status, CONFIGURATIE_REC& c, Stamboom* boom);

// The Ctrl-hover of the main window's grids, kept between idle turns.
struct HoverStaat {
  int x = 0;
  int y = 0;
  bool vastgezet = false;  // a pinned summary was made in this Ctrl press
  bool vorigeCtrl = false;
};

enum class HoverStap {
  kKlaar,     // end the turn, change nothing on the screen
  kHerstel,   // hide the pop-ups (the state was reset)
  kBekijken,  // look at the grid row under the cursor (vastgezet: pin one)
};

// One idle turn: actief is "a tree with persons is open". A kBekijken that
// finds no valid row is followed by Herstel.
HoverStap VolgendeHoverStap(HoverStaat& staat, bool actief, bool ctrl, bool shift, int x, int y,
                            bool samenvattingZichtbaar);
void Herstel(HoverStaat& staat);
