// Viewer commands and the file repair, report menus, the language menu, what's
// new, the groups tab and the other person-window commands.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersExtra(HandlerTabel& tabel) { (void)tabel; }
