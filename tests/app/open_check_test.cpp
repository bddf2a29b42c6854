/*
 * Tests the decision whether a string may be opened as a web address or a document, or is refused
 * with a reason. BeoordeelOpenDoel is tried on text alone, with paths that need not exist, and
 * IsUitvoerbareInhoud on leading bytes. ControleerOpenDoel is then tried on real files in a
 * temporary folder, where a path with an acceptable name can still be refused for what it holds or
 * leads to.
 */
#include "app/open_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/temp_dir.h"

namespace {

TEST(OpenCheck, OnlyWebAddressesAndDocumentPathsPassByName) {
  // An accepted doel comes back ready to open: web addresses and plain paths unchanged, a file URL
  // as a decoded path, so "foto%20oud.png" ends as "foto oud.png". Only the last extension of the
  // last path part counts, which is why "foto.jpg.sh" and "map.jpg/programma" are refused.
  struct {
    const char* doel;
    OpenDoel soort;
    const char* resultaat;  // doel after the decision; "" when refused
  } gevallen[] = {
      {"https://www.example.org/zoek?id=27", OpenDoel::WebAdres,
       "https://www.example.org/zoek?id=27"},
      {"HTTP://example.org", OpenDoel::WebAdres, "HTTP://example.org"},
      {"http://", OpenDoel::Geweigerd, ""},
      {"http:///etc/passwd", OpenDoel::Geweigerd, ""},
      {"http:example.org", OpenDoel::Geweigerd, ""},
      {"https://example.org/a b", OpenDoel::Geweigerd, ""},
      {"https://example.org/\n", OpenDoel::Geweigerd, ""},
      {"javascript:alert(1)", OpenDoel::Geweigerd, ""},
      {"mailto:a@b.nl", OpenDoel::Geweigerd, ""},
      {"ftp://example.org/x.pdf", OpenDoel::Geweigerd, ""},
      {"/home/jan/Materiaal/foto.JPG", OpenDoel::Document, "/home/jan/Materiaal/foto.JPG"},
      {"/home/jan/brief.pdf", OpenDoel::Document, "/home/jan/brief.pdf"},
      {"/home/jan/rapport.html", OpenDoel::Document, "/home/jan/rapport.html"},
      {"file:///home/jan/foto%20oud.png", OpenDoel::Document, "/home/jan/foto oud.png"},
      {"file://localhost/home/jan/a.mp3", OpenDoel::Document, "/home/jan/a.mp3"},
      {"file://server/share/a.pdf", OpenDoel::Geweigerd, ""},
      {"foto.jpg", OpenDoel::Geweigerd, ""},  // relative: whose folder?
      {"27", OpenDoel::Geweigerd, ""},
      {"/home/jan/start.sh", OpenDoel::Geweigerd, ""},
      {"/home/jan/setup.exe", OpenDoel::Geweigerd, ""},
      {"/home/jan/helmrod.desktop", OpenDoel::Geweigerd, ""},
      {"/home/jan/foto.jpg.sh", OpenDoel::Geweigerd, ""},
      {"/home/jan/.jpg", OpenDoel::Geweigerd, ""},
      {"/home/jan/map.jpg/programma", OpenDoel::Geweigerd, ""},
      {"", OpenDoel::Geweigerd, ""},
  };
  for (const auto& geval : gevallen) {
    SCOPED_TRACE(geval.doel);
    const OpenBesluit besluit = BeoordeelOpenDoel(geval.doel);
    EXPECT_EQ(besluit.soort, geval.soort);
    EXPECT_EQ(besluit.doel, geval.resultaat);
    // Checked both ways: a refusal must carry a reason, and an accepted doel must carry none.
    EXPECT_EQ(besluit.reden.empty(), geval.soort != OpenDoel::Geweigerd);
  }
}

TEST(OpenCheck, ProgramsAndScriptsAreKnownByTheirFirstBytes) {
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7F
  // escape.
  EXPECT_TRUE(
      IsUitvoerbareInhoud("\x7F"
                          "ELF\x02\x01"));
  EXPECT_TRUE(IsUitvoerbareInhoud("#!/bin/sh"));
  EXPECT_TRUE(IsUitvoerbareInhoud("MZ\x90"));
  EXPECT_FALSE(IsUitvoerbareInhoud("\xFF\xD8\xFF\xE0"));
  EXPECT_FALSE(IsUitvoerbareInhoud("%PDF"));
  // Half of the two-byte "#!" mark is not enough to call it a script.
  EXPECT_FALSE(IsUitvoerbareInhoud("#"));
  EXPECT_FALSE(IsUitvoerbareInhoud(""));
}

class OpenCheckBestanden : public ::testing::Test {
 protected:
  std::string Schrijf(const std::string& naam, const std::string& inhoud) {
    const std::string pad = map_.File(naam);
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the caller gets the path.
    std::ofstream(pad, std::ios::binary) << inhoud;
    return pad;
  }
  fixtures::TempDir map_;
};

TEST_F(OpenCheckBestanden, DocumentMustExistAndHoldNoProgram) {
  const std::string foto = Schrijf("foto.jpg", "\xFF\xD8\xFF\xE0 jpeg");
  const std::string leeg = Schrijf("leeg.txt", "");
  // The extension is acceptable here, so only the first bytes can give the program away.
  const std::string vermomd = Schrijf("vakantie.jpg",
                                      "\x7F"
                                      "ELF rest");
  const std::string script = Schrijf("notitie.txt", "#!/bin/sh\nrm -rf ~\n");
  const std::string programma = Schrijf("programma",
                                        "\x7F"
                                        "ELF");
  // The link has a document's name but leads to a program, so judging the link's name alone would
  // let it through.
  const auto link = map_.Path() / "link.jpg";
  std::filesystem::create_symlink(programma, link);
  std::filesystem::create_directories(map_.Path() / "map.pdf");

  EXPECT_EQ(ControleerOpenDoel(foto).soort, OpenDoel::Document);
  // The accepted doel is the resolved path, so the expectation must also resolve links in the
  // temporary folder's own path.
  EXPECT_EQ(ControleerOpenDoel(foto).doel, std::filesystem::canonical(foto).string());
  EXPECT_EQ(ControleerOpenDoel(leeg).soort, OpenDoel::Document);
  EXPECT_EQ(ControleerOpenDoel("file://" + foto).soort, OpenDoel::Document);
  for (const std::string& pad :
       {vermomd, script, link.string(), map_.File("map.pdf"), map_.File("weg.jpg")}) {
    SCOPED_TRACE(pad);
    const OpenBesluit besluit = ControleerOpenDoel(pad);
    EXPECT_EQ(besluit.soort, OpenDoel::Geweigerd);
    EXPECT_FALSE(besluit.reden.empty());
  }
  EXPECT_NE(ControleerOpenDoel(vermomd).reden.find("programma of script"), std::string::npos);
  EXPECT_NE(ControleerOpenDoel(map_.File("weg.jpg")).reden.find("bestaat niet"), std::string::npos);
  // Addresses need no file.
  EXPECT_EQ(ControleerOpenDoel("https://example.org").soort, OpenDoel::WebAdres);
}

}  // namespace
