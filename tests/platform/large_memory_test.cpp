#include "platform/large_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/paginafouten.h"
#include "fixtures/temp_dir.h"
#include "platform/file_io.h"
#include "platform/large_memory_touch.h"

namespace {

// A container that grows past the huge-page size moves from ordinary memory
// to large areas and between them without losing what it holds.
TEST(GrootAllocator, GrowingPastTheHugePageSizeKeepsTheContents) {
  std::vector<uint32_t, platform::GrootAllocator<uint32_t>> v;
  const uint32_t n = static_cast<uint32_t>(3 * platform::kHugePage / sizeof(uint32_t));
  for (uint32_t i = 0; i < n; ++i) v.push_back(i * 2654435761u);
  for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(v[i], i * 2654435761u) << i;
  v.resize(10);
  v.shrink_to_fit();
  EXPECT_EQ(v[9], 9 * 2654435761u);

  std::basic_string<char, std::char_traits<char>, platform::GrootAllocator<char>> s;
  s.reserve(platform::kHugePage + 1);
  s.append(platform::kHugePage, 'x');
  s += "yz";
  EXPECT_EQ(s.size(), platform::kHugePage + 2);
  EXPECT_EQ(s.substr(s.size() - 3), "xyz");
  s.resize(2);
  s.shrink_to_fit();
  EXPECT_EQ(s, "xx");
}

// Vergroot is resize: what the vector held stays, the new elements are
// zero, and a vector grown one element at a time moves a few times only.
template <class Vector>
void GroeitAlsResize() {
  Vector v;
  std::vector<uint64_t> model;
  for (const size_t n : {size_t{3}, size_t{0}, size_t{20000}, size_t{400000}, size_t{10}}) {
    platform::Vergroot(v, n);
    model.resize(n);
    ASSERT_EQ(v.size(), n);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(v[i], model[i]) << i;
      v[i] = model[i] = i * 2654435761u + n;
    }
  }
  Vector w;
  size_t verhuisd = 0;
  // Stops soon when each step moves: the moves would take quadratic time.
  for (size_t n = 1; n < 300000 && verhuisd <= 20; ++n) {
    const auto* voor = w.data();
    platform::Vergroot(w, n);
    verhuisd += w.data() != voor;
  }
  EXPECT_LE(verhuisd, 20u);
}

TEST(Vergroot, KeepsTheContentsAndGrowsAsResizeDoes) {
  GroeitAlsResize<std::vector<uint64_t>>();
  GroeitAlsResize<std::vector<uint64_t, platform::GrootAllocator<uint64_t>>>();
}

// How many pages of [begin, begin + bytes) are in memory.
size_t InGeheugen(const std::byte* begin, size_t bytes) {
  const size_t pagina = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> staat((bytes + pagina - 1) / pagina);
  if (mincore(const_cast<std::byte*>(begin), bytes, staat.data()) != 0) return 0;
  size_t n = 0;
  for (unsigned char s : staat) n += s & 1;
  return n;
}

// Areas that do not start or end on a page are touched all the same (their
// whole pages), and what the caller writes into them meanwhile stays.
TEST(TouchAhead, MapsInTheAreasAndKeepsWhatIsWrittenMeanwhile) {
  const size_t grootte = 4 * platform::kHugePage;
  auto* area = static_cast<std::byte*>(platform::AllocateLarge(grootte));
  ASSERT_EQ(InGeheugen(area, grootte), 0u);
  const size_t pagina = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  {
    const std::span<std::byte> eerste(area + 100, grootte / 2 - 100);
    const std::span<std::byte> tweede(area + grootte / 2 + 100, grootte / 2 - 200);
    const platform::TouchAhead vooraf({eerste, tweede});
    // Written while the thread touches: across the first half, and the end.
    for (size_t i = 0; i < grootte / 2; i += 4093) area[i] = std::byte{0x5A};
    std::memset(area + grootte - 5000, 0x33, 5000);
    // The huge page that nothing wrote comes in all the same, but for its
    // first page, which the area shares with what lies before it.
    const std::byte* stil = area + 2 * platform::kHugePage + pagina;
    const size_t lengte = platform::kHugePage - pagina;
    for (int i = 0; i < 1000 && InGeheugen(stil, lengte) < lengte / pagina; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(InGeheugen(stil, lengte), lengte / pagina);
  }
  for (size_t i = 0; i < grootte - 5000; ++i) {
    const std::byte w = i < grootte / 2 && i % 4093 == 0 ? std::byte{0x5A} : std::byte{0};
    ASSERT_EQ(area[i], w) << i;
  }
  for (size_t i = grootte - 5000; i < grootte; ++i) ASSERT_EQ(area[i], std::byte{0x33}) << i;
  platform::FreeLarge(area, grootte);
}

// Going away stops it: an area far larger than it can touch in the time
// leaves no thread behind that could touch freed memory.
TEST(TouchAhead, StopsWhenItGoes) {
  const size_t grootte = size_t{512} << 20;
  auto* area = static_cast<std::byte*>(platform::AllocateLarge(grootte));
  { const platform::TouchAhead vooraf({std::span<std::byte>(area, grootte)}); }
  const size_t daarna = InGeheugen(area, grootte);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(InGeheugen(area, grootte), daarna);
  EXPECT_LT(daarna, grootte / static_cast<size_t>(sysconf(_SC_PAGESIZE)));
  platform::FreeLarge(area, grootte);
}

// A writer's lead: the pages come in up to the lead past what the writer
// reported, and none further, so that the area stands in memory no sooner
// than without it.
TEST(TouchVoor, TouchesUpToItsLeadPastWhatIsFilledAndNoFurther) {
  const size_t hp = platform::kHugePage;
  const size_t grootte = 8 * hp;
  const size_t pagina = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  auto* area = static_cast<std::byte*>(platform::AllocateLarge(grootte));
  // Waits until [0, tot) is in memory.
  const auto wacht = [&](size_t tot) {
    for (int i = 0; i < 1000 && InGeheugen(area, tot) < tot / pagina; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(InGeheugen(area, tot), tot / pagina);
  };
  {
    platform::TouchVoor vooraf(std::span<std::byte>(area, grootte), 2 * hp);
    wacht(2 * hp);
    std::memset(area, 0x5A, hp);
    vooraf.Gevuld(hp);
    vooraf.Gevuld(hp + 100);  // within the same huge page: not passed on
    wacht(3 * hp);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(InGeheugen(area + 3 * hp, 5 * hp), 0u);
  }
  for (size_t i = 0; i < 3 * hp; ++i)
    ASSERT_EQ(area[i], i < hp ? std::byte{0x5A} : std::byte{0}) << i;
  EXPECT_EQ(InGeheugen(area + 3 * hp, 5 * hp), 0u);
  platform::FreeLarge(area, grootte);
}

// Views of a file of sixteen huge pages, mapped without their pages. One
// the caller keeps reads without a fault once the thread is done; one it
// lets go at once stays mapped until the thread is done with it.
TEST(ReadAhead, ReadsEveryPageAndHoldsTheViewsTillItIsDone) {
  const size_t grootte = 16 * platform::kHugePage;
  fixtures::TempDir dir;
  const std::string pad = dir.File("view");
  {
    platform::RawFile f;
    ASSERT_TRUE(f.Open(pad, platform::FileMode::Create));
    std::vector<uint8_t> bytes(grootte);
    for (size_t i = 0; i < grootte; ++i) bytes[i] = static_cast<uint8_t>(i * 7 / 4096);
    ASSERT_TRUE(f.WriteAt(0, bytes.data(), bytes.size()));
  }
  platform::RawFile f;
  ASSERT_TRUE(f.Open(pad, platform::FileMode::Read));
  std::atomic<int> losgelaten{0};
  const auto view = [&] {
    void* p = f.MapPrivate(grootte, false);
    EXPECT_NE(p, nullptr);
    return std::shared_ptr<const void>(p, [&losgelaten, grootte](const void* v) {
      platform::UnmapView(const_cast<void*>(v), grootte);
      ++losgelaten;
    });
  };
  std::shared_ptr<const void> gehouden = view();
  {
    platform::ReadAhead vooruit({{view(), grootte}, {gehouden, grootte}});
    vooruit.WaitUntilDone();
    EXPECT_EQ(losgelaten, 1) << "the view let go is unmapped once read";
  }
  uint64_t verwacht = 0;
  for (size_t i = 0; i < grootte; i += 4096) verwacht += static_cast<uint8_t>(i * 7 / 4096);
  // A run after the first reads a fresh view ahead.
  bool eerste = true;
  const long fouten = fixtures::MinsteFouten([&] {
    if (!eerste) {
      gehouden = view();
      platform::ReadAhead vooruit({{gehouden, grootte}});
      vooruit.WaitUntilDone();
    }
    eerste = false;
    const auto* p = static_cast<const volatile uint8_t*>(gehouden.get());
    const long voor = fixtures::Paginafouten();
    uint64_t som = 0;
    for (size_t i = 0; i < grootte; i += 4096) som += p[i];
    const long na = fixtures::Paginafouten();
    EXPECT_EQ(som, verwacht);
    return na - voor;
  });
  EXPECT_EQ(fouten, 0) << "pages of the view read after the thread";
  const int voorLoslaten = losgelaten;
  gehouden.reset();
  EXPECT_EQ(losgelaten, voorLoslaten + 1) << "the thread holds no view once done";
}

// A view of a file in the page cache, not yet mapped in: the thread reads
// its pages up to its lead past the reader and no further, and follows the
// reader; the pages it read cost the reader no fault. Pages of memory that
// were given back it leaves given back: a read would take memory for them.
TEST(LeesVoor, ReadsThePagesInMemoryAheadOfTheReaderUpToItsLead) {
  constexpr size_t kPagina = 4096;
  constexpr size_t kPaginas = 256;
  constexpr size_t kVoorsprong = 64 * kPagina;
  fixtures::TempDir dir;
  const std::string pad = dir.File("lees");
  {
    platform::RawFile f;
    ASSERT_TRUE(f.Open(pad, platform::FileMode::Create));
    std::vector<uint8_t> bytes(kPaginas * kPagina);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i / kPagina);
    ASSERT_TRUE(f.WriteAt(0, bytes.data(), bytes.size()));
  }
  platform::RawFile f;
  ASSERT_TRUE(f.Open(pad, platform::FileMode::Read));
  void* view = nullptr;
  const volatile uint8_t* p = nullptr;
  // Until the thread has read up to tot, or some seconds went by.
  const auto wacht = [](const platform::LeesVoor& voor, size_t tot) {
    const auto eind = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (voor.Bij() < tot && std::chrono::steady_clock::now() < eind)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(voor.Bij(), tot);
  };
  // The faults of a read of pages [van, tot).
  const auto fouten = [&](size_t van, size_t tot) {
    const long voor = fixtures::Paginafouten();
    for (size_t i = van; i < tot; ++i) EXPECT_EQ(p[i * kPagina], i);
    return fixtures::Paginafouten() - voor;
  };
  // The faults of the pages the thread read, each run on a fresh view.
  const auto vooruitGelezen = [&]() -> long {
    if (view) platform::UnmapView(view, kPaginas * kPagina);
    view = f.MapPrivate(kPaginas * kPagina, false);
    p = static_cast<const volatile uint8_t*>(view);
    if (!view) return -1;
    {
      platform::LeesVoor voor(
          std::span<const std::byte>(static_cast<const std::byte*>(view), kPaginas * kPagina),
          kVoorsprong);
      voor.Gelezen(100 * kPagina);
      wacht(voor, 164 * kPagina);
    }
    return fouten(100, 164);
  };
  EXPECT_EQ(fixtures::MinsteFouten(vooruitGelezen), 0) << "read ahead";
  ASSERT_NE(view, nullptr);
  EXPECT_GT(fouten(164, 228), 0) << "past the lead";
  EXPECT_GT(fouten(0, 64), 0) << "behind the reader";
  platform::UnmapView(view, kPaginas * kPagina);

  // Memory of its own, the middle of it given back.
  void* kaart = mmap(nullptr, kPaginas * kPagina, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(kaart, MAP_FAILED);
  auto* area = static_cast<std::byte*>(kaart);
  for (size_t i = 0; i < kPaginas; ++i) area[i * kPagina] = std::byte{1};
  platform::ReleasePages(area + 96 * kPagina, 64 * kPagina);
  {
    platform::LeesVoor voor(std::span<const std::byte>(area, kPaginas * kPagina),
                            kPaginas * kPagina);
    voor.Gelezen(0);
    wacht(voor, kPaginas * kPagina);
  }
  std::vector<unsigned char> in(kPaginas);
  ASSERT_EQ(mincore(area, kPaginas * kPagina, in.data()), 0);
  for (size_t i = 0; i < kPaginas; ++i) {
    EXPECT_EQ((in[i] & 1) != 0, i < 96 || i >= 160) << i;
  }
  munmap(kaart, kPaginas * kPagina);
}

}  // namespace
