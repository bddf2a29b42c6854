// Facts, witnesses, relation forms and the manual orders of children and
// partners.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersFeiten(HandlerTabel& tabel) { (void)tabel; }
