// A record file in memory mode that writes the start of its image out
// while bulk work appends (SchrijfVooruit): reads, rewrites and deletes of
// slots that went out still see and change them, and the file it ends
// with is the file a plain image gives, whichever way the image ends.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/paginafouten.h"
#include "store/data_file.h"
#include "store/side_files.h"
#include "store_test_util.h"

using store_test::Bytes;
using store_test::Exists;
using store_test::TempDir;

namespace {

constexpr uint32_t kR = 6;
constexpr uint32_t kSlot = kR + DataFile::kStatusSize;
// Three megabytes of slots: pieces of a megabyte go out.
constexpr uint32_t kSlots = 3 * (1u << 20) / kSlot;
constexpr uint32_t kPerKeer = 10000;

uint8_t Byte(uint32_t n, uint32_t i) { return static_cast<uint8_t>((n * 7 + i) % 251); }

std::array<uint8_t, kR> Rec(uint32_t n) {
  std::array<uint8_t, kR> r;
  for (uint32_t i = 0; i < kR; ++i) r[i] = Byte(n, i);
  return r;
}

// The file as the test's own writes make it.
struct Verwacht {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(DataFile::kHeaderSize, 0);
  void Voeg(uint32_t n) {
    bytes.insert(bytes.end(), DataFile::kStatusSize, 0);
    const auto r = Rec(n);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  uint8_t* Plek(uint32_t n) { return bytes.data() + DataFile::kHeaderSize + size_t{n} * kSlot; }
};

// An empty record file at path.
void MaakLeeg(const std::string& path) {
  DataFile leeg;
  ASSERT_TRUE(leeg.Create(path));
}

// Appends slots up to tot in batches, the image going out between them;
// v, when given, takes them too. rij is the batch, kept by the caller.
void Aanvullen(DataFile& f, uint32_t tot, std::vector<uint8_t>& rij, Verwacht* v) {
  for (uint32_t n = f.Count(); n < tot;) {
    rij.clear();
    const uint32_t eind = std::min(tot, n + kPerKeer);
    for (; n < eind; ++n) {
      const auto r = Rec(n);
      rij.insert(rij.end(), r.begin(), r.end());
      if (v) v->Voeg(n);
    }
    ASSERT_TRUE(f.AppendMany(rij, true));
    f.SchrijfVooruit(f.Count());
  }
}

// Appends as Aanvullen; rewrites a slot, deletes one and reads one in the
// part that went out.
void Vul(DataFile& f, Verwacht& v, uint32_t tot) {
  std::vector<uint8_t> rij;
  ASSERT_NO_FATAL_FAILURE(Aanvullen(f, tot, rij, &v));
  const std::array<uint8_t, kR> nieuw{9, 8, 7, 6, 5, 4};
  ASSERT_TRUE(f.Write(nieuw, 5, true));
  std::copy(nieuw.begin(), nieuw.end(), v.Plek(5) + DataFile::kStatusSize);
  ASSERT_TRUE(f.Delete(7, true));
  v.Plek(7)[0] = DataFile::kDeleted;
  std::array<uint8_t, kR> gelezen{};
  ASSERT_TRUE(f.Read(gelezen, 5));
  EXPECT_EQ(gelezen, nieuw);
  EXPECT_FALSE(f.Read(gelezen, 7)) << "deleted";
  ASSERT_TRUE(f.Read(gelezen, 100000));
  EXPECT_EQ(gelezen, Rec(100000));
  uint32_t levend = 0;
  f.ForEachLive([&](uint32_t n, std::span<const uint8_t> r) {
    ++levend;
    if (n == 200000) EXPECT_TRUE(std::equal(r.begin(), r.end(), Rec(200000).begin()));
  });
  EXPECT_EQ(levend, tot - 1);
}

}  // namespace

TEST(DataFileVooruit, TheFileEndsAsAPlainImageGivesIt) {
  enum class Einde { Flush, Direct };
  for (const Einde einde : {Einde::Flush, Einde::Direct}) {
    SCOPED_TRACE(einde == Einde::Flush ? "flush" : "direct");
    TempDir dir;
    const std::string path = dir.File("t_vo.hlf");
    ASSERT_NO_FATAL_FAILURE(MaakLeeg(path));
    DataFile f(false);
    ASSERT_TRUE(f.Open(path, kR, "Persoon"));
    f.Reserveer(kSlots + 1);
    Verwacht v;
    Vul(f, v, kSlots);
    EXPECT_TRUE(Exists(path + "$deel")) << "the start went out";
    EXPECT_EQ(Bytes(path), std::vector<uint8_t>(DataFile::kHeaderSize, 0))
        << "the file itself changes only at the flush";
    if (einde == Einde::Flush) {
      f.Flush();
    } else {
      f.SetDirect(true);
    }
    EXPECT_EQ(Bytes(path), v.bytes);
    EXPECT_FALSE(Exists(path + "$deel"));
    EXPECT_FALSE(Exists(store::NewPath(path)));
    // What went out is read back (memory mode) or read from the file.
    std::array<uint8_t, kR> gelezen{};
    ASSERT_TRUE(f.Read(gelezen, 1234));
    EXPECT_EQ(gelezen, Rec(1234));
    ASSERT_TRUE(f.Append(Rec(kSlots), true));
    v.Voeg(kSlots);
    f.Flush();
    EXPECT_EQ(Bytes(path), v.bytes);
  }
}

TEST(DataFileVooruit, ACloseWithoutFlushLeavesTheFileAndNoSideFile) {
  TempDir dir;
  const std::string path = dir.File("t_vc.hlf");
  ASSERT_NO_FATAL_FAILURE(MaakLeeg(path));
  const auto voor = Bytes(path);
  DataFile f(false);
  ASSERT_TRUE(f.Open(path, kR, "Geboorte"));
  f.Reserveer(kSlots);
  Verwacht v;
  Vul(f, v, kSlots);
  ASSERT_TRUE(Exists(path + "$deel"));
  f.Close();
  EXPECT_EQ(Bytes(path), voor);
  EXPECT_FALSE(Exists(path + "$deel"));
  EXPECT_EQ(f.Count(), 0u);
}

// The appends after a piece went out take the memory it stood in: a fresh
// page for each would cost a fault each, on a virtual machine many times
// the clearing of the page.
TEST(DataFileVooruit, AppendsAfterAPieceWentOutTakeNoFreshPages) {
  TempDir dir;
  const std::string path = dir.File("t_vp.hlf");
  ASSERT_NO_FATAL_FAILURE(MaakLeeg(path));
  DataFile f(false);
  ASSERT_TRUE(f.Open(path, kR, "Overlijden"));
  f.Reserveer(kSlots);
  std::vector<uint8_t> rij;
  rij.reserve(size_t{kPerKeer} * kR);
  // The first piece and a little more: the memory that is used again.
  ASSERT_NO_FATAL_FAILURE(Aanvullen(f, kSlots / 3 + kPerKeer, rij, nullptr));
  const long voor = fixtures::Paginafouten();
  ASSERT_NO_FATAL_FAILURE(Aanvullen(f, kSlots, rij, nullptr));
  const long fouten = fixtures::Paginafouten() - voor;
  // Two megabytes of slots would fault 512 fresh pages.
  EXPECT_LT(fouten, 32);
  f.Flush();
  Verwacht v;
  for (uint32_t n = 0; n < kSlots; ++n) v.Voeg(n);
  EXPECT_EQ(Bytes(path), v.bytes);
}
