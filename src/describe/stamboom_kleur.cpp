// The colour in which grids and pages write a person's name.
#include "app/html_tekst.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

std::string Stamboom::GetKleurFontTag(const PERSOON_REC& persoon) const {
  uint32_t kleur;
  switch (persoon.verwantschapStatus) {
    case 1:
      kleur = Configuratie.Voorkeur.KleurReferentie;
      break;
    case 2:
      kleur = Configuratie.Voorkeur.KleurVoorouders;
      break;
    case 3:
      kleur = Configuratie.Voorkeur.KleurNageslacht;
      break;
    case 4:
      kleur = Configuratie.Voorkeur.KleurVerwanten;
      break;
    default:
      // The kinship colours win over a person's own colour.
      kleur = persoon.persoon.HeeftEigenKleur() ? persoon.persoon.colour
                                                : Configuratie.Voorkeur.KleurStandaard;
      break;
  }
  return "<FONT color=\"" + ColorToHtml(kleur) + "\">";
}
