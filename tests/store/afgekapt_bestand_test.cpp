// A tree file cut short where one of its packed files ends (a sync tool
// half-way) after a run with unsaved edits was killed: the open says the
// file is damaged and leaves the work folder where it is, never advises to
// remove it, and takes the edits up once the file is whole again. And the
// messages about a work folder name it as it lies on disk, whatever
// letters its path holds. No message advises removing a folder with edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/stamboom_open.h"
#include "model/werkmap_beheer.h"
#include "platform/cp1252.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace open_test;

constexpr int kOud = 6;

// Every point where the container can stop at the end of a packed file,
// from just after the header to the end of the last but one file. The
// folder a killed run left with two unsaved adds is put back for each.
TEST(AfgekaptBestand, ACutAtTheEndOfAPackedFileKeepsTheFolderAndTakesTheEditsUpLater) {
  Omgeving o;
  const std::string map = o.Pad("boom");
  fs::create_directories(map);
  const std::string pad = map + "/T.hrdf";
  VoegToeEnBewaar(pad, "Oud", kOud);
  const std::string basis = o.Pad("basis.hrdf");
  fs::copy_file(pad, basis);
  const std::vector<size_t> einden = Bestandseinden(basis);
  ASSERT_EQ(einden.back(), fs::file_size(basis));
  ASSERT_GE(einden.size(), 49u);
  ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
  const std::string werkmap = map + "/_0x5E1B7350_T";
  const std::string achtergelaten = o.Pad("achtergelaten");
  fs::copy(werkmap, achtergelaten, fs::copy_options::recursive);
  for (size_t k = 0; k + 1 < einden.size(); ++k) {
    SCOPED_TRACE("cut after packed file " + std::to_string(k) + " at byte " +
                 std::to_string(einden[k]));
    for (const std::string& m : Opzij(map)) fs::remove_all(m);
    fs::remove_all(werkmap);
    fs::copy(achtergelaten, werkmap, fs::copy_options::recursive);
    Vervang(pad, basis);
    o.Meldingen();
    KapAf(pad, einden[k]);
    {
      Stamboom boom(nullptr, true);
      EXPECT_FALSE(boom.Open(pad));
      const auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u) << meldingen[0];
      EXPECT_NE(meldingen[0].find("beschadigd"), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find(werkmap), std::string::npos) << meldingen[0];
      EXPECT_EQ(meldingen[0].find("Verwijder"), std::string::npos) << meldingen[0];
    }
    EXPECT_TRUE(Opzij(map).empty());
    ASSERT_TRUE(fs::is_directory(werkmap));

    // The take-up itself is the same at each point: a spread of them.
    if (k % 6 != 0 && k + 2 != einden.size()) continue;
    Vervang(pad, basis);
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(pad));
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Na"), 2u);
    EXPECT_EQ(MetVoorvoegsel(Achternamen(boom), "Oud"), static_cast<size_t>(kOud));
    EXPECT_TRUE(boom.IsModified());
    for (const std::string& m : o.Meldingen()) ADD_FAILURE() << m;
    if (testing::Test::HasFatalFailure()) return;
  }
}

// A kept folder with an unsaved group whose load fails, and that cannot be
// moved aside for the retry from the tree file: it stays where it is with
// the group, the message says so, and none advises removing it.
TEST(AfgekaptBestand, AKeptFolderThatCannotBeLoadedNorMovedAsideStays) {
  Omgeving o;
  const std::string pad = OnlaadbareWerkmap(o, "Onbewaard");
  const std::string werkmap = o.Werkmap("Smit");
  o.Meldingen();
  platform::InjectFault(platform::FaultOp::Rename, ".bewaard-");
  {
    Stamboom boom(nullptr, true);
    EXPECT_FALSE(boom.Open(pad));
  }
  platform::ClearFaults();
  const auto meldingen = o.Meldingen();
  ASSERT_FALSE(meldingen.empty());
  for (const std::string& m : meldingen) {
    EXPECT_EQ(m.find("Verwijder"), std::string::npos) << m;
  }
  EXPECT_NE(meldingen.back().find("zijn bewaard in de map \"" + werkmap + "\""), std::string::npos)
      << meldingen.back();
  ASSERT_TRUE(fs::is_directory(werkmap));
  EXPECT_TRUE(Opzij(o.dir.File("")).empty());
  std::string groepen;
  ASSERT_TRUE(platform::ReadWholeFile(werkmap + "/Smit_gt.hlf", groepen));
  EXPECT_NE(groepen.find("Onbewaard"), std::string::npos);
}

// "Łódź 日本 ż/Fam ł.hrdf": letters outside Windows-1252 in the folder and in
// the tree's name. Each message about the work folder, read as the message
// window shows it, names the folder that is on disk.
TEST(AfgekaptBestand, AMessageAboutAWorkFolderNamesThePathOnDisk) {
  const std::string kMap =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC \xC5\xBC";
  const std::string kNaam = "Fam \xC5\x82";
  enum Stap { kVervangen, kAfgekapt, kTerugzetten };
  struct Geval {
    const char* naam;
    Stap stap;
  };
  for (const Geval& g :
       {Geval{"the file replaced by another version", kVervangen},
        Geval{"the file cut short", kAfgekapt}, Geval{"a restore over the tree", kTerugzetten}}) {
    SCOPED_TRACE(g.naam);
    Omgeving o;
    const std::string map = o.Pad(kMap);
    fs::create_directories(map);
    const std::string pad = map + "/" + kNaam + ".hrdf";
    VoegToeEnBewaar(pad, "Oud", kOud);
    const std::string ander = o.Pad("ander.hrdf");
    fs::copy_file(pad, ander);
    VoegToeEnBewaar(ander, "Ander", 1);
    ASSERT_EQ(InKindEnDood(pad, VoegPersonenToe(2)).size(), 2u);
    o.Meldingen();
    const std::string werkmap = map + "/_0x5E1B7350_" + kNaam;
    ASSERT_TRUE(fs::is_directory(werkmap));

    switch (g.stap) {
      case kVervangen: {
        Vervang(pad, ander);
        Stamboom boom(nullptr, true);
        EXPECT_TRUE(boom.Open(pad));
        break;
      }
      case kAfgekapt: {
        KapAf(pad, Bestandseinden(pad)[3]);
        Stamboom boom(nullptr, true);
        EXPECT_FALSE(boom.Open(pad));
        break;
      }
      case kTerugzetten: {
        std::string fout;
        EXPECT_TRUE(ZetWerkmappenOpzijVoorHerstel(pad, fout)) << fout;
        break;
      }
    }
    // The folder the messages are about: aside, or where it was.
    const auto opzij = Opzij(map);
    ASSERT_EQ(opzij.size(), g.stap == kAfgekapt ? 0u : 1u);
    const std::string daar = g.stap == kAfgekapt ? werkmap : opzij[0];
    ASSERT_TRUE(fs::is_directory(daar));
    const auto meldingen = o.Meldingen();
    ASSERT_FALSE(meldingen.empty());
    bool genoemd = false;
    for (const std::string& m : meldingen) {
      const std::string getoond = platform::MessageTextToUtf8(m);
      genoemd = genoemd || getoond.find(daar) != std::string::npos;
      EXPECT_EQ(getoond.find('?'), std::string::npos) << getoond;
    }
    EXPECT_TRUE(genoemd) << platform::MessageTextToUtf8(meldingen[0]);
  }
}

}  // namespace
