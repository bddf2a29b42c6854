// The commands that make a family: partners, children, parents and persons
// added, linked, unlinked and deleted, and the popups of the family grids.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersFamilie(HandlerTabel&) {}
