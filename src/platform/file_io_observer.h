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

}  // namespace platform
