// The bodies of the kinship window's three pages: the overview of every
// line between the proband and the relative, the detail of one line with
// both ascent paths side by side, and the table of kin codes with their
// names. The page writer adds head and footer. Tree texts are escaped.
// Main thread only (they read the tree).
#pragma once

#include <cstddef>
#include <string>

class VerwantschapWeergave;

// The overview (the window's result must have lines).
std::string VerwantschapRapportTotaal(const VerwantschapWeergave& w, int jaar);
// The detail of the window's chosen line with its two paths.
std::string VerwantschapRapportDetail(const VerwantschapWeergave& w, int jaar);
std::string VerwantschapRapportKinCodes();
