// Reader of Windows shell-link files (".lnk"), the documented binary format
// of a header of 76 bytes, an optional item list, an optional link-info block
// with the target's local path, and optional counted strings, the relative
// path among them. Only the two paths are read; nothing in the file is run.
// Pure function on bytes; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kShellLinkHeaderSize = 76;

// Link flags of the header.
inline constexpr uint32_t kLinkHasTargetIdList = 0x01;
inline constexpr uint32_t kLinkHasLinkInfo = 0x02;
inline constexpr uint32_t kLinkHasName = 0x04;
inline constexpr uint32_t kLinkHasRelativePath = 0x08;
inline constexpr uint32_t kLinkIsUnicode = 0x80;

struct ShellLink {
  // Both as the file holds them (Windows paths with "\"), in UTF-8; empty
  // when the file carries none.
  std::string local_path;     // e.g. C:\Rapporten\x.hsj
  std::string relative_path;  // e.g. ..\Rapporten\x.hsj, from the link's folder
};

// Reads the link in bytes. False, with a Dutch reason (Windows-1252) in
// error, for anything that is not a well-formed link or runs past the end.
bool ReadShellLink(std::string_view bytes, ShellLink& link, std::string& error);
