// The internal report page: its head and footer, where it is written, and
// a folder that cannot be written.
#include "reports/rapport_intern.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/log.h"
#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "settings/configuratie.h"

namespace {

// Checks the internal report page in two steps: the static head and footer against exact HTML,
// then whole pages written to a temporary folder. The fixture points the global settings to that
// folder and replaces the clock, the preview and the user interface, so that a test can see which
// path was opened and what was reported. A page is finished at the latest when its object ends, so
// each one lives in a block of its own and the checks follow after it.
const char* const kRegels =
    ".navul {color: #000000;text-decoration: underline;}A.nav {color: #000000;text-decoration: "
    "none;}A.link {color: #0000FF;text-decoration: none;}A.hover {helvetica;text-decoration: "
    "underline;}";

TEST(RapportIntern, GoldenHeadWithAndWithoutTheFont) {
  EXPECT_EQ(RapportIntern::Kop("Kalender", "Verdana", 9),
            std::string("<html><head><style type=text/css> body,td{ font-family: Verdana, "
                        "Helvetica, sans-serif; font-size: 9pt;}") +
                kRegels + "</style><title>Kalender</title></head><body>");
  // Without a font the list starts at Helvetica, with no comma left before it.
  EXPECT_EQ(RapportIntern::Kop("", "", 10),
            std::string("<html><head><style type=text/css> body,td{ font-family: Helvetica, "
                        "sans-serif; font-size: 10pt;}") +
                kRegels + "</style><title></title></head><body>");
}

TEST(RapportIntern, GoldenFooterWithAndWithoutUser) {
  EXPECT_EQ(RapportIntern::Voet("6.1", "5-3-2026 10:11:12", "Piet"),
            "<p><small>Gegenereerd met Helmrod 6.1 5-3-2026 10:11:12 door Piet</small></p></body>"
            "</html>");
  // Without a user the word "door" goes as well.
  EXPECT_EQ(RapportIntern::Voet("6.1", "5-3-2026 10:11:12", ""),
            "<p><small>Gegenereerd met Helmrod 6.1 5-3-2026 10:11:12</small></p></body></html>");
}

class RapportMap : public ::testing::Test {
 protected:
  // The settings are copied before the body changes them, and map_ is already made when its path
  // is used, since members are initialised before the body runs.
  RapportMap() : bewaard_(Configuratie) {
    ZetVeldPad(Configuratie.Voorkeur.RapportMap, map_.Path().string());
    ZetVeldTekst(Configuratie.Voorkeur.GebruikerNaam, "");
    ZetVeldTekst(Configuratie.Voorkeur.RapportLettertype, "");
    Configuratie.Voorkeur.RapportLettergrootte = 10;
    // A fixed text for the time lets the footer be compared exactly.
    RapportIntern::Nu = [] { return std::string("NU"); };
    RapportIntern::OpenVoorbeeld = [this](const std::string& pad, int32_t soort) {
      geopend_.push_back(pad);
      soort_ = soort;
    };
    SetUserInterface(&vragen_);
  }
  // The preview hook and the user interface refer to members of this object, so they are removed
  // here, before those members are destroyed.
  ~RapportMap() override {
    Configuratie = bewaard_;
    RapportIntern::Nu = nullptr;
    RapportIntern::OpenVoorbeeld = nullptr;
    SetUserInterface(nullptr);
  }
  // Read in binary, so that the line ends are compared as they stand in the file. A file that
  // cannot be opened gives an empty text.
  static std::string Lees(const std::string& pad) {
    std::ifstream in(pad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  CONFIGURATIE_REC bewaard_;
  fixtures::TempDir map_;
  std::vector<std::string> geopend_;
  int32_t soort_ = 0;
  NepVraagHandler vragen_;
};

TEST_F(RapportMap, EachPageInItsOwnNumberedFolderWithCrLf) {
  {
    RapportIntern r("Een", 15);
    r += "<p>a\nb</p>";
  }
  {
    RapportIntern r("Twee", 15);
    r += "<p>c</p>";
  }
  ASSERT_EQ(geopend_.size(), 2u);
  EXPECT_EQ(soort_, 15);
  const std::filesystem::path een(geopend_[0]);
  const std::filesystem::path twee(geopend_[1]);
  EXPECT_EQ(een.filename(), "tmphelmrod.html");
  EXPECT_NE(een.parent_path(), twee.parent_path());
  EXPECT_EQ(een.parent_path().parent_path(), map_.Path());
  const std::string inhoud = Lees(geopend_[0]);
  // The "\n" in the added text becomes "\r\n" in the file.
  EXPECT_EQ(inhoud, RapportIntern::Kop("Een", "", 10) + "<p>a\r\nb</p>" +
                        RapportIntern::Voet(ProgrammaVersie, "NU", ""));
  EXPECT_TRUE(vragen_.gevraagd.empty());
}

TEST_F(RapportMap, AnEmptyFolderSettingBecomesTheTemporaryFolder) {
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, "");
  std::string pad;
  {
    RapportIntern r("T", 15);
    pad = r.Sluit();
  }
  EXPECT_FALSE(Configuratie.Voorkeur.RapportMap.Pad().empty());
  // Guards the removal below, which must not run on a folder derived from an empty path.
  ASSERT_FALSE(pad.empty());
  EXPECT_TRUE(std::filesystem::exists(pad));
  // This page was not written below map_, so its folder is removed by hand.
  std::filesystem::remove_all(std::filesystem::path(pad).parent_path());
}

TEST_F(RapportMap, AnUnwritableFolderIsReportedWithItsPathAndOpensNoPreview) {
  // A file where the folder should be: nothing can be made below it.
  const std::filesystem::path bezet = map_.Path() / "bezet";
  // The stream is a temporary that closes at the end of this statement, so the file exists before
  // the page is made.
  std::ofstream(bezet) << "x";
  ZetVeldPad(Configuratie.Voorkeur.RapportMap, bezet.string());
  {
    RapportIntern r("T", 15);
    r += "<p>x</p>";
  }
  EXPECT_TRUE(geopend_.empty());
  ASSERT_EQ(vragen_.gevraagd.size(), 1u);
  EXPECT_EQ(vragen_.gevraagd[0].soort, VraagSoort::Fout);
  // The message holds the path in the program's own text coding, so the expected path is converted
  // before the search.
  EXPECT_NE(vragen_.gevraagd[0].tekst.find(platform::PathToProgramText(bezet.string())),
            std::string::npos);
  EXPECT_NE(vragen_.gevraagd[0].tekst.find("tmphelmrod.html"), std::string::npos);
}

}  // namespace
