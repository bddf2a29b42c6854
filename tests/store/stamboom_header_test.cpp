// The header record of a tree: layout, blank values and format words.
#include "store/stamboom_header.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "fixtures/temp_dir.h"
#include "records/record_codec.h"

namespace {

TEST(StamboomHeader, FieldsTileTheRecordAtTheirOffsets) {
  // Pairs of offset and size. Each offset is the previous offset plus its size, such as 144 + 252
  // = 396, so the fields leave no gap and do not overlap.
  const std::vector<std::pair<size_t, size_t>> verwacht = {
      {0, 4},     {4, 4},     {8, 16},    {24, 16},    {40, 96},    {136, 4},   {140, 4},
      {144, 252}, {396, 256}, {652, 256}, {908, 4},    {912, 4},    {916, 4},   {920, 4},
      {924, 256}, {1180, 4},  {1184, 4},  {1188, 256}, {1444, 256}, {1700, 256}};
  const auto velden = record_codec::Velden<StamboomHeader>();
  // Fatal, because the loop uses one index for both lists.
  ASSERT_EQ(velden.size(), verwacht.size());
  for (size_t i = 0; i < velden.size(); ++i) {
    EXPECT_EQ(velden[i].offset, verwacht[i].first) << velden[i].naam;
    EXPECT_EQ(velden[i].size, verwacht[i].second) << velden[i].naam;
  }
  EXPECT_EQ(verwacht.back().first + verwacht.back().second, 1956u);
}

// Bytes the program does not interpret survive a read and a write.
TEST(StamboomHeader, EveryByteSurvivesARoundTrip) {
  std::vector<uint8_t> bytes(StamboomHeader::kSize);
  // Because 31 is odd, 256 bytes in a row are all different: 7, 38, 69 and so on. A byte that is
  // lost, moved or swapped with a neighbour therefore shows. The text fields also get bytes that
  // are no proper text.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  const auto terug = record_codec::Encode(record_codec::Decode<StamboomHeader>(bytes, "Stamboom"));
  EXPECT_EQ(std::vector<uint8_t>(terug.begin(), terug.end()), bytes);
}

TEST(StamboomHeader, BlankHeaderHoldsOnlyTheKinshipDegree) {
  std::array<uint8_t, StamboomHeader::kSize> verwacht{};
  // Offset 136 holds the low byte of the little-endian kinship degree; each other byte of a blank
  // header is zero.
  verwacht[136] = 3;
  EXPECT_EQ(record_codec::Encode(StamboomHeader{}), verwacht);
}

TEST(StamboomHeader, FormatWordsAtTheirBoundaries) {
  // The last word of a range is followed by the first of the next. The ranges do not simply rise:
  // after kOudeMap ends at 0x5E1B7341, the words up to 0x5E1B734F are kVersie2 again. Only
  // 0x5E1B7600 is kHuidig, and one more is already kNieuwer.
  const std::pair<uint32_t, FormatSoort> cases[] = {
      {0, FormatSoort::kVersie2},
      {0x5E1B72FF, FormatSoort::kVersie2},
      {0x5E1B7300, FormatSoort::kOudeMap},
      {0x5E1B7341, FormatSoort::kOudeMap},
      {0x5E1B7342, FormatSoort::kVersie2},
      {0x5E1B734F, FormatSoort::kVersie2},
      {0x5E1B7350, FormatSoort::kZonderGroepen},
      {0x5E1B735F, FormatSoort::kZonderGroepen},
      {0x5E1B7360, FormatSoort::kZonderMatches},
      {0x5E1B75FF, FormatSoort::kZonderMatches},
      {0x5E1B7600, FormatSoort::kHuidig},
      {0x5E1B7601, FormatSoort::kNieuwer},
      {0xFFFFFFFF, FormatSoort::kNieuwer},
  };
  for (auto [woord, soort] : cases)
    EXPECT_EQ(ClassifyFormatWord(woord), soort) << std::hex << woord;
}

TEST(StamboomHeader, KinshipSettingsAreClamped) {
  // The two ends behave differently: zero and below give the default of 3, not the nearest limit
  // of 1, while anything above 62 gives 62.
  const std::pair<int32_t, int32_t> cases[] = {{-5, 3},  {0, 3},   {1, 1},
                                               {62, 62}, {63, 62}, {100, 62}};
  for (auto [in, uit] : cases) EXPECT_EQ(StamboomHeader::ClampVerwantschap(in), uit) << in;
}

TEST(StamboomHeader, TextFieldsKeepRoomForTheirNul) {
  StamboomHeader h;
  EXPECT_TRUE(StamboomHeader::SetTekst(h.materialFolder, "/home/foto's/"));
  EXPECT_EQ(StamboomHeader::Tekst(h.materialFolder), "/home/foto's/");
  // 255 characters and the NUL fill the 256 bytes exactly; one character more is refused, and the
  // field keeps its earlier text.
  EXPECT_TRUE(StamboomHeader::SetTekst(h.pathVariable1, std::string(255, 'x')));
  EXPECT_FALSE(StamboomHeader::SetTekst(h.pathVariable1, std::string(256, 'y')));
  EXPECT_EQ(StamboomHeader::Tekst(h.pathVariable1), std::string(255, 'x'));
  h.pathVariable2.fill('z');  // a damaged field without its NUL reads as its whole width
  EXPECT_EQ(StamboomHeader::Tekst(h.pathVariable2), std::string(256, 'z'));
}

// A folder field holds a path whole or not at all, and reads it back as the
// path on disk whichever form it has.
TEST(StamboomHeader, APathFieldHoldsThePathWholeOrNotAtAll) {
  // The marked form costs two bytes extra. The path 1 + 200 + 49 + 3 = 253 bytes takes 255 and
  // fits; with one more letter it takes 256, which leaves no room for the NUL.
  const std::string lang(200, 'a');
  const std::string japans = "\xE6\x97\xA5";  // three bytes, no Windows-1252 letter
  struct Geval {
    const char* wat;
    std::string pad;
    // Whether SetPad must accept the path.
    bool past;
  };
  // The fourth from the end is stored in Windows-1252 as C3 A9, which on its own is also valid
  // UTF-8 for another letter. It must still read back as the four bytes that went in.
  const Geval gevallen[] = {
      {"Windows-1252 of 255 bytes", "/" + std::string(254, 'b'), true},
      {"Windows-1252 of 256 bytes", "/" + std::string(255, 'b'), false},
      {"marked form of 255 bytes", "/" + lang + std::string(49, 'c') + japans, true},
      {"marked form of 256 bytes", "/" + lang + std::string(50, 'c') + japans, false},
      {"marked, with its separator", "/" + japans + "/", true},
      {"Windows-1252 letters that spell UTF-8", "/\xC3\x83\xC2\xA9", true},
      {"no valid UTF-8", "/map\xFF", false},
      {"a mark in the name", "/map\x1E", false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    std::array<char, 256> veld{};
    // Earlier text in the field shows that a refused path leaves it alone, neither cut short nor
    // emptied.
    ASSERT_TRUE(StamboomHeader::SetTekst(veld, "eerder"));
    EXPECT_EQ(StamboomHeader::SetPad(veld, g.pad), g.past);
    EXPECT_EQ(StamboomHeader::Pad(veld), g.past ? g.pad : "eerder");
  }
  // Fields earlier versions wrote read as the folder they named.
  for (const std::string oud : {"/home/caf\xE9/", "/home/caf\xC3\xA9/"}) {
    std::array<char, 256> veld{};
    ASSERT_TRUE(StamboomHeader::SetTekst(veld, oud));
    // E9 is the letter in Windows-1252 and C3 A9 the same letter in UTF-8; both must read as the
    // UTF-8 path.
    EXPECT_EQ(StamboomHeader::Pad(veld), "/home/caf\xC3\xA9/");
  }
}

TEST(StamboomHeader, NewGuidsAreVersion4AndDiffer) {
  std::set<std::array<uint8_t, 16>> gezien;
  for (int i = 0; i < 50; ++i) {
    const auto g = NieuweGuid();
    // The high half of byte 6 holds the version, and the top two bits of byte 8 must be 10, the
    // variant that goes with it.
    EXPECT_EQ(g[6] >> 4, 4);
    EXPECT_EQ(g[8] & 0xC0, 0x80);
    gezien.insert(g);
  }
  // The set drops duplicates, so 50 entries mean that no two were equal.
  EXPECT_EQ(gezien.size(), 50u);
}

TEST(StamboomHeader, VersionOfTreeFilesOfBothFormats) {
  fixtures::TempDir tmp;
  auto Write = [&](const std::string& naam, const std::vector<uint8_t>& bytes) {
    const std::string pad = tmp.File(naam);
    // Binary mode keeps the bytes as they are, and the temporary stream is closed before the path
    // is returned for reading.
    std::ofstream(pad, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return pad;
  };
  auto Put32 = [](std::vector<uint8_t>& b, size_t off, uint32_t v) {
    // Writes the low byte first whatever the host does: 0x5E1B7300 becomes 00 73 1B 5E.
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::vector<uint8_t> container(StamboomHeader::kSize, 0);
  Put32(container, 0, 0x5E1B7300u);
  // In this format the version is at offset 916 with two digits for each part after the first:
  // 4010203 splits into 4, 01, 02 and 03.
  Put32(container, 916, 4010203);
  // The extension in capitals must be recognised as the same format.
  const HrdVersion nieuw = LeesStamboomVersie(Write("boom.HRDF", container));
  EXPECT_EQ(nieuw.ToTekst(), "4.1.2.3");
  EXPECT_EQ(nieuw.GetStatus(), VersieStatus::Geldig);

  std::vector<uint8_t> oud(844, 0);
  Put32(oud, 0, 0x00000014u);
  // The older format has the version in its last four bytes, at 840, with one digit for each part:
  // 2503 is 2.5.0.3.
  Put32(oud, 840, 2503);
  EXPECT_EQ(LeesStamboomVersie(Write("oud.hrd", oud)).ToTekst(), "2.5.0.3");

  // A short header is no version.
  container.resize(919);
  EXPECT_EQ(LeesStamboomVersie(Write("kort.hrdf", container)).GetStatus(), VersieStatus::Geen);
  EXPECT_EQ(LeesStamboomVersie(Write("leeg.hrd", {})).GetStatus(), VersieStatus::Geen);
}

}  // namespace
