// The group list and its file: golden bytes, damaged files, failed writes
// and the member lists.
#include "store/koppel_lijst.h"

#include <gtest/gtest.h>

#include "app/exception.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/store_test_util.h"

namespace {

using store_test::Bytes;
using store_test::PutBytes;
using store_test::TempDir;

const std::vector<uint8_t> kTweeGroepen = {
    0xC2, 0xB9, 0xE2, 0x06, 3, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0,  // group 3: 10, 20
    0xC2, 0xB9, 0xE2, 0x06, 7, 0, 0, 0, 0, 0, 0, 0,                            // group 7: none
};

void Vul(KoppelLijst& lijst) {
  Koppel& drie = lijst.Nieuw(3);
  drie.Add(20);
  drie.Add(10);
  lijst.Nieuw(7);
}

TEST(KoppelLijstTest, SavesAndLoadsTheGroupFileByteForByte) {
  TempDir dir;
  KoppelLijst lijst;
  ASSERT_TRUE(lijst.CreateFile(dir.File("t_gl.hlf")));
  EXPECT_FALSE(lijst.CreateFile(dir.File("t_gl.hlf")));
  EXPECT_TRUE(platform::IsReadOnly(dir.File("t_gl.hlf")));
  lijst.SetFileName(dir.File("t_gl.hlf"));
  Vul(lijst);
  lijst.Save();
  EXPECT_EQ(Bytes(dir.File("t_gl.hlf")), kTweeGroepen);
  EXPECT_TRUE(platform::IsReadOnly(dir.File("t_gl.hlf")));
  EXPECT_FALSE(platform::HasArchiveMark(dir.File("t_gl.hlf")));
  lijst.gewijzigd = true;
  lijst.Save();
  EXPECT_TRUE(platform::HasArchiveMark(dir.File("t_gl.hlf")));

  KoppelLijst gelezen;
  gelezen.SetFileName(dir.File("t_gl.hlf"));
  gelezen.Load();
  ASSERT_EQ(gelezen.Groepen().size(), 2u);
  EXPECT_EQ(gelezen.Find(3).Ids(), (std::vector<uint32_t>{10, 20}));
  EXPECT_TRUE(gelezen.Find(7).Ids().empty());
  EXPECT_TRUE(gelezen.HasPersoon(20, 3));
  EXPECT_FALSE(gelezen.HasPersoon(20, 7));
  // A group without members, 0 included, gets the list's own empty list.
  EXPECT_EQ(&gelezen.Find(99), &gelezen.Find(0));
  EXPECT_TRUE(gelezen.Find(99).Ids().empty());
  EXPECT_FALSE(gelezen.HasPersoon(10, 99));
}

TEST(KoppelLijstTest, DamagedOrMissingFilesAreRefusedWithTheirMessage) {
  auto metMagic = [](uint32_t magic, uint32_t n, size_t ids) {
    std::vector<uint8_t> b;
    store_test::PutLe32(b, magic);
    store_test::PutLe32(b, 1);
    store_test::PutLe32(b, n);
    for (size_t i = 0; i < ids; ++i) store_test::PutLe32(b, 5);
    return b;
  };
  struct Geval {
    const char* naam;
    std::optional<std::vector<uint8_t>> bytes;
    const char* melding;
  };
  std::vector<uint8_t> staart = kTweeGroepen;
  staart.insert(staart.end(), {0xC2, 0xB9, 0xE2, 0x06, 1});
  const Geval gevallen[] = {
      {"missing", std::nullopt, "Groepbestand niet gevonden"},
      {"other magic at byte 0", metMagic(0x06E2B9C1, 0, 0), "Groepbestand corrupt"},
      {"member count past the end", metMagic(0x06E2B9C2, 3, 2), "Groepbestand corrupt"},
      {"huge member count", metMagic(0x06E2B9C2, 0xFFFFFFFF, 1), "Groepbestand corrupt"},
      {"record head cut off", staart, "Groepbestand corrupt"},
  };
  for (const Geval& g : gevallen) {
    TempDir dir;
    if (g.bytes) PutBytes(dir.File("t_gl.hlf"), *g.bytes);
    KoppelLijst lijst;
    lijst.SetFileName(dir.File("t_gl.hlf"));
    try {
      lijst.Load();
      ADD_FAILURE() << g.naam;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), g.melding) << g.naam;
    }
    EXPECT_TRUE(lijst.Groepen().empty()) << g.naam;
  }
  KoppelLijst leeg;
  TempDir dir;
  PutBytes(dir.File("t_gl.hlf"), {});
  leeg.SetFileName(dir.File("t_gl.hlf"));
  leeg.Load();
  EXPECT_TRUE(leeg.Groepen().empty());
}

TEST(KoppelLijstTest, AFailedWriteThrowsAndLeavesTheFileWhole) {
  TempDir dir;
  KoppelLijst lijst;
  lijst.SetFileName(dir.File("t_gl.hlf"));
  Vul(lijst);
  lijst.Save();
  lijst.Nieuw(9).Add(1);
  platform::InjectFault(platform::FaultOp::Write, "t_gl.hlf");
  EXPECT_THROW(lijst.Save(), Exception);
  platform::ClearFaults();
  EXPECT_EQ(Bytes(dir.File("t_gl.hlf")), kTweeGroepen);
}

TEST(KoppelLijstTest, DeleteRemovesTheMemberListAndSavesAtOnce) {
  TempDir dir;
  KoppelLijst lijst;
  lijst.SetFileName(dir.File("t_gl.hlf"));
  Vul(lijst);
  lijst.Save();
  lijst.Delete(42);  // no list: nothing changes
  EXPECT_FALSE(lijst.gewijzigd);
  lijst.Delete(3);
  EXPECT_TRUE(lijst.gewijzigd);
  EXPECT_EQ(Bytes(dir.File("t_gl.hlf")),
            std::vector<uint8_t>(kTweeGroepen.begin() + 20, kTweeGroepen.end()));
  lijst.Clear();
  EXPECT_TRUE(lijst.FileName().empty());
  EXPECT_FALSE(lijst.gewijzigd);
  EXPECT_TRUE(lijst.Groepen().empty());
}

TEST(KoppelTest, MembersAreKeptOnceInOrder) {
  Koppel k(nullptr, 1);
  EXPECT_EQ(k.Add(30), 0u);
  EXPECT_EQ(k.Add(10), 0u);
  EXPECT_EQ(k.Add(20), 1u);
  EXPECT_EQ(k.Add(10), 0u);
  EXPECT_EQ(k.Ids(), (std::vector<uint32_t>{10, 20, 30}));
  k.Delete(20);
  k.Delete(99);
  EXPECT_EQ(k.Ids(), (std::vector<uint32_t>{10, 30}));
}

}  // namespace
