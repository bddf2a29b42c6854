// The family of the fixtures in a tree whose own person index holds the
// persons, with the publication filter on that index and a group file, for
// the tests of facts, material, matches, the filter and adding and
// deleting persons. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "app/vraag.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/record_codec.h"
#include "store/stamboom.h"

namespace toevoegen_test {

class BoomMetFamilie {
 public:
  BoomMetFamilie() : boom(fam.Boom()) {
    if (&fam.Index() != &boom.Personen()) {
      for (PERSOON_REC* p : fam.Index().Alle()) boom.Personen().AddUnsorted(*p);
      boom.Personen().Sort(true);
    }
    KoppelPublicatieFilter(boom);
    boom.Groepen().SetStamboom(&boom);
    boom.Groepen().SetFileName(boom.TabelPad("_gl"));
    boom.Groepen().CreateFile(boom.TabelPad("_gl"));
    SetVraagHandler(&vragen);
  }
  ~BoomMetFamilie() { SetVraagHandler(nullptr); }

  // The person as the person file holds it in its slot.
  bool LeesSlot(uint32_t slot, PERSOON& p) {
    std::array<uint8_t, PERSOON::kSize> bytes{};
    if (!boom.Records(Stamboom::kPersoon).Read(bytes, slot)) return false;
    p = record_codec::Decode<PERSOON>(bytes, "Persoon");
    return true;
  }

  fixtures::Familie fam;
  Stamboom& boom;
  NepVraagHandler vragen;
};

}  // namespace toevoegen_test
