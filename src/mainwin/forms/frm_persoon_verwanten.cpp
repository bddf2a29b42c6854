// The relatives of the current person, their events in the life course, the
// kinship line and the reference person.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersVerwanten(HandlerTabel&) {}
