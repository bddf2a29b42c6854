// Idle-time work, the online-match queue, grid anchors and hints, diagnostics,
// the tree search, panel, plug-in and online commands.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersAchtergrond(HandlerTabel& tabel) { (void)tabel; }
