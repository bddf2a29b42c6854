// Opening files by kind, the recent-files list, the person shown first and
// the choices of start-up.
#include "mainwin/bestand_openen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "mainwin/extra_commandos.h"
#include "settings/configuratie.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, since an output stream does not. An existing file is
// overwritten. The temporary stream closes at the end of the statement, so the content is written
// before the caller goes on.
void Maak(const std::string& pad, const std::string& inhoud = "x") {
  fs::create_directories(fs::path(pad).parent_path());
  std::ofstream(pad, std::ios::binary) << inhoud;
}

// The extension decides in any letter case, but only for a file that is there: "weg.hrdf" has a
// tree's extension and still gives BestaatNiet. Dots in a folder name do not count, so
// "punt.in.map/x" has no extension.
TEST(OpenDispatch, GoesByExtensionAfterTheChecks) {
  fixtures::TempDir map;
  struct Geval {
    const char* naam;
    bool maken;
    OpenSoort soort;
  } gevallen[] = {
      {"weg.hrdf", false, OpenSoort::BestaatNiet},
      {"Overzicht.HTML", true, OpenSoort::Voorbeeld},
      {"a.htm", true, OpenSoort::Voorbeeld},
      {"a.sHtm", true, OpenSoort::Voorbeeld},
      {"a.shtml", true, OpenSoort::Voorbeeld},
      {"notities.txt", true, OpenSoort::Onbekend},
      {"zonder_extensie", true, OpenSoort::Onbekend},
      {"export.GED", true, OpenSoort::Gedcom},
      {"Fam.hrd", true, OpenSoort::Stamboom},
      {"Fam.HRDF", true, OpenSoort::Stamboom},
      {"Fam_202401011200.hrx", true, OpenSoort::Veiligheidskopie},
      {"punt.in.map/x", true, OpenSoort::Onbekend},
  };
  for (const Geval& g : gevallen) {
    const std::string pad = map.File(g.naam);
    if (g.maken) Maak(pad);
    EXPECT_EQ(KiesOpenSoort(pad), g.soort) << g.naam;
  }
  // A folder is no file to open.
  fs::create_directories(map.File("map.hrdf"));
  EXPECT_EQ(KiesOpenSoort(map.File("map.hrdf")), OpenSoort::BestaatNiet);
  // A name too long for the tree's work files.
  const std::string lang = map.File(std::string(240, 'a') + ".hrdf");
  // The name is 240 + 5 = 245 characters, which many file systems accept. Where one does not, the
  // file is not made and the check is skipped, as the answer would then be about a missing file.
  Maak(lang);
  if (fs::exists(lang)) {
    EXPECT_EQ(KiesOpenSoort(lang), OpenSoort::PadTeLang);
  }
}

// The plan holds a target path and an error text, and an empty error text means that the rename
// can go ahead. The target is the old path with an "f" added.
TEST(OpenDispatch, OldTreeIsRenamedOnlyWithoutANewOneBesideIt) {
  fixtures::TempDir map;
  Maak(map.File("Alleen.hrd"));
  HrdHernoeming h = PlanHrdHernoeming(map.File("Alleen.hrd"));
  EXPECT_EQ(h.doel, map.File("Alleen.hrdf"));
  EXPECT_TRUE(h.fout.empty());

  Maak(map.File("Beide.hrd"));
  Maak(map.File("Beide.hrdf"));
  h = PlanHrdHernoeming(map.File("Beide.hrd"));
  // The message names both files without their folder. Its accented letters are single bytes, not
  // UTF-8, so an expected text typed in a UTF-8 source would not match.
  EXPECT_EQ(h.fout,
            "Helmrod kan het bestand Beide.hrd niet hernoemen in Beide.hrdf, omdat het "
            "laatstgenoemde bestand al aanwezig is.\r\n\r\nHernoem \xE9\xE9n van de beide "
            "bestanden en probeer het dan opnieuw.");
}

// Starts each test from a zeroed settings record, in which every entry has an empty path and
// person id 0. Index 0 is the most recent file and index 9 the oldest.
class RecenteBestanden : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(&rec_, 0, sizeof(rec_)); }
  std::string Pad(int i) const { return rec_.Voorkeur.RecenteBestanden[i].Pad.Pad(); }
  uint32_t Id(int i) const { return rec_.Voorkeur.RecenteBestanden[i].PersoonId(); }
  CONFIGURATIE_REC rec_;
};

TEST_F(RecenteBestanden, MovesInsertsAndDropsTheOldest) {
  // ZetLaatstePersoon writes to the entry at the head, so it has to follow the add of its own
  // file. File i thus gets person 100 + i, which lets the checks below see whether an id moves
  // along with its path.
  for (int i = 1; i <= 10; ++i) {
    AddRecentBestand(rec_, "/b/" + std::to_string(i) + ".hrdf");
    ZetLaatstePersoon(rec_, static_cast<uint32_t>(100 + i));
  }
  EXPECT_EQ(Pad(0), "/b/10.hrdf");
  EXPECT_EQ(Pad(9), "/b/1.hrdf");

  // The first again: nothing changes.
  AddRecentBestand(rec_, "/b/10.hrdf");
  EXPECT_EQ(Pad(0), "/b/10.hrdf");
  EXPECT_EQ(Id(0), 110u);
  EXPECT_EQ(Pad(1), "/b/9.hrdf");

  // One further down moves to the head with its person; those above it
  // move one place down.
  AddRecentBestand(rec_, "/b/5.hrdf");
  EXPECT_EQ(Pad(0), "/b/5.hrdf");
  EXPECT_EQ(Id(0), 105u);
  EXPECT_EQ(Pad(1), "/b/10.hrdf");
  EXPECT_EQ(Id(1), 110u);
  // File 5 stood at index 5. Files 10 to 6 moved from 0-4 to 1-5 and filled the gap, so file 4 and
  // those below it keep their places.
  EXPECT_EQ(Pad(6), "/b/4.hrdf");

  // Letter case counts, as the file system names files.
  AddRecentBestand(rec_, "/B/5.hrdf");
  EXPECT_EQ(Pad(0), "/B/5.hrdf");
  // A new entry starts without a person; the 105 stays with "/b/5.hrdf", now one place down.
  EXPECT_EQ(Id(0), 0u);
  EXPECT_EQ(Pad(1), "/b/5.hrdf");

  // The eleventh different tree dropped the oldest.
  std::set<std::string> paden;
  // Ten different paths in ten places show that no move left a file in the list twice.
  for (int i = 0; i < 10; ++i) paden.insert(Pad(i));
  EXPECT_EQ(paden.size(), 10u);
  EXPECT_FALSE(paden.count("/b/1.hrdf"));
}

TEST_F(RecenteBestanden, LongPathAndUnalignedPersonId) {
  // The slash and 253 letters make 254 characters. The id has four different bytes, so that their
  // order in the record can be told apart.
  const std::string lang = "/" + std::string(253, 'p');  // the most an entry holds
  AddRecentBestand(rec_, lang);
  ZetLaatstePersoon(rec_, 0x01020304);
  EXPECT_EQ(Pad(0), lang);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&rec_.Voorkeur.RecenteBestanden[0]);
  // Even with the longest path, byte 254 stays zero and the id fills bytes 255 to 258. This layout
  // goes to the settings file as it is, so moving a field would change how stored files are read.
  EXPECT_EQ(bytes[254], 0);
  EXPECT_EQ(bytes[255], 0x04);  // little-endian at the unaligned byte 255
  EXPECT_EQ(bytes[258], 0x01);
  // One byte more would be kept cut, as another file: the list stays.
  AddRecentBestand(rec_, lang + "p");
  EXPECT_EQ(Pad(0), lang);
  EXPECT_EQ(Pad(1), "");
  // The same long path again is recognised.
  AddRecentBestand(rec_, lang);
  // Had the path been taken as a new file, the head entry would have had id 0.
  EXPECT_EQ(Id(0), 0x01020304u);
}

TEST_F(RecenteBestanden, PersonIdSurvivesTheSettingsFile) {
  fixtures::TempDir map;
  AddRecentBestand(rec_, "/t/Fam.hrdf");
  ZetLaatstePersoon(rec_, 4711);
  SchrijfConfiguratie(rec_, map.File("h.cfg"));
  std::string bytes;
  std::ifstream in(map.File("h.cfg"), std::ios::binary);
  // Stream iterators copy every byte, including the zeros and white space that fill much of the
  // record.
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  // Checked before the copy below, which reads a whole record from behind the header and would run
  // past the end of a shorter file.
  ASSERT_EQ(bytes.size(), kConfigBestandGrootte);
  CONFIGURATIE_REC terug;
  std::memcpy(&terug, bytes.data() + kConfigHeaderGrootte, sizeof(terug));
  EXPECT_EQ(terug.Voorkeur.RecenteBestanden[0].Pad.Pad(), "/t/Fam.hrdf");
  EXPECT_EQ(terug.Voorkeur.RecenteBestanden[0].PersoonId(), 4711u);
}

// The remembered person is tried first, then the tree's last person, and each is taken only if it
// still exists. The first of the list comes last.
TEST(StartPersoon, RememberedThenLastThenFirst) {
  const std::set<uint32_t> bestaan = {3, 7, 9};
  const auto bestaat = [&](uint32_t id) { return bestaan.count(id) > 0; };
  struct Geval {
    uint32_t recent, laatste, eerste, verwacht;
  } gevallen[] = {
      {7, 9, 3, 7},  // remembered person exists
      {8, 9, 3, 9},  // remembered person deleted: the tree's last person
      {8, 5, 3, 3},  // both gone: the first of the list
      {0, 0, 3, 3},  // nothing remembered
      {7, 9, 0, 0},  // a tree without persons
  };
  for (const Geval& g : gevallen) {
    // The first of the list needs the order: asked only when it is taken.
    int gevraagd = 0;
    const auto eerste = [&] {
      ++gevraagd;
      return g.eerste;
    };
    // The third argument is the number of persons; 5 merely stands for a tree that has some. With
    // 0 the answer is 0, even though 7 and 9 pass the existence check.
    EXPECT_EQ(KiesStartPersoon(g.recent, g.laatste, g.eerste != 0 ? 5 : 0, eerste, bestaat),
              g.verwacht)
        << g.recent << " " << g.laatste;
    // One call is expected only when the answer can have come from nowhere else: the row 8, 5, 3
    // gives 3 and one call, while 7, 9, 3 gives 7 and none.
    EXPECT_EQ(gevraagd, g.verwacht != 0 && g.verwacht == g.eerste && g.verwacht != g.recent &&
                                g.verwacht != g.laatste
                            ? 1
                            : 0)
        << g.recent << " " << g.laatste;
  }
}

// A backup's name always ends in ".hrx", so that the open command knows it.
TEST(BackupNaam, TheExtensionIsAddedUnlessTheNameHasIt) {
  // Only the end of the file name counts, in any letter case. Another extension is kept and
  // followed by the new one, and a ".hrx" in a folder name does not count.
  const std::pair<const char*, const char*> gevallen[] = {
      {"/k/Smit", "/k/Smit.hrx"},
      {"/k/Smit.HRX", "/k/Smit.HRX"},
      {"/k/Smit.hrdf", "/k/Smit.hrdf.hrx"},
      {"/k.hrx/Smit", "/k.hrx/Smit.hrx"},
      {"/k/Smit 2024.Hrx", "/k/Smit 2024.Hrx"},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(MetBackupExtensie(in), uit) << in;
}

// A file on the command line wins if it exists, otherwise the last file if that exists, otherwise
// nothing. Words starting with "--" are passed over. Two files on one line count as none, so the
// last file opens. Ctrl held down gives nothing at all, even with both files present.
TEST(StartBestand, CommandLineLastFileOrNothing) {
  const std::set<std::string> bestaan = {"/m/Fam.hrdf", "/m/Laatste.hrdf", "/m/met spatie.hrdf"};
  // Existence is answered from the set above, so the paths need not be on disk.
  const auto bestaat = [&](const std::string& p) { return bestaan.count(p) > 0; };
  struct Geval {
    const char* regel;
    bool ctrl;
    const char* laatste;
    const char* verwacht;  // null: nothing
  } gevallen[] = {
      {"/m/Fam.hrdf", false, "/m/Laatste.hrdf", "/m/Fam.hrdf"},
      {"/m/met spatie.hrdf", false, "", "/m/met spatie.hrdf"},
      {"\"/m/met spatie.hrdf\"", false, "/m/Laatste.hrdf", "/m/met spatie.hrdf"},
      {"\"/m/weg met spatie.hrdf\"", false, "/m/Laatste.hrdf", "/m/Laatste.hrdf"},
      {"\"/m/met spatie.hrdf\" --debug", false, "/m/Laatste.hrdf", "/m/met spatie.hrdf"},
      {"--match \"/m/met spatie.hrdf\"", false, "/m/Laatste.hrdf", "/m/met spatie.hrdf"},
      {"--debug /m/Fam.hrdf --slot", false, "/m/Laatste.hrdf", "/m/Fam.hrdf"},
      {"--match", false, "/m/Laatste.hrdf", "/m/Laatste.hrdf"},
      {"/m/Fam.hrdf \"/m/met spatie.hrdf\"", false, "/m/Laatste.hrdf", "/m/Laatste.hrdf"},
      {"--match \"/m/weg met spatie.hrdf\"", false, "", nullptr},
      {"/m/weg.hrdf", false, "", nullptr},
      {"/m/weg.hrdf", false, "/m/ook_weg.hrdf", nullptr},
      {"", false, "/m/Laatste.hrdf", "/m/Laatste.hrdf"},
      {"/m/Fam.hrdf", true, "/m/Laatste.hrdf", nullptr},
  };
  for (const Geval& g : gevallen) {
    const auto r = KiesStartBestand(g.regel, g.ctrl, g.laatste, bestaat);
    if (g.verwacht) {
      // Must stop the test, as reading an empty optional on the next line is undefined.
      ASSERT_TRUE(r.has_value()) << g.regel;
      EXPECT_EQ(*r, g.verwacht);
    } else {
      EXPECT_FALSE(r.has_value()) << g.regel;
    }
  }
}

// The answer is the lower-cased name, or "nederlands" when the value is empty, contains a slash,
// backslash or line break, or starts with two dots. The same holds for the text between the marks
// \x1E and \x1F, where nothing between them counts as empty.
TEST(Taal, OnlyOnePlainFileNameIsTaken) {
  struct Geval {
    const char* waarde;
    const char* taal;
  } gevallen[] = {
      {"English", "english"},
      {"", "nederlands"},
      {"../../etc/passwd", "nederlands"},
      {"en/gb", "nederlands"},
      {"en\\gb", "nederlands"},
      {"..", "nederlands"},
      {"en\ngb", "nederlands"},
      {"fran\xE7"
       "ais",
       "fran\xE7"
       "ais"},
      // A file named in another script, in the marked form the menu writes:
      // its letters kept, only A to Z lower-cased.
      {"\x1E\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\x1F",
       "\x1E\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\x1F"},
      {"\x1E\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC GR\x1F",
       "\x1E\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC gr\x1F"},
      {"\x1E..\xE6\x97\xA5\x1F", "nederlands"},
      {"\x1E\xE6\x97\xA5/\xE6\x9C\xAC\x1F", "nederlands"},
      {"\x1E\xE6\x97\xA5\n\xE6\x9C\xAC\x1F", "nederlands"},
      {"\x1E\x1F", "nederlands"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(TaalUitRegister(g.waarde), g.taal) << g.waarde;
}

// The removal goes by a fixed list of files, not by folder: Kwartierstaat.hsj and eigen.hsj lie in
// the same folders as listed names and must stay.
TEST(Verouderd, RemovesOnlyTheListedFilesInsideTheFolder) {
  fixtures::TempDir map;
  fixtures::TempDir buiten;
  const std::string basis = map.File("prog");
  Maak(basis + "/Helmrod sjablonen/Standaard Helmrod rapporten/Nageslacht.hsj");
  Maak(basis + "/Helmrod sjablonen/Standaard ZUV rapporten/Parenteel (ZUV).hsj");
  Maak(basis + "/Helmrod sjablonen/Standaard ZUV rapporten/eigen.hsj");
  Maak(basis + "/Helmrod sjablonen/Helmrod rapporten/Kwartierstaat.hsj");
  Maak(basis + "/Helmrod bestanden/categorie.dat");
  // Makes the file read-only, which must not keep it from being removed.
  fs::permissions(basis + "/Helmrod bestanden/categorie.dat", fs::perms::owner_read);
  // A link in place of a listed file is not followed.
  Maak(buiten.File("doel.hsj"));
  fs::create_symlink(buiten.File("doel.hsj"),
                     basis + "/Helmrod sjablonen/Helmrod rapporten/Voorgeslacht.hsj");

  VerwijderVerouderdeBestanden(basis);

  // The folder goes along with its only file, whereas the ZUV folder has to stay for eigen.hsj.
  EXPECT_FALSE(fs::exists(basis + "/Helmrod sjablonen/Standaard Helmrod rapporten"));
  EXPECT_FALSE(
      fs::exists(basis + "/Helmrod sjablonen/Standaard ZUV rapporten/Parenteel (ZUV).hsj"));
  EXPECT_TRUE(fs::exists(basis + "/Helmrod sjablonen/Standaard ZUV rapporten/eigen.hsj"));
  EXPECT_TRUE(fs::exists(basis + "/Helmrod sjablonen/Helmrod rapporten/Kwartierstaat.hsj"));
  EXPECT_FALSE(fs::exists(basis + "/Helmrod bestanden/categorie.dat"));
  EXPECT_TRUE(fs::exists(buiten.File("doel.hsj")));
}

// Merging moves: a file of the same name is replaced, files found only in the target stay,
// subfolders come along, and the source folder is gone once everything has been moved.
TEST(Taalmap, MergesIntoAnExistingFolderAndReplacesFiles) {
  fixtures::TempDir map;
  const std::string bron = map.File("prog/Helmrod bestanden/Language Helmrod");
  const std::string doel = map.File("sjablonen/Language Helmrod");
  Maak(bron + "/english.atr", "nieuw");
  Maak(bron + "/sub/x.atr", "sub");
  Maak(doel + "/english.atr", "oud");
  Maak(doel + "/deutsch.atr", "blijft");

  EXPECT_TRUE(VoegMapSamen(bron, doel));
  std::ifstream in(doel + "/english.atr");
  std::string tekst;
  in >> tekst;
  EXPECT_EQ(tekst, "nieuw");
  EXPECT_TRUE(fs::exists(doel + "/deutsch.atr"));
  EXPECT_TRUE(fs::exists(doel + "/sub/x.atr"));
  EXPECT_FALSE(fs::exists(bron));
}

TEST(Taalmap, AFailedMoveKeepsTheSourceForTheNextStart) {
  fixtures::TempDir map;
  const std::string bron = map.File("bron");
  const std::string doel = map.File("doel");
  Maak(bron + "/english.atr", "nieuw");
  // A folder of that name in the target cannot be replaced by a file.
  Maak(doel + "/english.atr/in_de_weg");
  // A failed move returns false and leaves the file in the source. Once the obstacle is removed,
  // the same call finishes the work, so it can be repeated without preparation.
  EXPECT_FALSE(VoegMapSamen(bron, doel));
  EXPECT_TRUE(fs::exists(bron + "/english.atr"));
  fs::remove_all(doel + "/english.atr");
  EXPECT_TRUE(VoegMapSamen(bron, doel));
  // A folder would also pass the plain existence check; this one shows that the file itself has
  // taken the place.
  EXPECT_TRUE(fs::is_regular_file(doel + "/english.atr"));
  EXPECT_TRUE(fs::exists(doel + "/english.atr"));
}

// The count returned is the number of files written. Here it is 2: english.atr differs from the
// old one and nederlands.atr is new, while leesmij.txt is no language file and deutsch.atr exists
// only in the target.
TEST(Taalmap, TheShippedLanguagesAreCopiedWhereTheMenuLooks) {
  fixtures::TempDir map;
  const std::string data = map.File("data");
  const std::string doel = map.File("sjablonen/Language Helmrod");
  const std::string taal = data + "/Helmrod sjablonen/Language Helmrod";
  Maak(taal + "/english.atr", "nieuw");
  Maak(taal + "/nederlands.atr", "_LANG(3)");
  Maak(taal + "/leesmij.txt", "geen taal");
  Maak(doel + "/english.atr", "oud");
  Maak(doel + "/deutsch.atr", "blijft");
  // Reads the file whole, as bytes. A missing file gives an empty text, so the comparisons below
  // fail on it without a separate check.
  const auto inhoud = [](const std::string& pad) {
    std::ifstream in(pad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  // A trailing separator on the template folder changes nothing.
  EXPECT_EQ(InstalleerTaalbestanden(data, map.File("sjablonen") + "/"), 2);
  EXPECT_EQ(inhoud(doel + "/english.atr"), "nieuw");
  EXPECT_EQ(inhoud(doel + "/nederlands.atr"), "_LANG(3)");
  EXPECT_EQ(inhoud(doel + "/deutsch.atr"), "blijft");
  EXPECT_FALSE(fs::exists(doel + "/leesmij.txt"));
  // Copied, not moved; the same bytes are not written again.
  EXPECT_EQ(inhoud(taal + "/english.atr"), "nieuw");
  // Everything in the target now equals the source, so the count is 0. The menu lists what lies in
  // the target, its own deutsch included, without extensions.
  EXPECT_EQ(InstalleerTaalbestanden(data, map.File("sjablonen")), 0);
  EXPECT_EQ(TaalMenuNamen(map.File("sjablonen")),
            (std::vector<std::string>{"deutsch", "english", "nederlands"}));

  // The template folder beside the program is where they come from.
  EXPECT_EQ(InstalleerTaalbestanden(data, data + "/Helmrod sjablonen/"), 0);
  // Without a template folder, or with nothing shipped, nothing is written.
  EXPECT_EQ(InstalleerTaalbestanden(data, ""), 0);
  // The source folder does not exist here, and the target folder must not be created for nothing
  // either.
  EXPECT_EQ(InstalleerTaalbestanden(map.File("leeg"), map.File("ander")), 0);
  EXPECT_FALSE(fs::exists(map.File("ander")));
}

}  // namespace
