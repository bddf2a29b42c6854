// The start of the real main window, offscreen, names the work folder that
// holds the unsaved edits of a recent tree whose file is gone (renamed or
// moved after a crash), and says nothing while the file is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/dlg_question.h"
#include "app/registry.h"
#include "app/vraag.h"
#include "fixtures/eerste_start.h"
#include "fixtures/hoofdvenster_opruimen.h"
#include "fixtures/nieuwe_persoon.h"
#include "fixtures/temp_dir.h"
#include "mainwin/bestand_openen.h"
#include "mainwin/forms/frm_persoon.h"
#include "mainwin/hoofdvenster_vlaggen.h"
#include "settings/configuratie.h"
#include "store/open_test_helpers.h"

namespace fs = std::filesystem;

namespace {

class VerweesdeWerkmapStart : public fixtures::EersteStartTest {
 protected:
  // The messages of a start with the tree at recent in the recent files.
  std::vector<std::string> Start(const std::string& recent) {
    vraag_.gevraagd.clear();
    Herstart(recent);
    return vraag_.Teksten();
  }
};

TEST_F(VerweesdeWerkmapStart, AStartNamesTheFolderWithTheEditsOfARecentTreeWhoseFileIsGone) {
  const std::string pad = map_.File("Familie.hrdf");
  const std::string werkmap = Stamboom::WerkmapVanPad(pad);
  open_test::BoomMetAchtergelatenMap(pad, map_.File("kopie"));

  // The file is there: its own open takes the folder up, nothing to say.
  for (const std::string& m : Start(pad)) EXPECT_EQ(m.find(werkmap), std::string::npos) << m;

  fs::create_directories(map_.File("elders"));
  fs::rename(pad, map_.File("elders/Familie.hrdf"));
  const std::vector<std::string> meldingen = Start(pad);
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_NE(meldingen[0].find("\"" + werkmap + "\""), std::string::npos) << meldingen[0];
  EXPECT_NE(meldingen[0].find("\"" + pad + "\""), std::string::npos) << meldingen[0];
  EXPECT_TRUE(fs::exists(werkmap + "/Familie_sp.hlf")) << "the start only reads the folder";

  // The open command on the file in its new place asks in the program's
  // dialog; "Ja" opens the tree with the edits.
  fixtures::VragenInDialoog dialoog(QStringLiteral("verweesde_werkmap"));
  SetUserInterface(&dialoog);
  ShowInformatie(meldingen[0]);
  venster_->OpenBestand(map_.File("elders/Familie.hrdf"));
  SetUserInterface(&vraag_);
  ASSERT_EQ(dialoog.teksten.size(), 2u);
  EXPECT_TRUE(dialoog.plaatjesBewaard);
  EXPECT_NE(dialoog.teksten[1].find("\"" + werkmap + "\""), std::string::npos);
  ASSERT_NE(venster_->OpenStamboom, nullptr);
  EXPECT_EQ(open_test::MetVoorvoegsel(open_test::Achternamen(*venster_->OpenStamboom), "Na"), 2u);
}

// After the crash another tree or a symbolic link takes the recent tree's
// name: the start names the folder with what stands there now, never
// saying that the file is gone, and reads the folder only.
TEST_F(VerweesdeWerkmapStart, AStartSaysWhatStandsNowAtTheNameOfARecentTree) {
  struct Geval {
    const char* naam;
    bool koppeling;  // else another tree's file copied in
    const char* woorden;
  };
  for (const Geval& g :
       {Geval{"another tree in its name", false, "een andere stamboom staat"},
        Geval{"a link to another tree", true, "symbolische koppeling staat naar"}}) {
    SCOPED_TRACE(g.naam);
    const fixtures::TempDir cel;
    const std::string pad = cel.File("Familie.hrdf");
    const std::string werkmap = Stamboom::WerkmapVanPad(pad);
    open_test::BoomMetAchtergelatenMap(pad, cel.File("kopie"));
    fs::rename(pad, cel.File("Familie-2.hrdf"));
    const std::string ander = cel.File("Ander.hrdf");
    {
      Stamboom nieuw(nullptr, true);
      ASSERT_TRUE(nieuw.Create(ander, std::nullopt));
    }
    if (g.koppeling) {
      fs::create_symlink(ander, pad);
    } else {
      fs::copy_file(ander, pad);
    }
    const std::vector<std::string> meldingen = Start(pad);
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find("\"" + werkmap + "\""), std::string::npos) << meldingen[0];
    EXPECT_NE(meldingen[0].find(g.woorden), std::string::npos) << meldingen[0];
    EXPECT_EQ(open_test::NietMeerMaarDaar(meldingen[0]), "") << meldingen[0];
    EXPECT_EQ(open_test::PersonenInMap(werkmap, "Familie"), 5u) << "the start only reads it";
  }
}

}  // namespace
