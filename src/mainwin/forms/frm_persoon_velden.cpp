// The data fields of the window: what an edited field stores when it is left,
// and the add-or-link dialog for every kind of relation.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersVelden(HandlerTabel&) {}
