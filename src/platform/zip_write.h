// Writing a zip archive through this layer's file access, so that the
// faults, kills and power cuts that tests inject, and the record of file
// steps, reach every byte of it. Safe from any thread; each archive is used
// by one.
#pragma once

#include <zip.h>

#include <string>

namespace platform {

// A new, empty archive whose bytes zip_close writes to path: the file is
// made or emptied (never through a symbolic link) when the close begins,
// written through RawFile, and flushed to the disk before the close
// reports success. A failed close leaves what was written at path for the
// caller to remove; nothing is renamed. Null with the reason (English, for
// the log) when the archive cannot be set up.
zip_t* CreateZipArchive(const std::string& path, std::string& reason);

}  // namespace platform
