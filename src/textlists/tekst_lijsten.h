// The lists the text-list window offers, and its plain list logic: which
// commands a list allows, the jump to a typed text and find next.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class TxtFile;

namespace textlists {

struct TekstLijst {
  const char* naam;   // entry of the chooser, untranslated
  const char* titel;  // caption title, untranslated
  int pool;           // pool number
  int kolommen;       // 2: text and sort key with a header row
  bool sorteren;      // sort-as allowed
  bool wijzigen;      // rename allowed
  bool hoofdletters;  // the case switch applies
  int menuTag;        // -1: no menu item
};

// The 24 lists, with the match-URL-prefix list as 25th when asked.
std::span<const TekstLijst> TekstLijsten(bool matchInstellingen);

// Which commands are on for a list whose pool holds aantal texts.
struct LijstKnoppen {
  bool zoek = false;     // usage search, search action
  bool wijzig = false;   // rename
  bool sorteer = false;  // sort as
  bool overzicht = false;
  bool onderhoud = true;  // the removal run is never switched off
};
LijstKnoppen KnoppenVoor(const TekstLijst& lijst, int32_t aantal);

// The position (0-based, in the pool's text order) the typed text jumps to:
// the first text not less than it, or 0 past the end.
int32_t SpringPositie(const TxtFile& pool, std::string_view tekst);

// Find next: the first text after huidig containing the fragment (letters
// a-z without regard to case), wrapping round. piep is set when the search
// wrapped from the last text or found nothing; -1 for no match.
int32_t ZoekVolgende(const TxtFile& pool, int32_t huidig, std::string_view fragment, bool& piep);

// The Ctrl hover over the result rows: one state for every text-list window
// (only the active window runs its idle turn, so they never share it at once).
struct HoverStand {
  bool vorigeCtrl = false;
  bool vast = false;  // a pinned summary was asked in this Ctrl press
  int x = 0;
  int y = 0;
};
enum class HoverBesluit {
  Klaar,    // nothing changes on the screen
  Verberg,  // hide the shared summary; the state is cleared
  Bekijk,   // show the person of the row under the cursor (stand.vast: pinned)
};
// One idle turn. gedeeldVast: the shared summary is shown and was not put
// there by a hover. A Bekijk that finds no result row is followed by
// Verberg and Herstel.
HoverBesluit VolgendeHover(HoverStand& stand, bool ctrl, bool shift, int x, int y,
                           bool gedeeldVast);
void Herstel(HoverStand& stand);

}  // namespace textlists
