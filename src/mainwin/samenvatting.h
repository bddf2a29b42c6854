// The lines of a person's summary (the Ctrl pop-up and its pinned copies),
// their sizes and place, the copy text and the overview page. The painted
// form is mainwin/forms/frm_info.*. Main thread only, like the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Stamboom;

enum RegelSoort : int {
  kRegelPersoon = 0,  // the name and the event lines of the person
  kRegelVerwant = 1,  // a related person
  kRegelKop = 4,      // painted bold
  kRegelLijn = 6,
  kRegelDubbeleLijn = 7,
};

struct Regel {
  std::string tekst;
  int soort = kRegelPersoon;
  int32_t kwaliteit = 0;
  int8_t geslacht = -1;  // -1 no sex mark
  uint32_t persoon = 0;

  bool operator==(const Regel&) const = default;
};

inline constexpr int kRegelHoogte = 13;

// The lines for a person; false (and no lines) when the id names nobody.
// naam receives the name line's text (for a pinned window's caption).
bool MaakSamenvatting(Stamboom& boom, uint32_t persoonId, std::vector<Regel>& regels,
                      std::string* naam = nullptr);

// Which marks are drawn: each needs the pictures and its setting.
struct SamenvattingTekens {
  bool zekerheid = false;
  bool geslacht = false;
  bool notitie = false;
  bool bestand = false;
  bool feiten = false;
  bool todo = false;
};
// From the settings; all off when the pictures are not available.
SamenvattingTekens SamenvattingTekensVan(bool plaatjes);

// A line's width from its text width: 65 and 13 per mark that is on.
int RegelBreedte(int tekstBreedte, const SamenvattingTekens& tekens);

// Where the summary stands (screen pixels) and how large its client is.
struct SamenvattingVlak {
  int x = 0;
  int y = 0;
  int breedte = 0;
  int hoogte = 0;
};
// x, y: the place asked for; breedste: the widest line; balk: the tool
// bar's height (0 for the hover pop-up); the person window's frame;
// hoogte: the height of a line (13, or the font's line height when larger).
SamenvattingVlak PlaatsSamenvatting(int x, int y, int breedste, int regels, int balk,
                                    int vensterLinks, int vensterBoven, int vensterBreedte,
                                    int vensterHoogte, int hoogte = kRegelHoogte);

// The line under a point of a pinned summary (y in the window's client,
// whose tool bar is balk high); -1 for none.
int RegelOnder(int y, int balk, int aantal, int hoogte = kRegelHoogte);

// "Kopie": one text line per summary line, rules empty; CR LF between.
std::string SamenvattingKopie(const std::vector<Regel>& regels);
// The body of "Overzicht...": tree texts escaped.
std::string SamenvattingOverzicht(const std::vector<Regel>& regels);
