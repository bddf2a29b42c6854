/*
 * Works out which commands are usable, the valid set mode and two icon numbers from the window's
 * counts alone, keeping nothing between calls.
 */
#include "groups/groepen_knoppen.h"

GroepKnoppen BepaalGroepKnoppen(const GroepKnoppenStand& s) {
  GroepKnoppen k;
  const bool groepen = s.groepen > 0;
  k.lijstGroep = groepen;
  k.wijzig = groepen && s.geselecteerd == 1 && s.aangevinkt == 0;
  k.verwijder = groepen;
  k.kopieer = groepen && s.geselecteerd >= 1;
  k.alles = groepen && s.aangevinkt >= 1;
  k.elk = groepen && s.aangevinkt >= 2;
  k.refresh = s.herevaluerenGekozen;
  k.uitvoer = s.personen > 0;
  k.modus = s.modus;
  // No ticked group means no mode. With one ticked, GeenVan may stay because it makes sense for a
  // single group.
  if (!groepen || s.aangevinkt == 0) {
    k.modus = GroepModus::Geen;
  } else if (s.aangevinkt == 1 && s.modus != GroepModus::Alles && s.modus != GroepModus::GeenVan) {
    // "every" and "exactly one" need two groups.
    k.modus = GroepModus::Alles;
    k.personenHertekenen = true;
  }
  k.splitsIcoon = s.privacyfilter ? 12 : 3;
  k.gedcomIcoon = s.privacyfilter ? 11 : 2;
  return k;
}
