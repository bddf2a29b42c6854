// The program's user interface as the engine sees it: questions in the
// question dialog, packing and closing a tree in their progress windows.
// Installed once at start-up. Main thread only.
#pragma once

#include "app/user_interface.h"

class QtUserInterface : public UserInterface {
 public:
  VraagAntwoord Vraag(const VraagVerzoek& verzoek) override;
  bool ContainerVenster(Stamboom& boom, bool pack, const std::string& doel, const std::string& naam,
                        const std::string& bron, bool& gelukt) override;
  bool SluitVenster(Stamboom& boom) override;
  bool Converteer(Stamboom& boom, const std::string& oudeBasis,
                  ConversieUitkomst& uitkomst) override;
  void VernieuwGroepenVenster() override;
};

// Installs the one QtUserInterface of the process.
void InstallUserInterface();
