#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "fixtures/kill_punten.h"
#include "fixtures/temp_dir.h"
#include "platform/endian.h"
#include "platform/file_attributes.h"
#include "platform/file_io_observer.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

TEST(FileIo, AtomicWriteKeepsOldFileWhenWriteFails) {
  TempDir dir;
  const std::string path = dir.File("a.dat");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(path, "old", 3));
  platform::InjectFault(platform::FaultOp::Write, "a.dat");
  EXPECT_FALSE(platform::WriteWholeFileAtomic(path, "newer", 5));
  std::string content;
  ASSERT_TRUE(platform::ReadWholeFile(path, content));
  EXPECT_EQ(content, "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  platform::ClearFaults();
}

// Links planted where a write might go: at the old temporary name, in the
// target's own place, and dangling where a file is created. Nothing is
// written through any of them.
TEST(FileIo, NoWriteFollowsAPlantedLink) {
  TempDir dir;
  const std::string doel = dir.File("doel.txt");
  const auto lees = [](const std::string& pad) {
    std::string inhoud;
    EXPECT_TRUE(platform::ReadWholeFile(pad, inhoud)) << pad;
    return inhoud;
  };
  ASSERT_TRUE(platform::WriteWholeFileAtomic(doel, "elders", 6));
  fs::create_symlink(doel, dir.File("a.dat.tmp~"));
  ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File("a.dat"), "nieuw", 5));
  EXPECT_EQ(lees(doel), "elders");
  EXPECT_EQ(lees(dir.File("a.dat")), "nieuw");
  EXPECT_TRUE(fs::is_symlink(dir.File("a.dat.tmp~")));

  fs::create_symlink(doel, dir.File("b.dat"));
  ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File("b.dat"), "eigen", 5));
  EXPECT_EQ(lees(doel), "elders");
  EXPECT_FALSE(fs::is_symlink(dir.File("b.dat")));
  EXPECT_EQ(lees(dir.File("b.dat")), "eigen");

  // A file opened without following links: neither an existing nor a
  // dangling link is opened or created through.
  fs::create_symlink(dir.File("nergens.txt"), dir.File("los"));
  for (const platform::FileMode modus : {platform::FileMode::Create, platform::FileMode::Append}) {
    platform::RawFile f;
    EXPECT_FALSE(f.Open(dir.File("los"), modus, false));
    EXPECT_FALSE(f.Open(dir.File("a.dat.tmp~"), modus, false));
  }
  EXPECT_FALSE(fs::exists(dir.File("nergens.txt")));
  EXPECT_EQ(lees(doel), "elders");

  // A temporary file of its own each time, never an existing name.
  platform::RawFile een, twee;
  ASSERT_TRUE(een.CreateUnique(dir.File("c.tmp~")));
  ASSERT_TRUE(twee.CreateUnique(dir.File("c.tmp~"), platform::FileMode::Append));
  EXPECT_NE(een.Path(), twee.Path());
  EXPECT_EQ(een.Path().rfind(dir.File("c.tmp~"), 0), 0u);
  ASSERT_TRUE(twee.Append("x", 1) && twee.Append("y", 1));
  EXPECT_EQ(lees(twee.Path()), "xy");
}

// Inside an open folder a link is neither read, nor counted as a file, nor
// made or opened as a folder; what is read or made is told.
TEST(FileIo, NothingInAnOpenFolderGoesThroughALink) {
  TempDir dir;
  fs::create_directories(dir.File("uit"));
  fs::create_directories(dir.File("thuis"));
  ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File("thuis/geheim"), "geheim", 6));
  ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File("uit/eigen"), "eigen", 5));
  fs::create_symlink(dir.File("thuis/geheim"), dir.File("uit/link"));
  fs::create_directory_symlink(dir.File("thuis"), dir.File("uit/map"));
  const int uit = platform::OpenFolder(dir.File("uit"));
  ASSERT_GE(uit, 0);

  std::string inhoud;
  bool link = true;
  EXPECT_TRUE(platform::ReadWholeFileAt(uit, "uit", "eigen", inhoud, &link));
  EXPECT_EQ(inhoud, "eigen");
  EXPECT_FALSE(link);
  EXPECT_FALSE(platform::ReadWholeFileAt(uit, "uit", "link", inhoud, &link));
  EXPECT_TRUE(link);
  EXPECT_FALSE(platform::ReadWholeFileAt(uit, "uit", "geen", inhoud, &link));
  EXPECT_FALSE(link);
  EXPECT_FALSE(platform::ReadWholeFileAt(uit, "uit", "../thuis/geheim", inhoud));
  EXPECT_TRUE(platform::IsLinkAt(uit, "link"));
  EXPECT_FALSE(platform::IsLinkAt(uit, "eigen"));
  EXPECT_TRUE(platform::FileExistsAt(uit, "eigen"));
  EXPECT_FALSE(platform::FileExistsAt(uit, "geen"));

  bool gemaakt = true;
  EXPECT_EQ(platform::MakeFolderAt(uit, "map", &gemaakt), -1);
  EXPECT_FALSE(gemaakt);
  const int nieuw = platform::MakeFolderAt(uit, "nieuw", &gemaakt);
  EXPECT_GE(nieuw, 0);
  EXPECT_TRUE(gemaakt);
  const int weer = platform::MakeFolderAt(uit, "nieuw", &gemaakt);
  EXPECT_GE(weer, 0);
  EXPECT_FALSE(gemaakt);
  EXPECT_TRUE(fs::is_directory(dir.File("uit/nieuw")));
  platform::CloseFolder(weer);
  platform::CloseFolder(nieuw);
  platform::CloseFolder(uit);
}

// A deferred write is replaced atomically but not flushed; the flush of
// many files afterwards is one per file system, and its failure names the
// path.
TEST(FileIo, DeferredWritesFlushOncePerFileSystem) {
  TempDir dir;
  const uint64_t begin = platform::FlushCount();
  ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File("a.dat"), "old", 3));
  EXPECT_EQ(platform::FlushCount() - begin, 1u);
  for (const char* naam : {"a.dat", "b.dat", "c.dat"})
    ASSERT_TRUE(
        platform::WriteWholeFileAtomic(dir.File(naam), "new", 3, platform::Durability::kLater));
  EXPECT_EQ(platform::FlushCount() - begin, 1u);
  std::string content;
  ASSERT_TRUE(platform::ReadWholeFile(dir.File("a.dat"), content));
  EXPECT_EQ(content, "new");
  EXPECT_FALSE(fs::exists(dir.File("a.dat") + ".tmp~"));

  fs::create_directories(dir.File("sub"));
  EXPECT_TRUE(platform::SyncFileSystems({dir.File("a.dat"), dir.File("sub"), dir.File("b.dat")}));
  EXPECT_EQ(platform::FlushCount() - begin, 2u);
  EXPECT_TRUE(platform::SyncFileSystems({}));
  EXPECT_EQ(platform::FlushCount() - begin, 2u);

  std::string failed;
  platform::InjectFault(platform::FaultOp::Flush, "sub");
  EXPECT_FALSE(platform::SyncFileSystems({dir.File("sub")}, &failed));
  platform::ClearFaults();
  EXPECT_EQ(failed, dir.File("sub"));
  EXPECT_FALSE(platform::SyncFileSystems({dir.File("gone")}, &failed));
  EXPECT_EQ(failed, dir.File("gone"));
}

// Ranges of a file copied into another at offsets, small and past the
// buffer of the copy by hand; a source that ends early or a failing write
// is a failed copy. A file closed on its own thread after its name went
// keeps its content to the end.
TEST(FileIo, CopyFromCopiesRangesAndCloseInBackgroundKeepsTheFile) {
  TempDir dir;
  std::string bron((3 << 20) + 17, '\0');
  for (size_t i = 0; i < bron.size(); ++i) bron[i] = static_cast<char>(i * 31 + i / 977);
  ASSERT_TRUE(platform::WriteWholeFileAtomic(dir.File("bron"), bron.data(), bron.size()));
  platform::RawFile in;
  ASSERT_TRUE(in.Open(dir.File("bron"), platform::FileMode::Read));
  platform::RawFile uit;
  ASSERT_TRUE(uit.Open(dir.File("doel"), platform::FileMode::Create));
  ASSERT_TRUE(uit.WriteAt(0, "kop", 3));
  ASSERT_TRUE(uit.CopyFrom(in, 5, 3, 10));
  ASSERT_TRUE(uit.CopyFrom(in, 100, 13, bron.size() - 100));
  uit.Close();
  std::string gelezen;
  ASSERT_TRUE(platform::ReadWholeFile(dir.File("doel"), gelezen));
  EXPECT_TRUE(gelezen == "kop" + bron.substr(5, 10) + bron.substr(100));
  platform::RawFile ander;
  ASSERT_TRUE(ander.Open(dir.File("ander"), platform::FileMode::Create));
  EXPECT_FALSE(ander.CopyFrom(in, bron.size() - 4, 0, 8));
  platform::InjectFault(platform::FaultOp::Write, "ander");
  EXPECT_FALSE(ander.CopyFrom(in, 0, 0, 4));
  platform::ClearFaults();

  // The name goes, the open file stays readable until it is closed.
  platform::RawFile vorige;
  ASSERT_TRUE(vorige.Open(dir.File("bron"), platform::FileMode::Read));
  ASSERT_TRUE(platform::RemoveFile(dir.File("bron")));
  char b[4];
  EXPECT_EQ(vorige.ReadAt(bron.size() - 4, b, 4), 4);
  EXPECT_EQ(std::string(b, 4), bron.substr(bron.size() - 4));
  platform::CloseInBackground(std::move(vorige));
  EXPECT_FALSE(vorige.IsOpen());
}

TEST(FileIo, FaultHitsOnlyTheCountedCall) {
  TempDir dir;
  const std::string path = dir.File("b.dat");
  platform::RawFile f;
  ASSERT_TRUE(f.Open(path, platform::FileMode::Create));
  platform::InjectFault(platform::FaultOp::Write, "b.dat", 2);
  EXPECT_TRUE(f.WriteAt(0, "x", 1));
  EXPECT_FALSE(f.WriteAt(1, "y", 1));
  EXPECT_TRUE(f.WriteAt(1, "z", 1));
  char buf[2];
  EXPECT_EQ(f.ReadAt(0, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "xz");
  platform::ClearFaults();
}

// A power cut that takes renames along: a file written and flushed, then
// renamed over another, is back under its old name with the other file as
// it was, unless the target's folder was flushed after the rename.
// doel.dat holding "oud"; in a child, the power cut's log started (renames
// taken back unless their folder was flushed, or kept) and stap run with
// doel.dat and doel.nieuw; after the child, the cut. What doel.dat holds
// then; "<fout>" when a step failed.
std::string NaStroomuitval(
    const TempDir& dir, bool renamesBlijven,
    const std::function<bool(const std::string& doel, const std::string& nieuw)>& stap) {
  const std::string doel = dir.File("doel.dat");
  const std::string log = dir.File("log");
  if (!platform::WriteWholeFileAtomic(doel, "oud", 3)) return "<fout>";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (renamesBlijven) {
      platform::KeepUnflushedRenamesKept(log);
    } else {
      platform::KeepUnflushed(log, true);
    }
    ::_exit(stap(doel, dir.File("doel.nieuw")) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::string inhoud;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !platform::LoseUnflushed(log) ||
      !platform::ReadWholeFile(doel, inhoud)) {
    return "<fout>";
  }
  return inhoud;
}

TEST(FileIo, APowerCutTakesBackTheRenamesNoFolderFlushFollowed) {
  struct Geval {
    const char* naam;
    bool atomisch;     // WriteWholeFileAtomic, else a write, a flush and RenameReplace
    bool mapGeflusht;  // of the atomic write: Durability::kNow
  };
  for (const Geval& g :
       {Geval{"rename", false, false}, Geval{"rename, folder flushed", false, true},
        Geval{"atomic write, later", true, false}, Geval{"atomic write, now", true, true}}) {
    SCOPED_TRACE(g.naam);
    TempDir dir;
    const std::string inhoud =
        NaStroomuitval(dir, false, [&](const std::string& doel, const std::string& nieuw) {
          if (g.atomisch) {
            return platform::WriteWholeFileAtomic(
                doel, "nieuw", 5,
                g.mapGeflusht ? platform::Durability::kNow : platform::Durability::kLater);
          }
          platform::RawFile f;
          bool goed =
              f.Open(nieuw, platform::FileMode::Create) && f.WriteAt(0, "nieuw", 5) && f.Flush();
          f.Close();
          goed = goed && platform::RenameReplace(nieuw, doel);
          return goed && (!g.mapGeflusht || platform::FlushFolderOf(doel));
        });
    EXPECT_EQ(inhoud, g.mapGeflusht ? "nieuw" : "oud");
    // The renamed file is back under its name; the link to the replaced
    // file is gone.
    EXPECT_EQ(fs::exists(dir.File("doel.nieuw")), !g.atomisch && !g.mapGeflusht);
    for (const auto& e : fs::directory_iterator(dir.Path())) {
      EXPECT_EQ(e.path().filename().string().find("vervangen"), std::string::npos) << e.path();
    }
  }
}

// A file system that keeps every rename while the data under the new name
// may not be on the disk: a new version renamed over a file before it was
// flushed leaves the name on nothing; flushed first, or flushed under its
// new name, or with the whole file system synced after, it stays.
TEST(FileIo, APowerCutThatKeepsRenamesTakesTheDataWrittenUnderTheOldName) {
  enum class Vast { Niet, VoorDeRename, NaDeRename, Alles };
  const struct {
    const char* naam;
    Vast vast;
    const char* inhoud;
  } gevallen[] = {{"never flushed", Vast::Niet, ""},
                  {"flushed before the rename", Vast::VoorDeRename, "nieuw"},
                  {"flushed under its new name", Vast::NaDeRename, "nieuw"},
                  {"the file system synced", Vast::Alles, "nieuw"}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TempDir dir;
    const std::string inhoud =
        NaStroomuitval(dir, true, [&](const std::string& doel, const std::string& nieuw) {
          platform::RawFile f;
          bool goed = f.Open(nieuw, platform::FileMode::Create) && f.WriteAt(0, "nieuw", 5) &&
                      (g.vast != Vast::VoorDeRename || f.Flush());
          f.Close();
          goed = goed && platform::RenameReplace(nieuw, doel);
          if (g.vast == Vast::NaDeRename) {
            goed = goed && f.Open(doel, platform::FileMode::Read) && f.Flush();
          }
          return goed && (g.vast != Vast::Alles || platform::SyncFileSystems({doel}));
        });
    EXPECT_EQ(inhoud, g.inhoud);
    EXPECT_FALSE(fs::exists(dir.File("doel.nieuw")));
  }
}

// Marking a file read-only after writing it does not keep those writes
// through a power cut: the cut takes them back, and the mode too.
TEST(FileIo, APowerCutTakesBackWritesToAFileMadeReadOnlyAfterThem) {
  TempDir dir;
  const std::string pad = dir.File("tabel.dat");
  const std::string log = dir.File("log");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(pad, "oud", 3, platform::Durability::kNow));
  const pid_t pid = ::fork();
  if (pid == 0) {
    platform::KeepUnflushed(log, true);
    platform::RawFile f;
    const bool goed = f.Open(pad, platform::FileMode::ReadWrite) && f.WriteAt(3, "erbij", 5);
    f.Close();
    ::_exit(goed && platform::SetFileAttributes(pad, platform::kAttrReadOnly) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(platform::LoseUnflushed(log));
  std::string inhoud;
  ASSERT_TRUE(platform::ReadWholeFile(pad, inhoud));
  EXPECT_EQ(inhoud, "oud");
  EXPECT_FALSE(platform::GetFileAttributes(pad) & platform::kAttrReadOnly);
}

// A kill armed in a process ends that process at its point, and no process
// forked from it afterwards: a crash test's child that starts a helper of
// its own must not lose it to the kill meant for itself.
TEST(FileIo, AKillEndsTheProcessThatArmedItAndNoneForkedFromIt) {
  TempDir dir;
  const std::string pad = dir.File("punt.dat");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(pad, "x", 1, platform::Durability::kNow));
  const kill_punten::Einde gewapend = kill_punten::Kind([&] {
    platform::InjectKill(platform::FaultOp::Open, "punt.dat", 1);
    const kill_punten::Einde later = kill_punten::Kind([&] {
      platform::RawFile f;
      ::_exit(f.Open(pad, platform::FileMode::Read) ? 10 : 11);
    });
    if (later.gedood) ::_exit(9);
    platform::RawFile f;
    f.Open(pad, platform::FileMode::Read);
    ::_exit(20 + later.code);
  });
  EXPECT_TRUE(gewapend.gedood) << "the armed process ended with " << gewapend.code
                               << " (9: the process forked after the kill was armed was killed)";
}

// The child of a kill walk ends where its body ends, also when the body
// throws: it never comes back into the test that forked it, whose checks,
// clean-up and next children would then run twice.
TEST(FileIo, AKillWalksChildNeverComesBackIntoItsTest) {
  TempDir dir;
  const std::string teken = dir.File("na_het_kind");
  int code = 0;
  const bool gedood = kill_punten::Draai(
      {platform::FaultOp::Open, 1}, "nergens",
      [](const std::function<void()>& wapen) {
        wapen();
        throw std::runtime_error("in het kind");
      },
      code);
  // Each process that gets here leaves one line.
  const int fd = ::open(teken.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::write(fd, "x", 1), 1);
  ::close(fd);
  EXPECT_EQ(std::make_pair(gedood, code), std::make_pair(false, kill_punten::kKindGooide));
  std::string regels;
  EXPECT_TRUE(platform::ReadWholeFile(teken, regels) && regels == "x") << regels;
}

TEST(FileAttributes, ReadOnlyAndArchiveAreIndependent) {
  TempDir dir;
  const std::string path = dir.File("c.dat");
  ASSERT_TRUE(platform::WriteWholeFileAtomic(path, "1", 1));
  EXPECT_EQ(platform::GetFileAttributes(path), platform::kAttrNormal);
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrReadOnly | platform::kAttrArchive));
  EXPECT_TRUE(platform::IsReadOnly(path));
  EXPECT_TRUE(platform::HasArchiveMark(path));
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrReadOnly));
  EXPECT_TRUE(platform::IsReadOnly(path));
  EXPECT_FALSE(platform::HasArchiveMark(path));
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::kAttrNormal));
  EXPECT_EQ(platform::GetFileAttributes(path), platform::kAttrNormal);
  EXPECT_EQ(platform::GetFileAttributes(dir.File("missing")), platform::kInvalidAttributes);
}

TEST(Endian, ReaderRefusesShortInput) {
  const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0xFF};
  platform::ByteReader r(bytes);
  EXPECT_EQ(r.U32(0), 0x12345678u);
  EXPECT_EQ(r.I16(3), static_cast<int16_t>(0xFF12));
  EXPECT_THROW(r.U32(2), std::out_of_range);
  EXPECT_THROW(r.U8(5), std::out_of_range);
}

}  // namespace
