// The web-publication report description the wizard writes: a header, then
// the fragment files "sj1.dat".."sj8.dat" of the program's "Helmrod
// bestanden" folder, each wrapped in the statements that send its output to
// a file and with its placeholder words replaced by the user's choices.
// Texts are program text (Windows-1252); the description is written with LF
// line ends only. Main thread only: messages go through app/vraag.h.
#pragma once

#include <cstdint>
#include <string>

#include "records/symbol.h"

// What the wizard's pages chose for a web publication.
struct WizardWebKeuzes {
  std::string plaats;   // PlaatsMap; a trailing separator is added
  bool maakMap = true;  // "Maak de map aan indien nodig"
  int bereik = 0;       // 0 "Volledig bestand", 1 "Deel van het bestand",
                        // 2 "Alleen huidige persoon", -1 none
  bool voorgeslacht = false;
  bool nageslacht = true;
  int lijn = 2;  // 0 "Mannen", 1 "Vrouwen", 2 "Beide lijnen"
  bool extraNaam = false;
  bool extraHoofd = false;
  std::string letters = "1";  // ExtraLetters
  // Colours as the platform's colour value: red in the low byte.
  uint32_t tekstKleur = 0x000000;
  uint32_t linkKleur = 0xFF0000;     // blue
  uint32_t visitedKleur = 0x990000;  // dark blue
  uint32_t hoverKleur = 0x0000FF;    // red
  uint32_t achtergrondKleur = 0xCCFFFF;
  uint32_t bladKleur = 0x99FFFF;
  std::string font = "Tahoma";
  int fontPunten = 10;
  std::string naam;  // NaamMenuNaam
};

// The 14 placeholder words, each with the number of its replacement.
class WizardTokens : public Symbol {
 public:
  WizardTokens();
};

// 0xBBGGRR (the platform's colour value) as 0xRRGGBB.
uint32_t KleurNaarRGB(uint32_t kleur);
// "#RRGGBB" of a platform colour value.
std::string WizardKleurTekst(uint32_t kleur);
// The person-set tags that replace "_WIZBEREIK".
std::string WizardBereik(const WizardWebKeuzes& keuzes);
// The replacement of placeholder number nummer.
std::string WizardVervanging(const WizardWebKeuzes& keuzes, int32_t nummer);

// Copies the bytes of fragment from pos up to the next word to uit and
// returns that word (empty at the end); pos ends after the word. A word
// starts with an ASCII letter or "_" and runs over ASCII letters, digits
// and "_"; a run that starts with a digit is copied as it stands.
std::string LeesWoord(std::string& uit, const std::string& fragment, size_t& pos);

// Where the generator reads fragments and writes the description.
struct WizardMappen {
  std::string fragmenten;  // "Helmrod bestanden" (native path)
  std::string sjablonen;   // the own template folder (native path)
};

// Appends one section to uit: its opening, the fragment with its words
// replaced, its closing. False, with the message shown, when the fragment
// cannot be read.
bool SchrijfSectie(std::string& uit, const WizardMappen& mappen, const WizardWebKeuzes& keuzes,
                   const std::string& extensie, const std::string& uitvoerNaam,
                   const std::string& modus, const std::string& fragment);

enum class WizardUitkomst {
  kKlaar,      // written and reported ready
  kMislukt,    // reported; nothing replaced
  kGeweigerd,  // the user kept the existing description
};

// The whole description into a text (header, sections, "_METAEND"); false
// when a section failed (its message shown).
bool WizardWebTekst(std::string& uit, const WizardMappen& mappen, const WizardWebKeuzes& keuzes);

// Writes the description into the own template folder: asks before
// replacing one of the same name, writes it whole through a temporary file
// and reports ready or the failure. owner is the window of the messages.
WizardUitkomst GenereerWeb(const WizardMappen& mappen, const WizardWebKeuzes& keuzes,
                           void* owner = nullptr);

// The folder with one trailing "/" (nothing added to an empty one).
std::string WizardMetScheiding(const std::string& map);
// Records the folder the user chose (program text; relative to the report
// output folder when not absolute) as agreed for the description at
// sjabloon (native path), so that its runs write there without asking.
void WizardKeurMapGoed(const std::string& sjabloon, const std::string& map);
// Creates the own template folder; false with "De map ... kan niet worden
// gecreeerd" shown.
bool WizardMaakSjabloonMap(const std::string& map, void* owner);
// Asks "Sjabloon NAME bestaat al, overschrijven?" when the description
// exists; true when it may be written.
bool WizardMagSchrijven(const std::string& map, const std::string& naam, void* owner);
