// The export options of one GEDCOM export, taken from the preferences once
// when the export starts: a change of the preferences while the file is
// written cannot reach the half-written file.
#pragma once

#include <array>
#include <string>

#include "gedcom/format/tekenset.h"
#include "records/codes.h"

struct VOORKEUR_REC;

namespace gedcom {

struct ExportOpties {
  bool uitbreidingen = true;
  bool beveiligdeTekst = false;
  bool bron = true;
  bool code = true;
  bool getuigen = true;
  bool materiaal = true;
  bool alleenPubliek = true;
  bool eenFoto = false;
  bool fotoKopie = false;
  bool notitieGeboorte = true;
  bool notitieOverlijden = true;
  bool notitiePersoon = true;
  bool notitieDiversen = true;
  bool notitieRelatie = true;
  bool voorvoegselApart = false;
  // One switch per fact type (FeitSoort).
  std::array<bool, kFeitSoortMax + 1> feit{};
  UitvoerSet set = UitvoerSet::Ansi;
  bool charRegel = true;  // false when no set was chosen: no CHAR line

  // The submitter of the settings' user page.
  struct Indiener {
    std::string naam, straat, postcode, plaats, provincie, land, telefoon, fax, email, web;
  } indiener;
  // The name of a person the publication filter masked.
  std::string tekstNietPubliek = "Niet publiek";

  ExportOpties() { feit.fill(true); }
  static ExportOpties UitVoorkeur(const VOORKEUR_REC& v);
};

}  // namespace gedcom
