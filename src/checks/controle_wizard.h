// The rules of the data-check wizard, apart from its window: which boxes
// are ticked, what may be chosen, how the pages follow each other and the
// options the boxes stand for. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "checks/controle.h"

// A whole number in a text field (blanks around it allowed); none for any
// other text or a number that does not fit.
std::optional<int32_t> ControleLeesGetal(const std::string& tekst);

// The text of question 9 about marking persons as deceased. The question
// names the first age that is marked: the check reports ages above the
// limit, so that is the limit plus one.
std::string ControleMarkeerVraag(int32_t leeftijdsgrens);

struct ControleWizardVakken {
  bool gr = false, dubbel = false, inconsistentie = true;
  bool leeftijd = true, geslacht = true, levenloos = true, data = true;
  bool persoon = true, partner = true, kinderen = true, ouders = true, feit = true;
  bool uitgesloten = true, verlorenTeksten = false, actieOverleden = false;
  std::string leeftijdTekst = "100";
};

class ControleWizard {
 public:
  static constexpr int kPaginas = 3;

  ControleWizardVakken vakken;

  // The boxes from the options; "Fouten in database" and the hidden box
  // keep their state.
  void SetOpties(const ControleOpties& o);
  // The options the boxes stand for, over what o held: the date boxes only
  // while "Logische volgorde data" is ticked; an age text that is no whole
  // number leaves the limit as it was.
  void GetOpties(ControleOpties& o) const;

  // Something to check is chosen: "Volgende" and "Controleer ook van
  // controle uitgesloten personen" are enabled only then.
  bool IetsGekozen() const;
  // The age box chooses the page after the first.
  void LeeftijdGewijzigd();

  // The pages: 0 "Te controleren", 1 "Actie", 2 "Controle".
  int Getoond() const { return getoond_; }
  bool VorigeAan() const { return vorigeAan_; }
  bool VolgendeAan() const { return volgendeAan_ && IetsGekozen(); }
  // The OK button's caption is "OK" on the last page, else "Annuleer".
  bool OkIsOK() const { return okIsOK_; }
  // Goes to the next page; false, nothing moves, when the shown page holds
  // an age that is no whole number (foutmelding then says why).
  bool Volgende(std::string* foutmelding = nullptr);
  void Vorige();

 private:
  int getoond_ = 0;
  int volgende_ = 1;
  int vorige_ = -1;
  bool vorigeAan_ = false;
  bool volgendeAan_ = true;
  bool okIsOK_ = false;
};
