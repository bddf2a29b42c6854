// The person-list window and the person lists embedded in the main window.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersPersonenlijst(HandlerTabel&) {}
