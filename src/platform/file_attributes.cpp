/*
 * Keeps Windows-style file attributes in POSIX mode bits: read-only is a missing owner write bit,
 * and the archive mark is the sticky bit of a regular file. A failing stat gives
 * kInvalidAttributes or false.
 */
#include "platform/file_attributes.h"

#include <sys/stat.h>

#include "platform/file_io.h"

namespace platform {

uint32_t GetFileAttributes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return kInvalidAttributes;
  uint32_t bits = 0;
  if (S_ISDIR(st.st_mode)) bits |= kAttrDirectory;
  if ((st.st_mode & S_IWUSR) == 0) bits |= kAttrReadOnly;
  if (S_ISREG(st.st_mode) && (st.st_mode & S_ISVTX) != 0) bits |= kAttrArchive;
  if (bits == 0) bits = kAttrNormal;
  return bits;
}

bool SetFileAttributes(const std::string& path, uint32_t attributes) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  // Setting read-only takes away the three write bits, clearing it returns only the owner's: 0664
  // becomes 0444 and then 0644.
  if (attributes & kAttrReadOnly)
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  if (S_ISREG(st.st_mode)) {
    if (attributes & kAttrArchive)
      mode |= S_ISVTX;
    else
      mode &= ~static_cast<mode_t>(S_ISVTX);
  }
  // An unchanged mode succeeds without a chmod or a call to NoteModeChange.
  if (mode == (st.st_mode & 07777)) return true;
  NoteModeChange(path);
  return ::chmod(path.c_str(), mode) == 0;
}

bool IsReadOnly(const std::string& path) {
  uint32_t a = GetFileAttributes(path);
  return a != kInvalidAttributes && (a & kAttrReadOnly) != 0;
}

bool HasArchiveMark(const std::string& path) {
  uint32_t a = GetFileAttributes(path);
  return a != kInvalidAttributes && (a & kAttrArchive) != 0;
}

}  // namespace platform
