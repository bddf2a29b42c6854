#include "platform/large_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/large_memory_touch.h"

namespace platform {

namespace {

size_t Afgerond(size_t bytes, size_t op) { return (bytes + op - 1) / op * op; }

}  // namespace

void* AllocateLarge(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes < kHugePage) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
  }
  // Over-allocate by one huge page and trim, so that the area starts on a
  // huge-page boundary and the kernel can back it with huge pages.
  const size_t lengte = LargeSize(bytes);
  void* ruw =
      mmap(nullptr, lengte + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (ruw == MAP_FAILED) throw std::bad_alloc();
  const auto begin = reinterpret_cast<uintptr_t>(ruw);
  const uintptr_t uitgelijnd = Afgerond(begin, kHugePage);
  if (uitgelijnd > begin) munmap(ruw, uitgelijnd - begin);
  const uintptr_t eind = begin + lengte + kHugePage;
  if (eind > uitgelijnd + lengte)
    munmap(reinterpret_cast<void*>(uitgelijnd + lengte), eind - uitgelijnd - lengte);
  void* p = reinterpret_cast<void*>(uitgelijnd);
#ifdef MADV_HUGEPAGE
  // Only a request: without transparent huge pages it fails, and the
  // area works with ordinary pages.
  madvise(p, lengte, MADV_HUGEPAGE);
#endif
  return p;
}

void FreeLarge(void* area, size_t bytes) {
  if (!area) return;
  if (bytes == 0) bytes = 1;
  munmap(area, LargeSize(bytes));
}

void TouchLarge(void* area, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  constexpr size_t kPerDraad = size_t{32} << 20;
  if (!area || bytes < 2 * kPerDraad) return;
  const size_t draden = std::min<size_t>(4, bytes / kPerDraad);
  // Whole huge pages per thread, so that no page is split between two.
  const size_t deel = Afgerond((bytes + draden - 1) / draden, kHugePage);
  auto* begin = static_cast<char*>(area);
  auto raak = [begin, bytes](size_t van, size_t tot) {
    if (van < bytes) madvise(begin + van, std::min(tot, bytes) - van, MADV_POPULATE_WRITE);
  };
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < draden; ++i) {
    try {
      helpers.emplace_back(raak, i * deel, (i + 1) * deel);
    } catch (const std::system_error&) {
      break;  // the rest comes on first use
    }
  }
  raak(0, deel);
  for (std::thread& t : helpers) t.join();
#else
  (void)area;
  (void)bytes;
#endif
}

#ifdef MADV_POPULATE_WRITE
namespace {

// The whole pages of an area: a page it shares is the writer's to touch.
std::pair<uintptr_t, uintptr_t> HelePaginas(std::span<std::byte> area) {
  constexpr uintptr_t kPagina = 4096;
  const auto begin = reinterpret_cast<uintptr_t>(area.data());
  return {Afgerond(begin, kPagina), (begin + area.size()) / kPagina * kPagina};
}

// Maps in [van, tot) up to the end of the huge page van lies in, so that a
// stop is seen soon; where it got to.
uintptr_t RaakStuk(uintptr_t van, uintptr_t tot) {
  const uintptr_t eind = std::min(tot, (van / kHugePage + 1) * kHugePage);
  madvise(reinterpret_cast<void*>(van), eind - van, MADV_POPULATE_WRITE);
  return eind;
}

}  // namespace
#endif

TouchAhead::TouchAhead(std::vector<std::span<std::byte>> areas) {
#ifdef MADV_POPULATE_WRITE
  try {
    thread_ = std::thread([this, areas = std::move(areas)] {
      for (const std::span<std::byte> area : areas) {
        auto [van, tot] = HelePaginas(area);
        while (van < tot) {
          if (stop_.load(std::memory_order_relaxed)) return;
          van = RaakStuk(van, tot);
        }
      }
    });
  } catch (const std::system_error&) {
    // the pages come on first use
  }
#else
  (void)areas;
#endif
}

TouchAhead::~TouchAhead() {
  stop_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

TouchVoor::TouchVoor(std::span<std::byte> area, size_t voorsprong) {
#ifdef MADV_POPULATE_WRITE
  const auto [begin, eind] = HelePaginas(area);
  if (eind <= begin) return;
  const auto basis = reinterpret_cast<uintptr_t>(area.data());
  try {
    thread_ = std::thread([this, begin, eind, basis, voorsprong] {
      uintptr_t van = begin;
      while (van < eind && !stop_.load(std::memory_order_relaxed)) {
        const size_t gezien = gevuld_.load(std::memory_order_relaxed);
        const uintptr_t tot = std::min(eind, basis + gezien + voorsprong);
        if (van < tot) {
          van = RaakStuk(van, tot);
        } else {
          gevuld_.wait(gezien, std::memory_order_relaxed);
        }
      }
    });
  } catch (const std::system_error&) {
    // the pages come on first use
  }
#else
  (void)area;
  (void)voorsprong;
#endif
}

TouchVoor::~TouchVoor() {
  stop_.store(true, std::memory_order_relaxed);
  // Wakes a thread that waits for the writer.
  gevuld_.fetch_add(1, std::memory_order_relaxed);
  gevuld_.notify_one();
  if (thread_.joinable()) thread_.join();
}

LeesVoor::LeesVoor(std::span<const std::byte> area, size_t voorsprong)
    : stap_(std::max<size_t>(voorsprong / 4, 1)) {
  constexpr uintptr_t kPagina = 4096;
  constexpr uintptr_t kDeel = uintptr_t{64} << 10;
  if (area.empty()) return;
  const auto basis = reinterpret_cast<uintptr_t>(area.data());
  const uintptr_t eind = basis + area.size();
  try {
    thread_ = std::thread([this, basis, eind, voorsprong] {
      uintptr_t van = basis;
      while (van < eind && !stop_.load(std::memory_order_relaxed)) {
        const size_t gezien = gelezen_.load(std::memory_order_relaxed);
        // Not before the reader says where it starts: the pages before that
        // are behind it.
        if (gezien == kNogNiets) {
          gelezen_.wait(gezien, std::memory_order_relaxed);
          continue;
        }
        // What the reader passed it read itself.
        van = std::max(van, basis + gezien);
        const uintptr_t tot = std::min(eind, basis + gezien + voorsprong);
        if (van >= tot) {
          gelezen_.wait(gezien, std::memory_order_relaxed);
          continue;
        }
        // A byte of each page from van on that is in memory: a read of one
        // given back would take memory for it again. A stop is seen every
        // 64 KiB.
        const uintptr_t pagina = van / kPagina * kPagina;
        const uintptr_t stuk = std::min(tot, pagina + kDeel);
        unsigned char in[kDeel / kPagina] = {};
        if (mincore(reinterpret_cast<void*>(pagina), stuk - pagina, in) != 0) break;
        for (; van < stuk; van = (van / kPagina + 1) * kPagina) {
          if (in[(van - pagina) / kPagina] & 1)
            (void)*reinterpret_cast<const volatile std::byte*>(van);
        }
        bij_.store(van - basis, std::memory_order_release);
      }
    });
  } catch (const std::system_error&) {
    // the pages come on first use
  }
}

LeesVoor::~LeesVoor() {
  stop_.store(true, std::memory_order_relaxed);
  // Wakes a thread that waits for the reader.
  gelezen_.fetch_add(1, std::memory_order_relaxed);
  gelezen_.notify_one();
  if (thread_.joinable()) thread_.join();
}

ReadAhead::ReadAhead(std::vector<View> views) {
  constexpr size_t kPagina = 4096;
  constexpr size_t kDeel = size_t{64} << 10;
  try {
    thread_ = std::thread([this, views = std::move(views)]() mutable {
      for (View& v : views) {
        const auto* p = static_cast<const volatile std::byte*>(v.houder.get());
        for (size_t i = 0; i < v.bytes; i += kPagina) {
          if (i % kDeel == 0 && stop_.load(std::memory_order_relaxed)) return;
          (void)p[i];
        }
        v.houder.reset();
      }
    });
  } catch (const std::system_error&) {
    // the pages come on first use
  }
}

ReadAhead::~ReadAhead() {
  stop_.store(true, std::memory_order_relaxed);
  WaitUntilDone();
}

void ReadAhead::WaitUntilDone() {
  if (thread_.joinable()) thread_.join();
}

void GrotePaginas(void* begin, size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto van = Afgerond(reinterpret_cast<uintptr_t>(begin), kHugePage);
  const auto tot = (reinterpret_cast<uintptr_t>(begin) + bytes) / kHugePage * kHugePage;
  if (tot > van) madvise(reinterpret_cast<void*>(van), tot - van, MADV_HUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void GewonePaginas(void* begin, size_t bytes) {
#ifdef MADV_NOHUGEPAGE
  if (bytes > 0) madvise(begin, bytes, MADV_NOHUGEPAGE);
#else
  (void)begin;
  (void)bytes;
#endif
}

bool MaakPrivePaginas(void* begin, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  return bytes > 0 && madvise(begin, bytes, MADV_POPULATE_WRITE) == 0;
#else
  (void)begin;
  (void)bytes;
  return false;
#endif
}

void PaginasVooraf(void* begin, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  // Below this the faults cost less than the call.
  constexpr size_t kVanaf = size_t{64} << 10;
  if (bytes < kVanaf) return;
  const auto [van, tot] = HelePaginas({static_cast<std::byte*>(begin), bytes});
  if (van < tot) madvise(reinterpret_cast<void*>(van), tot - van, MADV_POPULATE_WRITE);
#else
  (void)begin;
  (void)bytes;
#endif
}

void ReleasePages(void* begin, size_t bytes) {
  if (bytes > 0) madvise(begin, bytes, MADV_DONTNEED);
}

}  // namespace platform
