// The diagnostics dump of the hidden DEBUG tab: the current person's
// material list and every link of the person and of each linked person, one
// text line each. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PersonComplete;
class Stamboom;

// The label of a link kind, padded to 20 characters; "<GEEN>" padded for
// a kind outside the table.
std::string KoppelingLabel(int16_t soort);

// The lines of one person's links under "PERSOON" and its id.
void DumpKoppelingen(Stamboom& boom, uint32_t persoonId, std::vector<std::string>& regels);

// The whole dump for the person of the view.
std::vector<std::string> DebugDump(Stamboom& boom, const PersonComplete& persoon);
