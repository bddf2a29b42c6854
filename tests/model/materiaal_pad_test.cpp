/*
 * Checks how a stored material text, often a Windows path, becomes a path on this system, and
 * whether that path may be used without asking. MateriaalPad only computes with texts,
 * ZoekMateriaal also looks on disk and falls back on the folder of the tree, and
 * MateriaalBuitenMapToestaan asks the user about files outside the material folder.
 */
#include "model/materiaal_pad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/vraag.h"
#include "fixtures/temp_dir.h"

namespace {

TEST(MateriaalPad, TextsBelowTheFolderAndTextsThatLeaveIt) {
  struct Geval {
    const char* map;
    const char* tekst;
    const char* pad;
    bool binnen;
  };
  // The path alone does not tell whether a text stays inside: "C:\Windows\a.jpg" gives a path
  // below /m and still counts as outside. One leading backslash is dropped, and without a material
  // folder nothing is inside.
  for (const Geval& g : {
           Geval{"/m", "a.jpg", "/m/a.jpg", true},
           Geval{"/m/", "\\reis\\b.jpg", "/m/reis/b.jpg", true},
           Geval{"/m", "\\\\\\a.jpg", "/m/a.jpg", false},  // "\\\" names a network share
           Geval{"/m", "reis/./b.jpg", "/m/reis/b.jpg", true},
           Geval{"/m", "..\\geheim.txt", "/geheim.txt", false},
           Geval{"/m", "reis\\..\\a.jpg", "/m/a.jpg", true},  // ".." that stays inside
           Geval{"/m", "..\\m2\\a.jpg", "/m2/a.jpg", false},  // a neighbour of the same prefix
           Geval{"/m", "C:\\Windows\\a.jpg", "/m/C:/Windows/a.jpg", false},
           Geval{"/m", "\\\\server\\deel\\a.jpg", "/m/server/deel/a.jpg", false},
           Geval{"", "a.jpg", "a.jpg", false},
           Geval{"/m", "\xE9t\xE9.jpg", "/m/\xC3\xA9t\xC3\xA9.jpg", true},  // Windows-1252 to UTF-8
           Geval{"/m", "", "", false},
       }) {
    const MateriaalBestand b = MateriaalPad(g.map, g.tekst);
    EXPECT_EQ(b.pad, g.pad) << g.map << " + " << g.tekst;
    EXPECT_EQ(b.binnenMap, g.binnen) << g.map << " + " << g.tekst;
  }
}

// A file not in the material folder is looked for by its name beside the
// tree, and only there.
TEST(MateriaalPad, AMaterialFileIsFoundInTheFolderOrBesideTheTree) {
  fixtures::TempDir tmp;
  const std::string map = tmp.File("materiaal");
  const std::string boom = tmp.File("boom");
  // beide.jpg exists in both folders to show which one wins, and c.jpg only in a subfolder beside
  // the tree, where the search by bare name does not reach it.
  for (const std::string& pad : {map + "/reis/a.jpg", map + "/beide.jpg", boom + "/beide.jpg",
                                 boom + "/b.jpg", boom + "/reis/c.jpg"}) {
    std::filesystem::create_directories(std::filesystem::path(pad).parent_path());
    std::ofstream(pad) << "x";
  }
  struct Geval {
    const char* tekst;
    std::string pad;
    bool binnen, bijBoom;
  };
  // A file found nowhere, such as weg.jpg, keeps its path in the material folder, so a caller can
  // still name it.
  for (const Geval& g : {
           Geval{"reis\\a.jpg", map + "/reis/a.jpg", true, false},
           Geval{"beide.jpg", map + "/beide.jpg", true, false},  // the folder goes first
           Geval{"b.jpg", boom + "/b.jpg", false, true},
           Geval{"C:\\fotos\\b.jpg", boom + "/b.jpg", false, true},
           Geval{"..\\..\\b.jpg", boom + "/b.jpg", false, true},
           Geval{"reis\\c.jpg", map + "/reis/c.jpg", true, false},  // no subfolder of the tree's
           Geval{"weg.jpg", map + "/weg.jpg", true, false},
           Geval{"reis\\..", map + "/", false, false},  // the folder itself
       }) {
    SCOPED_TRACE(g.tekst);
    const MateriaalBestand b = ZoekMateriaal(map, boom + "/", g.tekst);
    // Both sides are normalised, so differences in spelling such as a doubled slash do not matter.
    EXPECT_EQ(std::filesystem::path(b.pad).lexically_normal(),
              std::filesystem::path(g.pad).lexically_normal());
    EXPECT_EQ(b.binnenMap, g.binnen);
    EXPECT_EQ(b.bijBoom, g.bijBoom);
  }
  // The file does exist beside the tree, but with an empty tree folder there is no second place to
  // search.
  EXPECT_FALSE(ZoekMateriaal(map, "", "b.jpg").bijBoom);
}

TEST(MateriaalPad, FilesOutsideTheFolderNeedConsent) {
  NepVraagHandler vraag;
  SetUserInterface(&vraag);
  EXPECT_TRUE(MateriaalBuitenMapToestaan({}));
  EXPECT_TRUE(vraag.gevraagd.empty());
  // One answer covers the whole list: two files, one question.
  vraag.antwoorden.push_back({1, false});
  EXPECT_TRUE(MateriaalBuitenMapToestaan({"/x/a.jpg", "/y/b.jpg"}));
  EXPECT_FALSE(MateriaalBuitenMapToestaan({"/x/a.jpg"}));  // default answer "Nee"
  // Three calls made two questions, since the empty list was allowed without asking.
  ASSERT_EQ(vraag.gevraagd.size(), 2u);
  EXPECT_NE(vraag.gevraagd[0].tekst.find("/y/b.jpg"), std::string::npos);
  EXPECT_TRUE(vraag.gevraagd[0].focus_nee);
  // The handler is a local variable, so the global pointer must not outlive this test.
  SetUserInterface(nullptr);
}

}  // namespace
