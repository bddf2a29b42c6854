// Memory for large arrays that live as long as an open tree: taken from the
// system in whole pages, with transparent huge pages asked for where the
// system offers them, so that a million records cost a few hundred page
// faults on their first touch rather than tens of thousands.
#pragma once

#include <cstddef>

namespace platform {

// From this size on an area asks for huge pages.
inline constexpr size_t kHugePage = size_t{2} << 20;

// A zero-filled area of at least bytes, aligned to a page (to a huge page
// when it is that large); throws std::bad_alloc when the system has none.
void* AllocateLarge(size_t bytes);
// Gives back an area of AllocateLarge with the size it was asked for.
void FreeLarge(void* area, size_t bytes);

}  // namespace platform
