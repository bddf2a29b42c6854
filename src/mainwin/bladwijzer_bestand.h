// The bookmark file of a tree ("_tb.hlf" in its work folder, packed into the
// container with the table files): a signed 32-bit count N, then N 32-bit
// person ids in tab order, little-endian, no header. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The bookmark file of a tree whose work-folder base path is basisPad.
std::string BladwijzerPad(const std::string& basisPad);

struct Bladwijzers {
  bool gevonden = false;      // the file could be read
  int32_t aantal = 0;         // N as far as the file holds it
  std::vector<uint32_t> ids;  // in tab order, duplicates as they stand
};

// Reads the file. A missing or unreadable file gives no bookmarks. A count
// below 0 or beyond what the file holds, or a file too short for its
// count, gives the ids that are there (or none) and a log line; the file
// is never read past its end.
Bladwijzers LeesBladwijzers(const std::string& pad);

// The bytes of a file with these ids.
std::string BladwijzerBytes(std::span<const uint32_t> ids);

// Writes the file whole: a temporary file beside it, flushed and renamed
// over it, then marked read-only. False when that failed; the old file is
// then as it was.
bool SchrijfBladwijzers(const std::string& pad, std::span<const uint32_t> ids);
