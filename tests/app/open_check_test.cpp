#include "app/open_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/temp_dir.h"

namespace {

TEST(OpenCheck, OnlyWebAddressesAndDocumentPathsPassByName) {
  struct {
    const char* doel;
    OpenSoort soort;
    const char* resultaat;  // doel after the decision; "" when refused
  } gevallen[] = {
      {"https://www.example.org/zoek?id=27", OpenSoort::WebAdres,
       "https://www.example.org/zoek?id=27"},
      {"HTTP://example.org", OpenSoort::WebAdres, "HTTP://example.org"},
      {"http://", OpenSoort::Geweigerd, ""},
      {"http:///etc/passwd", OpenSoort::Geweigerd, ""},
      {"http:example.org", OpenSoort::Geweigerd, ""},
      {"https://example.org/a b", OpenSoort::Geweigerd, ""},
      {"https://example.org/\n", OpenSoort::Geweigerd, ""},
      {"javascript:alert(1)", OpenSoort::Geweigerd, ""},
      {"mailto:a@b.nl", OpenSoort::Geweigerd, ""},
      {"ftp://example.org/x.pdf", OpenSoort::Geweigerd, ""},
      {"/home/jan/Materiaal/foto.JPG", OpenSoort::Document, "/home/jan/Materiaal/foto.JPG"},
      {"/home/jan/brief.pdf", OpenSoort::Document, "/home/jan/brief.pdf"},
      {"/home/jan/rapport.html", OpenSoort::Document, "/home/jan/rapport.html"},
      {"file:///home/jan/foto%20oud.png", OpenSoort::Document, "/home/jan/foto oud.png"},
      {"file://localhost/home/jan/a.mp3", OpenSoort::Document, "/home/jan/a.mp3"},
      {"file://server/share/a.pdf", OpenSoort::Geweigerd, ""},
      {"foto.jpg", OpenSoort::Geweigerd, ""},  // relative: whose folder?
      {"27", OpenSoort::Geweigerd, ""},
      {"/home/jan/start.sh", OpenSoort::Geweigerd, ""},
      {"/home/jan/setup.exe", OpenSoort::Geweigerd, ""},
      {"/home/jan/helmrod.desktop", OpenSoort::Geweigerd, ""},
      {"/home/jan/foto.jpg.sh", OpenSoort::Geweigerd, ""},
      {"/home/jan/.jpg", OpenSoort::Geweigerd, ""},
      {"/home/jan/map.jpg/programma", OpenSoort::Geweigerd, ""},
      {"", OpenSoort::Geweigerd, ""},
  };
  for (const auto& geval : gevallen) {
    SCOPED_TRACE(geval.doel);
    const OpenBesluit besluit = BeoordeelOpenDoel(geval.doel);
    EXPECT_EQ(besluit.soort, geval.soort);
    EXPECT_EQ(besluit.doel, geval.resultaat);
    EXPECT_EQ(besluit.reden.empty(), geval.soort != OpenSoort::Geweigerd);
  }
}

TEST(OpenCheck, ProgramsAndScriptsAreKnownByTheirFirstBytes) {
  EXPECT_TRUE(
      IsUitvoerbareInhoud("\x7F"
                          "ELF\x02\x01"));
  EXPECT_TRUE(IsUitvoerbareInhoud("#!/bin/sh"));
  EXPECT_TRUE(IsUitvoerbareInhoud("MZ\x90"));
  EXPECT_FALSE(IsUitvoerbareInhoud("\xFF\xD8\xFF\xE0"));
  EXPECT_FALSE(IsUitvoerbareInhoud("%PDF"));
  EXPECT_FALSE(IsUitvoerbareInhoud("#"));
  EXPECT_FALSE(IsUitvoerbareInhoud(""));
}

class OpenCheckBestanden : public ::testing::Test {
 protected:
  std::string Schrijf(const std::string& naam, const std::string& inhoud) {
    const std::string pad = map_.File(naam);
    std::ofstream(pad, std::ios::binary) << inhoud;
    return pad;
  }
  fixtures::TempDir map_;
};

TEST_F(OpenCheckBestanden, DocumentMustExistAndHoldNoProgram) {
  const std::string foto = Schrijf("foto.jpg", "\xFF\xD8\xFF\xE0 jpeg");
  const std::string leeg = Schrijf("leeg.txt", "");
  const std::string vermomd = Schrijf("vakantie.jpg",
                                      "\x7F"
                                      "ELF rest");
  const std::string script = Schrijf("notitie.txt", "#!/bin/sh\nrm -rf ~\n");
  const std::string programma = Schrijf("programma",
                                        "\x7F"
                                        "ELF");
  const auto link = map_.Path() / "link.jpg";
  std::filesystem::create_symlink(programma, link);
  std::filesystem::create_directories(map_.Path() / "map.pdf");

  EXPECT_EQ(ControleerOpenDoel(foto).soort, OpenSoort::Document);
  EXPECT_EQ(ControleerOpenDoel(foto).doel, std::filesystem::canonical(foto).string());
  EXPECT_EQ(ControleerOpenDoel(leeg).soort, OpenSoort::Document);
  EXPECT_EQ(ControleerOpenDoel("file://" + foto).soort, OpenSoort::Document);
  for (const std::string& pad :
       {vermomd, script, link.string(), map_.File("map.pdf"), map_.File("weg.jpg")}) {
    SCOPED_TRACE(pad);
    const OpenBesluit besluit = ControleerOpenDoel(pad);
    EXPECT_EQ(besluit.soort, OpenSoort::Geweigerd);
    EXPECT_FALSE(besluit.reden.empty());
  }
  EXPECT_NE(ControleerOpenDoel(vermomd).reden.find("programma of script"), std::string::npos);
  EXPECT_NE(ControleerOpenDoel(map_.File("weg.jpg")).reden.find("bestaat niet"), std::string::npos);
  // Addresses need no file.
  EXPECT_EQ(ControleerOpenDoel("https://example.org").soort, OpenSoort::WebAdres);
}

}  // namespace
