// The numbered folders that reports and overviews write into. Each is made
// new and exclusively, so that two runs (or two instances of the program)
// never share one, and is remembered as the program's own: a preview may
// empty and remove only such a folder, never a folder it merely shows.
// Safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Makes root/<number> with a number from bron (NextUniqueId when empty); a
// number whose folder exists already gives way to the next. The missing
// parents of root are made. Returns the folder (native path, no trailing
// separator) and records it as the program's own; empty when no folder
// could be made, with the reason in fout (the folder as a message shows it).
std::string MaakEigenMap(const std::string& root, const std::function<uint32_t()>& bron = {},
                         std::string* fout = nullptr);

// Whether map (any spelling of the path) is a folder MaakEigenMap made and
// that has not been given up yet.
bool IsEigenMap(const std::string& map);
// Forgets map as the program's own; true when it was.
bool GeefEigenMapOp(const std::string& map);

// The report output folder of the settings, as it is on disk; an empty
// setting becomes the temporary folder first, and keeps it. Main thread
// only: the report thread reaches it through its user.
std::string RapportMapOfTemp();
