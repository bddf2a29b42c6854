// A look at every file the program opens: tests see by it which files a
// report run read or wrote. Test use only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace platform {

// Called with every path RawFile::Open is asked for, before it opens, on the
// thread that opens; an empty function removes it.
void SetOpenObserver(std::function<void(const std::string& path, FileMode mode)> observer);

// The flushes to the disk so far (RawFile::Flush, one per file system of
// SyncFileSystems), failed ones included.
uint64_t FlushCount();
// The folder flushes so far (FlushFolder), failed ones included.
uint64_t FolderFlushCount();
// The files opened or created so far (RawFile::Open, CreateUnique), and
// the writes so far (RawFile::WriteAt and Append, one per call), failed
// ones included: what an edit costs, for tests and benchmarks.
uint64_t OpenCount();
uint64_t WriteCount();

// An ordered record of the steps that decide what a power cut keeps: from
// StartFileRecord on, each write (a copy and a truncation count as one),
// flush of a file, flush of a folder (FlushFolder), flush of a whole file
// system (SyncFileSystems), rename and removal that took effect, on any
// thread, in the order they happened.
enum class FileStep { Write, Flush, FolderFlush, SyncAll, Rename, Remove };
struct FileRecordEntry {
  FileStep step;
  std::string path;  // a rename's old name
  std::string to;    // a rename's new name, else empty
};
void StartFileRecord();
// Ends the record and returns it.
std::vector<FileRecordEntry> StopFileRecord();

}  // namespace platform
