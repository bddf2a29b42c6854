// Touching a large fresh area before it is filled.
#pragma once

#include <cstddef>

namespace platform {

// Maps in every page of an area of AllocateLarge now, on a few threads at
// once: the system clears each fresh page on its first touch, and one
// thread filling a large area would wait for all of them in turn. Only a
// speed-up: where it is not offered the pages come on first use.
void TouchLarge(void* area, size_t bytes);

}  // namespace platform
