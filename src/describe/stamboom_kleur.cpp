// The colour in which grids and pages write a person's name.
#include "app/html_tekst.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

std::string Stamboom::GetKleurFontTag(const PERSOON_REC& persoon) const {
  uint32_t kleur;
  switch (persoon.verwantschapStatus) {
    case 1:
      kleur = Configuratie.KleurReferentie;
      break;
    case 2:
      kleur = Configuratie.KleurVoorouders;
      break;
    case 3:
      kleur = Configuratie.KleurNageslacht;
      break;
    case 4:
      kleur = Configuratie.KleurVerwanten;
      break;
    default:
      // The kinship colours win over a person's own colour.
      kleur =
          persoon.persoon.HeeftEigenKleur() ? persoon.persoon.colour : Configuratie.KleurStandaard;
      break;
  }
  return "<FONT color=\"" + ColorToHtml(kleur) + "\">";
}
