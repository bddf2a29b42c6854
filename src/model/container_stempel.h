// The stamp of a container file: what a work folder records of the file it
// stands on, so that a later open or save can tell whether the file that
// lies there now is that one. Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stamp of the container at pad as it lies on disk now: its tree id,
// size and a hash of its bytes. A work folder records the stamp of the
// container it stands on; another stamp means the file was replaced (a
// restore, a copy) since; a new time alone is the same file. Empty when
// the file cannot be read.
std::vector<uint8_t> ContainerStempel(const std::string& pad);
// Whether the container at pad is the one the stamp was taken of; a stamp
// of earlier versions (tree id, size, time; or tree id, size and the hash
// they used) compares as it was made. False for an empty stamp and for a
// file that cannot be read.
bool IsContainerVan(const std::vector<uint8_t>& stempel, const std::string& pad);
// The save that just renamed the file whose stamp was taken last to pad:
// the rename changed only its ctime, so the stamp stays without a read.
void ContainerHernoemd(const std::string& pad);
