// The changed flag of the notes window, kept in the engine so that the tree
// can set and read it without the window. The notes window sets it when a
// note is edited or stored; the tree's SetModified sets it to its argument.
#pragma once

extern bool NotitieGewijzigd;
