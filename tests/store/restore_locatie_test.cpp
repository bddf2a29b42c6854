/*
 * Tests how a tree path and a material folder typed into a dialog become the paths handed back, a
 * refusal or a question. The RestoreLocatieRegels tests call the rules for layout, names, filter
 * and error texts directly, while the RestoreLocatieTest ones run RestoreBevestig on real files in
 * a temporary folder. There RestoreInvoer goes in and may be rewritten, RestoreUitvoer carries the
 * result, and vragen_ gives queued answers and records what was shown. A false result keeps the
 * dialog open. The working folder, the user interface pointer and Vertaler are shared by the whole
 * process, so a test must not leave its own setting behind.
 */
#include "store/restore_locatie.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/translate.h"
#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

// Runs each test with root_ as the current folder, so that a relative name such as
// "sub/nieuw.hrdf" lands inside the temporary folder and can be compared with a known absolute
// path.
class RestoreLocatieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the switch to root_, because TearDown needs the folder the process started in.
    oude_map_ = fs::current_path();
    fs::current_path(root_.Path());
    SetUserInterface(&vragen_);
  }
  void TearDown() override {
    // vragen_ dies with the fixture, so the global pointer to it must be dropped first. Likewise
    // the process leaves root_ before that folder object is destroyed.
    SetUserInterface(nullptr);
    fs::current_path(oude_map_);
  }
  std::string P(const std::string& naam) const { return root_.File(naam); }
  // Puts a file in place for a test to run into. A failed ASSERT leaves only this helper: the
  // failure is recorded, but the calling test goes on.
  static void Maak(const std::string& pad) {
    platform::RawFile f;
    ASSERT_TRUE(f.Open(pad, platform::FileMode::Create));
  }

  fixtures::TempDir root_;
  fs::path oude_map_;
  NepVraagHandler vragen_;
};

TEST(RestoreLocatieRegels, LayoutByMode) {
  // The headings are compared in their Dutch source text, so a translation still loaded would make
  // them differ.
  Vertaler.Clear();
  const struct {
    bool boom_vak, enkel;
    bool vak_zichtbaar;
    bool materiaal;
    const char* kop;
  } gevallen[] = {
      {false, false, false, true, "Geef locatie voor de bestanden"},  // new tree
      {true, false, true, true, "Geef locatie voor de bestanden"},    // restore
      {false, true, false, false, "Geef locatie voor bestand"},       // save as
  };
  for (const auto& g : gevallen) {
    const RestoreIndeling r = MaakRestoreIndeling(g.boom_vak, g.enkel);
    EXPECT_EQ(r.boom_vak_zichtbaar, g.vak_zichtbaar);
    EXPECT_EQ(r.boom_label_klikbaar, g.vak_zichtbaar);
    // Holds for the rows with a hidden check box too: a tree box the user cannot see counts as
    // checked.
    EXPECT_TRUE(r.boom_vak_aan);
    EXPECT_EQ(r.materiaal_zichtbaar, g.materiaal);
    EXPECT_EQ(r.kop, g.kop);
  }
}

// The extension is what follows the last dot of the last path part. The two known ones are kept in
// the case they were typed in, another one is replaced whole, and a missing one is added:
// "familie.hrd" and "familie" both give "familie.hrdf".
TEST(RestoreLocatieRegels, ChosenNamesAndFilter) {
  const struct {
    const char* gekozen;
    const char* edit;
  } gevallen[] = {
      {"/data/familie.hrd", "/data/familie.hrdf"},
      {"/data/familie", "/data/familie.hrdf"},
      {"/data/Familie.HRDF", "/data/Familie.HRDF"},
      {"/data/boom.SQLite3", "/data/boom.SQLite3"},
      {"/data/v1.2/familie", "/data/v1.2/familie.hrdf"},  // a dot in a folder is no extension
      {"/data/a.verylongextension", "/data/a.hrdf"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(RestoreGekozenNaam(g.gekozen), g.edit) << g.gekozen;
  EXPECT_EQ(RestoreFilter(false), "Helmrod (*.hrdf)|*.hrdf");
  EXPECT_EQ(RestoreFilter(true), "Helmrod (*.hrdf)|*.hrdf|SQLite3 (*.sqlite3)|*.sqlite3");
  // The proposal is the tree's full name, extension included, with "/Materiaal" behind it. A path
  // that already ends in a slash does not get a second one.
  EXPECT_EQ(StandaardMateriaalMap("/data/familie.hrdf"), "/data/familie.hrdf/Materiaal");
  EXPECT_EQ(StandaardMateriaalMap("/data/"), "/data/Materiaal");
}

TEST_F(RestoreLocatieTest, RelativeNamesBecomeAbsoluteAndFoldersAreMade) {
  // Taken from the file system and not from root_, since this is the base that relative names are
  // resolved against.
  const std::string hier = fs::current_path().string();
  const struct {
    std::string materiaal;
    std::string map;  // handed back
  } gevallen[] = {
      {P("media/foto's"), P("media/foto's") + "/"},
      {"sub/nieuw.hrdf/Materiaal",
       hier + "/sub/nieuw.hrdf/Materiaal/"},  // as the dialog proposes it
  };
  for (const auto& g : gevallen) {
    RestoreInvoer in;
    in.boom = "sub/nieuw.xyz";
    in.materiaal = g.materiaal;
    in.materiaal_aangevinkt = true;
    RestoreUitvoer uit;
    ASSERT_TRUE(RestoreBevestig(in, uit)) << g.materiaal;
    EXPECT_EQ(uit.boom_pad, hier + "/sub/nieuw.hrdf");
    // Success writes the input back as well: "sub/nieuw.xyz" first becomes "sub/nieuw.hrdf" and
    // then gets the current folder in front. The material field differs from the result only by
    // the closing slash.
    EXPECT_EQ(in.boom, uit.boom_pad);
    EXPECT_EQ(uit.materiaal_map, g.map);
    EXPECT_EQ(in.materiaal + "/", g.map);  // shown as it is handed back
    EXPECT_TRUE(fs::is_directory(uit.materiaal_map));
    EXPECT_TRUE(uit.boom_gekozen);
    EXPECT_TRUE(uit.materiaal_gekozen);
    EXPECT_FALSE(uit.overschrijven);
  }
  EXPECT_TRUE(fs::is_directory(root_.Path() / "sub"));
  // The list is not cleared between the rounds, so this covers both: making missing folders raises
  // no question.
  EXPECT_TRUE(vragen_.gevraagd.empty());
}

TEST_F(RestoreLocatieTest, FailedChecksShowTheirMessageAndKeepTheInput) {
  const std::string kDocumenten =
      "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B";
  Maak(P("blokkade"));  // a file where a folder must come
  Maak(P(kDocumenten));
  // The last field is the whole message. Its second line names the part that failed only when that
  // is not the folder asked for: for "blokkade/x.hrdf" the folder is "blokkade" itself, so the
  // reason stands alone, while "blokkade/m/" fails on its parent, which is then named. Paths under
  // /proc serve because no folder can be made there, not even by root.
  const struct {
    bool boom_aan, mat_aan;
    std::string boom, materiaal;
    std::string melding;
  } gevallen[] = {
      {true, false, "", "", "Padnaam stamboombestand te lang of onjuist"},
      {true, false, P(std::string(400, 'a') + ".hrdf"), "",
       "Padnaam stamboombestand te lang of onjuist"},
      {true, true, P("ok.hrdf"), "", "Padnaam materiaal te lang onjuist"},
      // A folder that cannot be made is named with the part that failed and why.
      {true, false, "/proc/geen/map/boom", "",
       "Kan de map niet maken: /proc/geen/map\r\n/proc/geen: Bestand of map bestaat niet"},
      {true, false, P("blokkade/x.hrdf"), "",
       "Kan de map niet maken: " + P("blokkade") + "\r\nIs geen map"},
      {true, true, P("ok.hrdf"), P("blokkade/m/"),
       "Kan de map niet maken: " + P("blokkade/m") + "\r\n" + P("blokkade") + ": Is geen map"},
      {true, true, P("ok.hrdf"), "/proc/geen",
       "Kan de map niet maken: /proc/geen\r\nBestand of map bestaat niet"},
      // Both named as they are on disk, in any script.
      {true, false, P(kDocumenten + "/m/x.hrdf"), "",
       "Kan de map niet maken: " + platform::PathToMessageText(P(kDocumenten + "/m")) + "\r\n" +
           platform::PathToMessageText(P(kDocumenten)) + ": Is geen map"},
  };
  for (const auto& g : gevallen) {
    // The handler outlives a round, and the count of one below must concern this round only.
    vragen_.gevraagd.clear();
    RestoreInvoer in;
    in.boom_aangevinkt = g.boom_aan;
    in.materiaal_aangevinkt = g.mat_aan;
    in.boom = g.boom;
    in.materiaal = g.materiaal;
    RestoreUitvoer uit;
    EXPECT_FALSE(RestoreBevestig(in, uit)) << g.boom;
    ASSERT_EQ(vragen_.gevraagd.size(), 1u);
    EXPECT_EQ(vragen_.gevraagd[0].soort, VraagSoort::Fout);
    EXPECT_EQ(vragen_.gevraagd[0].tekst, g.melding);
    // A refusal leaves both fields as typed, unlike success, which rewrites them to absolute
    // paths.
    EXPECT_EQ(in.boom, g.boom);
    EXPECT_EQ(in.materiaal, g.materiaal);
  }
}

TEST(RestoreLocatieRegels, FolderErrorsSpeakTheInterfaceLanguage) {
  Vertaler.Clear();
  const struct {
    int fout;
    const char* reden;
  } gevallen[] = {
      {EACCES, "Geen toegang"},
      {ENOENT, "Bestand of map bestaat niet"},
      {ENOTDIR, "Is geen map"},
      {EROFS, "Alleen-lezen bestandssysteem"},
      {ENOSPC, "Geen ruimte meer op de schijf"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(MapFoutReden(g.fout), g.reden) << g.fout;
  // A cause of our own list: the system's words.
  EXPECT_EQ(MapFoutReden(EXDEV), std::strerror(EXDEV));

  // Only the heading and one reason are translated here. Both are looked up apart from the paths,
  // which are put in afterwards, so the keys hold no path.
  ASSERT_TRUE(
      Vertaler.LoadTekst("\"Kan de map niet maken:\" = \"Cannot make the folder:\"\r\n"
                         "\"Geen toegang\" = \"Access denied\"\r\n",
                         "", "english.atr"));
  // "/data" is not the folder asked for, so it is named before the reason.
  EXPECT_EQ(MapNietGemaaktMelding("/data/bomen", "/data", EACCES),
            "Cannot make the folder: /data/bomen\r\n/data: Access denied");
  // Other tests compare Dutch texts and would fail on the English ones.
  Vertaler.Clear();
}

TEST_F(RestoreLocatieTest, TheOpenTreeIsNeverOverwrittenWhateverItsSpelling) {
  fs::create_directories(root_.Path() / "bomen");
  const std::string open = P("bomen/familie.hrdf");
  Maak(open);
  fs::create_directory_symlink(root_.Path() / "bomen", root_.Path() / "link");
  // On disk "elders/.." can only be followed when "elders" exists. The folder also holds the link
  // made further down.
  fs::create_directories(root_.Path() / "elders");
  // Each spelling leads to the file in open once its extension is forced:
  // "elders/../bomen/familie.xyz" becomes "elders/../bomen/familie.hrdf", which is
  // "bomen/familie.hrdf".
  const std::string spellingen[] = {
      open,
      P("bomen/familie.hrd"),              // the extension is forced first
      P("bomen/../bomen/./familie.hrdf"),  // relative steps
      P("link/familie.hrdf"),              // a symbolic link to the folder
      "bomen/familie.hrdf",                // relative to the current folder
      "elders/../bomen/familie.xyz",
  };
  for (const std::string& pad : spellingen) {
    vragen_.gevraagd.clear();
    RestoreInvoer in;
    in.boom = pad;
    in.open_boom = open;
    RestoreUitvoer uit;
    EXPECT_FALSE(RestoreBevestig(in, uit)) << pad;
    ASSERT_EQ(vragen_.gevraagd.size(), 1u) << pad;
    // in.boom is read after the call, so the message must carry the name as the call left it in
    // the field.
    EXPECT_EQ(vragen_.gevraagd[0].tekst,
              in.boom + " is momenteel geopend en kan niet overschreven worden.");
  }
  // A link to the file itself, under another name.
  fs::create_symlink(open, root_.Path() / "elders/anders.hrdf");
  RestoreInvoer in;
  in.boom = P("elders/anders.hrdf");
  in.open_boom = open;
  RestoreUitvoer uit;
  // The name differs in folder and in file, so only following the link shows that it is the open
  // tree.
  EXPECT_FALSE(RestoreBevestig(in, uit));
  // Another file beside it is fine.
  in.boom = P("bomen/familie2.hrdf");
  // open_boom is still set: the refusal concerns that one file, not its folder.
  EXPECT_TRUE(RestoreBevestig(in, uit));
}

TEST_F(RestoreLocatieTest, ExistingFilesAskBeforeTheyAreReplaced) {
  const std::string bestaand = P("bestaand.hrdf");
  Maak(bestaand);
  // The attribute shows when the file is released for writing: it must survive a No and be gone
  // after a Yes.
  platform::SetFileAttributes(bestaand, platform::kAttrReadOnly);
  Maak(P("oud.hrd"));

  // No: the dialog stays open.
  vragen_.antwoorden.push_back({2, false});
  RestoreInvoer in;
  in.boom = bestaand;
  RestoreUitvoer uit;
  EXPECT_FALSE(RestoreBevestig(in, uit));
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, bestaand + " bestaat al.\r\n\r\nWilt u het vervangen?");
  EXPECT_TRUE(platform::IsReadOnly(bestaand));

  // Yes: the file is made writable and the overwrite is handed back.
  vragen_.antwoorden.push_back({1, false});
  // The same input is offered again, as when the user confirms a second time in the dialog that
  // stayed open.
  EXPECT_TRUE(RestoreBevestig(in, uit));
  EXPECT_TRUE(uit.overschrijven);
  EXPECT_FALSE(platform::IsReadOnly(bestaand));

  // A tree in the older format with the same name.
  vragen_.gevraagd.clear();
  vragen_.antwoorden.push_back({1, false});
  RestoreInvoer oud;
  oud.boom = P("oud.hrdf");
  // A fresh result, because uit already has overschrijven set and would hide a call that fails to
  // set it.
  RestoreUitvoer uit2;
  EXPECT_TRUE(RestoreBevestig(oud, uit2));
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].tekst, P("oud.hrd") + " bestaat al en wordt overschreven door " +
                                           P("oud.hrdf") + ". \r\n\r\nWilt u doorgaan?");
  // Set although "oud.hrdf" itself does not exist yet: the older "oud.hrd" is what gets replaced.
  EXPECT_TRUE(uit2.overschrijven);
}

// Under "Дом/Документы" the question and the refusal name the tree as the
// user reads it: the dialog shows each path as it is on disk.
TEST_F(RestoreLocatieTest, TheQuestionsNameTheTreeAsItIsOnDisk) {
  const std::string map =
      P("\xD0\x94\xD0\xBE\xD0\xBC/"
        "\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B");
  fs::create_directories(map);
  const std::string boom = map + "/Broskeep.hrdf";
  Maak(boom);
  Maak(map + "/Oud.hrd");
  struct Geval {
    const char* wat;
    std::string pad;
    std::string open;
    std::string getoond;
  };
  // In the last row the file both exists and is open. The refusal wins, and the single message
  // shows that no question about replacing comes with it.
  const Geval gevallen[] = {
      {"replaced", boom, "", boom + " bestaat al.\r\n\r\nWilt u het vervangen?"},
      {"an older tree of that name", map + "/Oud.hrdf", "",
       map + "/Oud.hrd bestaat al en wordt overschreven door " + map +
           "/Oud.hrdf. \r\n\r\nWilt u doorgaan?"},
      {"open", boom, boom, boom + " is momenteel geopend en kan niet overschreven worden."},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    vragen_.gevraagd.clear();
    vragen_.antwoorden.push_back({2, false});
    RestoreInvoer in;
    in.boom = g.pad;
    in.open_boom = g.open;
    RestoreUitvoer uit;
    EXPECT_FALSE(RestoreBevestig(in, uit));
    ASSERT_EQ(vragen_.gevraagd.size(), 1u);
    // The message holds the path in the form made for message texts, so it is turned back into
    // UTF-8 before it is compared with the name on disk.
    EXPECT_EQ(platform::MessageTextToUtf8(vragen_.gevraagd[0].tekst), g.getoond);
    // An answer that a round did not use must not be left for the next one.
    vragen_.antwoorden.clear();
  }
}

TEST_F(RestoreLocatieTest, UncheckedTreeSkipsOnlyThePathCheck) {
  const std::string bestaand = P("backup.hrdf");
  Maak(bestaand);
  vragen_.antwoorden.push_back({1, false});
  RestoreInvoer in;
  in.boom_aangevinkt = false;
  // The extension is forced with the box unchecked too: "backup.txt" becomes "backup.hrdf", which
  // exists and so brings up the question answered above.
  in.boom = P("backup.txt");
  in.materiaal = P("mat");
  RestoreUitvoer uit;
  ASSERT_TRUE(RestoreBevestig(in, uit));
  EXPECT_EQ(vragen_.gevraagd.size(), 1u);  // the existing file is still asked about
  EXPECT_EQ(uit.boom_pad, bestaand);
  EXPECT_FALSE(uit.boom_gekozen);
  EXPECT_FALSE(uit.materiaal_gekozen);
  EXPECT_FALSE(fs::exists(root_.Path() / "mat"));  // unchecked: not made
}

// A database name is not made absolute as an .hrdf name is: "boom.SQLITE3" comes back relative and
// in the case it was typed in, without a question.
TEST_F(RestoreLocatieTest, DatabaseNameIsHandedBackAsTyped) {
  Maak(P("boom.sqlite3"));
  RestoreInvoer in;
  in.boom = "boom.SQLITE3";
  RestoreUitvoer uit;
  uit.boom_gekozen = true;  // earlier values stay
  ASSERT_TRUE(RestoreBevestig(in, uit));
  EXPECT_EQ(uit.boom_pad, "boom.SQLITE3");
  EXPECT_TRUE(uit.boom_gekozen);
  EXPECT_TRUE(uit.materiaal_map.empty());
  EXPECT_TRUE(vragen_.gevraagd.empty());
}

}  // namespace
