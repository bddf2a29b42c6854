// Set by the main window when its person bookmark tabs change; the tree's
// change state reads it and its SetModified sets it.
#pragma once

extern bool TabsGewijzigd;
