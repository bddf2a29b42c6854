// One tree, one work folder: trees whose names differ only in the letters
// of their extension each keep their own folder, also after a crash and
// also when the folder was named the older way; a tree reached through a
// symbolic or a hard link meets the hold of the tree itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using open_test::BewerkEnSterf;
using open_test::HeeftGroep;
using open_test::Omgeving;

// Both open at once, each edited and saved; a crash of one leaves its
// unsaved edit to that tree alone.
TEST(WerkmapNaam, TreesThatDifferInTheLettersOfTheirExtensionKeepTheirOwnFolders) {
  Omgeving o;
  const std::string klein = o.Pad("Fam.hrdf");
  const std::string groot = o.Pad("Fam.HRDF");
  for (const std::string& pad : {klein, groot}) {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(pad, std::nullopt));
  }
  {
    Stamboom a(nullptr, true);
    Stamboom b(nullptr, true);
    ASSERT_TRUE(a.Open(klein));
    ASSERT_TRUE(b.Open(groot)) << o.Meldingen().front();
    EXPECT_NE(a.Werkmap(), b.Werkmap());
    open_test::NieuweGroep(a, "Klein");
    open_test::NieuweGroep(b, "Groot");
    ASSERT_TRUE(a.Save(""));
    ASSERT_TRUE(b.Save(""));
  }
  BewerkEnSterf(klein, {"Onbewaard klein"});
  for (const auto& [pad, eigen, ander] :
       {std::tuple{groot, "Groot", "Klein"}, std::tuple{klein, "Klein", "Groot"}}) {
    SCOPED_TRACE(pad);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_TRUE(HeeftGroep(boom, eigen));
    EXPECT_FALSE(HeeftGroep(boom, ander));
    // The unsaved edit is the crashed tree's only.
    EXPECT_EQ(HeeftGroep(boom, "Onbewaard klein"), pad == klein);
    EXPECT_EQ(boom.IsModified(), pad == klein);
  }
  EXPECT_TRUE(o.Meldingen().empty());
}

// A folder left by a crash before folders told the extensions apart is
// taken up by the tree it can only belong to, and left alone while another
// tree of that name could have left it.
TEST(WerkmapNaam, AFolderNamedTheOlderWayIsTakenUpOnlyByTheTreeItMustBelongTo) {
  Omgeving o;
  const std::string groot = o.Pad("Fam.HRDF");
  {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(groot, std::nullopt));
  }
  const auto laatAchter = [&] {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(groot));
    open_test::NieuweGroep(boom, "Achtergelaten");
    open_test::KopieerWerkmap(boom.Werkmap(), o.Werkmap("Fam"));
  };
  laatAchter();
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(groot));
    EXPECT_TRUE(HeeftGroep(boom, "Achtergelaten"));
    EXPECT_FALSE(fs::exists(o.Werkmap("Fam")));
  }
  {
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(o.Pad("Fam.hrdf"), std::nullopt));
  }
  laatAchter();
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(groot));
  EXPECT_FALSE(HeeftGroep(boom, "Achtergelaten"));
  EXPECT_TRUE(fs::exists(o.Werkmap("Fam")));
  EXPECT_TRUE(o.Meldingen().empty());
}

// While one tree object holds the tree, a second one is refused through a
// symbolic link (beside it or in another folder) and through a hard link,
// also after the first saved. Once it is closed, an edit through the
// symbolic link lands in the tree itself and the link stays a link.
TEST(WerkmapNaam, ATreeReachedThroughALinkMeetsTheHoldOfTheTreeItself) {
  Omgeving o;
  const std::string pad = o.NieuweBoom("Fam");
  fs::create_directories(o.Pad("ander"));
  const std::string koppeling = o.Pad("Koppeling.hrdf");
  const std::string elders = o.Pad("ander/Fam.hrdf");
  const std::string hard = o.Pad("Hard.hrdf");
  fs::create_symlink(pad, koppeling);
  fs::create_symlink(pad, elders);
  fs::create_hard_link(pad, hard);
  {
    Stamboom eerste(nullptr, true);
    ASSERT_TRUE(eerste.Open(pad));
    for (const bool bewaard : {false, true}) {
      if (bewaard) {
        open_test::NieuweGroep(eerste, "Eerste");
        ASSERT_TRUE(eerste.Save(""));
      }
      for (const std::string& via : {koppeling, elders, hard}) {
        SCOPED_TRACE(via + (bewaard ? " after a save" : ""));
        Stamboom tweede(nullptr, true);
        EXPECT_FALSE(tweede.Open(via));
        const auto meldingen = o.Meldingen();
        ASSERT_EQ(meldingen.size(), 1u);
        EXPECT_NE(meldingen[0].find("al geopend"), std::string::npos) << meldingen[0];
      }
    }
  }
  {
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(koppeling));
    EXPECT_TRUE(HeeftGroep(boom, "Eerste"));
    open_test::NieuweGroep(boom, "Via de koppeling");
    ASSERT_TRUE(boom.Save(""));
  }
  EXPECT_TRUE(fs::is_symlink(koppeling));
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(pad));
  EXPECT_TRUE(HeeftGroep(boom, "Via de koppeling"));
  EXPECT_TRUE(o.Meldingen().empty());
}

}  // namespace
