// The Windows file attributes the program relies on, on a Linux file system.
// Read-only is the owner's write permission. The archive mark ("changed since
// the last save") is the sticky bit, which Linux ignores on regular files: it
// lives in the inode, so it survives a crash and adds no file to the folder.
// Hidden is a matter of names on Linux and is not stored.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Windows attribute bits, as the program's callers pass them.
inline constexpr uint32_t kAttrReadOnly = 0x01;
inline constexpr uint32_t kAttrHidden = 0x02;
inline constexpr uint32_t kAttrSystem = 0x04;
inline constexpr uint32_t kAttrDirectory = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;
inline constexpr uint32_t kAttrNormal = 0x80;
inline constexpr uint32_t kAttrTemporary = 0x100;
inline constexpr uint32_t kAttrOffline = 0x1000;
inline constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// The attribute bits of a file or folder, kInvalidAttributes when it does not exist.
uint32_t GetFileAttributes(const std::string& path);
// Sets read-only and archive as the bits say (kAttrNormal alone clears both);
// other bits are accepted and ignored. False when the file does not exist or
// its mode cannot be changed.
bool SetFileAttributes(const std::string& path, uint32_t attributes);

bool IsReadOnly(const std::string& path);
bool HasArchiveMark(const std::string& path);

}  // namespace platform
