// What the main window reads when it is built: the files of its symbol
// pictures and the registry key of its toolbar layout. Plain functions,
// safe on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "describe/symbool_tabel.h"

// The symbol pictures that person pop-ups draw: the files 0 to
// kAantalSymbolen - 1.
inline constexpr int kAantalSymbolen = static_cast<int>(kSamenvattingSymbolen.size());

// The registry key of the toolbar layout: a beta build keeps its own, so
// that trying a beta leaves the layout of the released program alone.
std::string ToolbarSleutel(bool beta);
// The value under that key that holds the layout.
inline constexpr const char* kToolbarWaarde = "Indeling";

// The rows of the toolbars whose dock positions the settings keep (left,
// top per toolbar, in the order given): toolbars whose tops lie less than
// half a toolbar's height apart share a row; rows from the top down, each
// from left to right; indices into the positions.
std::vector<std::vector<int>> WerkbalkRijen(const std::vector<std::array<int32_t, 2>>& posities);
