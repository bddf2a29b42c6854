#include "model/materiaal_pad.h"

#include <gtest/gtest.h>

#include "app/vraag.h"

namespace {

TEST(MateriaalPad, TextsBelowTheFolderAndTextsThatLeaveIt) {
  struct Geval {
    const char* map;
    const char* tekst;
    const char* pad;
    bool binnen;
  };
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

TEST(MateriaalPad, FilesOutsideTheFolderNeedConsent) {
  NepVraagHandler vraag;
  SetUserInterface(&vraag);
  EXPECT_TRUE(MateriaalBuitenMapToestaan({}));
  EXPECT_TRUE(vraag.gevraagd.empty());
  vraag.antwoorden.push_back({1, false});
  EXPECT_TRUE(MateriaalBuitenMapToestaan({"/x/a.jpg", "/y/b.jpg"}));
  EXPECT_FALSE(MateriaalBuitenMapToestaan({"/x/a.jpg"}));  // default answer "Nee"
  ASSERT_EQ(vraag.gevraagd.size(), 2u);
  EXPECT_NE(vraag.gevraagd[0].tekst.find("/y/b.jpg"), std::string::npos);
  EXPECT_TRUE(vraag.gevraagd[0].focus_nee);
  SetUserInterface(nullptr);
}

}  // namespace
