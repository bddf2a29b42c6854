// Which commands of the groups window are usable and which set mode holds,
// as a pure function of what the window shows, so that the rules are tested
// without widgets.
#pragma once

#include "groups/groepen_modus.h"

struct GroepKnoppenStand {
  int groepen = 0;                   // groups in the window
  int geselecteerd = 0;              // selected group rows
  int aangevinkt = 0;                // ticked group rows
  int personen = 0;                  // persons shown
  bool herevaluerenGekozen = false;  // a chosen group needs a refresh
  bool privacyfilter = false;
  GroepModus modus = GroepModus::Alles;
};

struct GroepKnoppen {
  bool lijstGroep = false;  // the tool button "Overzicht groepen"
  bool wijzig = false;
  bool verwijder = false;
  bool kopieer = false;
  bool alles = false;  // "all" and "none"
  bool elk = false;    // "every" and "exactly one"
  bool refresh = false;
  bool uitvoer = false;  // person overview, split-off, GEDCOM, the menu's groups overview
  bool nieuw = true;
  GroepModus modus = GroepModus::Alles;
  bool personenHertekenen = false;  // the mode was set back to "all"
  int splitsIcoon = 3;
  int gedcomIcoon = 2;
};

GroepKnoppen BepaalGroepKnoppen(const GroepKnoppenStand& s);
