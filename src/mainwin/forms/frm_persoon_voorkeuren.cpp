// Save as and filtered copies, the CSV dump, preferences, import, export and
// kinship commands.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersVoorkeuren(HandlerTabel& tabel) { (void)tabel; }
