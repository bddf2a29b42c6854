// The entries that other windows and commands call on the main window, and
// handlers bound in the control tree, whose work belongs to parts of the
// window that are not built yet: each logs its name until then.
#include "mainwin/forms/frm_persoon.h"
#include "ui/html_grid.h"

void TFrmPersoon::MenuTaalClick() { Standin("MenuTaalClick"); }
void TFrmPersoon::RunBestandsherstel(int) { Standin("RunBestandsherstel"); }
