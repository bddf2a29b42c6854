/*
 * Turns the preference record into one self-contained options value: switches are copied one by
 * one, the character set flags are reduced to a single choice, and the submitter's fields become
 * strings.
 */
#include "gedcom/export/export_opties.h"

#include "settings/configuratie_rec.h"

namespace gedcom {

ExportOpties ExportOpties::UitVoorkeur(const VOORKEUR_REC& v) {
  ExportOpties o;
  o.uitbreidingen = v.GedcomUitbreidingen();
  o.beveiligdeTekst = v.GedcomBeveiligdeTekst();
  o.bron = v.GedcomBron();
  o.code = v.GedcomCode();
  o.getuigen = v.GedcomGetuigen();
  o.materiaal = v.GedcomMateriaal();
  o.alleenPubliek = v.GedcomAlleenPubliek();
  o.eenFoto = v.GedcomEenFoto();
  o.fotoKopie = v.GedcomFotoKopie();
  o.notitieGeboorte = v.GedcomNotitieGeboorte();
  o.notitieOverlijden = v.GedcomNotitieOverlijden();
  o.notitiePersoon = v.GedcomNotitiePersoon();
  o.notitieDiversen = v.GedcomNotitieDiversen();
  o.notitieRelatie = v.GedcomNotitieRelatie();
  o.voorvoegselApart = v.GedcomVoorvoegselApart();
  // The constructor has set every entry to true, so a fact type without a line here stays switched
  // on. kFeitCategorie follows the Overig preference.
  o.feit[kFeitAdres] = v.GedcomFeitAdres();
  o.feit[kFeitBeroep] = v.GedcomFeitBeroep();
  o.feit[kFeitReligie] = v.GedcomFeitReligie();
  o.feit[kFeitCategorie] = v.GedcomFeitOverig();
  o.feit[kFeitFunctie] = v.GedcomFeitFunctie();
  o.feit[kFeitHeerlijkheid] = v.GedcomFeitHeerlijkheid();
  o.feit[kFeitOnderscheiding] = v.GedcomFeitOnderscheiding();
  o.feit[kFeitOpleiding] = v.GedcomFeitOpleiding();
  o.feit[kFeitPredikaat] = v.GedcomFeitPredikaat();
  o.feit[kFeitTitel] = v.GedcomFeitTitel();
  o.feit[kFeitVermelding] = v.GedcomFeitVermelding();
  // The encoder's order of the choices; the CHAR line only for a real one.
  o.charRegel = true;
  // The first flag that is set wins: with both Ansi and Utf8 on, the set is Ansi.
  if (v.GedcomAnsi()) {
    o.set = UitvoerSet::Ansi;
  } else if (v.GedcomUtf8()) {
    o.set = UitvoerSet::Utf8;
  } else if (v.GedcomAnsel()) {
    o.set = UitvoerSet::Ansel;
  } else {
    // With no flag set, charRegel becomes false and WriteHead leaves out CHAR, yet the text is
    // still encoded as Ascii.
    o.set = UitvoerSet::Ascii;
    o.charRegel = v.GedcomAscii();
  }
  // Filled by position in Indiener's declaration order; all are strings, so a swapped pair would
  // still compile.
  o.indiener = {VeldTekst(v.GebruikerNaam),      VeldTekst(v.GebruikerStraat),
                VeldTekst(v.GebruikerPostcode),  VeldTekst(v.GebruikerPlaats),
                VeldTekst(v.GebruikerProvincie), VeldTekst(v.GebruikerLand),
                VeldTekst(v.GebruikerTelefoon),  VeldTekst(v.GebruikerFax),
                VeldTekst(v.GebruikerEmail),     VeldTekst(v.GebruikerWeb)};
  o.tekstNietPubliek = VeldTekst(v.TekstNietPubliek);
  return o;
}

}  // namespace gedcom
