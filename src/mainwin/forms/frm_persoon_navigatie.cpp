// Going from person to person: the goto buttons and menus, the history, the
// bookmarks and the keyboard of the window.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersNavigatie(HandlerTabel&) {}
