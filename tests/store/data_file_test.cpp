/*
 * Checks the record file class against exact file bytes: a header of 20 bytes, then slots of a
 * 4-byte status and the record, where status 0 means live. Most tests build a file with MakeFile,
 * run one operation and compare the disk with what FileOf and Slot put together. Two modes are
 * covered: direct, where a change is in the file once the call returns, and memory, where changes
 * wait in an image until Flush, Pack or a switch to direct mode. Faults injected by file name and
 * kind of operation show what a failed write, flush, rename or remove leaves behind. Such a fault
 * can stay armed when nothing meets it, so several tests clear it before they go on.
 */
#include "store/data_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/progress.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "store/index_file.h"
#include "store/side_files.h"
#include "store_test_util.h"

using store_test::Bytes;
using store_test::Exists;
using store_test::PutBytes;
using store_test::TempDir;

namespace {

// With the 4 status bytes a slot is 10 bytes long, so slot n begins at 20 + 10 * n: slot 2 at byte
// 40.
constexpr uint32_t kR = 6;  // a small record keeps the golden bytes readable
using Rec = std::array<uint8_t, kR>;

Rec MakeRec(uint8_t fill) {
  Rec r;
  r.fill(fill);
  return r;
}

// A record file at dir/name with the given records appended; open.
void MakeFile(DataFile& f, const std::string& path, std::initializer_list<uint8_t> fills) {
  // A failed ASSERT in here only leaves this helper; the calling test goes on with a file that may
  // be closed or too short.
  ASSERT_TRUE(f.Create(path));
  ASSERT_TRUE(f.Open(path, kR, "Persoon"));
  for (uint8_t fill : fills) ASSERT_TRUE(f.Append(MakeRec(fill), true));
}

// The bytes of one slot: the status as four bytes, lowest first, then the record. Slot(1, 0x22)
// gives 01 00 00 00 and six times 22, a deleted record.
std::vector<uint8_t> Slot(uint32_t status, uint8_t fill) {
  std::vector<uint8_t> out;
  store_test::PutLe32(out, status);
  out.insert(out.end(), kR, fill);
  return out;
}

// Starts from a header of 20 zero bytes, as Create writes it. A test that puts something in the
// header must patch the result, as the pack test does with byte 3.
std::vector<uint8_t> FileOf(std::initializer_list<std::vector<uint8_t>> slots) {
  std::vector<uint8_t> out(20, 0);
  for (const auto& s : slots) out.insert(out.end(), s.begin(), s.end());
  return out;
}

}  // namespace

TEST(DataFile, NewFileIsAHeaderAndAppendAddsOneSlot) {
  TempDir dir;
  const std::string path = dir.File("t_sp.hlf");
  DataFile f;
  ASSERT_TRUE(f.Create(path));
  EXPECT_FALSE(f.Create(path)) << "an existing file is left alone";
  EXPECT_EQ(Bytes(path), std::vector<uint8_t>(20, 0));
  // The table is read-only on disk between writes, here after Create and below after an append, so
  // a write has to get past that attribute and leave it set again.
  EXPECT_TRUE(platform::IsReadOnly(path));
  ASSERT_TRUE(f.Open(path, kR, "Persoon"));
  EXPECT_EQ(f.Count(), 0u);
  // The second argument decides about dirty only: with false it stays unset, while realdirty is
  // set because the file did change.
  ASSERT_TRUE(f.Append(MakeRec(0xAA), false));
  EXPECT_EQ(f.Count(), 1u);
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0xAA)}));
  EXPECT_FALSE(f.dirty);
  EXPECT_TRUE(f.realdirty);
  EXPECT_TRUE(platform::IsReadOnly(path));
  EXPECT_TRUE(platform::HasArchiveMark(path)) << "a written file carries the archive mark";
  // Closing takes the archive mark off again, which lets later tests close a file first and then
  // read the mark as proof of a new write.
  f.Close();
  EXPECT_FALSE(platform::HasArchiveMark(path));
  EXPECT_TRUE(platform::IsReadOnly(path));
}

TEST(DataFile, DeletedAndRevivedSlotGoldenBytes) {
  TempDir dir;
  const std::string path = dir.File("t_sr.hlf");
  DataFile f;
  MakeFile(f, path, {0x11, 0x22, 0x33});
  // A delete only changes the status of the slot from 0 to 1. The record keeps its place, so the
  // numbers of the records after it stay valid until a pack.
  ASSERT_TRUE(f.Delete(1, true));
  ASSERT_TRUE(f.Delete(2, true));
  EXPECT_EQ(f.Count(), 3u) << "deleting keeps the slot";
  Rec r = MakeRec(0);
  EXPECT_FALSE(f.Read(r, 1));
  EXPECT_EQ(r, MakeRec(0)) << "a refused read leaves the buffer alone";
  // The third argument asks for deleted slots too; without it the read of the same slot was
  // refused just above.
  ASSERT_TRUE(f.Read(r, 1, true));
  EXPECT_EQ(r, MakeRec(0x22)) << "the record bytes stay after a delete";
  // Writing to a deleted slot brings it back to life: slot 2 gets status 0 together with its new
  // record, while slot 1 stays deleted.
  ASSERT_TRUE(f.Write(MakeRec(0x44), 2, true));
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(1, 0x22), Slot(0, 0x44)}));
  ASSERT_TRUE(f.Read(r, 2));
  EXPECT_EQ(r, MakeRec(0x44));
}

TEST(DataFile, AppendManyAddsLiveSlotsAfterTheLastWholeOneInOneWrite) {
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "direct" : "memory");
    TempDir dir;
    const std::string path = dir.File("t_sp.hlf");
    DataFile f(direct);
    MakeFile(f, path, {0x11});
    // In memory mode the slot is only in the image so far, and Close would drop it. The flush puts
    // it on disk in both modes before the file is damaged by hand.
    f.Flush();
    f.Close();
    // A partial slot left by a crash is overwritten, as by Append.
    auto bytes = Bytes(path);
    // The file grows from 30 to 33 bytes. Only whole slots count, (33 - 20) / 10 = 1, so the new
    // records must begin at byte 30, over these three bytes.
    bytes.insert(bytes.end(), {0, 0, 0});
    PutBytes(path, bytes);
    std::vector<uint8_t> twee(kR, 0x22);
    twee.insert(twee.end(), kR, 0x33);
    // Only the second write of the file fails: the one write of both slots.
    platform::InjectFault(platform::FaultOp::Write, "t_sp.hlf", 2);
    // No Open comes before this: after a Close the object still knows its path and record size and
    // takes the file up again by itself.
    ASSERT_TRUE(f.AppendMany(twee, true));
    // In memory mode nothing has been written yet and the fault is still armed; left there, it
    // could strike the writes of the Flush below.
    platform::ClearFaults();
    EXPECT_TRUE(f.AppendMany({}, true)) << "nothing to add";
    // Seven bytes are not a whole number of records of six. The call is refused as a whole, which
    // the count of 3 below confirms.
    EXPECT_THROW(static_cast<void>(f.AppendMany(std::vector<uint8_t>(kR + 1, 0x44), true)),
                 Exception);
    EXPECT_EQ(f.Count(), 3u);
    EXPECT_TRUE(f.dirty);
    f.Flush();
    EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(0, 0x22), Slot(0, 0x33)}));
  }
}

namespace {

// Whether the process still maps a file of path (a view of it).
bool InGeheugen(const std::string& path) {
  // Linux lists the mapped files of the process here with their paths. A copy of the file in
  // ordinary memory does not show up, so this tells about views only.
  std::ifstream maps("/proc/self/maps");
  const std::string tekst{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return tekst.find(path) != std::string::npos;
}

// Slots 0x11, 0x22 (deleted) and 0x33.
void MakeMetGat(DataFile& f, const std::string& path) {
  MakeFile(f, path, {0x11, 0x22, 0x33});
  ASSERT_TRUE(f.Delete(1, true));
}

}  // namespace

TEST(DataFile, LeesbeeldServesReadsFromOneReadUntilAWrite) {
  // A view of the file, or a copy of it when no view can be made (the first
  // read refused).
  for (const bool kopie : {false, true}) {
    SCOPED_TRACE(kopie ? "copy" : "view");
    TempDir dir;
    const std::string path = dir.File("t_sp.hlf");
    DataFile f;
    MakeMetGat(f, path);
    Rec r{};
    {
      if (kopie) platform::InjectFault(platform::FaultOp::Read, "t_sp.hlf", 1);
      // The image lives as long as this object, unless a write, a pack or a close of the file
      // drops it earlier.
      DataFile::Leesbeeld beeld(f);
      // The next read of the file fails: what is read comes from the image.
      platform::InjectFault(platform::FaultOp::Read, "t_sp.hlf", 1);
      ASSERT_TRUE(f.Read(r, 2));
      EXPECT_EQ(r, MakeRec(0x33));
      EXPECT_FALSE(f.Read(r, 1)) << "a deleted slot stays deleted";
      ASSERT_TRUE(f.Read(r, 1, true));
      EXPECT_EQ(r, MakeRec(0x22));
      // A filler that no slot holds, so that a refused read which still touched the buffer would
      // show.
      r = MakeRec(7);
      EXPECT_FALSE(f.Read(r, 3)) << "beyond the end";
      EXPECT_EQ(r, MakeRec(7));
      // The reads so far never reached the file, so the fault is still waiting. It has to go
      // before the write, after which reads do go to the file.
      platform::ClearFaults();
      // A write drops the image: the next read sees the file.
      ASSERT_TRUE(f.Write(MakeRec(0x44), 2, true));
      ASSERT_TRUE(f.Append(MakeRec(0x55), true));
      ASSERT_TRUE(f.Read(r, 2));
      EXPECT_EQ(r, MakeRec(0x44));
      ASSERT_TRUE(f.Read(r, 3));
      EXPECT_EQ(r, MakeRec(0x55));
    }
    ASSERT_TRUE(f.Read(r, 0));
    EXPECT_EQ(r, MakeRec(0x11));
    EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(1, 0x22), Slot(0, 0x44), Slot(0, 0x55)}));
    platform::ClearFaults();
  }
}

TEST(DataFile, LeesbeeldGoesBeforeTheFileIsReplacedAndWithItsEnd) {
  TempDir dir;
  const std::string path = dir.File("t_sf.hlf");
  DataFile f;
  MakeMetGat(f, path);
  Rec r{};
  {
    DataFile::Leesbeeld beeld(f);
    ASSERT_TRUE(f.Read(r, 2));
    EXPECT_EQ(r, MakeRec(0x33));
    // Packing puts a shorter file in its place: the reads after it are of
    // that file, not of an image of the one before.
    ASSERT_NE(f.Pack(nullptr), nullptr);
    ASSERT_TRUE(f.Read(r, 1));
    EXPECT_EQ(r, MakeRec(0x33));
    EXPECT_FALSE(f.Read(r, 2)) << "beyond the end of the packed file";
  }
  {
    DataFile::Leesbeeld beeld(f);
    ASSERT_TRUE(f.Read(r, 1));
    EXPECT_EQ(r, MakeRec(0x33));
  }
  // Nothing of the file stays in memory: a closed tree's folder is removed
  // with its space given back.
  EXPECT_FALSE(InGeheugen(path));
  {
    // Here the file is closed while the image object still exists, so its destructor runs
    // afterwards on a file that has no image left.
    DataFile::Leesbeeld beeld(f);
    f.Close();
    EXPECT_FALSE(InGeheugen(path)) << "closing drops the image";
  }
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(0, 0x33)}));
}

TEST(DataFile, RecordNumbersAtTheEndAreRefusedWithoutChange) {
  TempDir dir;
  const std::string path = dir.File("t_sh.hlf");
  DataFile f;
  MakeFile(f, path, {0x11});
  // MakeFile appended with the flag on and so set both marks; cleared here, they show whether a
  // refused call sets them.
  f.dirty = f.realdirty = false;
  Rec r = MakeRec(7);
  // With one slot the only valid number is 0. Number 1, equal to the count, is the first one
  // refused, and Write does not take it as an append.
  EXPECT_FALSE(f.Read(r, 1));
  EXPECT_FALSE(f.Write(MakeRec(9), 1, true));
  EXPECT_FALSE(f.Delete(1, true));
  EXPECT_EQ(r, MakeRec(7));
  EXPECT_FALSE(f.dirty);
  EXPECT_FALSE(f.realdirty);
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11)}));
}

TEST(DataFile, DamagedStatusCountsAsDeletedAndPartialSlotIsNotCounted) {
  TempDir dir;
  const std::string path = dir.File("t_so.hlf");
  // Slot 1 has status 7; a crash left half a slot behind slot 1.
  std::vector<uint8_t> bytes = FileOf({Slot(0, 0x11), Slot(7, 0x22)});
  // The file is now 20 + 2 * 10 + 5 = 45 bytes. The count rounds down to 2, and the append at byte
  // 40 covers the five stray bytes.
  bytes.insert(bytes.end(), {0, 0, 0, 0, 0x55});
  PutBytes(path, bytes);
  DataFile f;
  ASSERT_TRUE(f.Open(path, kR, "Overlijden"));
  EXPECT_EQ(f.Count(), 2u);
  Rec r{};
  EXPECT_FALSE(f.Read(r, 1));
  // The new slot replaces the partial one instead of landing out of line.
  ASSERT_TRUE(f.Append(MakeRec(0x33), true));
  EXPECT_EQ(f.Count(), 3u);
  ASSERT_TRUE(f.Read(r, 2));
  EXPECT_EQ(r, MakeRec(0x33));
  // The append leaves the odd status 7 as it was: it is treated as deleted on reading but not
  // rewritten.
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(7, 0x22), Slot(0, 0x33)}));
}

TEST(DataFile, FileShorterThanItsHeaderIsReportedWithItsAlias) {
  TempDir dir;
  const std::string path = dir.File("t_sf.hlf");
  PutBytes(path, std::vector<uint8_t>(11, 0));
  DataFile f;
  // Open succeeds on the damaged file. The length is checked at the first use, so callers must
  // expect the exception from Count or Read.
  ASSERT_TRUE(f.Open(path, kR, "Feit"));
  try {
    f.Count();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Bestand Feit is beschadigd (korter dan de kop van 20 bytes).");
  }
  Rec r{};
  EXPECT_THROW(f.Read(r, 0), Exception);
}

TEST(DataFile, MissingFileCannotBeOpenedForReading) {
  TempDir dir;
  DataFile f;
  // As with a file that is too short, Open does not report that the file is missing; the first
  // call that needs its contents does.
  ASSERT_TRUE(f.Open(dir.File("gone.hlf"), kR, "Groep"));
  try {
    f.Count();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Kan bestand Groep niet openen");
  }
}

TEST(DataFile, FailedWriteIsLoggedThrownAndStillMarksTheFile) {
  struct Case {
    const char* name;
    std::function<void(DataFile&)> op;
    const char* message;
  };
  const Case cases[] = {
      {"write", [](DataFile& f) { static_cast<void>(f.Write(MakeRec(0x99), 0, true)); },
       "Kan recordinformatie niet schrijven naar Persoon"},
      {"append", [](DataFile& f) { static_cast<void>(f.Append(MakeRec(0x99), true)); },
       "Kan recordinformatie niet toevoegen aan Persoon"},
      {"append many",
       [](DataFile& f) {
         static_cast<void>(f.AppendMany(std::vector<uint8_t>(2 * kR, 0x99), true));
       },
       "Kan recordinformatie niet toevoegen aan Persoon"},
      {"delete", [](DataFile& f) { static_cast<void>(f.Delete(0, true)); },
       "Kan record niet verwijderen in Persoon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("t_sp.hlf");
    DataFile f;
    MakeFile(f, path, {0x11});
    f.dirty = f.realdirty = false;
    const auto before = Bytes(path);
    // The fault fails a single write of the file. For the case with two records that is enough,
    // since both go out in one write.
    platform::InjectFault(platform::FaultOp::Write, "t_sp.hlf");
    try {
      c.op(f);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      // The file that refused and the system's reason follow.
      EXPECT_EQ(e.Message(), std::string(c.message) + "\r\n\r\nKan niet schrijven naar " + path +
                                 " (Invoer-/uitvoerfout)");
    }
    // Both marks are set although the bytes did not change: after a failed write the file counts
    // as touched.
    EXPECT_TRUE(f.dirty);
    EXPECT_TRUE(f.realdirty);
    EXPECT_EQ(Bytes(path), before);
    Rec r{};
    ASSERT_TRUE(f.Read(r, 0)) << "the file is open for reading again";
    EXPECT_EQ(r, MakeRec(0x11));
  }
}

TEST(DataFile, MemoryModeWritesNothingUntilFlush) {
  TempDir dir;
  const std::string path = dir.File("t_ma.hlf");
  {
    DataFile f;
    MakeFile(f, path, {0x11});
  }
  // The direct file above was closed at the end of its block, so these bytes are the full state on
  // disk that the memory mode starts from.
  const auto before = Bytes(path);
  DataFile f(false);
  ASSERT_TRUE(f.Open(path, kR, "Materiaal"));
  ASSERT_TRUE(f.Append(MakeRec(0x22), true));
  ASSERT_TRUE(f.Delete(0, true));
  EXPECT_EQ(f.Count(), 2u);
  EXPECT_EQ(Bytes(path), before);
  f.Flush();
  EXPECT_EQ(Bytes(path), FileOf({Slot(1, 0x11), Slot(0, 0x22)}));
  EXPECT_TRUE(platform::HasArchiveMark(path));
  EXPECT_TRUE(platform::IsReadOnly(path));
  // The flush writes a complete new version under the side name and puts that in place of the
  // table, so no side file may remain afterwards.
  EXPECT_FALSE(Exists(store::NewPath(path)));
  ASSERT_TRUE(f.Append(MakeRec(0x33), true));
  f.Close();
  // The third record was never flushed. Count loads the file again and finds the two slots of the
  // last flush.
  EXPECT_EQ(f.Count(), 2u) << "closing without a flush drops the image";
}

TEST(DataFile, SwitchingToDirectModeKeepsPendingChanges) {
  TempDir dir;
  const std::string path = dir.File("t_mm.hlf");
  {
    DataFile f;
    MakeFile(f, path, {});
  }
  DataFile f(false);
  ASSERT_TRUE(f.Open(path, kR, "Match"));
  ASSERT_TRUE(f.Append(MakeRec(0x22), true));
  // The switch writes the image out first. Without that the pending append would be lost, and the
  // next one would land in slot 0 instead of slot 1.
  f.SetDirect(true);
  EXPECT_TRUE(f.direct());
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x22)}));
  ASSERT_TRUE(f.Append(MakeRec(0x33), true));
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x22), Slot(0, 0x33)}));
}

TEST(DataFile, FailedFlushKeepsTheOldFileAndIsReported) {
  TempDir dir;
  const std::string path = dir.File("t_mv.hlf");
  {
    DataFile f;
    MakeFile(f, path, {0x11});
  }
  const auto before = Bytes(path);
  DataFile f(false);
  ASSERT_TRUE(f.Open(path, kR, "Value Add"));
  ASSERT_TRUE(f.Append(MakeRec(0x22), true));
  // The fault is aimed at the side file, the table's name with $$$ behind it. The table itself is
  // not opened for writing, which is why its old bytes survive.
  platform::InjectFault(platform::FaultOp::Write, "t_mv.hlf$$$");
  EXPECT_THROW(f.Flush(), Exception);
  EXPECT_EQ(Bytes(path), before);
  EXPECT_FALSE(Exists(store::NewPath(path)));
  // The fault was used up by the first try. This flush succeeds because the failure left the
  // image, and the fact that it still has to be written, as they were.
  f.Flush();
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(0, 0x22)}));
}

TEST(DataFile, FlushWritesOnlyAnImageWithNewWrites) {
  TempDir dir;
  const std::string path = dir.File("t_mf.hlf");
  {
    DataFile f;
    MakeFile(f, path, {0x11});
  }
  DataFile f(false);
  ASSERT_TRUE(f.Open(path, kR, "Feit"));
  // A write fault on the side file shows any attempt to write the table.
  platform::InjectFault(platform::FaultOp::Write, "t_mf.hlf$$$");
  EXPECT_NO_THROW(f.Flush()) << "a loaded image is what the file holds";
  ASSERT_TRUE(f.Append(MakeRec(0x22), true));
  // The fault armed before the first flush is met only now, which proves that the first flush
  // wrote nothing. It is spent here, so the flush after it goes through.
  EXPECT_THROW(f.Flush(), Exception);
  f.Flush();
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(0, 0x22)}));
  platform::InjectFault(platform::FaultOp::Write, "t_mf.hlf$$$");
  EXPECT_NO_THROW(f.SetDirect(true)) << "written once, not again on the switch";
  platform::ClearFaults();
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x11), Slot(0, 0x22)}));
}

namespace {

// Keeps the last values it was given; the -1 at the start would remain if the pack never reported
// progress. It never asks to stop.
class CountingGauge : public Voortgang {
 public:
  void SetMax(int max) override { this->max = max; }
  void SetPos(int pos) override { this->pos = pos; }
  void SetTekst(const std::string&) override {}
  bool Gestopt() override { return false; }
  int max = -1, pos = -1;
};

}  // namespace

TEST(DataFile, PackDropsDeletedSlotsAndRenumbers) {
  TempDir dir;
  const std::string path = dir.File("t_sf.hlf");
  DataFile f;
  MakeFile(f, path, {0x11, 0x22, 0x33, 0x44});
  ASSERT_TRUE(f.Delete(1, true));
  f.Close();
  // A header with bytes in it is copied unchanged.
  auto bytes = Bytes(path);
  // Byte 3 lies inside the 20-byte header. A pack that wrote a fresh header of zeros would lose
  // it.
  bytes[3] = 0x5A;
  PutBytes(path, bytes);
  ASSERT_TRUE(f.Open(path, kR, "Feit"));
  f.dirty = f.realdirty = false;
  CountingGauge gauge;
  auto packed = f.Pack(&gauge);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed->count, 3);
  // The returned image stands just past the header, so the first ReadSlot below gives slot 0
  // without any seek.
  EXPECT_EQ(packed->position, 20u);
  // The maximum counts the slots before packing, the deleted one included: 4, while 3 are kept.
  EXPECT_EQ(gauge.max, 4);
  EXPECT_EQ(gauge.pos, 3);
  auto expected = FileOf({Slot(0, 0x11), Slot(0, 0x33), Slot(0, 0x44)});
  expected[3] = 0x5A;
  EXPECT_EQ(Bytes(path), expected);
  EXPECT_EQ(packed->bytes, expected);
  // Starts at a value that is neither live nor deleted, so the 0 below must come from the slot.
  uint32_t status = 9;
  Rec r{};
  ASSERT_TRUE(packed->ReadSlot(status, r));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(r, MakeRec(0x11));
  ASSERT_TRUE(f.Read(r, 1));
  EXPECT_EQ(r, MakeRec(0x33)) << "later records move up";
  EXPECT_TRUE(platform::HasArchiveMark(path));
  EXPECT_TRUE(platform::IsReadOnly(path));
  EXPECT_FALSE(f.dirty);
  EXPECT_FALSE(f.realdirty) << "packing changes no flag";
  EXPECT_FALSE(Exists(store::BakPath(path)));
  EXPECT_FALSE(Exists(store::NewPath(path)));
}

TEST(DataFile, PackWithoutDeletedSlotsLeavesTheFileUnmarked) {
  TempDir dir;
  const std::string path = dir.File("t_gr.hlf");
  DataFile f;
  MakeFile(f, path, {0x11, 0x22});
  // Closing clears the archive mark that the appends set; a mark found after the pack would then
  // mean that the pack wrote the file.
  f.Close();
  const auto before = Bytes(path);
  ASSERT_TRUE(f.Open(path, kR, "Groep"));
  // The image is returned here too, so a non-null result means that the pack succeeded, not that
  // records were renumbered.
  auto packed = f.Pack(nullptr);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(Bytes(path), before);
  EXPECT_FALSE(platform::HasArchiveMark(path));
  EXPECT_TRUE(platform::IsReadOnly(path));
}

TEST(DataFile, PackTakesPendingMemoryChangesAlong) {
  TempDir dir;
  const std::string path = dir.File("t_ci.hlf");
  {
    DataFile f;
    MakeFile(f, path, {0x11, 0x22});
  }
  DataFile f(false);
  ASSERT_TRUE(f.Open(path, kR, "Conditie"));
  ASSERT_TRUE(f.Delete(0, true));
  ASSERT_TRUE(f.Append(MakeRec(0x33), true));
  // No Flush comes first. Of the image 0x11 (deleted), 0x22 and 0x33 the last two reach the disk,
  // so the pack works from the pending changes and not from the older file.
  auto packed = f.Pack(nullptr);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed->count, 2);
  EXPECT_EQ(Bytes(path), FileOf({Slot(0, 0x22), Slot(0, 0x33)}));
}

TEST(DataFile, FailedPackKeepsTheFileWhole) {
  const struct {
    platform::FaultOp op;
    const char* part;
  } cases[] = {
      {platform::FaultOp::Write, "t_sp.hlf$$$"},   // the new version cannot be written
      {platform::FaultOp::Flush, "t_sp.hlf$$$"},   // nor flushed
      {platform::FaultOp::Rename, "t_sp.hlfbak"},  // the file cannot be moved aside
      {platform::FaultOp::Rename, "t_sp.hlf$$$"},  // the new version cannot take its place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    TempDir dir;
    const std::string path = dir.File("t_sp.hlf");
    DataFile f;
    MakeFile(f, path, {0x11, 0x22});
    ASSERT_TRUE(f.Delete(0, true));
    const auto before = Bytes(path);
    platform::InjectFault(c.op, c.part);
    // A failed pack is told by a null result, not by an exception. In the last case the table has
    // already been moved aside, so it has to be moved back for the bytes to match.
    EXPECT_EQ(f.Pack(nullptr), nullptr);
    platform::ClearFaults();
    EXPECT_EQ(Bytes(path), before);
    EXPECT_FALSE(Exists(store::NewPath(path)));
    EXPECT_FALSE(Exists(store::BakPath(path)));
    EXPECT_EQ(f.Count(), 2u) << "the file can still be used";
  }
}

// The rule on opening: a table that is present wins and its side files are removed; when it is
// absent the $$$ file takes its place. The bak file is never the one chosen here.
TEST(DataFile, OpenPutsLeftoverSideFilesInOrder) {
  const auto old_version = FileOf({Slot(0, 0x11)});
  const auto new_version = FileOf({Slot(0, 0x22)});
  const struct {
    const char* name;
    bool file, bak, fresh;
    std::vector<uint8_t> result;
  } cases[] = {
      // A crash after the file was moved aside: the $$$ file is complete.
      {"bak and $$$, no file", false, true, true, new_version},
      {"only $$$, no file", false, false, true, new_version},
      // A crash before the switch: the $$$ file may be incomplete.
      {"file and $$$", true, false, true, old_version},
      {"file and bak", true, true, false, old_version},
      {"all three", true, true, true, old_version},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("t_sp.hlf");
    if (c.file) PutBytes(path, old_version);
    if (c.bak) PutBytes(store::BakPath(path), old_version);
    if (c.fresh) PutBytes(store::NewPath(path), new_version);
    // A table that was moved aside keeps its read-only attribute, so Open must be able to remove a
    // bak file that carries it.
    platform::SetFileAttributes(store::BakPath(path), platform::kAttrReadOnly);
    DataFile f;
    ASSERT_TRUE(f.Open(path, kR, "Persoon"));
    EXPECT_EQ(Bytes(path), c.result);
    EXPECT_FALSE(Exists(store::BakPath(path)));
    EXPECT_FALSE(Exists(store::NewPath(path)));
    EXPECT_TRUE(platform::IsReadOnly(path));
  }
}

TEST(DataFile, SideFileThatCannotBeRemovedStopsTheOpen) {
  TempDir dir;
  const std::string path = dir.File("t_sp.hlf");
  // Only the bak file exists. Its removal fails, and Open itself throws, unlike with a missing or
  // short table, where the error waits for the first use.
  PutBytes(store::BakPath(path), FileOf({}));
  platform::InjectFault(platform::FaultOp::Remove, "t_sp.hlfbak");
  DataFile f;
  try {
    f.Open(path, kR, "Persoon");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // Message texts are in Windows-1252, where the single byte EF is the i with two dots.
    EXPECT_EQ(e.Message(),
              "Bestand Persoon niet ge\xEFnitialiseerd (bak bestand niet verwijderd).");
  }
}

TEST(DataFile, RecordBufferOfAnotherSizeIsRefused) {
  TempDir dir;
  DataFile f;
  MakeFile(f, dir.File("t.hlf"), {});
  // One byte longer than the record size given to Open. The append is refused before it adds
  // anything, as the count of 0 shows.
  std::array<uint8_t, kR + 1> wrong{};
  EXPECT_THROW(static_cast<void>(f.Append(wrong, true)), Exception);
  EXPECT_EQ(f.Count(), 0u);
}

// Messages that name a table by its path, in a folder named in Cyrillic,
// Polish and Japanese: the path as it is on disk, never its UTF-8 bytes read
// as Windows-1252.
TEST(DataFile, MessagesNameAPathInAnotherScriptAsItIsOnDisk) {
  TempDir dir;
  // The literal is cut before the d because a hex escape takes in every hex digit that follows;
  // \xB3d would be read as one escape.
  const std::string map = dir.File(
      "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B "
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_TRUE(std::filesystem::create_directories(map));
  const std::string kop = map + "/t_kop.hlf";
  // Makes the write of the header fail, so that Create throws a message with the full path in it.
  platform::InjectFault(platform::FaultOp::Write, "t_kop.hlf");
  DataFile f;
  std::string melding;
  try {
    EXPECT_FALSE(f.Create(kop));
  } catch (const Exception& e) {
    melding = e.Message();
  }
  platform::ClearFaults();
  // The message is turned back into UTF-8 before comparing. If Create threw nothing, melding is
  // still empty and this fails.
  EXPECT_EQ(platform::MessageTextToUtf8(melding), "Kan geen header maken voor " + kop);
  // A Create that failed halfway leaves no empty table behind that a later Create would take for
  // an existing file.
  EXPECT_FALSE(Exists(kop));

  IndexFile index;
  const std::string weg = map + "/t_weg.hlf";
  // Emptied so that the message of the first part cannot stand in for one that the index does not
  // give.
  melding.clear();
  try {
    // An index reports a missing file from Open itself, and names it by path instead of by the
    // alias it was given.
    index.Open(weg, 20, "Huwelijk index");
  } catch (const Exception& e) {
    melding = e.Message();
  }
  EXPECT_EQ(platform::MessageTextToUtf8(melding), "Bestand " + weg + " is niet aanwezig");
}
