// Reading zip archives that come from outside: the check of a stored entry
// name (shared by the restore of backups and the installer of packages) and
// the one safe extraction of a package into a fresh folder. Safe from any
// thread; each call works on its own archive handle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Splits a stored entry name into its path components, or false for a name
// that could leave its folder: empty, absolute, a drive letter, a ".."
// component, a control byte or ':' in a component. With
// backslash_separates a "\" divides folders (archives written on Windows);
// without it any "\" refuses the name. Empty and "." components are dropped;
// is_folder tells that the name ended with a separator.
bool SplitZipEntryName(const std::string& raw, bool backslash_separates,
                       std::vector<std::string>& parts, bool& is_folder);

struct ZipLimits {
  uint64_t max_entries = 20000;
  uint64_t max_entry_bytes = 512ull << 20;  // uncompressed, one entry
  uint64_t max_total_bytes = 1ull << 30;    // uncompressed, all entries
};

// Unpacks archive into dest, an existing empty folder. Every entry is
// checked before anything is written: its name (SplitZipEntryName without
// backslashes), its kind (no link or special file), no encryption, no two
// entries for one path, and the bounds of limits on the declared sizes.
// Then each file is written 0644 and each folder 0755, whatever the archive
// says, with its CRC and its size checked while reading. progress gets 0 to
// 100 after each entry. False with the reason (English, for the log) on
// the first problem; what was written into dest then stays for the caller
// to remove with dest.
bool SafeExtractZip(const std::string& archive, const std::string& dest, const ZipLimits& limits,
                    const std::function<void(int)>& progress, std::string& reason);

}  // namespace platform
