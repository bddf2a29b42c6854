// The wizard's import route: templates made for release 2 wrapped into one
// report description. The rows of the list on page 9, the kind of an old
// template, the states of the page's controls, and the description's bytes
// (LF line ends). Texts are program text (Windows-1252). Main thread only:
// messages go through app/vraag.h.
#pragma once

#include <string>
#include <vector>

#include "reports/wizard_web.h"

// One row of the list: the texts of kind and mode are kept untranslated.
struct WizardImportRij {
  std::string naam;     // file name without folder
  std::string soort;    // "Kaart", "Lijst" or "Gewoon"
  std::string naamUit;  // output file name; may be empty
  std::string mode;     // "Indien nodig", "Altijd" or "Als niet aanwezig"
  std::string map;      // folder of the template, with a trailing separator
};

struct WizardImportKeuzes {
  std::string naam;  // imp8naamEdit1
  std::string map;   // imp8naamEdit2; may be empty
  bool creeer = false;
  bool maakLeeg = false;
  std::vector<WizardImportRij> rijen;
};

// Kind of an old template: 1 "Kaart" (holds "_RECO"), 2 "Lijst" ("_LIST"),
// 3 "Gewoon"; 0 with "Het sjabloon PATH bestaat niet" shown when it cannot
// be opened, 0 without a message when it cannot be read.
int BepaalSoort(const std::string& pad, void* owner = nullptr);
// The label text of a kind; empty for 0.
const char* WizardSoortTekst(int soort);
// The mode text of the radio group's item (-1 for none: "??") and its word
// in the description.
const char* WizardModeTekst(int item);
const char* WizardModeWoord(const std::string& mode);

// The states of page 9's controls, from what the page holds.
struct WizardToevoegStaat {
  bool naamUitAan = false;  // "Naam na generatie" and its edit
  bool voegToeAan = false;
  bool verwijderAan = false;
};
WizardToevoegStaat WizardToevoegen(bool bestandGegeven, int soort, bool naamUitGegeven,
                                   bool rijGekozen);

// The description as the Part writes it; the templates of the rows are
// read whole. False with onleesbaar naming the rows whose template could
// not be read (nothing to write then).
bool WizardImportTekst(std::string& uit, const WizardImportKeuzes& keuzes,
                       std::vector<std::string>& onleesbaar);

// Writes the description into the own template folder (the user agreed to
// replace it on page 8), whole through a temporary file. kKlaar closes the
// wizard; anything else keeps it open.
WizardUitkomst GenereerImport(const std::string& sjabloonMap, const WizardImportKeuzes& keuzes,
                              void* owner = nullptr);
