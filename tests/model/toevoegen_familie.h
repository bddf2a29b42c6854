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
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/record_codec.h"
#include "settings/configuratie.h"

namespace toevoegen_test {

// The privacy settings of new settings files (100, 75 and 0 years), in the
// given masking mode, for the life of the object.
class Privacy {
 public:
  enum Modus { kUitsluiten, kAlleenNaam };
  explicit Privacy(Modus modus = kUitsluiten, bool actief = true)
      : bewaard_(Configuratie.Voorkeur) {
    VOORKEUR_REC& v = Configuratie.Voorkeur;
    v.PrivacyfilterAan = actief ? 1 : 0;
    v.PrivacyJaren[0] = 100;
    v.PrivacyJaren[1] = 75;
    v.PrivacyJaren[2] = 0;
    v.PrivacyUitsluiten = modus == kUitsluiten;
    v.PrivacyAlleenNaam = modus == kAlleenNaam;
    v.PrivacyAanduiding = 0;
    v.PrivacyRapport = 0;
  }
  ~Privacy() { Configuratie.Voorkeur = bewaard_; }
  Privacy(const Privacy&) = delete;
  Privacy& operator=(const Privacy&) = delete;

 private:
  VOORKEUR_REC bewaard_;
};

class BoomMetFamilie {
 public:
  BoomMetFamilie() : boom(fam.Boom()) {
    if (&fam.Index() != &boom.Personen()) {
      for (PERSOON* p : fam.Index().Alle()) boom.Personen().AddUnsorted(*p);
      boom.Personen().Sort(true);
    }
    KoppelPublicatieFilter(boom);
    boom.Groepen().SetStamboom(&boom);
    boom.Groepen().SetFileName(boom.TabelPad("_gl"));
    // The family's tree may hold the file already.
    const std::string lijst = boom.TabelPad("_gl");
    EXPECT_TRUE(boom.Groepen().CreateFile(lijst) || platform::FileExists(lijst));
    SetUserInterface(&vragen);
  }
  ~BoomMetFamilie() { SetUserInterface(nullptr); }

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
