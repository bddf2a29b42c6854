/*
 * Pins the byte layout of the settings record, which must stay fixed for stored settings to remain
 * readable. The field table is checked for gaps first; then known values are encoded and patterned
 * bytes decoded, with results compared at fixed offsets. Other tests cover records that are too
 * short, texts without an end, and flags that share a word. A moved or resized field therefore
 * shows up here as a wrong byte.
 */
#include "settings/configuratie_rec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The span has a fixed extent, so the buffer must be exactly kConfiguratieGrootte long. It starts
// as zeros.
std::vector<uint8_t> Encode(const CONFIGURATIE_REC& rec) {
  std::vector<uint8_t> bytes(kConfiguratieGrootte);
  EncodeConfiguratie(rec, std::span<uint8_t, kConfiguratieGrootte>(bytes.data(), bytes.size()));
  return bytes;
}

// Every record byte i holds (i * 7 + 3) & 0xFF: no two neighbouring bytes
// alike, so a field read from a wrong offset or in a wrong byte order shows.
std::vector<uint8_t> Patroon(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

TEST(ConfiguratieRec, FieldTableCoversEveryByteOnceInOrder) {
  const auto velden = ConfiguratieVelden();
  size_t volgende = 0;
  for (const auto& v : velden) {
    // Each field must begin where the previous one ended. The test stops at the first mismatch,
    // because every later comparison would build on it.
    ASSERT_EQ(v.offset, volgende) << v.naam << " leaves a gap or overlaps";
    ASSERT_GT(v.grootte, 0u) << v.naam;
    volgende = v.offset + v.grootte;
  }
  EXPECT_EQ(volgende, kConfiguratieGrootte);
}

TEST(ConfiguratieRec, NumbersAreLittleEndianAtTheirOffsets) {
  // All fields start at zero, so non-zero bytes in the result can come only from the six values
  // set here.
  CONFIGURATIE_REC rec{};
  rec.StamboomTeller = 0x01020304;
  rec.Voorkeur.KleurSelectie = 0x80000005;
  rec.Voorkeur.Vlaggen9930 = 0x0242;
  rec.Voorkeur.Reserve6632[1] = 2.0f;
  rec.Voorkeur.MatchFoutcode = -2;
  rec.Voorkeur.RecenteBestanden[3].SetPersoonId(0xA1B2C3D4);
  const auto b = Encode(rec);

  struct Case {
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Element 1 of the float array lies at 6632 + 4 = 6636, and 2.0f is 0x40000000, so only its last
  // byte is set.
  const Case cases[] = {
      {260, {0x04, 0x03, 0x02, 0x01}},
      {9716, {0x05, 0x00, 0x00, 0x80}},
      {9930, {0x42, 0x02}},
      {6636, {0x00, 0x00, 0x00, 0x40}},
      {10868, {0xFE, 0xFF, 0xFF, 0xFF}},
      // The unaligned person id of recent-files entry 3.
      {3509 + 3 * 260 + 255, {0xD4, 0xC3, 0xB2, 0xA1}},
  };
  // The expected bytes hold 4 + 2 + 2 + 1 + 4 + 4 = 17 non-zero values. A higher total over the
  // whole record betrays a write to some other place.
  size_t verwacht_nonzero = 0;
  for (const auto& c : cases) {
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      EXPECT_EQ(b[c.offset + i], c.bytes[i]) << "record byte " << c.offset + i;
      verwacht_nonzero += c.bytes[i] != 0;
    }
  }
  size_t nonzero = 0;
  for (uint8_t x : b) nonzero += x != 0;
  EXPECT_EQ(nonzero, verwacht_nonzero) << "bytes written outside the fields set";
}

TEST(ConfiguratieRec, DecodeThenEncodeGivesTheSameBytes) {
  auto bytes = Patroon(kConfiguratieGrootte);
  // Named texts always end in a NUL after reading; give them one here so the
  // round trip is exact.
  for (const auto& v : ConfiguratieVelden())
    if (v.soort == ConfiguratieVeld::Soort::Tekst) bytes[v.offset + v.grootte - 1] = 0;
  CONFIGURATIE_REC rec{};
  DecodeConfiguratie(bytes, rec);
  EXPECT_EQ(Encode(rec), bytes);
  // A round trip alone would also pass if reading and writing shared one wrong offset, so a field
  // is compared with bytes picked by hand: 57 5E 65 6C gives 0x6C655E57.
  const uint32_t kgeslachten = bytes[268] | (bytes[269] << 8) | (bytes[270] << 16) |
                               (static_cast<uint32_t>(bytes[271]) << 24);
  EXPECT_EQ(static_cast<uint32_t>(rec.Voorkeur.KGeslachten), kgeslachten);
}

TEST(ConfiguratieRec, DecodedTextsEndInsideTheirFieldButReservedBytesStay) {
  std::vector<uint8_t> bytes(kConfiguratieGrootte, 'x');
  CONFIGURATIE_REC rec{};
  DecodeConfiguratie(bytes, rec);
  // No byte is a NUL, so the last position of each named text has to be given up: 63 characters
  // remain of 64.
  EXPECT_EQ(VeldTekst(rec.Voorkeur.RapportLettertype), std::string(63, 'x'));
  EXPECT_EQ(rec.Voorkeur.RecenteBestanden[9].Pad.Pad(), std::string(254, 'x'));
  EXPECT_EQ(VeldTekst(rec.Voorkeur.Zekerheidstekst[3]), std::string(31, 'x'));
  const auto uit = Encode(rec);
  EXPECT_EQ(uit[2209 + 259], 'x');  // reserved text: kept as it was
  EXPECT_EQ(uit[6648 + 63], 0);
}

TEST(ConfiguratieRec, ShortRecordLeavesTheBytesAfterItAlone) {
  // 9826 bytes end inside the number at 9824: its upper half keeps the value
  // that was there before.
  CONFIGURATIE_REC rec{};
  rec.Voorkeur.SorteerGeneraties = 0x7766'5544;
  rec.Voorkeur.Lettergrootte = 8;
  const auto bytes = Patroon(9826);
  DecodeConfiguratie(bytes, rec);
  // The pattern gives A3 and AA for bytes 9824 and 9825, so the number becomes 0x7766AAA3.
  EXPECT_EQ(rec.Voorkeur.SorteerGeneraties, 0x7766'0000 | (bytes[9825] << 8) | bytes[9824]);
  EXPECT_EQ(rec.Voorkeur.Lettergrootte, 8);
  std::set<size_t> tekst_einden;
  for (const auto& v : ConfiguratieVelden())
    if (v.soort == ConfiguratieVeld::Soort::Tekst) tekst_einden.insert(v.offset + v.grootte - 1);
  const auto uit = Encode(rec);
  // Decoding ends named texts with a NUL, so a zero is expected there instead of the pattern byte.
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(uit[i], tekst_einden.count(i) ? 0 : bytes[i]) << "record byte " << i;
}

TEST(ConfiguratieRec, MatchTypeIsASignedThreeBitNumber) {
  struct Case {
    uint16_t bits;  // bits 6-8 of the word
    int waarde;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -4}, {5, -3}, {6, -2}, {7, -1}};
  for (const auto& c : cases) {
    VOORKEUR_REC v{};
    // 0xFE3F has just bits 6-8 clear. For bits 5 the word is 0xFF7F and the value 5 - 8 = -3.
    // Setting 0 must bring back 0xFE3F, which shows that no neighbouring bit was cleared.
    v.Vlaggen9930 = static_cast<uint16_t>(0xFE3F | (c.bits << 6));  // every other bit set
    EXPECT_EQ(v.MatchType(), c.waarde) << c.bits;
    v.SetMatchType(0);
    EXPECT_EQ(v.Vlaggen9930, 0xFE3F);
    v.SetMatchType(c.waarde);
    EXPECT_EQ(v.Vlaggen9930, 0xFE3F | (c.bits << 6)) << c.waarde;
  }
}

TEST(ConfiguratieRec, FlagSettersTouchOnlyTheirOwnBit) {
  VOORKEUR_REC v{};
  v.Vlaggen6846 = 0x40;  // reserved bit
  v.SetMyHeritageDirect(true);
  v.SetMyHeritageAan(true);
  // 0xC1 is the reserved 0x40 plus 0x80 and 0x01; switching MyHeritageAan off removes only the
  // 0x01.
  EXPECT_EQ(v.Vlaggen6846, 0xC1);
  v.SetMyHeritageAan(false);
  EXPECT_EQ(v.Vlaggen6846, 0xC0);
  v.Vlaggen9930 = 0;
  v.SetOnlinePrivacyfilterAan(true);  // bit 1 of the second byte
  EXPECT_EQ(v.Vlaggen9930, 0x0200);
  EXPECT_TRUE(v.OnlinePrivacyfilterAan());
  v.ZichtbareWerkbalken = 0xFF;
  // Toolbar 6 is bit 6, so 0xFF loses 0x40 and becomes 0xBF.
  v.SetToolbarZichtbaar(6, false);
  EXPECT_EQ(v.ZichtbareWerkbalken, 0xBF);
  EXPECT_FALSE(v.ToolbarZichtbaar(6));
}

TEST(ConfiguratieRec, TextSetterCutsAtTheFieldAndClearsTheRest) {
  char veld[8];
  // The filling of 'z' makes leftovers visible: after "abc" all five remaining bytes must be zero.
  // Of ten characters seven fit, as the eighth byte is kept for the NUL.
  std::memset(veld, 'z', sizeof veld);
  ZetVeldTekst(veld, "abc");
  EXPECT_EQ(std::string(veld, 8), std::string("abc\0\0\0\0\0", 8));
  ZetVeldTekst(veld, "0123456789");
  EXPECT_EQ(std::string(veld, 8), std::string("0123456\0", 8));
  EXPECT_EQ(VeldTekst(veld), "0123456");
}

}  // namespace
