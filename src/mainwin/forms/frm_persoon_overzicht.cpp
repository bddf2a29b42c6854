// Person summaries, the person-list actions and report, the calendar and
// its report, and the privacy question before a page leaves the program.
#include "mainwin/forms/frm_persoon.h"

void TFrmPersoon::HandlersOverzicht(HandlerTabel&) {}
