// The group list and its file: golden bytes, damaged files, failed writes
// and the member lists.
#include "store/koppel_lijst.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/exception.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/index_journaal.h"
#include "store/store_test_util.h"

namespace {

using store_test::Bytes;
using store_test::PutBytes;
using store_test::TempDir;

// Checks a list of groups and their members against its file on disk, mostly by comparing whole
// files with the golden bytes here. Vul builds the matching list in memory, and the tests save,
// load, damage or replace it in a temporary folder. Injected faults make a write fail, after which
// file and memory must stand as before the edit. A record is a four-byte magic, the group, the
// member count and the members, each low byte first, so group 3 takes 12 + 2 * 4 = 20 bytes.
const std::vector<uint8_t> kTweeGroepen = {
    0xC2, 0xB9, 0xE2, 0x06, 3, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0,  // group 3: 10, 20
    0xC2, 0xB9, 0xE2, 0x06, 7, 0, 0, 0, 0, 0, 0, 0,                            // group 7: none
};

// Fills the list that kTweeGroepen describes. The members go in as 20, 10 while the file holds 10,
// 20, so the byte comparison also covers the sorting.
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
  // The archive mark follows gewijzigd: filling the list and saving leaves the mark off, and the
  // same save with the flag set puts it on.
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

TEST(KoppelLijstTest, DamageEndsTheReadingButKeepsTheListsBeforeIt) {
  // Builds one record for group 1. The count n goes into the head while ids sets how many members
  // really follow, so the two can disagree: n = 3 with ids = 2 gives a 20-byte file that promises
  // 24.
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
    std::vector<uint8_t> bytes;
    size_t byte;     // where the damage begins
    size_t gelezen;  // lists kept
  };
  std::vector<uint8_t> staart = kTweeGroepen;
  staart.insert(staart.end(), {0xC2, 0xB9, 0xE2, 0x06, 1});
  std::vector<uint8_t> tweede = kTweeGroepen;
  // Byte 20 is the first of group 7's magic, straight after group 3's record, so one list is kept
  // and the damage is reported at 20.
  tweede[20] = 0xC3;
  const Geval gevallen[] = {
      {"other magic at byte 0", metMagic(0x06E2B9C1, 0, 0), 0, 0},
      {"member count past the end", metMagic(0x06E2B9C2, 3, 2), 0, 0},
      {"huge member count", metMagic(0x06E2B9C2, 0xFFFFFFFF, 1), 0, 0},
      {"second record damaged", tweede, 20, 1},
      {"record head cut off", staart, 32, 2},
  };
  for (const Geval& g : gevallen) {
    TempDir dir;
    PutBytes(dir.File("t_gl.hlf"), g.bytes);
    KoppelLijst lijst;
    lijst.SetFileName(dir.File("t_gl.hlf"));
    // Damage in the content is not an exception: Load returns and Schade holds the offset where
    // the first bad record starts. A missing file does throw, as checked below.
    EXPECT_NO_THROW(lijst.Load()) << g.naam;
    ASSERT_TRUE(lijst.Schade().has_value()) << g.naam;
    EXPECT_EQ(*lijst.Schade(), g.byte) << g.naam;
    EXPECT_EQ(lijst.Groepen().size(), g.gelezen) << g.naam;
  }
  {
    TempDir dir;
    KoppelLijst lijst;
    lijst.SetFileName(dir.File("t_gl.hlf"));
    try {
      lijst.Load();
      ADD_FAILURE() << "missing file";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Groepbestand niet gevonden");
    }
  }
  KoppelLijst leeg;
  TempDir dir;
  PutBytes(dir.File("t_gl.hlf"), {});
  leeg.SetFileName(dir.File("t_gl.hlf"));
  leeg.Load();
  EXPECT_TRUE(leeg.Groepen().empty());
  EXPECT_FALSE(leeg.Schade().has_value());
}

TEST(KoppelLijstTest, AFailedWriteThrowsAndLeavesTheFileAndTheListsWhole) {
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

  // Replacing a list: a failed save puts the old members and the changed
  // flag back, for a group that had a list and for one that had none.
  lijst.gewijzigd = false;
  for (uint32_t groep : {3u, 11u}) {
    const std::vector<uint32_t> voor = lijst.Find(groep).Ids();
    const size_t aantal = lijst.Groepen().size();
    platform::InjectFault(platform::FaultOp::Write, "t_gl.hlf");
    EXPECT_THROW(lijst.Vervang(groep, {7, 8}), Exception) << groep;
    platform::ClearFaults();
    EXPECT_EQ(lijst.Find(groep).Ids(), voor) << groep;
    // Group 11 had no list, so a rollback that left an empty one behind would show up here and not
    // in the member comparison, since Find gives an empty list in both cases.
    EXPECT_EQ(lijst.Groepen().size(), aantal) << groep;
    EXPECT_FALSE(lijst.gewijzigd) << groep;
    EXPECT_FALSE(lijst.HasPersoon(7, groep)) << groep;
  }
  EXPECT_EQ(Bytes(dir.File("t_gl.hlf")), kTweeGroepen);
  // Deleting a list: a failed save keeps the members, in their place.
  const std::vector<uint8_t> geheugen = lijst.Bytes();
  platform::InjectFault(platform::FaultOp::Write, "t_gl.hlf", 1, ENOSPC);
  EXPECT_THROW(lijst.Delete(3), Exception);
  platform::ClearFaults();
  // The whole serialised list is compared, so group 3 must be back at its old position and group
  // 9, still unsaved, must be there too.
  EXPECT_EQ(lijst.Bytes(), geheugen);
  EXPECT_FALSE(lijst.gewijzigd);
  EXPECT_EQ(Bytes(dir.File("t_gl.hlf")), kTweeGroepen);
  lijst.Vervang(3, {8, 7, 8});
  EXPECT_EQ(lijst.Find(3).Ids(), (std::vector<uint32_t>{7, 8}));
  EXPECT_TRUE(lijst.gewijzigd);
}

// A list that cannot be written says which file and what the system
// answered, never that the file was not found: alone, and in a folder
// whose journal takes the list the way an edit goes.
TEST(KoppelLijstTest, AListThatCannotBeWrittenNamesTheFileAndTheSystemsReason) {
  const struct {
    platform::FaultOp op;
    int fout;
    const char* reden;
  } gevallen[] = {{platform::FaultOp::Write, ENOSPC, "Geen ruimte meer op de schijf"},
                  {platform::FaultOp::Open, EACCES, "Geen toegang"},
                  {platform::FaultOp::Rename, EIO, "Invoer-/uitvoerfout"}};
  for (const bool metJournaal : {false, true}) {
    for (const auto& g : gevallen) {
      SCOPED_TRACE(std::string(g.reden) + (metJournaal ? ", in a folder with a journal" : ""));
      TempDir dir;
      IndexJournaal journaal;
      if (metJournaal) {
        journaal.SetPad(dir.File("t.jrn"));
        ASSERT_TRUE(journaal.Maak());
      }
      KoppelLijst lijst;
      lijst.SetFileName(dir.File("t_gl.hlf"));
      Vul(lijst);
      lijst.Save();
      // Set only after the first Save, so that a good file exists and the edit alone meets the
      // fault.
      platform::InjectFault(g.op, "t_gl.hlf", 1, g.fout);
      try {
        lijst.Vervang(3, {7, 8});
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(g.reden), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(dir.File("t_gl.hlf")), std::string::npos) << e.Message();
        EXPECT_EQ(e.Message().find("niet gevonden"), std::string::npos) << e.Message();
      }
      platform::ClearFaults();
      EXPECT_EQ(Bytes(dir.File("t_gl.hlf")), kTweeGroepen);
      EXPECT_EQ(lijst.Find(3).Ids(), (std::vector<uint32_t>{10, 20}));
    }
  }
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
  // Skipping 20 bytes drops the whole record of group 3 and leaves the 12 bytes of group 7.
  EXPECT_EQ(Bytes(dir.File("t_gl.hlf")),
            std::vector<uint8_t>(kTweeGroepen.begin() + 20, kTweeGroepen.end()));
  lijst.Clear();
  EXPECT_TRUE(lijst.FileName().empty());
  EXPECT_FALSE(lijst.gewijzigd);
  EXPECT_TRUE(lijst.Groepen().empty());
}

TEST(KoppelTest, MembersAreKeptOnceInOrderAndTheIndexFollows) {
  Koppel k(nullptr, 1);
  // Add returns the member's position in the sorted list: 30 goes to 0, 10 goes before it at 0, 20
  // lands between them at 1, and a second 10 adds nothing and reports where it already stands.
  EXPECT_EQ(k.Add(30), 0u);
  EXPECT_EQ(k.Add(10), 0u);
  EXPECT_EQ(k.Add(20), 1u);
  EXPECT_EQ(k.Add(10), 0u);
  EXPECT_EQ(k.Ids(), (std::vector<uint32_t>{10, 20, 30}));
  k.Delete(20);
  k.Delete(99);
  EXPECT_EQ(k.Ids(), (std::vector<uint32_t>{10, 30}));
  for (uint32_t id : {10u, 30u}) EXPECT_TRUE(k.Has(id)) << id;
  for (uint32_t id : {20u, 99u, 0u}) EXPECT_FALSE(k.Has(id)) << id;
  // The new list replaces the old one, so 30 must vanish from Has as well as from Ids.
  EXPECT_EQ(k.Vervang({5, 40, 5, 10, 40}), 2u);
  EXPECT_EQ(k.Ids(), (std::vector<uint32_t>{5, 10, 40}));
  EXPECT_FALSE(k.Has(30));
  EXPECT_TRUE(k.Has(40));
}

}  // namespace
