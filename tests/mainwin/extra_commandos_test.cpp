/*
 * Tests a mixed set of menu helpers without a real window. The repair works on a struct of
 * callbacks that add a word to one string, so the order of its steps can be compared as text.
 * Questions and messages go to a fake handler that gives scripted answers and records what it was
 * asked. That handler is installed through a global pointer, so a test that sets it has to clear
 * it again before the handler is destroyed.
 */
#include "mainwin/extra_commandos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/log.h"
#include "app/user_interface.h"
#include "app/vraag.h"
#include "describe/online_match_status.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "settings/configuratie_rec.h"

namespace fs = std::filesystem;

namespace {

VraagAntwoord Antwoord(int modal) {
  VraagAntwoord a;
  a.modal_result = modal;
  return a;
}

// A window and tree for the repair that record every step.
class RepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&vragen_);
    // The repair changes both globals. They start from known values here because VerwachtHersteld
    // later compares against exactly these.
    OnlineMatchStatus = kOnlineMatchActief;
    BewerkingBezig = false;
    s_.gewijzigd = [this] { return gewijzigd_; };
    s_.bewaar = [this] {
      stappen_ += "bewaar ";
      return bewaren_lukt_;
    };
    s_.heropen = [this] {
      stappen_ += "heropen ";
      // A failed reopen leaves no tree, so heeftBoom answers false from then on.
      boom_ = heropen_lukt_;
      return heropen_lukt_;
    };
    s_.heeftBoom = [this] { return boom_; };
    s_.herstel = [this](bool uitgebreid) {
      // The plus sign marks the extended repair, which lets the step string show that the flag was
      // passed on.
      stappen_ += uitgebreid ? "herstel+ " : "herstel ";
      // While it runs: disabled, matching off, busy.
      EXPECT_FALSE(ingeschakeld_);
      EXPECT_EQ(OnlineMatchStatus, kOnlineMatchUit);
      EXPECT_TRUE(BewerkingBezig);
      if (herstel_gooit_) throw std::runtime_error("kapot");
      return herstel_lukt_;
    };
    s_.gaNaarHuidige = [this] { stappen_ += "ganaar "; };
    s_.ingeschakeld = [this] { return ingeschakeld_; };
    s_.zetIngeschakeld = [this](bool aan) { ingeschakeld_ = aan; };
  }
  // The handler is a member of the fixture, so the global pointer must be cleared before the
  // members go.
  void TearDown() override { SetUserInterface(nullptr); }

  void VerwachtHersteld() const {
    EXPECT_TRUE(ingeschakeld_);
    EXPECT_EQ(OnlineMatchStatus, kOnlineMatchActief);
    EXPECT_FALSE(BewerkingBezig);
  }

  NepVraagHandler vragen_;
  BestandsherstelVenster s_;
  std::string stappen_;
  bool gewijzigd_ = true;
  bool boom_ = true;
  bool bewaren_lukt_ = true;
  bool heropen_lukt_ = true;
  bool herstel_lukt_ = true;
  bool herstel_gooit_ = false;
  bool ingeschakeld_ = true;
};

TEST_F(RepairTest, TheSaveQuestionDecides) {
  struct Geval {
    const char* naam;
    int antwoord;  // modal result of the three-button question
    bool gewijzigd;
    const char* stappen;
    BestandsherstelUitkomst uitkomst;
  };
  // Cancel stops before any step. Yes saves first, and no reopens the file instead, so the repair
  // does not run on the unsaved changes. Without changes nothing is asked and the queued 0 stays
  // unused. After a repair that works, the save comes before the jump to the current person.
  const Geval gevallen[] = {
      {"cancel", 2, true, "", BestandsherstelUitkomst::Geannuleerd},
      {"yes", 1, true, "bewaar herstel+ bewaar ganaar ", BestandsherstelUitkomst::Gelukt},
      {"no", kModalNee, true, "heropen herstel+ bewaar ganaar ", BestandsherstelUitkomst::Gelukt},
      {"unchanged", 0, false, "herstel+ bewaar ganaar ", BestandsherstelUitkomst::Gelukt},
  };
  for (const Geval& g : gevallen) {
    stappen_.clear();
    vragen_.gevraagd.clear();
    gewijzigd_ = g.gewijzigd;
    // Assigning replaces the whole queue, so an answer left by an earlier case cannot reach this
    // one.
    vragen_.antwoorden = {Antwoord(g.antwoord)};
    EXPECT_EQ(VoerBestandsherstelUit(s_, true), g.uitkomst) << g.naam;
    EXPECT_EQ(stappen_, g.stappen) << g.naam;
    VerwachtHersteld();
    if (g.gewijzigd) {
      ASSERT_EQ(vragen_.gevraagd.size(), 1u) << g.naam;
      EXPECT_TRUE(vragen_.gevraagd[0].annuleren);
      EXPECT_EQ(vragen_.gevraagd[0].caption, "Helmrod");
      EXPECT_NE(vragen_.gevraagd[0].tekst.find("tijdens het bestandsherstel.\r\n\r\nWijzigingen "
                                               "opslaan?"),
                std::string::npos);
    } else {
      EXPECT_TRUE(vragen_.gevraagd.empty());
    }
  }
}

TEST_F(RepairTest, ReopenThatFailsStopsWithAMessage) {
  heropen_lukt_ = false;
  vragen_.antwoorden = {Antwoord(kModalNee)};
  EXPECT_EQ(VoerBestandsherstelUit(s_, true), BestandsherstelUitkomst::GeenBoom);
  EXPECT_EQ(stappen_, "heropen ");
  // The handler records messages in the same list as questions: entry 0 is the save question and
  // entry 1 the error.
  ASSERT_EQ(vragen_.gevraagd.size(), 2u);
  EXPECT_EQ(vragen_.gevraagd[1].soort, VraagSoort::Fout);
  VerwachtHersteld();
}

TEST_F(RepairTest, AFailedRepairIsNotSaved) {
  gewijzigd_ = false;
  herstel_lukt_ = false;
  EXPECT_EQ(VoerBestandsherstelUit(s_, false), BestandsherstelUitkomst::Mislukt);
  // The view still goes to the current person after a failed repair, but no save step may appear,
  // because that would write a half-repaired tree.
  EXPECT_EQ(stappen_, "herstel ganaar ");
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_NE(vragen_.gevraagd[0].tekst.find("niet opgeslagen"), std::string::npos);
  VerwachtHersteld();
}

TEST_F(RepairTest, StateComesBackWhenTheRepairThrows) {
  gewijzigd_ = false;
  herstel_gooit_ = true;
  // The exception must reach the caller, and the window, matching and busy flag must still be put
  // back on the way out.
  EXPECT_THROW(VoerBestandsherstelUit(s_, true), std::runtime_error);
  VerwachtHersteld();
}

TEST_F(RepairTest, NoTreeNoRepair) {
  boom_ = false;
  EXPECT_EQ(VoerBestandsherstelUit(s_, true), BestandsherstelUitkomst::GeenBoom);
  // Without a tree neither a save nor a reopen is tried, although the fixture still reports
  // changes.
  EXPECT_EQ(stappen_, "");
}

TEST(ThreeButtonQuestion, AnswersByModalResult) {
  NepVraagHandler vragen;
  SetUserInterface(&vragen);
  // The answers are used in this order. Both 2 and 0 count as cancel, so closing the question in
  // an unexpected way never means yes or no.
  vragen.antwoorden = {Antwoord(1), Antwoord(kModalNee), Antwoord(2), Antwoord(0)};
  EXPECT_EQ(ShowVraagJaNeeAnnuleren("v"), VraagKeuze::Ja);
  EXPECT_EQ(ShowVraagJaNeeAnnuleren("v"), VraagKeuze::Nee);
  EXPECT_EQ(ShowVraagJaNeeAnnuleren("v"), VraagKeuze::Annuleren);  // Escape
  EXPECT_EQ(ShowVraagJaNeeAnnuleren("v"), VraagKeuze::Annuleren);
  SetUserInterface(nullptr);
  // The silent interface cancels: nothing is lost without a user.
  EXPECT_EQ(ShowVraagJaNeeAnnuleren("v"), VraagKeuze::Annuleren);
}

TEST(RecentFiles, ListStopsAtTheFirstHole) {
  // Slots that stay zeroed are the holes. With 0, 1, 3 and 4 filled, the empty slot 2 hides /d and
  // /e. Once slot 2 is filled, the list runs on to slot 4. A path that does not exist is skipped
  // and does not end the list.
  RecentBestand lijst[10] = {};
  const auto zet = [&](int i, const char* pad) { ZetVeldPad(lijst[i].Pad, pad); };
  const auto bestaat = [](const std::string& p) { return p != "/weg.hrdf"; };

  {
    // An empty list with a tree open: two empty lines in the log file.
    fixtures::TempDir dir;
    ProgrammaLog().OpenLogFile(dir.File("log.txt"));
    EXPECT_TRUE(RecenteBestandenMenu(lijst, 10, bestaat, true).empty());
    ProgrammaLog().FlushLogFiles();
    ProgrammaLog().CloseLogFile();
    // Binary mode keeps the carriage returns on Windows, where text mode would turn each pair into
    // a single newline.
    std::ifstream in(dir.File("log.txt"), std::ios::binary);
    const std::string inhoud((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(inhoud, "\r\n\r\n");
  }

  zet(0, "/a.hrdf");
  zet(1, "/weg.hrdf");
  zet(3, "/d.hrdf");
  zet(4, "/e.hrdf");
  EXPECT_EQ(RecenteBestandenMenu(lijst, 10, bestaat, false), (std::vector<std::string>{"/a.hrdf"}));
  zet(2, "/c.hrdf");
  LogOpvang log2;
  EXPECT_EQ(RecenteBestandenMenu(lijst, 10, bestaat, true),
            (std::vector<std::string>{"/a.hrdf", "/c.hrdf", "/d.hrdf", "/e.hrdf"}));
  EXPECT_TRUE(log2.Bevat("Menu bestandenlijst: [FOUT] /weg.hrdf bestaat niet."));
}

TEST(LanguageMenu, NamesInCaseInsensitiveOrder) {
  fixtures::TempDir dir;
  // The language folder does not exist yet, and that has to give an empty list and no error.
  EXPECT_TRUE(TaalMenuNamen(dir.File("")).empty());
  const fs::path taal = dir.Path() / "Language Helmrod";
  // This also creates the language folder itself. The directory's name contains .atr but does not
  // end in it, so it must stay out of the menu.
  fs::create_directories(taal / "map.atr.d");
  for (const char* n : {"English.atr", "deutsch.atr", "Frysk.atr", "notities.txt", "nl.utr"}) {
    std::ofstream(taal / n) << "x";
  }
  // A plain byte order would put English and Frysk before deutsch, because capitals sort before
  // small letters in ASCII.
  EXPECT_EQ(TaalMenuNamen(dir.Path().string()),
            (std::vector<std::string>{"deutsch", "English", "Frysk"}));
  EXPECT_EQ(TaalMenuNamen(dir.Path().string() + "/"), TaalMenuNamen(dir.Path().string()));
}

TEST(LanguageMenu, FilesJoinedWithOneSeparator) {
  struct Geval {
    const char* sjablonen;
    const char* gebruiker;
    const char* taal;
    const char* utr;
  };
  // One, two or no trailing slashes give the same path. An empty user folder gives an empty user
  // file, not a path in the root.
  const Geval gevallen[] = {
      {"/s", "/u", "/s/Language Helmrod/English.atr", "/u/English.utr"},
      {"/s/", "/u/", "/s/Language Helmrod/English.atr", "/u/English.utr"},
      {"/s//", "/u//", "/s/Language Helmrod/English.atr", "/u/English.utr"},
      {"/s", "", "/s/Language Helmrod/English.atr", ""},
  };
  for (const Geval& g : gevallen) {
    const TaalBestanden b = TaalBestandenVoor(g.sjablonen, g.gebruiker, "English");
    EXPECT_EQ(b.taal, g.taal) << g.sjablonen;
    EXPECT_EQ(b.gebruiker, g.utr) << g.gebruiker;
  }
}

TEST(Toolbars, TagsOfBothMenus) {
  // Tags 2 to 9 give a number one lower, 0 stays 0, and 1 and 10 give -1. The second menu uses the
  // same tags plus 100, so 104 is treated as 4 and gives 3.
  const std::pair<int, int> gevallen[] = {{0, 0},   {1, -1},  {2, 1},    {3, 2},   {4, 3},
                                          {5, 4},   {6, 5},   {7, 6},    {8, 7},   {9, 8},
                                          {10, -1}, {100, 0}, {101, -1}, {104, 3}, {109, 8}};
  for (const auto& [tag, balk] : gevallen) EXPECT_EQ(ToolbarVanTag(tag), balk) << tag;
}

TEST(DataChecks, AgeLimitDefault) {
  // Zero counts as not filled in and becomes 100. Another limit, such as 95, is kept.
  EXPECT_EQ(ControleLeeftijdsgrens(0), 100);
  EXPECT_EQ(ControleLeeftijdsgrens(95), 95);
}

}  // namespace
