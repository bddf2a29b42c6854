// A scripted fact dialog for the fact commands: each show plays one pass
// through the dialog's own rules (mainwin/feit_invoer.h): the request is
// loaded into the fields, the pass changes them, the confirm rule is
// applied, and the fields are read back as the real dialog reads them.
// Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mainwin/feit_commandos.h"
#include "mainwin/feit_invoer.h"

namespace fixtures {

class NepFeitDialoog : public FeitDialoog {
 public:
  struct Pas {
    int resultaat = 1;  // 1 OK, 4 next, 2 cancel
    std::function<void(feit_invoer::FeitVelden&)> invullen;
  };

  void ZetCategorie(const std::string& tekst) override { velden.categorie = tekst; }
  void SetFeit(Stamboom& boom, const FeitInvoer& invoer) override {
    boom_ = &boom;
    verzoeken.push_back(invoer);
    feit_invoer::Laad(&boom, invoer, categorieen, velden);
    geladen.push_back(velden);
  }
  int Toon() override {
    if (getoond >= passen.size()) {
      ADD_FAILURE() << "the fact dialog was shown more often than scripted";
      return 2;
    }
    const Pas& pas = passen[getoond++];
    if (pas.invullen) pas.invullen(velden);
    if (pas.resultaat != 1 && pas.resultaat != 4) return pas.resultaat;
    EXPECT_TRUE(feit_invoer::KnoppenAan(velden)) << "pass " << getoond << " confirms disabled";
    const std::string fout = feit_invoer::BevestigFout(velden);
    if (!fout.empty()) {
      meldingen.push_back(fout);
      return 2;
    }
    return pas.resultaat;
  }
  void GetFeit(FeitInvoer& invoer) override {
    feit_invoer::LeesTerug(*boom_, velden, categorieen, invoer);
  }

  std::vector<Pas> passen;
  std::vector<FeitInvoer> verzoeken;
  std::vector<feit_invoer::FeitVelden> geladen;  // the fields as each pass opened
  std::vector<std::string> meldingen;
  std::vector<std::string> categorieen;
  feit_invoer::FeitVelden velden;
  size_t getoond = 0;

 private:
  Stamboom* boom_ = nullptr;
};

}  // namespace fixtures
