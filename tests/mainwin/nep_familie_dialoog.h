// A scripted add-or-link dialog for the family commands: each pass takes
// the next step of the script: how the dialog closes, the person chosen
// from the list or the new person entered (written at once, as the real
// dialog writes it) and the kind returned. Without steps it is cancelled.
// Every request it was given is kept. Main thread only.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "fixtures/familie.h"
#include "mainwin/nieuw_persoon.h"
#include "model/personen.h"
#include "model/stamboom.h"

namespace fixtures {

class NepFamilieDialoog : public NieuwPersoonDialoog {
 public:
  struct Stap {
    int resultaat = kDialoogOk;
    uint32_t kies = 0;  // an existing person; 0 enters a new one
    std::string voornaam;
    std::string achternaam;
    uint8_t geslacht = 2;
    int32_t soort = 0;  // the relation form or parent kind returned
  };

  explicit NepFamilieDialoog(Familie& f) : f_(f) {}

  void SetNieuwPersoon(Stamboom&, int help, const NieuwPersoon& v, bool) override {
    verzoeken.push_back(v);
    helpContexten.push_back(help);
  }
  int Toon() override {
    if (script.empty()) return 2;
    stap_ = script.front();
    script.pop_front();
    return stap_.resultaat;
  }
  bool GetNieuwPersoon(NieuwPersoon& v) override {
    v.soort = stap_.soort;
    if (stap_.kies != 0) {
      v.persoon = f_.Index().GetPersoon(stap_.kies);
      return true;
    }
    PERSOON_REC p =
        f_.Persoon(f_.Index().NextId(), stap_.voornaam, stap_.achternaam, stap_.geslacht);
    if (!f_.Boom().AddPersoon(p)) return false;
    nieuw.push_back(p.persoon.id);
    v.persoon = f_.Index().GetPersoon(p.persoon.id);
    return true;
  }

  std::deque<Stap> script;
  std::vector<NieuwPersoon> verzoeken;
  std::vector<int> helpContexten;
  std::vector<uint32_t> nieuw;  // ids of the persons written

 private:
  Familie& f_;
  Stap stap_;
};

}  // namespace fixtures
