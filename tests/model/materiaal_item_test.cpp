/*
 * Checks the items that stand for one material file each: photos, texts, movies and sounds. The
 * tests create files in a temporary folder, build an item on a path, ask its size and have it
 * copied to a report folder, then look at the target name and the files there. A fake codec and a
 * fake question handler take the place of the real ones, so decoding and consent can be counted
 * and steered. Both are registered globally, which is why the fixture sets them before each test
 * and takes them away after it.
 */
#include "model/materiaal_item.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/vraag.h"
#include "fixtures/temp_dir.h"
#include "model/materiaal_pad.h"
#include "model/stamboom.h"

namespace fs = std::filesystem;

namespace {

// Reads any file whose first byte is 'B' as a 3 x 2 picture and writes
// "JPEG" files; counts what it was asked.
class NepCodec final : public ImageCodec {
 public:
  bool Size(const std::string& pad, int& b, int& h) override {
    ++gemeten;
    if (!Leesbaar(pad)) return false;
    b = 3;
    h = 2;
    return true;
  }
  bool Decode(const std::string& pad, Beeld& beeld) override {
    // Counted before the file is looked at, so failed attempts show in gedecodeerd as well.
    ++gedecodeerd;
    if (!Leesbaar(pad)) return false;
    // 18 bytes are 3 x 2 pixels of three bytes each.
    beeld = Beeld{3, 2, std::vector<uint8_t>(18, 7)};
    return true;
  }
  bool EncodeJpeg(const Beeld& beeld, const std::string& pad, int kwaliteit) override {
    // The text shows which size and quality the caller passed on, as in "JPEG 3x2 q90".
    std::ofstream(pad, std::ios::binary)
        << "JPEG " << beeld.breedte << "x" << beeld.hoogte << " q" << kwaliteit;
    return true;
  }
  int gemeten = 0;
  int gedecodeerd = 0;

 private:
  static bool Leesbaar(const std::string& pad) {
    std::ifstream in(pad, std::ios::binary);
    // For a missing or empty file get() returns end of file, which is not 'B', so such a file
    // counts as unreadable.
    return in.get() == 'B';
  }
};

std::string Lees(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetImageCodec(&codec_);
    SetUserInterface(&vraag_);
    fs::create_directories(Materiaal());
    fs::create_directories(Rapport());
    boom_.SetPaden(dir_.Path().string() + "/", "Smit", ".hrdf");
    // The material folder is read from the tree's header, so it has to be stored there before an
    // item is copied.
    ASSERT_TRUE(StamboomHeader::SetTekst(boom_.Header().materialFolder, Materiaal().string()));
  }
  // The registered objects are members of the fixture, so the global pointers are reset before
  // those members are destroyed.
  void TearDown() override {
    SetImageCodec(nullptr);
    SetUserInterface(nullptr);
  }
  fs::path Materiaal() const { return dir_.Path() / "materiaal"; }
  fs::path Rapport() const { return dir_.Path() / "rapport"; }
  // The default content starts with 'B' and is therefore a readable picture to NepCodec. The
  // stream is a temporary that closes at the end of its statement, so the file is complete when
  // the path is returned.
  std::string Bestand(const fs::path& pad, const std::string& inhoud = "Beeld") {
    fs::create_directories(pad.parent_path());
    std::ofstream(pad, std::ios::binary) << inhoud;
    return pad.string();
  }

  NepCodec codec_;
  NepVraagHandler vraag_;
  fixtures::TempDir dir_;
  // Declared after dir_ and so destroyed before it: the tree is gone when the temporary folder is
  // cleaned up.
  Stamboom boom_{nullptr, true};
};

// The kind follows from the last extension, whatever its case: "a.jpg.txt" is no picture. A safe
// name is in lower case with '_' for each character outside the plain set, so "(1)" becomes "_1_"
// and the single byte E9 becomes one '_'. Dots stay.
TEST(MemoPhotoNaam, KindsAndSafeNames) {
  struct Soort {
    const char* naam;
    MemoPhoto::Soort soort;
  };
  for (const Soort& s :
       {Soort{"a.BMP", MemoPhoto::kBmp}, Soort{"a.jpg", MemoPhoto::kJpeg},
        Soort{"a.JPEG", MemoPhoto::kJpeg}, Soort{"a.tif", MemoPhoto::kAnderBeeld},
        Soort{"a.Png", MemoPhoto::kAnderBeeld}, Soort{"a.psp", MemoPhoto::kAnderBeeld},
        Soort{"a.pdf", MemoPhoto::kGeenBeeld}, Soort{"zonder", MemoPhoto::kGeenBeeld},
        Soort{"a.jpg.txt", MemoPhoto::kGeenBeeld}}) {
    EXPECT_EQ(MemoPhoto::SoortVanNaam(s.naam), s.soort) << s.naam;
  }
  struct Naam {
    const char* in;
    const char* uit;
  };
  for (const Naam& n :
       {Naam{"Mijn Foto.PNG", "mijn_foto.png"}, Naam{"a-b+c(1).jpg", "a_b_c_1_.jpg"},
        Naam{"caf\xE9.gif", "caf_.gif"}, Naam{"..\\x.bmp", ".._x.bmp"}}) {
    std::string naam = n.in;
    MemoPhoto::SafeName(naam);
    EXPECT_EQ(naam, n.uit);
  }
}

TEST_F(MemoTest, BmpBecomesJpegAndOtherPicturesAreCopiedWithoutOverwriting) {
  MemoPhoto bmp(&boom_, Bestand(Materiaal() / "Oma en Opa.BMP"), std::nullopt);
  EXPECT_EQ(bmp.GetBreedte(), 3);
  EXPECT_EQ(bmp.GetHoogte(), 2);
  bmp.CopyToFolder(Rapport().string());
  EXPECT_EQ(bmp.doelnaam, "oma_en_opa.jpg");
  EXPECT_EQ(Lees(Rapport() / "oma_en_opa.jpg"), "JPEG 3x2 q90");

  // The target name is already taken here, so the copy must leave the content "al daar" as it is.
  Bestand(Rapport() / "huis.png", "al daar");
  MemoPhoto png(&boom_, Bestand(Materiaal() / "Huis.png", "Bnieuw"), std::nullopt);
  png.CopyToFolder(Rapport().string());
  EXPECT_EQ(png.doelnaam, "huis.png");  // named even though the copy did not happen
  EXPECT_EQ(Lees(Rapport() / "huis.png"), "al daar");

  // Copying and naming happen once: a second call changes nothing.
  std::filesystem::remove(Rapport() / "oma_en_opa.jpg");
  bmp.CopyToFolder(Rapport().string());
  EXPECT_FALSE(fs::exists(Rapport() / "oma_en_opa.jpg"));
  // Width, height and two copy calls of the BMP share one decode, and the PNG is copied without
  // any.
  EXPECT_EQ(codec_.gedecodeerd, 1);  // the picture was read once
}

TEST_F(MemoTest, ItemsThatGiveNoCopy) {
  // A PDF is no picture: 100 x 100, neither copied nor named.
  MemoPhoto pdf(&boom_, Bestand(Materiaal() / "akte.pdf"), std::nullopt);
  EXPECT_EQ(pdf.GetBreedte(), 100);
  EXPECT_EQ(pdf.GetHoogte(), 100);
  pdf.CopyToFolder(Rapport().string());
  pdf.MakeTargetName();
  EXPECT_EQ(pdf.doelnaam, "");

  // An unreadable BMP keeps 100 x 100 and an empty name, and is tried again.
  MemoPhoto kapot(&boom_, Bestand(Materiaal() / "kapot.bmp", "xx"), std::nullopt);
  EXPECT_EQ(kapot.GetHoogte(), 100);
  EXPECT_EQ(kapot.GetHoogte(), 100);
  // A failed decode is not remembered: each of the two size questions read the file again.
  EXPECT_EQ(codec_.gedecodeerd, 2);
  kapot.CopyToFolder(Rapport().string());
  EXPECT_EQ(kapot.doelnaam, "");

  // Named first, then copied: nothing is copied.
  MemoPhoto jpg(&boom_, Bestand(Materiaal() / "Foto 1.JPG"), std::nullopt);
  // Once doelnaam is filled, CopyToFolder takes the item as done. Code that wants the file in the
  // folder has to copy before it asks for the name.
  jpg.MakeTargetName();
  EXPECT_EQ(jpg.doelnaam, "foto_1.jpg");
  jpg.CopyToFolder(Rapport().string());
  EXPECT_FALSE(fs::exists(Rapport() / "foto_1.jpg"));

  // Texts, movies and sounds have no size and no target name.
  MemoText tekst(&boom_, Bestand(Materiaal() / "brief.txt"), std::nullopt);
  MemoMovie film(&boom_, Bestand(Materiaal() / "film.avi"), std::nullopt);
  MemoSound geluid(&boom_, Bestand(Materiaal() / "lied.wav"), std::nullopt);
  for (Memo* m : std::initializer_list<Memo*>{&tekst, &film, &geluid}) {
    EXPECT_EQ(m->GetHoogte(), -1);
    EXPECT_EQ(m->GetBreedte(), -1);
    m->CopyToFolder(Rapport().string());
    m->MakeTargetName();
    EXPECT_EQ(m->doelnaam, "");
  }
  EXPECT_TRUE(fs::is_empty(Rapport()));
  // The files all lie in the material folder, so no consent was asked.
  EXPECT_TRUE(vraag_.gevraagd.empty());
}

TEST_F(MemoTest, WhereTheFileIsLookedFor) {
  // Missing at the stored place but present in the tree's folder, where the
  // rule of every user finds it.
  Bestand(dir_.Path() / "verhuisd.jpg");
  const MateriaalBestand gevonden =
      ZoekMateriaal(Materiaal().string(), boom_.Folder(), "oud\\verhuisd.jpg");
  EXPECT_TRUE(gevonden.bijBoom);
  MemoPhoto verhuisd(&boom_, gevonden.pad, std::nullopt);
  // Marks the file as found beside the tree. It lies outside the material folder, yet the copy
  // below asks nothing, as the count of two questions at the end shows.
  verhuisd.ZetBijBoom();
  EXPECT_EQ(verhuisd.map, dir_.Path().string() + "/");
  EXPECT_EQ(verhuisd.bestandsnaam, "verhuisd.jpg");
  verhuisd.CopyToFolder(Rapport().string());
  EXPECT_TRUE(fs::exists(Rapport() / "verhuisd.jpg"));

  // Outside the material folder: copied only with the user's consent.
  const std::string buiten = Bestand(dir_.Path() / "elders" / "geheim.png");
  MemoPhoto nee(&boom_, buiten, std::nullopt);
  // No answer is queued, so the question gets the default, which refuses. A refused copy leaves
  // the target name empty too.
  nee.CopyToFolder(Rapport().string());
  EXPECT_FALSE(fs::exists(Rapport() / "geheim.png"));
  EXPECT_EQ(nee.doelnaam, "");
  // The queued answer serves the next question, the one for ja.
  vraag_.antwoorden.push_back({1, false});
  MemoPhoto ja(&boom_, buiten, std::nullopt);
  ja.CopyToFolder(Rapport().string());
  EXPECT_TRUE(fs::exists(Rapport() / "geheim.png"));
  ASSERT_EQ(vraag_.gevraagd.size(), 2u);
  EXPECT_NE(vraag_.gevraagd[0].tekst.find("geheim.png"), std::string::npos);
}

}  // namespace
