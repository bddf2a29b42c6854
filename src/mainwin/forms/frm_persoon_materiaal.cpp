// Material of a person, tree properties, field maintenance and text dialogs.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersMateriaal(HandlerTabel& tabel) { (void)tabel; }
