// Memory for large arrays that live as long as an open tree: taken from the
// system in whole pages, with transparent huge pages asked for where the
// system offers them, so that a million records cost a few hundred page
// faults on their first touch rather than tens of thousands.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace platform {

// From this size on an area asks for huge pages.
inline constexpr size_t kHugePage = size_t{2} << 20;

// A zero-filled area of at least bytes, aligned to a page (to a huge page
// when it is that large); throws std::bad_alloc when the system has none.
void* AllocateLarge(size_t bytes);
// Gives back an area of AllocateLarge with the size it was asked for.
void FreeLarge(void* area, size_t bytes);
// The bytes an area of AllocateLarge(bytes) spans: from kHugePage on, whole
// huge pages, all of them the caller's to use.
inline size_t LargeSize(size_t bytes) {
  return bytes < kHugePage ? bytes : (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
// Hands the whole pages of [begin, begin + bytes) of anonymous memory back
// to the system while the area stays owned: they read as zero afterwards.
// For buffers whose finished parts are never read again.
void ReleasePages(void* begin, size_t bytes);

// Asks that the whole huge pages of [begin, begin + bytes) come as huge
// pages: for a large area of ordinary memory that fills at once.
void GrotePaginas(void* begin, size_t bytes);
// Asks that the whole pages of [begin, begin + bytes) come as ordinary
// pages: for an area that fills slowly and gives its start back while it
// fills, where a huge page would stand in memory long before it is used.
void GewonePaginas(void* begin, size_t bytes);

// Maps in the pages of [begin, begin + bytes) now, contents unchanged, as a
// write would: a private file view gets its own copies, fresh memory its
// cleared pages. Safe while another thread writes to them. False when the
// system cannot (nothing changed).
bool MaakPrivePaginas(void* begin, size_t bytes);

// Maps in the whole pages of [begin, begin + bytes) now, as MaakPrivePaginas,
// when they are many: memory about to be written whole then takes one call,
// not a fault per page, which on a virtual machine costs many times the
// clearing of the page. Only a speed-up.
void PaginasVooraf(void* begin, size_t bytes);
// v.resize(n), with the pages of the new elements mapped in first by one
// call; the room grows as resize would grow it.
template <class T, class A>
void Vergroot(std::vector<T, A>& v, size_t n) {
  const size_t oud = v.size();
  if (n > oud) {
    if (n > v.capacity()) v.reserve(std::max(n, 2 * oud));
    PaginasVooraf(v.data() + oud, (n - oud) * sizeof(T));
  }
  v.resize(n);
}
// For containers that can grow large and are filled once: from kHugePage on
// their memory comes from AllocateLarge, so that the first touch of a large
// text or table costs few page faults.
template <class T>
struct GrootAllocator {
  using value_type = T;
  GrootAllocator() = default;
  template <class U>
  GrootAllocator(const GrootAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) >= kHugePage) return static_cast<T*>(AllocateLarge(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) >= kHugePage) {
      FreeLarge(p, n * sizeof(T));
    } else {
      std::allocator<T>().deallocate(p, n);
    }
  }
  template <class U>
  bool operator==(const GrootAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace platform
