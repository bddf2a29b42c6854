// A look at every file the program opens: tests see by it which files a
// report run read or wrote. Test use only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

}  // namespace platform
