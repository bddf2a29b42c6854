// Pictures of every format the material handles, made here with QImage (GIF,
// which Qt cannot write, by a small encoder of our own), read through the
// engine's image interface and copied by photo items.
#include "ui/qt_image_codec.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <fstream>

#include "fixtures/temp_dir.h"
#include "model/materiaal_item.h"
#include "model/stamboom.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBreedte = 40;
constexpr int kHoogte = 30;

// Left half red, right half blue, a green band of eight rows at the bottom
// (wide enough for JPEG's colour blocks).
QColor Kleur(int x, int y) {
  if (y >= kHoogte - 8) return Qt::green;
  return x < kBreedte / 2 ? Qt::red : Qt::blue;
}

QImage Proefbeeld() {
  QImage beeld(kBreedte, kHoogte, QImage::Format_RGB32);
  for (int y = 0; y < kHoogte; ++y) {
    for (int x = 0; x < kBreedte; ++x) beeld.setPixelColor(x, y, Kleur(x, y));
  }
  return beeld;
}

// A GIF of the test picture: four palette colours, LZW codes of three bits
// with a clear code after every two pixels, so no code ever grows.
std::string GifBytes() {
  std::string out = "GIF89a";
  auto u16 = [&out](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  u16(kBreedte);
  u16(kHoogte);
  out += static_cast<char>(0x91);  // global table of 4 colours
  out += '\0';
  out += '\0';
  const QColor palet[4] = {Qt::red, Qt::blue, Qt::green, Qt::black};
  for (const QColor& c : palet) {
    out += static_cast<char>(c.red());
    out += static_cast<char>(c.green());
    out += static_cast<char>(c.blue());
  }
  out += ',';
  u16(0);
  u16(0);
  u16(kBreedte);
  u16(kHoogte);
  out += '\0';
  out += static_cast<char>(2);  // minimum code size
  std::string data;
  uint32_t bits = 0;
  int n = 0;
  auto code = [&](int c) {
    bits |= static_cast<uint32_t>(c) << n;
    n += 3;
    while (n >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      n -= 8;
    }
  };
  int teller = 0;
  for (int y = 0; y < kHoogte; ++y) {
    for (int x = 0; x < kBreedte; ++x) {
      if (teller++ % 2 == 0) code(4);  // clear
      const QColor c = Kleur(x, y);
      code(c == Qt::red ? 0 : c == Qt::blue ? 1 : 2);
    }
  }
  code(5);  // end of information
  if (n > 0) data += static_cast<char>(bits & 0xFF);
  for (size_t i = 0; i < data.size(); i += 255) {
    const std::string blok = data.substr(i, 255);
    out += static_cast<char>(blok.size());
    out += blok;
  }
  out += '\0';
  out += ';';
  return out;
}

std::string Lees(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool KleurBijna(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
         std::abs(a.blue() - b.blue()) < 40;
}

class QtImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallQtImageCodec();
    fs::create_directories(dir_.Path() / "materiaal");
    fs::create_directories(dir_.Path() / "rapport");
    boom_.SetPaden(dir_.Path().string() + "/", "Smit", ".hrdf");
    ASSERT_TRUE(StamboomHeader::SetTekst(boom_.Header().materialFolder, dir_.File("materiaal")));
  }
  void TearDown() override { SetImageCodec(nullptr); }
  // The test picture in the material folder under the name.
  std::string Maak(const std::string& naam, const char* formaat) {
    const std::string pad = (dir_.Path() / "materiaal" / naam).string();
    if (std::string(formaat) == "gif") {
      std::ofstream(pad, std::ios::binary) << GifBytes();
    } else {
      EXPECT_TRUE(Proefbeeld().save(QString::fromStdString(pad), formaat)) << formaat;
    }
    return pad;
  }
  void ZelfdeBeeld(const QImage& beeld) {
    ASSERT_EQ(beeld.size(), QSize(kBreedte, kHoogte));
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{kBreedte - 3, 5}, std::pair{kBreedte / 2 - 3, kHoogte - 2}}) {
      EXPECT_TRUE(KleurBijna(beeld.pixelColor(x, y), Kleur(x, y))) << x << "," << y;
    }
  }

  fixtures::TempDir dir_;
  Stamboom boom_{nullptr, true};
};

struct Formaat {
  const char* naam;  // as Qt names it
  const char* ext;   // as the file is named
};
constexpr Formaat kFormaten[] = {{"png", "PNG"}, {"gif", "GIF"}, {"bmp", "BMP"}, {"tiff", "TIF"}};

TEST_F(QtImageCodecTest, EveryFormatDecodesAndIsWrittenAsJpegAtQuality90) {
  QtImageCodec codec;
  for (const Formaat& f : kFormaten) {
    SCOPED_TRACE(f.naam);
    const std::string pad = Maak(std::string("bron.") + f.ext, f.naam);
    int b = 0, h = 0;
    ASSERT_TRUE(codec.Size(pad, b, h));
    EXPECT_EQ(b, kBreedte);
    EXPECT_EQ(h, kHoogte);
    Beeld beeld;
    ASSERT_TRUE(codec.Decode(pad, beeld));
    ASSERT_EQ(beeld.rgb.size(), size_t{kBreedte} * kHoogte * 3);

    const std::string jpeg = (dir_.Path() / "rapport" / (std::string(f.naam) + ".jpg")).string();
    ASSERT_TRUE(codec.EncodeJpeg(beeld, jpeg, 90));
    QImageReader reader(QString::fromStdString(jpeg));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    ZelfdeBeeld(reader.read());

    // The same bytes as Qt's own JPEG writer at quality 90, baseline.
    QBuffer verwacht;
    verwacht.open(QIODevice::WriteOnly);
    QImage bron(reinterpret_cast<const uchar*>(beeld.rgb.data()), beeld.breedte, beeld.hoogte,
                beeld.breedte * 3, QImage::Format_RGB888);
    QImageWriter writer(&verwacht, "jpeg");
    writer.setQuality(90);
    ASSERT_TRUE(writer.write(bron));
    EXPECT_EQ(Lees(jpeg), verwacht.data().toStdString());
  }
}

TEST_F(QtImageCodecTest, UnreadablePicturesAndUnwritablePlacesFail) {
  QtImageCodec codec;
  const std::string kapot = (dir_.Path() / "materiaal" / "kapot.png").string();
  std::ofstream(kapot, std::ios::binary) << "\x89PNG\r\n\x1a\nniets";
  int b = 7, h = 7;
  EXPECT_FALSE(codec.Size((dir_.Path() / "materiaal" / "ontbreekt.png").string(), b, h));
  Beeld beeld;
  EXPECT_FALSE(codec.Decode(kapot, beeld));
  EXPECT_TRUE(beeld.rgb.empty());
  Beeld klein{1, 1, {1, 2, 3}};
  EXPECT_FALSE(codec.EncodeJpeg(klein, (dir_.Path() / "geen map" / "x.jpg").string(), 90));
  Beeld scheef{2, 2, {1, 2, 3}};
  EXPECT_FALSE(codec.EncodeJpeg(scheef, (dir_.Path() / "rapport" / "x.jpg").string(), 90));
  EXPECT_FALSE(fs::exists(dir_.Path() / "rapport" / "x.jpg"));
}

TEST_F(QtImageCodecTest, PhotoItemsMeasureAndCopyEveryFormatAsTheReportNeedsIt) {
  for (const Formaat& f : kFormaten) {
    SCOPED_TRACE(f.naam);
    const std::string pad = Maak(std::string("Mijn Foto.") + f.ext, f.naam);
    MemoPhoto foto(&boom_, pad, std::string("Omschrijving"));
    EXPECT_EQ(foto.GetBreedte(), kBreedte);
    EXPECT_EQ(foto.GetHoogte(), kHoogte);
    foto.CopyToFolder(dir_.File("rapport"));
    const bool bmp = std::string(f.naam) == "bmp";
    // A BMP picture becomes a JPEG file; the others keep their bytes and
    // their own (lowered) extension.
    const std::string verwacht =
        bmp ? "mijn_foto.jpg" : "mijn_foto." + QByteArray(f.ext).toLower().toStdString();
    EXPECT_EQ(foto.doelnaam, verwacht);
    const std::string doel = (dir_.Path() / "rapport" / verwacht).string();
    if (bmp) {
      QImageReader reader(QString::fromStdString(doel));
      EXPECT_EQ(reader.format(), QByteArray("jpeg"));
      ZelfdeBeeld(reader.read());
    } else {
      EXPECT_EQ(Lees(doel), Lees(pad));
    }
  }
}

}  // namespace
