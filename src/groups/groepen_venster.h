// The groups window as the model sees it: while the window exists the ui
// installs its refresh here; the model calls it after a membership or a
// group flag changed. Main thread only.
#pragma once

#include <functional>

// Installs the refresh of the open groups window; an empty function when
// the window goes.
void SetGroepenVenster(std::function<void()> vernieuw);
// Refreshes the groups window when it exists.
void VernieuwGroepenVenster();
