// A template run on the report fixture: the tree of rapport_familie.h, a
// start person by id and a scratch output root whose folder number is
// fixed, so that logs and the files written compare exactly.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/datum.h"
#include "fixtures/rapport_familie.h"
#include "model/personen.h"
#include "sjabloon_proef.h"

namespace persoon_tags_proef {

struct Uitkomst {
  HarnasUitkomst u;
  // The files under the output root (as HarnasUitkomst::bestanden names
  // them) with their content; the root is gone after the run.
  std::map<std::string, std::string> inhoud;
};

class RapportProef {
 public:
  // A fresh output root per run; the tree is shared.
  Uitkomst Draai(uint32_t start, const std::string& sjabloon, const std::string& type = "TXT",
                 const std::function<void(ExportResultaten&)>& zet = {}) {
    sjabloon_proef::Proef proef;
    proef.res.uitvoer_type = type;
    proef.res.vandaag = [] { return Datum::Maak(2026, 1, 1); };
    if (zet) zet(proef.res);
    sjabloon_proef::SchrijfBestand(proef.res.sjabloon, sjabloon);
    Sjab::trace_aan = false;
    const PERSOON_REC persoon = fam.Boom().Personen().GetPersoon(start);
    Uitkomst uit;
    uit.u = DraaiSjabloon(&fam.Boom(), &persoon, proef.res);
    for (const std::string& naam : uit.u.bestanden) {
      if (!naam.empty() && naam.back() != '/')
        uit.inhoud[naam] = sjabloon_proef::LeesBestand(proef.res.data_map + "/" + naam);
    }
    return uit;
  }

  fixtures::RapportFamilie fam;
};

}  // namespace persoon_tags_proef
