/*
 * Holds the pointer to the installed interface and the silent defaults used without one. Callers
 * go through CurrentUserInterface, so they need no null check; a window method that returns false
 * leaves the step to the engine.
 */
#include "app/user_interface.h"

#include "app/log.h"

namespace {

UserInterface* installed = nullptr;

}  // namespace

VraagAntwoord UserInterface::Vraag(const VraagVerzoek& verzoek) {
  // Nothing is shown; the default answer has modal result 2, which is not "Ja".
  WriteLog(verzoek.caption + ": " + verzoek.tekst);
  return VraagAntwoord{};
}

bool UserInterface::ContainerVenster(Stamboom&, bool, const std::string&, const std::string&,
                                     const std::string&, bool&) {
  return false;
}

bool UserInterface::SluitVenster(Stamboom&) { return false; }
bool UserInterface::ConversieVenster(Stamboom&, const std::string&) { return false; }
bool UserInterface::Converteer(Stamboom& boom, const std::string& oudeBasis,
                               ConversieUitkomst& uitkomst) {
  // Cleared first, so that no outcome of an earlier attempt survives a refusal.
  uitkomst = {};
  if (!ConversieVenster(boom, oudeBasis)) return false;
  uitkomst.gelukt = true;  // converted in place: the work folder stays
  return true;
}
bool UserInterface::HerstelVenster(Stamboom&) { return false; }

void SetUserInterface(UserInterface* ui) { installed = ui; }

UserInterface& CurrentUserInterface() {
  // Created on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static UserInterface stil;
  return installed != nullptr ? *installed : stil;
}

UserInterface* InstalledUserInterface() { return installed; }
