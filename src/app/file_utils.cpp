#include "app/file_utils.h"

#include "platform/file_attributes.h"
#include "platform/file_io.h"

bool DeleteFileLogged(const std::string& path) {
  if (path.empty()) return false;
  return platform::RemoveFile(path);
}

bool SetFileAttributesLogged(const std::string& path, uint32_t attributes) {
  return platform::SetFileAttributes(path, attributes);
}
