// The raw dump of a tree's persons, partner relations and links into three
// comma-separated files beside the tree, one line per record and one column
// per stored field, every value a decimal integer, lines ending in CR LF.
// No Qt; main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Stamboom;

// One line (with its CR LF) of each file from the stored bytes of a record:
// a relation of 72 bytes, a link entry of 32, a person of 144.
std::string CsvRelatieRegel(std::span<const uint8_t> rec);
std::string CsvKoppelingRegel(std::span<const uint8_t> rec);
std::string CsvPersoonRegel(std::span<const uint8_t> rec);

// Writes name + "_relaties.csv", "_koppelingen.csv" and "_personen.csv" in
// the tree's folder, each through a side file renamed over the old one.
// Relations: every live slot of the relation table; links: every entry of
// the link index in its order (each link twice, once per direction);
// persons: every live slot of the person table. The result holds a message
// (Dutch) for each file that could not be written; such a file keeps its
// old content.
std::vector<std::string> SchrijfCsvDump(Stamboom& boom);
