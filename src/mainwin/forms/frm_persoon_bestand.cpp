// The tree-file commands: start-up, opening files of every kind, saving and
// closing, new trees, backup and restore.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersBestand(HandlerTabel&) {}
