/*
 * Answers each user-interface request by opening the matching dialog or window, once
 * InstallUserInterface has registered the one shared object.
 */
#include "startup/qt_user_interface.h"

#include "app/forms/dlg_question.h"
#include "convert/forms/frm_conversie333.h"
#include "groups/forms/dlg_selectie_persoon_bewaar.h"
#include "groups/forms/frm_groep.h"
#include "store/forms/dlg_close.h"
#include "store/forms/dlg_save.h"

VraagAntwoord QtUserInterface::Vraag(const VraagVerzoek& verzoek) {
  return ToonVraagDialoog(verzoek);
}

// The return value is true even when the window's work failed; that outcome is only in gelukt.
bool QtUserInterface::ContainerVenster(Stamboom& boom, bool pack, const std::string& doel,
                                       const std::string& naam, const std::string& bron,
                                       bool& gelukt) {
  gelukt = ToonContainerVenster(boom, pack, doel, naam, bron);
  return true;
}

bool QtUserInterface::SluitVenster(Stamboom& boom) {
  ToonSluitVenster(boom);
  return true;
}

// The tree is ignored: the window gets only oudeBasis.
bool QtUserInterface::Converteer(Stamboom&, const std::string& oudeBasis,
                                 ConversieUitkomst& uitkomst) {
  uitkomst = ToonConversieVenster(oudeBasis);
  return true;
}

// The object is static because SetUserInterface receives its address, which must outlive this
// call.
void InstallUserInterface() {
  static QtUserInterface ui;
  SetUserInterface(&ui);
  InstallSelectieVenster();
}

// Does nothing while FrmGroep is null.
void QtUserInterface::VernieuwGroepenVenster() {
  if (FrmGroep != nullptr) FrmGroep->RefreshGroepen();
}
