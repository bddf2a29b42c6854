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
bool FlushTable(platform::RawFile& f, const std::string& path);

inline std::string BakPath(const std::string& path) { return path + "bak"; }
inline std::string NewPath(const std::string& path) { return path + "$$$"; }
inline std::string OldPath(const std::string& path) { return path + "old"; }

// Puts the side files left by an interrupted replacement in order: a bak
// file is always the old version and goes; a $$$ file goes when the file
// itself exists and becomes the file when it is missing. Throws the
// "niet geïnitialiseerd" messages when a side file cannot be handled.
void ResolveSideFiles(const std::string& path, const std::string& alias);

// Replaces the file at path by the n bytes of data: the bytes go to the $$$
// file, which is flushed; then the file becomes the bak file, the $$$ file
// becomes the file and the bak file is deleted. On any failure the previous
// version stays (or is put back) under path, the $$$ file is removed and
// an Exception naming alias is thrown.
void ReplaceThroughSideFiles(const std::string& path, const std::string& alias, const void* data,
                             size_t n);

// Writes a complete file at temp, flushes it and renames it over path;
// false (and no temp file left) when any step fails.
bool WriteAndRenameOver(const std::string& temp, const std::string& path, const void* head,
                        size_t head_n, const void* data, size_t n);

// Makes an empty read-only file; false when something exists at path or the
// file cannot be made.
bool CreateEmptyTable(const std::string& path);

// Sets the attributes of a table file; logs in diagnostics mode.
void SetTableAttributes(const std::string& path, uint32_t attributes);

}  // namespace store
