// Showing the current person: the rebuild after every navigation and change, the
// refreshes of the interface and the tabs, the field fill, the status bar,
// the preferences applied and the activation of the window.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersVullen(HandlerTabel&) {}
