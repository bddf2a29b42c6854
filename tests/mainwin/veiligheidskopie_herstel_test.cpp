// The restore of backup archives: the plan that checks every entry before
// anything is written, the extraction, and the free-space rules.
#include "mainwin/veiligheidskopie_herstel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/file_utils.h"
#include "fixtures/temp_dir.h"
#include "platform/file_io.h"
#include "platform/file_io_observer.h"

namespace fs = std::filesystem;

namespace {

// One member of a test archive. With link set, inhoud is the path the link points to, because a
// zip keeps a symbolic link as an entry whose data is its target.
struct Entry {
  std::string naam;
  std::string inhoud;
  bool link = false;
};

// Writes an archive with these entries, in this order.
void MaakZip(const std::string& pad, const std::vector<Entry>& entries) {
  // The ASSERT macros below return from this helper only: a failure is recorded, but the calling
  // test still runs on with whatever archive is there.
  int code = 0;
  // ZIP_TRUNCATE ignores an archive that already exists at this path, so a test can call this
  // repeatedly for one file name and find only the latest entries in it.
  zip_t* z = zip_open(pad.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const Entry& e : entries) {
    // The final 0 leaves the buffer with the caller. libzip reads the bytes during zip_close, so
    // the strings in entries must stay alive and unchanged until then.
    zip_source_t* bron = zip_source_buffer(z, e.inhoud.data(), e.inhoud.size(), 0);
    const zip_int64_t i = zip_file_add(z, e.naam.c_str(), bron, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0) << e.naam;
    if (e.link) {
      // For a Unix entry the file mode sits in the upper 16 bits of the attributes. S_IFLNK | 0777
      // is 0xA1FF, which shifted gives 0xA1FF0000; without the shift the entry would read as an
      // ordinary file.
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
  }
  // The archive is written to disk here; up to this call the entries exist in libzip's memory
  // only.
  ASSERT_EQ(zip_close(z), 0);
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file below a folder, relative to it.
std::vector<std::string> Bestanden(const fs::path& map) {
  // Folders are left out of the result, so an empty folder that a refused restore leaves behind
  // does not count as something written. A link to no file is listed under its own name.
  std::vector<std::string> r;
  std::error_code ec;
  // A folder that does not exist sets ec in the constructor and ends the loop at once. The tests
  // rely on this: an empty list also stands for a target that was never made.
  for (auto it = fs::recursive_directory_iterator(map, ec); !ec && it != fs::end(it); ++it) {
    if (!it->is_directory()) r.push_back(fs::relative(it->path(), map).string());
  }
  // The order of a directory listing is unspecified; sorting makes it comparable, so the expected
  // lists must be in sorted order too.
  std::sort(r.begin(), r.end());
  return r;
}

// Each test gets its own temporary folder, with the archive at the top and the targets under doel.
// The tree goes to Nieuw.hrdf while the archives call it Fam or otherwise, so a restore that kept
// the archived name would show up.
class Herstel : public ::testing::Test {
 protected:
  // Plans and runs the restore of the entries, as the window does.
  bool Zet(const std::vector<Entry>& entries, bool boom, bool materiaal, std::string& fout) {
    // Repeated calls in one test reuse this path, and each replaces the archive of the call
    // before. What an earlier call restored under doel stays, unless the test clears it.
    const std::string archief = map_.File("kopie.hrx");
    MaakZip(archief, entries);
    std::vector<ZipItem> items;
    if (!LeesZipItems(archief, items, fout)) return false;
    plan_ = MaakHerstelPlan(items, fs::file_size(archief), BoomPad(), MatMap(), boom, materiaal);
    // A refused plan carries its reason in its own field. Returning here means the writing step is
    // never reached, and that is what keeps a refused archive from leaving files behind.
    if (!plan_.fout.empty()) {
      fout = plan_.fout;
      return false;
    }
    // True does not mean that fout is empty: a restore that got its first file in place but missed
    // something later returns true with a report in fout.
    return VoerHerstelUit(archief, plan_, nullptr, fout);
  }
  // The folder of this file does not exist at the start of a test; the restore makes it, or the
  // test does when it needs an earlier tree there.
  std::string BoomPad() const { return map_.File("doel/Stambomen/Nieuw.hrdf"); }
  std::string MatMap() const { return map_.File("doel/Materiaal"); }

  fixtures::TempDir map_;
  // Kept after Zet returns, so that a test can also look at what the plan decided.
  HerstelPlan plan_;
};

// Where an entry is the reason for refusal, a good tree comes first, so it is the second entry
// that must stop the whole restore. The message repeats the name as the archive spells it,
// backslashes and all. The expected texts are in a one-byte encoding, in which \xE9 is an e with
// an acute accent.
TEST_F(Herstel, HostileArchivesAreRefusedWithNothingWritten) {
  struct Geval {
    const char* wat;
    std::vector<Entry> entries;
    const char* melding;
  } gevallen[] = {
      {"parent folder",
       {{"home/u/Fam.hrdf", "boom"}, {"../x", "kwaad"}},
       "De veiligheidskopie bevat een ongeldig bestand: ../x"},
      {"parent folder inside",
       {{"home/u/Fam.hrdf", "boom"}, {"home/u/Materiaal/../../../x", "kwaad"}},
       "De veiligheidskopie bevat een ongeldig bestand: home/u/Materiaal/../../../x"},
      {"absolute path",
       {{"home/u/Fam.hrdf", "boom"}, {"/etc/x", "kwaad"}},
       "De veiligheidskopie bevat een ongeldig bestand: /etc/x"},
      {"drive letter",
       {{"home/u/Fam.hrdf", "boom"}, {"C:\\x", "kwaad"}},
       "De veiligheidskopie bevat een ongeldig bestand: C:\\x"},
      {"backslashes with parent",
       {{"home\\u\\Fam.hrdf", "boom"}, {"Materiaal\\..\\..\\x", "kwaad"}},
       "De veiligheidskopie bevat een ongeldig bestand: Materiaal\\..\\..\\x"},
      {"symbolic link",
       {{"home/u/Fam.hrdf", "boom"}, {"home/u/Materiaal/l", "/etc/passwd", true}},
       "De veiligheidskopie bevat een ongeldig bestand: home/u/Materiaal/l"},
      {"two trees",
       {{"home/u/Fam.hrdf", "boom"}, {"home/v/Ander.hrdf", "boom2"}},
       "De veiligheidskopie bevat meer dan \xE9\xE9n stamboom."},
      {"no tree",
       {{"home/u/Materiaal/a.jpg", "beeld"}},
       "De veiligheidskopie bevat geen stamboom."},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    std::string fout;
    // Tree and material are both asked for, so no entry can escape the check by belonging to a
    // part that was not chosen.
    EXPECT_FALSE(Zet(g.entries, true, true, fout));
    EXPECT_EQ(fout, g.melding);
    // Nothing anywhere but the archive itself.
    EXPECT_EQ(Bestanden(map_.Path()), std::vector<std::string>{"kopie.hrx"});
  }
}

TEST_F(Herstel, ASizeFieldLargerThanTheArchiveIsRefused) {
  const std::string archief = map_.File("kopie.hrx");
  MaakZip(archief, {{"home/u/Fam.hrdf", "boom"}});
  // Make the compressed size of the central directory entry a lie.
  std::string bytes = Lees(archief);
  // These four bytes open a central directory header. The archive has one entry whose data is just
  // "boom", so the first match is the right one. The explicit length 4 fixes how many bytes are
  // searched for.
  const size_t cd = bytes.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(cd, std::string::npos);
  // The compressed size is a little-endian field of four bytes at offset 20 of the header. FF FF
  // FF 00 makes it 0x00FFFFFF, or 16777215 bytes, in an archive of a few hundred at most.
  bytes[cd + 20] = '\xFF';
  bytes[cd + 21] = '\xFF';
  bytes[cd + 22] = '\xFF';
  bytes[cd + 23] = '\x00';
  // The temporary stream is flushed and closed at the end of this statement, so the reader below
  // sees the complete changed file.
  std::ofstream(archief, std::ios::binary | std::ios::trunc) << bytes;
  std::vector<ZipItem> items;
  std::string fout;
  // Reading, planning or extracting may each be the step that refuses; the test only demands that
  // one of them does. The || below keeps a refused plan from being run.
  bool geweigerd = !LeesZipItems(archief, items, fout);
  if (!geweigerd) {
    plan_ = MaakHerstelPlan(items, fs::file_size(archief), BoomPad(), MatMap(), true, true);
    geweigerd = !plan_.fout.empty() || !VoerHerstelUit(archief, plan_, nullptr, fout);
  }
  EXPECT_TRUE(geweigerd);
  EXPECT_TRUE(Bestanden(map_.File("doel")).empty());
}

// The tree and its log take the name that was asked for, each keeping its own extension. Material
// keeps its folders below the archive's material root: home/u/Materiaal/b/c/2.jpg without
// home/u/Materiaal/ is b/c/2.jpg, which is then put under MatMap().
TEST_F(Herstel, ACurrentBackupLandsWhereItWasAsked) {
  std::string fout;
  ASSERT_TRUE(Zet({{"home/u/Stambomen/Fam.hrdf", "boom"},
                   {"home/u/Stambomen/Fam.log", "log"},
                   {"home/u/Materiaal/a/1.jpg", "een"},
                   {"home/u/Materiaal/b/c/2.jpg", "twee"}},
                  true, true, fout))
      << fout;
  EXPECT_FALSE(plan_.oudeTabellen);
  // The name inside the archive, without its folders; the name on disk comes from BoomPad()
  // instead.
  EXPECT_EQ(plan_.boomBestand, "Fam.hrdf");
  EXPECT_EQ(plan_.materiaalWortel, "home/u/Materiaal/");
  EXPECT_EQ(Bestanden(map_.File("doel")),
            (std::vector<std::string>{"Materiaal/a/1.jpg", "Materiaal/b/c/2.jpg",
                                      "Stambomen/Nieuw.hrdf", "Stambomen/Nieuw.log"}));
  EXPECT_EQ(Lees(BoomPad()), "boom");
  EXPECT_EQ(Lees(MatMap() + "/b/c/2.jpg"), "twee");
  // Plain user permissions, whatever the archive kept.
  EXPECT_EQ(fs::status(BoomPad()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(Herstel, OnlyTheChosenPartIsWritten) {
  std::string fout;
  ASSERT_TRUE(
      Zet({{"home/u/Fam.hrdf", "boom"}, {"home/u/Materiaal/x.jpg", "x"}}, false, true, fout));
  // The archive does hold a tree, but it was not asked for, so neither Nieuw.hrdf nor its folder's
  // contents may appear.
  EXPECT_EQ(Bestanden(map_.File("doel")), std::vector<std::string>{"Materiaal/x.jpg"});
  // Only material in an archive without a tree is fine.
  ASSERT_TRUE(Zet({{"m/one.jpg", "1"}}, false, true, fout));
}

TEST_F(Herstel, AnOldBackupPutsItsTablesInTheSubfolder) {
  std::string fout;
  ASSERT_TRUE(Zet({{"STAMBOMEN\\OUD.HRD", "oud"},
                   {"STAMBOMEN\\OUD.LOG", "log"},
                   {"STAMBOMEN\\GENEALOGIE\\OUD.DAT", "tabel"},
                   {"STAMBOMEN\\genealogie\\OUD.IDX", "index"}},
                  true, false, fout))
      << fout;
  EXPECT_TRUE(plan_.oudeTabellen);
  EXPECT_EQ(
      Bestanden(map_.File("doel")),
      (std::vector<std::string>{"Stambomen/Genealogie/OUD.DAT", "Stambomen/Genealogie/OUD.IDX",
                                "Stambomen/Nieuw.hrdf", "Stambomen/Nieuw.log"}));
}

TEST_F(Herstel, AnExistingFileIsReplacedOnlyWhenComplete) {
  std::string fout;
  fs::create_directories(fs::path(BoomPad()).parent_path());
  std::ofstream(BoomPad()) << "vorige";
  // The rename is the step that puts the finished content in place, so failing it tests the last
  // moment at which the earlier file can still be kept.
  platform::InjectFault(platform::FaultOp::Rename, "Nieuw.hrdf");
  EXPECT_FALSE(Zet({{"a/Fam.hrdf", "boom"}}, true, false, fout));
  // The fault is set outside the fixture, which does not reset it, so the test has to clear it
  // before going on.
  platform::ClearFaults();
  EXPECT_EQ(Lees(BoomPad()), "vorige");
  // One name in the list means that the temporary file beside the tree was removed as well.
  EXPECT_EQ(Bestanden(fs::path(BoomPad()).parent_path()), std::vector<std::string>{"Nieuw.hrdf"});
}

// Once the tree file is in place nothing is undone: a failure of the log or
// of a folder's flush after it leaves the restored tree, and the result says
// so and names what did not follow. A failure before the tree is a failure,
// and the earlier tree stays.
TEST_F(Herstel, WhatFailsAfterTheTreeIsInPlaceIsNamedAndTheTreeStays) {
  // The counting run and all cases restore these same entries; the flush number found in the first
  // is only valid for the others because of that.
  const std::vector<Entry> entries = {{"home/u/Stambomen/Fam.hrdf", "boom"},
                                      {"home/u/Stambomen/Fam.log", "log"}};
  const std::string map = fs::path(BoomPad()).parent_path().string();
  const std::string log = map + "/Nieuw.log";
  // The flushes that name the tree's folder, up to the folder's own.
  int mapFlush = 0;
  {
    // A run without faults, to learn which flush to fail. A fault is aimed at the n-th match of a
    // path part, and files inside the folder have its path in theirs. With one flush each for the
    // tree and the log, the folder's own would be the third.
    std::string fout;
    platform::StartFileRecord();
    ASSERT_TRUE(Zet(entries, true, false, fout)) << fout;
    const auto r = platform::StopFileRecord();
    for (const auto& e : r) {
      if ((e.step != platform::FileStep::Flush && e.step != platform::FileStep::FolderFlush) ||
          e.path.find(map) == std::string::npos) {
        continue;
      }
      ++mapFlush;
      // Counting stops at the folder's own flush, that one included, so mapFlush is exactly the
      // number to hand to InjectFault.
      if (e.step == platform::FileStep::FolderFlush && e.path == map) break;
    }
  }
  const std::string teruggezet = "De stamboom is teruggezet: " + BoomPad();
  const std::string logNiet = "Niet teruggezet: " + log + " (Invoer-/uitvoerfout)";
  const std::string mapNiet =
      "Niet vast op de schijf (na een stroomstoring kan de vorige versie terugkomen): " + map +
      " (Invoer-/uitvoerfout)";
  // A fault (op, part of a path, which match) and its outcome. boomTerug is both the expected
  // return value and whether the new tree is on disk. Writes and flushes name the temporary file
  // ending in .~herstel, the rename names the final file.
  struct Geval {
    const char* wat;
    platform::FaultOp op;
    std::string deel;
    int n;
    bool boomTerug;
    std::string log;  // the log afterwards
    std::vector<std::string> melding;
  } gevallen[] = {
      {"the log's flush",
       platform::FaultOp::Flush,
       "Nieuw.log.~herstel",
       1,
       true,
       "vorige log",
       {teruggezet, logNiet}},
      {"the log's write",
       platform::FaultOp::Write,
       "Nieuw.log.~herstel",
       1,
       true,
       "vorige log",
       {teruggezet, logNiet}},
      {"the log's rename",
       platform::FaultOp::Rename,
       "Nieuw.log",
       1,
       true,
       "vorige log",
       {teruggezet, logNiet}},
      {"the folder's flush",
       platform::FaultOp::Flush,
       map,
       mapFlush,
       true,
       "log",
       {teruggezet, "Teruggezet: " + log, mapNiet}},
      {"the tree's flush",
       platform::FaultOp::Flush,
       "Nieuw.hrdf.~herstel",
       1,
       false,
       "vorige log",
       {"Het terugzetten van de veiligheidskopie is mislukt: " + BoomPad() +
            " (Invoer-/uitvoerfout)",
        "Er is niets vervangen."}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // Every case starts from the same earlier files, since the case before may have replaced
    // either one. They are written before the fault is set, so that it can only strike the
    // restore.
    std::ofstream(BoomPad(), std::ios::trunc) << "vorige";
    std::ofstream(log, std::ios::trunc) << "vorige log";
    platform::InjectFault(g.op, g.deel, g.n);
    std::string fout;
    EXPECT_EQ(Zet(entries, true, false, fout), g.boomTerug);
    platform::ClearFaults();
    std::string verwacht;
    // The lines are joined with \r\n between them and none at the end: two lines a and b give
    // a\r\nb.
    for (const std::string& regel : g.melding) verwacht += (verwacht.empty() ? "" : "\r\n") + regel;
    EXPECT_EQ(fout, verwacht);
    EXPECT_EQ(Lees(BoomPad()), g.boomTerug ? "boom" : "vorige");
    EXPECT_EQ(Lees(log), g.log);
    // Whatever failed, the temporary files are gone and only the two final names remain.
    EXPECT_EQ(Bestanden(map), (std::vector<std::string>{"Nieuw.hrdf", "Nieuw.log"}));
  }
}

// Without a tree the first material file in place cannot be undone either:
// what fails after it is named, never reported as a restore that failed.
TEST_F(Herstel, AMaterialRestoreNamesWhatFailedOnceAFileIsInPlace) {
  // The order matters: a/1.jpg is put in place before b/2.jpg, so a fault on the first means
  // nothing was replaced, and a fault on the second comes after the point of no return.
  const std::vector<Entry> entries = {{"m/a/1.jpg", "1"}, {"m/b/2.jpg", "2"}};
  const std::string teruggezet = "Het materiaal is teruggezet: " + MatMap();
  const std::string reden = " (Invoer-/uitvoerfout)";
  struct Geval {
    const char* wat;
    platform::FaultOp op;
    std::string deel;
    // Which match fails. For Materiaal/b it is 2, because the temporary file of 2.jpg lies in that
    // folder and its flush matches first; the second match is the folder itself.
    int n;
    bool gelukt;
    std::vector<std::string> bestanden;
    std::vector<std::string> melding;
  } gevallen[] = {
      {"the first file's flush",
       platform::FaultOp::Flush,
       "1.jpg.~herstel",
       1,
       false,
       {},
       {"Het terugzetten van de veiligheidskopie is mislukt: " + MatMap() + "/a/1.jpg" + reden,
        "Er is niets vervangen."}},
      {"the second file's write",
       platform::FaultOp::Write,
       "2.jpg.~herstel",
       1,
       true,
       {"a/1.jpg"},
       {teruggezet + " (1 bestand)", "Niet teruggezet: " + MatMap() + "/b/2.jpg" + reden}},
      {"its folder's flush",
       platform::FaultOp::Flush,
       "Materiaal/b",
       2,
       true,
       {"a/1.jpg", "b/2.jpg"},
       {teruggezet + " (2 bestanden)",
        "Niet vast op de schijf (na een stroomstoring kan de vorige versie terugkomen): " +
            MatMap() + "/b" + reden}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // Each case begins without a material folder. The first case then expects an empty list, which
    // Bestanden also gives when the folder is missing.
    fs::remove_all(MatMap());
    platform::InjectFault(g.op, g.deel, g.n);
    std::string fout;
    EXPECT_EQ(Zet(entries, false, true, fout), g.gelukt);
    platform::ClearFaults();
    std::string verwacht;
    for (const std::string& regel : g.melding) verwacht += (verwacht.empty() ? "" : "\r\n") + regel;
    EXPECT_EQ(fout, verwacht);
    EXPECT_EQ(Bestanden(MatMap()), g.bestanden);
  }
}

// A tree file that is a symbolic link to no file: nothing is written, and
// the message says why.
TEST_F(Herstel, ATreeLinkToNoFileIsRefusedInWords) {
  fs::create_directories(fs::path(BoomPad()).parent_path());
  const std::string weg = map_.File("sync/Weg.hrdf");
  fs::create_symlink(weg, BoomPad());
  std::string fout;
  EXPECT_FALSE(Zet({{"a/Fam.hrdf", "boom"}, {"a/Fam.log", "log"}}, true, false, fout));
  EXPECT_EQ(fout, "Kan niet schrijven naar " + BoomPad() +
                      ": het is een symbolische koppeling naar " + weg +
                      ", en daar staat geen bestand om te vervangen.");
  // The link must still be a link: putting a file in place by rename would have replaced it.
  EXPECT_TRUE(fs::is_symlink(BoomPad()));
  EXPECT_FALSE(fs::exists(weg));
  // The one name listed is the link itself, so the log was not written either.
  EXPECT_EQ(Bestanden(fs::path(BoomPad()).parent_path()), std::vector<std::string>{"Nieuw.hrdf"});
}

// The link leads to a second temporary folder outside the target. The restore as a whole must
// fail, although m/b/2.jpg has nothing to do with the link, and the outside folder must stay
// empty.
TEST_F(Herstel, AFolderLinkInTheTargetIsNotFollowed) {
  fixtures::TempDir buiten;
  fs::create_directories(MatMap());
  fs::create_directory_symlink(buiten.Path(), MatMap() + "/a");
  std::string fout;
  EXPECT_FALSE(Zet({{"m/a/1.jpg", "1"}, {"m/b/2.jpg", "2"}}, false, true, fout));
  EXPECT_TRUE(Bestanden(buiten.Path()).empty());
}

// The search goes in archive order, ignores the case of the extension and returns the name without
// folders: Fam.log is passed over, and Fam.HRDF wins from the later x.hrd.
TEST_F(Herstel, FindsTheFirstTree) {
  const std::string archief = map_.File("kopie.hrx");
  MaakZip(archief, {{"a/Fam.log", "l"}, {"a/Fam.HRDF", "b"}, {"b/x.hrd", "c"}});
  EXPECT_EQ(FindStamboomInZip(archief), "Fam.HRDF");
  MaakZip(archief, {{"a/x.jpg", "l"}});
  EXPECT_EQ(FindStamboomInZip(archief), "");
  // An archive that does not exist gives the same empty answer as one without a tree, so a caller
  // cannot tell the two apart by it.
  EXPECT_EQ(FindStamboomInZip(map_.File("geen.hrx")), "");
}

// The arguments are the free space, the space needed and the path. Fitting is not enough: 6 MiB
// free for 4 MiB is an error that asks for 8, and 3 MiB free for 1 MiB is a question that names 5.
// Exactly 5 MiB for 1 MiB is already good.
TEST(Ruimte, TheThresholdsOfRestoreAndNewTree) {
  constexpr int64_t MiB = 1048576;
  RuimteOordeel o = BeoordeelHerstelRuimte(3 * MiB, 1 * MiB, "/data");
  EXPECT_EQ(o.soort, RuimteOordeel::Vraag);
  EXPECT_NE(o.tekst.find("minimaal 5 Mb"), std::string::npos) << o.tekst;
  o = BeoordeelHerstelRuimte(6 * MiB, 4 * MiB, "/data");
  EXPECT_EQ(o.soort, RuimteOordeel::Fout);
  EXPECT_EQ(o.tekst,
            "Er is onvoldoende ruimte om de veiligheidskopie terug te zetten. Maak ruimte op deze "
            "schijf of open de veiligheidskopie op een schijf met minimaal 8 Mb beschikbare "
            "ruimte.");
  // -1 stands for free space that could not be determined. A restore then asks the user, while a
  // new tree, below, simply goes ahead.
  EXPECT_EQ(BeoordeelHerstelRuimte(-1, 1 * MiB, "/data").soort, RuimteOordeel::Vraag);
  EXPECT_EQ(BeoordeelHerstelRuimte(10 * MiB, 1 * MiB, "/data").soort, RuimteOordeel::Goed);
  EXPECT_EQ(BeoordeelHerstelRuimte(5 * MiB, 1 * MiB, "/data").soort, RuimteOordeel::Goed);

  // 5242880 is 5 * 1048576, the limit itself, and passes; one byte less is an error.
  EXPECT_EQ(BeoordeelNieuweBoomRuimte(5242880).soort, RuimteOordeel::Goed);
  EXPECT_EQ(BeoordeelNieuweBoomRuimte(-1).soort, RuimteOordeel::Goed);
  o = BeoordeelNieuweBoomRuimte(5242879);
  EXPECT_EQ(o.soort, RuimteOordeel::Fout);
  EXPECT_EQ(o.tekst,
            "Er is onvoldoende ruimte om een nieuwe stamboom te maken. Maak ruimte op de schijf of "
            "maak de nieuwe stamboom op een schijf met minimaal 5 Mb beschikbare ruimte.");
}

// An injected value replaces the real answer of GetDiskFree until it is cleared, and -1 is passed
// on as it is. It must be cleared, or later tests would go on seeing it.
TEST(Ruimte, TheSeamAnswersForEveryPath) {
  platform::InjectDiskFree(5242880);
  EXPECT_EQ(GetDiskFree("/tmp"), 5242880);
  platform::InjectDiskFree(-1);
  EXPECT_EQ(GetDiskFree("/tmp"), -1);
  platform::ClearDiskFree();
  EXPECT_GT(GetDiskFree("/tmp"), 0);
  EXPECT_TRUE(OpZelfdeBestandssysteem("/tmp", "/tmp/."));
}

}  // namespace
