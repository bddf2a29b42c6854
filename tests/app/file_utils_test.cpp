/*
 * Runs the path and file helpers on known input and on real files in a scratch folder, and checks
 * their results, their log lines and what is left on disk. The path tests are text in, text out;
 * the fixture tests build files under a temporary root and listen to the program log, with
 * DebugModus switched on where messages are compared. The log sink, DebugModus, injected faults,
 * the current directory and TMPDIR belong to the whole process, so each is put back after use.
 * Faults injected for a file name make an open or a write fail on demand.
 */
#include "app/file_utils.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/exception.h"
#include "app/globals.h"
#include "app/log.h"
#include "fixtures/temp_dir.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// Keeps the log lines in the order they arrive, so a test can compare a whole run of messages at
// once.
class Collector : public LogSink {
 public:
  void LogTekst(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// A scratch folder per test, and the log lines written meanwhile in
// diagnostics mode.
class FileUtils : public testing::Test {
 protected:
  void SetUp() override {
    // DebugModus is global. The value found here goes back in TearDown, so a test may switch it
    // freely.
    debug_was_ = DebugModus;
    ProgrammaLog().SetVensterSink(&log_);
  }
  void TearDown() override {
    // The sink is a plain pointer to log_, which dies with the fixture. Detaching it first keeps
    // later log lines from going to a destroyed object.
    ProgrammaLog().SetVensterSink(nullptr);
    DebugModus = debug_was_;
    // A fault that was injected but not used up would otherwise hit a file of the same name in a
    // later test.
    platform::ClearFaults();
  }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // Makes the parent folders as well, so a test can name a file several levels deep in one call.
  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string p = Path(name);
    fs::create_directories(fs::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string Folder(const std::string& name) const {
    fs::create_directories(Path(name));
    return Path(name);
  }
  // Looks at the entry itself and does not follow a link, so a link whose target is gone still
  // counts as present. With the error argument a failed lookup gives false instead of an
  // exception.
  bool Exists(const std::string& name) const {
    std::error_code error;
    return fs::exists(fs::symlink_status(Path(name), error));
  }

  fixtures::TempDir tmp_;
  // Initialised from tmp_, so it has to stay declared after it.
  const std::string root_ = tmp_.Path().string();
  Collector log_;
  bool debug_was_ = false;
};

TEST(FilePaths, FolderNamesAndExtensions) {
  struct Case {
    std::string path;
    std::string parent;  // ExtractParentFolder
    std::string last;    // ExtractLastFolderName
    std::string no_ext;  // RemoveFileExt
  };
  // A closing separator does not count as an empty last name: "/a/b" and "/a/b/" both give parent
  // "/a/" and last "b". A name without any separator has neither. RemoveFileExt cuts at the last
  // dot only, leaves the lone closing dot of "naam." in place, and turns ".ini" into an empty
  // text.
  const Case cases[] = {
      {"/a/b", "/a/", "b", "/a/b"},
      {"/a/b/", "/a/", "b", "/a/b/"},
      {"/a", "/", "a", "/a"},
      {"/", "", "", "/"},
      {"naam", "", "", "naam"},
      {"", "", "", ""},
      {"/stambomen/familie.hrdf", "/stambomen/", "familie.hrdf", "/stambomen/familie"},
      {"/stambomen/familie.oud.hrdf", "/stambomen/", "familie.oud.hrdf", "/stambomen/familie.oud"},
      // A dot in a folder name is no extension of the file.
      {"/x.old/naam", "/x.old/", "naam", "/x.old/naam"},
      {"naam.", "", "", "naam."},
      {".ini", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractParentFolder(c.path), c.parent);
    EXPECT_EQ(ExtractLastFolderName(c.path), c.last);
    EXPECT_EQ(RemoveFileExt(c.path), c.no_ext);
  }
}

TEST(FilePaths, BoundedTextVariants) {
  struct Case {
    std::string path;
    bool name_ok;
    std::string name;    // ExtractFileNameC
    std::string folder;  // ExtractFilePathC
    bool ext_ok;
    std::string ext;     // ExtractFileExtC, at most 3 characters
    std::string no_ext;  // RemoveFileExtC
  };
  // These variants differ from the ones above at the edges. The folder comes without its closing
  // separator, and RemoveFileExtC does drop the dot of "naam.". An extension over the limit is cut
  // and still reported as found: "jpeg" with limit 3 gives "jpe". "naam." has an extension that is
  // empty (true), "naam" has none (false).
  const Case cases[] = {
      {"/a/b/c.txt", true, "c.txt", "/a/b", true, "txt", "/a/b/c"},
      {"c.jpeg", true, "c.jpeg", "", true, "jpe", "c"},
      // The first character is never the separator searched for.
      {"/naam", true, "/naam", "", false, "", "/naam"},
      {"naam", true, "naam", "", false, "", "naam"},
      {".ini", true, ".ini", "", false, "", ""},
      {"naam.", true, "naam.", "", true, "", "naam"},
      {"/x.old/naam", true, "naam", "/x.old", false, "", "/x.old/naam"},
      {"", false, "", "", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The old content shows that the output is overwritten even when the call returns false; a
    // helper that returned early would leave "stale" behind.
    std::string out = "stale";
    EXPECT_EQ(ExtractFileNameC(c.path, out), c.name_ok);
    EXPECT_EQ(out, c.name);
    out = "stale";
    EXPECT_TRUE(ExtractFilePathC(c.path, out));
    EXPECT_EQ(out, c.folder);
    out = "stale";
    EXPECT_EQ(ExtractFileExtC(c.path, out, 3), c.ext_ok);
    EXPECT_EQ(out, c.ext);
    // RemoveFileExtC changes its argument, so it works on a copy and c.path stays intact for the
    // trace.
    std::string in_place = c.path;
    EXPECT_TRUE(RemoveFileExtC(in_place));
    EXPECT_EQ(in_place, c.no_ext);
  }
}

TEST_F(FileUtils, RelativeAndLongPaths) {
  const std::string folder = Folder("a/b");
  const fs::path was = fs::current_path();
  // Relative paths are resolved against the current directory of the process. The expected texts
  // use fs::current_path() and not root_, because the system reports that directory with links
  // resolved and the two can differ in spelling.
  fs::current_path(root_);
  EXPECT_EQ(ExpandRelativePath("x.hrdf"), fs::current_path().string() + "/x.hrdf");
  EXPECT_EQ(ExpandRelativePath("/abs/x.hrdf"), "/abs/x.hrdf");
  // The "." falls away, "b/.." cancels out and the closing separator goes, which leaves a/b.
  EXPECT_EQ(ToLongPathName("a/./b/../b/"), fs::current_path().string() + "/a/b");
  // Put back before the scratch folder is removed, or the process would be left in a directory
  // that no longer exists.
  fs::current_path(was);
  EXPECT_EQ(ToLongPathName(folder + "/"), folder);
  EXPECT_EQ(ToLongPathName("/"), "/");
  // A path that does not exist comes back exactly as given, closing separator included, unlike the
  // existing folder two checks earlier.
  EXPECT_EQ(ToLongPathName(Path("missing/")), Path("missing/"));
}

TEST_F(FileUtils, DeleteAndAttributesLogTheirOutcome) {
  DebugModus = true;
  const std::string file = Write("f.dat", "x");
  // 0x21 carries two attributes at once; the next two checks find the file read-only and marked
  // for archive.
  EXPECT_TRUE(SetFileAttributesLogged(file, 0x21));
  EXPECT_TRUE(platform::IsReadOnly(file));
  EXPECT_TRUE(platform::HasArchiveMark(file));
  // Zero clears both attributes, and the log line then has no words after "op ".
  EXPECT_TRUE(SetFileAttributesLogged(file, 0));
  EXPECT_FALSE(SetFileAttributesLogged(Path("missing"), 0x21));
  EXPECT_TRUE(DeleteFileLogged(file));
  EXPECT_FALSE(DeleteFileLogged(file));
  EXPECT_FALSE(DeleteFileLogged(""));
  // Six logged calls give six lines in call order; the attribute queries in between add none.
  // Every attribute word brings its own trailing blank, which explains the double blank before "is
  // niet gelukt". The empty path leaves a double blank in the last line in the same way.
  const std::vector<std::string> expected = {
      "Zet attribuut " + file + " op alleen-lezen archief ",
      "Zet attribuut " + file + " op ",
      "FOUT: Zet attribuut " + Path("missing") + " op alleen-lezen archief  is niet gelukt.",
      "Verwijder bestand " + file,
      "FOUT: Verwijderen bestand " + file + " is niet gelukt",
      "FOUT: Verwijderen bestand  is niet gelukt",
  };
  EXPECT_EQ(log_.lines, expected);
  // Five bits give five words, in the function's own fixed order and not in the order of the
  // operands.
  EXPECT_EQ(AttributeTekst(0x1000 | 0x100 | 0x80 | 0x04 | 0x02),
            "lezen-schrijven verborgen offline system tijdelijk ");

  // With diagnostics off the same successful delete logs nothing. The lines collected so far are
  // cleared first, or the check for an empty list would fail on them.
  DebugModus = false;
  log_.lines.clear();
  DeleteFileLogged(Write("g.dat", "x"));
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(FileUtils, AReadOnlyFolderStillTakesNewFiles) {
  const std::string folder = Folder("werk");
  Write("werk/a.dat", "x");
  // The attribute goes to the files in the folder and not to the folder. On a POSIX system the
  // write bit of a folder decides whether entries can be added or removed, so a read-only folder
  // would block every later save.
  EXPECT_TRUE(SetFolderAttributes(folder, platform::kAttrReadOnly));
  EXPECT_TRUE(platform::IsReadOnly(Path("werk/a.dat")));
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // Reading the mode bit gives an answer for a superuser too, for whom adding and deleting would
  // succeed whatever the bit says.
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  // A read-only file can still be deleted, because that needs write access to the folder and not
  // to the file.
  EXPECT_TRUE(DeleteFileLogged(Path("werk/a.dat")));
}

TEST_F(FileUtils, CopyNeverOverwrites) {
  // The length is given because the text starts with a zero byte; without it the string would end
  // up empty. One zero, one 0x01, five letters and 0xFF make 8.
  const std::string bytes("\x00\x01zeven\xFF", 8);
  const std::string source = Write("bron.dat", bytes);
  EXPECT_TRUE(CopyFileNoOverwrite(source, Path("doel.dat")));
  std::string copied;
  ASSERT_TRUE(platform::ReadWholeFile(Path("doel.dat"), copied));
  EXPECT_EQ(copied, bytes);

  const std::string existing = Write("bestaat.dat", "oud");
  // An existing target makes the copy fail, and the read after it proves that the old content was
  // not touched.
  EXPECT_FALSE(CopyFileNoOverwrite(source, existing));
  ASSERT_TRUE(platform::ReadWholeFile(existing, copied));
  EXPECT_EQ(copied, "oud");

  // A source that does not exist must fail before the target is created, so no empty file appears.
  EXPECT_FALSE(CopyFileNoOverwrite(Path("missing"), Path("nergens.dat")));
  EXPECT_FALSE(Exists("nergens.dat"));

  // A failed write leaves no half copy behind.
  platform::InjectFault(platform::FaultOp::Write, "half.dat");
  EXPECT_FALSE(CopyFileNoOverwrite(source, Path("half.dat")));
  EXPECT_FALSE(Exists("half.dat"));
}

TEST_F(FileUtils, DeleteFilesInFolderKeepsExtensionsAtEveryDepth) {
  DebugModus = true;
  const std::string folder = Folder("plug");
  Write("plug/a.cfg", "k");
  Write("plug/b.dll", "d");
  Write("plug/sub/c.CFG", "k");
  Write("plug/sub/d.txt", "d");
  Write("plug/leeg/e.txt", "d");
  Write("plug/leeg/diep/f", "d");
  // The keep list is matched without regard to case, so c.CFG survives on ".cfg". Folder sub stays
  // because it still holds that file. Folder leeg goes from the bottom up: f, then diep, then
  // e.txt and leeg itself.
  EXPECT_TRUE(DeleteFilesInFolder(folder, {".cfg", ".hplg"}, true));
  // Only the first line is compared, so further lines about single files do not matter here.
  EXPECT_EQ(log_.lines.front(), "Verwijder bestanden uit map " + folder + " behalve .cfg, .hplg");
  EXPECT_TRUE(Exists("plug/a.cfg"));
  EXPECT_TRUE(Exists("plug/sub/c.CFG"));
  EXPECT_FALSE(Exists("plug/b.dll"));
  EXPECT_FALSE(Exists("plug/sub/d.txt"));
  EXPECT_FALSE(Exists("plug/leeg"));  // emptied subfolders go

  log_.lines.clear();
  // With nothing to keep, the folder itself goes too, and the message speaks of a folder instead
  // of files.
  EXPECT_TRUE(DeleteFilesInFolder(folder, {}, false));
  EXPECT_EQ(log_.lines.front(), "Verwijder map " + folder);
  EXPECT_FALSE(Exists("plug"));
}

TEST_F(FileUtils, WalksNeverFollowSymbolicLinks) {
  // The size of 1000 makes a followed link show up at once in GetFolderSize, which must come to 5.
  Write("buiten/bewaar.txt", std::string(1000, 'b'));
  Write("buiten/diep/ook.txt", "b");
  const std::string outside_file = Write("los.txt", "l");
  const std::string work = Folder("werk");
  Write("werk/eigen.txt", "12345");
  fs::create_directory_symlink(Path("buiten"), Path("werk/map_link"));
  fs::create_symlink(outside_file, Path("werk/file_link"));
  fs::create_directory_symlink(Path("buiten"), Path("werk_link"));

  // The three are eigen.txt, map_link and file_link: a link counts as one entry, and what lies
  // behind it is not counted.
  EXPECT_EQ(CountFilesInFolder(work, true), 3);
  // Only the five bytes of eigen.txt count; links add nothing.
  EXPECT_EQ(GetFolderSize(work), 5);
  EXPECT_TRUE(SetFolderAttributes(work, platform::kAttrReadOnly));
  EXPECT_FALSE(platform::IsReadOnly(outside_file));
  EXPECT_FALSE(platform::IsReadOnly(Path("buiten/bewaar.txt")));

  // A link given as the folder itself is not walked either.
  EXPECT_TRUE(DeleteFilesInFolder(Path("werk_link"), {}, false));
  // With a closing separator the system itself resolves the link to its target folder, so this
  // spelling needs its own check. Both calls return true without having deleted anything behind
  // the link.
  EXPECT_TRUE(DeleteFilesInFolder(Path("werk_link/"), {}, false));
  EXPECT_TRUE(Exists("buiten/bewaar.txt"));

  // The links are removed as entries of the folder, and their targets stay, as the checks below
  // confirm.
  EXPECT_TRUE(DeleteFilesInFolder(work, {}, false));
  EXPECT_FALSE(Exists("werk"));
  EXPECT_TRUE(Exists("buiten/bewaar.txt"));
  EXPECT_TRUE(Exists("buiten/diep/ook.txt"));
  EXPECT_TRUE(Exists("los.txt"));
}

TEST_F(FileUtils, CountsSizesAndArchiveMarks) {
  const std::string folder = Folder("t");
  Write("t/a", "123");
  Write("t/s1/b", "4567");
  Write("t/s1/s2/c", "89");
  Folder("t/leeg");
  // The flag changes what is counted and not just the depth. Without it, direct entries count,
  // folders included; with it, files at every depth count and folders do not.
  EXPECT_EQ(CountFilesInFolder(folder, false), 3);  // a, s1, leeg
  EXPECT_EQ(CountFilesInFolder(folder, true), 3);   // a, b, c
  // 3 + 4 + 2 bytes; the empty folder adds nothing.
  EXPECT_EQ(GetFolderSize(folder), 9);
  EXPECT_EQ(CountFilesInFolder(Path("missing"), true), 0);

  EXPECT_FALSE(HasArchiveAttribute(folder, true));
  ASSERT_TRUE(platform::SetFileAttributes(Path("t/s1/s2/c"), platform::kAttrArchive));
  EXPECT_TRUE(HasArchiveAttribute(folder, true));
  // The mark sits two levels down, so the search that stays in the top folder does not find it.
  EXPECT_FALSE(HasArchiveAttribute(folder, false));
  // Saving sets the work files read-only alone, which clears the mark.
  EXPECT_TRUE(SetFolderAttributes(folder, platform::kAttrReadOnly));
  EXPECT_FALSE(HasArchiveAttribute(folder, true));
}

TEST_F(FileUtils, LockedFilesAndFolders) {
  const std::string file = Write("t/s/a.dat", "x");
  EXPECT_FALSE(IsFileLocked(Path("missing")));
  EXPECT_FALSE(IsFileLocked(file));
  EXPECT_FALSE(IsFolderLocked(Path("t")));

  const int fd = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // Zeroed start and length cover the whole file, and an open file description lock requires l_pid
  // to be zero.
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // This kind of lock belongs to the open file and not to the process, so a second open in this
  // same process runs into it. A classic F_SETLK lock would not conflict within one process and
  // IsFileLocked could not see it.
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  EXPECT_TRUE(IsFileLocked(file));
  // The locked file lies one folder deeper, so the check has to descend.
  EXPECT_TRUE(IsFolderLocked(Path("t")));
  lock.l_type = F_UNLCK;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  EXPECT_FALSE(IsFileLocked(file));

  // On Linux flock and fcntl locks do not see each other on a local file, so IsFileLocked has to
  // notice both kinds.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(IsFileLocked(file));
  ::close(fd);
  // Closing the only descriptor drops the flock; no explicit unlock is needed.
  EXPECT_FALSE(IsFileLocked(file));
}

TEST_F(FileUtils, SizesPastFourGigabytes) {
  // Sparse: the size is real, the disk space is not taken.
  const std::string big = Path("groot.bin");
  {
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // The int64_t operand matters: 5 << 30 does not fit a 32-bit int. The size becomes
    // 5,368,709,127.
    ASSERT_EQ(::ftruncate(fd, (int64_t{5} << 30) + 7), 0);
    ::close(fd);
  }
  EXPECT_EQ(GetFileSize64(big), (int64_t{5} << 30) + 7);
  // Cut to 32 bits the size would read 1,073,741,831, a believable but false figure, hence the -1.
  EXPECT_EQ(GetFileSizeStat(big), -1);  // does not fit, never a wrapped size

  const std::string small = Write("klein.bin", "12345");
  EXPECT_EQ(GetFileSize64(small), 5);
  EXPECT_EQ(GetFileSizeStat(small), 5);
  // A file that does not exist has size 0 in both functions.
  EXPECT_EQ(GetFileSize64(Path("missing")), 0);
  EXPECT_EQ(GetFileSizeStat(Path("missing")), 0);

  platform::InjectFault(platform::FaultOp::Open, "klein.bin");
  // A file that exists but cannot be opened is an error and not size 0, so a caller cannot mistake
  // it for an empty file.
  EXPECT_THROW(GetFileSize64(small), Exception);
}

TEST_F(FileUtils, FreeDiskSpace) {
  EXPECT_EQ(GetDiskFree(""), -1);
  const int64_t here = GetDiskFree(root_);
  EXPECT_GT(here, 0);
  // A file still to be made is answered by its folder.
  EXPECT_GT(GetDiskFree(Path("nieuw/nog/niet.hrdf")), 0);
  // A bare name has no folder part, and the answer then has to come from the current directory.
  EXPECT_GT(GetDiskFree("relatief.hrdf"), 0);
}

TEST_F(FileUtils, ZipSignature) {
  struct Case {
    std::string name;
    std::string bytes;
    bool zip;
  };
  // Exactly the four bytes of a local file header decide, and a file of just those four is enough.
  // An archive without entries starts with its end record (PK 5 6, 4 + 18 bytes) and is refused.
  // The explicit lengths keep zero bytes in the text.
  const Case cases[] = {
      {"a.zip", std::string("PK\x03\x04\x14\x00", 6), true},
      {"exact.hrx", std::string("PK\x03\x04", 4), true},
      {"leeg.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), false},
      {"kort.zip", "PK\x03", false},
      {"leeg", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsZipFile(Write(c.name, c.bytes)), c.zip) << c.name;
  EXPECT_FALSE(IsZipFile(Path("missing.zip")));
  platform::InjectFault(platform::FaultOp::Open, "a.zip");
  // The file was written by the loop above. One that exists but cannot be opened throws, while one
  // that does not exist simply gives false.
  EXPECT_THROW(IsZipFile(Path("a.zip")), Exception);
}

TEST(FileKinds, PictureExtensions) {
  // Case does not matter, and only the text after the last dot of the file name counts:
  // "a.jpg.bak" is no picture, nor is a bare "jpg" or a file in a folder called map.png.
  const std::pair<std::string, bool> cases[] = {
      {"/f/foto.JPG", true},    {"foto.jpeg", true}, {"a.psp", true},      {"a.tif", true},
      {"a.rgba", true},         {"a.Dib", true},     {"a.txt", false},     {"jpg", false},
      {"/map.png/foto", false}, {"foto.", false},    {"a.jpg.bak", false},
  };
  for (const auto& [path, image] : cases) EXPECT_EQ(IsImageFile(path), image) << path;
}

TEST_F(FileUtils, AnimatedGifByItsFirstApplicationBlock) {
  // Six signature bytes and seven of screen description. The flags byte is zero, so no colour
  // table follows and the blocks start right at byte 13.
  const std::string head("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13);
  // Three bytes open the block, eleven name the application and five hold the loop data: 19.
  const std::string netscape("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  struct Case {
    std::string name;
    std::string bytes;
    bool animated;
  };
  // The name may be in lower case and no loop data has to follow it, but all eleven characters
  // must be there: a file that stops at "NETSC" is not animated. In ander.gif the literal is split
  // because the A after \x0B would be read as another hex digit.
  const Case cases[] = {
      {"loop.gif", head + netscape + "\x3B", true},
      {"klein.gif", head + std::string("\x21\xFF\x0Bnetscape2.0", 14), true},
      {"stil.gif", head + std::string("\x21\xF9\x04\x00\x00\x00\x00\x00\x3B", 9), false},
      // Only the first application block counts.
      {"ander.gif",
       head +
           std::string("\x21\xFF\x0B"
                       "ANIMEXTS1.0",
                       14) +
           netscape,
       false},
      // The byte after 0x21 is consumed, so 0x21 0x21 0xFF is no block start.
      {"dubbel.gif", head + std::string("\x21\x21\xFF\x0BNETSCAPE2.0", 15), false},
      {"afgebroken.gif", head + std::string("\x21\xFF\x0BNETSC", 8), false},
      {"leeg.gif", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsAnimatedGif(Write(c.name, c.bytes)), c.animated) << c.name;
  EXPECT_FALSE(IsAnimatedGif(Path("missing.gif")));
}

// A shell link as Windows writes it: header, link info with a local path,
// and a relative path as a counted UTF-16 string.
std::string ShellLinkBytes(const std::string& local_path, const std::u16string& relative) {
  // The header is 76 bytes and its first field holds that same size, 0x4C.
  std::string b(76, '\0');
  b[0] = 0x4C;
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  for (int i = 0; i < 16; ++i) b[4 + i] = static_cast<char>(clsid[i]);
  // The flags at offset 20 announce the parts that follow. 0x08 is set only with a relative path,
  // and the block at the end of this function must agree with it.
  b[20] = static_cast<char>(0x02 | 0x80 | (relative.empty() ? 0 : 0x08));
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  // Offsets count from the size field that is put in front later, so six fields of 4 plus that one
  // make 0x1C. For a local path of 18 characters the path starts at 28 + 17 = 45 and the empty
  // suffix at 45 + 18 + 1 = 64.
  std::string info = le32(0x1C) + le32(1) + le32(0x1C) + le32(0x1C + 17) + le32(0) +
                     le32(0x1C + 17 + local_path.size() + 1);
  info += std::string(17, '\x01');  // volume id block, not read
  info += local_path + '\0' + '\0';
  // The size includes its own four bytes, hence the + 4.
  b += le32(static_cast<uint32_t>(info.size() + 4)) + info;
  if (!relative.empty()) {
    // The count is in UTF-16 units and not in bytes: "sub\f.hsj" gives 9, followed by 18 bytes.
    // The high byte is fixed at zero, so a path must stay under 256 units.
    b += std::string{static_cast<char>(relative.size()), 0};
    for (char16_t c : relative) b += std::string{static_cast<char>(c), static_cast<char>(c >> 8)};
  }
  return b;
}

TEST_F(FileUtils, ResolveShortcutOfEveryKind) {
  Write("x/y.txt", "doel");
  Write("sjablonen/sub/f.hsj", "doel");
  struct Case {
    std::string name;
    std::string bytes;
    std::string target;  // "" for none
  };
  // Text shortcuts use only their first line, accept both separators and are resolved from the
  // folder of the shortcut. An empty first line gives that folder, and text after a zero byte is
  // ignored. An empty .LNK and a file of another kind resolve to themselves. A real shell link
  // whose Windows path is not found here falls back on its relative path; without one the result
  // is empty.
  const Case cases[] = {
      {"sjablonen/leeg.LNK", "", Path("sjablonen/leeg.LNK")},
      {"sjablonen/gewoon.hsj", "inhoud", Path("sjablonen/gewoon.hsj")},
      {"sjablonen/a.hlnk", "..\\x\\y.txt\r\nrest", Path("x/y.txt")},
      {"sjablonen/b.HLNK", "../x/y.txt", Path("x/y.txt")},
      {"sjablonen/c.hlnk", "\r\n..\\x", Path("sjablonen/")},
      // A leading separator still means the shortcut's own folder.
      {"sjablonen/d.hlnk", "\\sub\\f.hsj", Path("sjablonen/sub/f.hsj")},
      {"sjablonen/e.hlnk", std::string("sub/f.hsj\0/etc/passwd", 21), Path("sjablonen/sub/f.hsj")},
      {"sjablonen/g.lnk", ShellLinkBytes("C:\\Rapporten\\f.hsj", u"sub\\f.hsj"),
       Path("sjablonen/sub/f.hsj")},
      {"sjablonen/h.lnk", ShellLinkBytes("C:\\Rapporten\\weg.hsj", u""), ""},
      {"sjablonen/i.lnk", "geen snelkoppeling", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveShortcut(Write(c.name, c.bytes)), c.target) << c.name;
  }
  EXPECT_EQ(ResolveShortcut(Path("sjablonen/weg.hlnk")), "");

  // A link that cannot be followed here says why in the log.
  DebugModus = true;
  log_.lines.clear();
  ResolveShortcut(Path("sjablonen/h.lnk"));
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(log_.lines[0],
            "Snelkoppeling " + Path("sjablonen/h.lnk") +
                " wijst naar C:\\Rapporten\\weg.hsj, dat op dit systeem niet bestaat");
}

TEST(FilePaths, StamboomPathLength) {
  // A file name of 20 characters, extension included.
  const std::string name = "abcdefghijklmno.hrdf";
  ASSERT_EQ(name.size(), 20u);
  auto path_of_length = [&](size_t length) {
    // The two separators and the name take 22 characters, so length 219 leaves 197 for the folder.
    // A length under 22 would wrap around, as size_t has no negative values.
    std::string folder = "/" + std::string(length - name.size() - 2, 'm') + "/";
    return folder + name;
  };
  EXPECT_EQ(path_of_length(219).size(), 219u);
  // 219 characters is the longest path accepted.
  EXPECT_TRUE(IsStamboomPathLengthOk(path_of_length(219)));
  EXPECT_FALSE(IsStamboomPathLengthOk(path_of_length(220)));
  // The extension given does not matter: ".hrdf" is measured.
  EXPECT_TRUE(IsStamboomPathLengthOk("/home/jan/familie.hrd"));
}

TEST_F(FileUtils, TempFolderWithoutTrailingSeparator) {
  const char* was = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards was only tells
  // whether the variable existed.
  const std::string saved = was ? was : "";
  ::setenv("TMPDIR", (root_ + "/").c_str(), 1);
  EXPECT_EQ(GetTempFolder(), root_);
  // An unset variable and an empty one are not the same, so an unset one is removed again.
  if (was) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

}  // namespace
