// The side files through which record files and text pools are replaced:
// path + "$$$" holds a complete new version while it is put in place, and
// path + "bak" the previous version during the switch. Index files keep
// their previous version under path + "old". Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class RawFile;
}

namespace store {

// While one lives, the table writes to paths that begin with its prefix (a
// folder and its '/', or the start of a folder name) skip their own flush to
// the disk: for work folders made only to be packed into a container, which
// is flushed when it is written, and removed after. Files elsewhere, the
// open tree's among them, flush as always.
class UnflushedFolder {
 public:
  explicit UnflushedFolder(std::string prefix);
  ~UnflushedFolder();
  UnflushedFolder(const UnflushedFolder&) = delete;
  UnflushedFolder& operator=(const UnflushedFolder&) = delete;

 private:
  std::string prefix_;
};

// Whether path begins with the prefix of a living UnflushedFolder.
bool InUnflushedFolder(const std::string& path);

// Flushes a table file just written at path, unless path begins with the
// prefix of a living UnflushedFolder; false when the flush fails.
[[nodiscard]] bool FlushTable(platform::RawFile& f, const std::string& path);
// The same for a table file whose attributes changed too (its changed
// mark): one flush of its data and attributes makes both lasting.
[[nodiscard]] bool FlushTableEnAttributen(const std::string& path);

// Flushes the folder of a table file just renamed into place at path, so
// that the new name lasts, unless path begins with the prefix of a living
// UnflushedFolder; false when the flush fails.
[[nodiscard]] bool FlushTableFolder(const std::string& path);

// Renames from over the table file at path. In the folder of a living
// UnflushedFolder the file at path is removed first.
[[nodiscard]] bool RenameTableOver(const std::string& from, const std::string& path);

inline std::string BakPath(const std::string& path) { return path + "bak"; }
inline std::string NewPath(const std::string& path) { return path + "$$$"; }
inline std::string OldPath(const std::string& path) { return path + "old"; }

// Puts the side files left by an interrupted replacement in order: when
// the file itself is missing, the $$$ file becomes the file and its folder
// is flushed; then both side files go. Throws the
// "niet geïnitialiseerd" messages when a side file cannot be handled.
void ResolveSideFiles(const std::string& path, const std::string& alias);

// Replaces the file at path by the n bytes of data: the bytes go to the $$$
// file, which is flushed; then the file becomes the bak file, the $$$ file
// becomes the file, the folder is flushed and the bak file is deleted. On a
// failure before the second rename the previous version stays (or is put
// back) under path and the $$$ file is removed; a failed flush of the
// folder leaves the new version in place beside the bak file. Either way an
// Exception naming alias is thrown.
void ReplaceThroughSideFiles(const std::string& path, const std::string& alias, const void* data,
                             size_t n);

// A file written whole into a work folder records the folder's base first
// (store/werkmap_vast.h: LegBasisVastVoor); it is not written when that
// fails.

// Writes a complete file at temp, flushes it, renames it over path and
// flushes the folder; false (and no temp file left) when any step fails.
// When only the folder's flush failed, the new file is in place but perhaps
// not on the disk.
[[nodiscard]] bool WriteAndRenameOver(const std::string& temp, const std::string& path,
                                      const void* head, size_t head_n, const void* data, size_t n);

// Makes an empty read-only file; false when something exists at path or the
// file cannot be made.
[[nodiscard]] bool CreateEmptyTable(const std::string& path);

// Sets the attributes of a table file; logs in diagnostics mode.
void SetTableAttributes(const std::string& path, uint32_t attributes);

}  // namespace store
