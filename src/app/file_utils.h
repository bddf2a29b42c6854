// Free functions on files, folders and paths shared by the storage layer and
// the windows. Paths are native (UTF-8) file-system paths.
#pragma once

#include <cstdint>
#include <string>

// Deletes the file; logs the outcome in diagnostics mode.
bool DeleteFileLogged(const std::string& path);
// Sets the Windows attribute bits (see platform/file_attributes.h); logs in
// diagnostics mode.
bool SetFileAttributesLogged(const std::string& path, uint32_t attributes);
