#include "gedcom/format/tekenset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tekenvouw.h"
#include "fixtures/temp_dir.h"
#include "gedcom_hulp.h"

namespace {

using gedcom::DecodeerGedcom;
using gedcom::GedcomTekst;
using gedcom::TekenMelding;
using gedcom::Tekenset;
using Soort = TekenMelding::Soort;
using namespace std::string_literals;

std::vector<std::string> Regels(const GedcomTekst& t) {
  std::vector<std::string> r;
  for (size_t i = 0; i < t.AantalRegels(); ++i) r.emplace_back(t.Regel(i));
  return r;
}

bool HeeftMelding(const GedcomTekst& t, int64_t regel, char32_t teken, const std::string& door) {
  for (const TekenMelding& m : t.tekens) {
    if (m.regel == regel && m.teken == teken && m.vervanging == door) return true;
  }
  return false;
}

struct Vorm {
  const char* naam;
  Tekenset set;
  int breedte;
  bool be;
  const char* bom;
};

const Vorm kVormen[] = {
    {"ANSI", Tekenset::Ansi, 1, false, ""},
    {"ANSEL", Tekenset::Ansel, 1, false, ""},
    {"UTF-8", Tekenset::Utf8, 1, false, "\xEF\xBB\xBF"},
    {"UTF-16LE", Tekenset::Utf16LE, 2, false, "\xFF\xFE"},
    {"UTF-16BE", Tekenset::Utf16BE, 2, true, "\xFE\xFF"},
    {"UTF-32LE", Tekenset::Utf32LE, 4, false, "\xFF\xFE\0\0"},
    {"UTF-32BE", Tekenset::Utf32BE, 4, true, "\0\0\xFE\xFF"},
};

std::string Bytes(const Vorm& v, const std::string& ascii) {
  const std::string bom = v.breedte == 4 ? std::string(v.bom, 4) : std::string(v.bom);
  return bom + (v.breedte == 1 ? ascii : gedcom_hulp::Breed(ascii, v.breedte, v.be));
}

// Each kind of line end ends exactly one line, in every set: a blank line
// appears only where the file has one (it used to follow every CR LF).
TEST(GedcomRegelEinden, EveryLineEndCountsOnceInEverySet) {
  const char* einden[] = {"\r\n", "\n", "\r", "\n\r"};
  for (const Vorm& v : kVormen) {
    for (const char* e : einden) {
      const std::string tekst =
          "0 HEAD"s + e + "1 CHAR " + v.naam + e + e + "0 @I1@ INDI" + e + "0 TRLR" + e;
      const GedcomTekst t = DecodeerGedcom(Bytes(v, tekst), Tekenset::Automatisch);
      SCOPED_TRACE(std::string(v.naam) + " end " + (e[0] == '\r' ? "CR" : "LF") +
                   std::to_string(std::string(e).size()));
      EXPECT_EQ(t.set, v.set);
      EXPECT_EQ(Regels(t), (std::vector<std::string>{"0 HEAD", "1 CHAR "s + v.naam, "",
                                                     "0 @I1@ INDI", "0 TRLR"}));
      EXPECT_TRUE(t.tekens.empty());
      // Without the last line end the last line is still there.
      const GedcomTekst zonder = DecodeerGedcom(
          Bytes(v, tekst.substr(0, tekst.size() - std::string(e).size())), Tekenset::Automatisch);
      EXPECT_EQ(Regels(zonder), Regels(t));
    }
  }
}

TEST(GedcomRegelEinden, MixedEndsAndEmptyInput) {
  const GedcomTekst t = DecodeerGedcom("a\r\n\r\nb\n\r\nc\r\r\nd", Tekenset::Ansi);
  EXPECT_EQ(Regels(t), (std::vector<std::string>{"a", "", "b", "", "c", "", "d"}));
  EXPECT_EQ(DecodeerGedcom("", Tekenset::Automatisch).AantalRegels(), 0u);
  EXPECT_EQ(DecodeerGedcom("\xEF\xBB\xBF", Tekenset::Automatisch).AantalRegels(), 0u);
}

// 0x1A ends nothing but an 8-bit file, and only as its very last byte.
TEST(GedcomRegelEinden, ControlZOnlyAtTheEndOfAnEightBitFile) {
  EXPECT_EQ(Regels(DecodeerGedcom("0 HEAD\r\n0 TRLR\r\n\x1A", Tekenset::Ansi)),
            (std::vector<std::string>{"0 HEAD", "0 TRLR"}));
  EXPECT_EQ(Regels(DecodeerGedcom("1 NOTE a\x1A"
                                  "b\r\n0 TRLR",
                                  Tekenset::Ansi)),
            (std::vector<std::string>{"1 NOTE a\x1A"
                                      "b",
                                      "0 TRLR"}));
  // U+011A, U+021A and U+041A hold the byte 1A in UTF-16 and UTF-32.
  for (const Vorm& v : kVormen) {
    if (v.breedte == 1) continue;
    std::string s = std::string(v.bom, static_cast<size_t>(v.breedte));
    const std::string_view ascii1 = "1 NAME ", ascii2 = " x\r\n0 TRLR\r\n";
    s += gedcom_hulp::Breed(ascii1, v.breedte, v.be);
    for (const char32_t c : {U'\u011A', U'\u021A', U'\u041A'}) {
      std::string unit(static_cast<size_t>(v.breedte), '\0');
      for (int k = 0; k < v.breedte; ++k) {
        const int shift = 8 * (v.be ? v.breedte - 1 - k : k);
        unit[static_cast<size_t>(k)] = static_cast<char>((c >> shift) & 0xFF);
      }
      s += unit;
    }
    s += gedcom_hulp::Breed(ascii2, v.breedte, v.be);
    const GedcomTekst t = DecodeerGedcom(s, Tekenset::Automatisch);
    SCOPED_TRACE(v.naam);
    EXPECT_EQ(Regels(t), (std::vector<std::string>{"1 NAME ET? x", "0 TRLR"}));
    EXPECT_TRUE(HeeftMelding(t, 1, 0x011A, "E"));
    EXPECT_TRUE(HeeftMelding(t, 1, 0x021A, "T"));
    EXPECT_TRUE(HeeftMelding(t, 1, 0x041A, "?"));
  }
}

TEST(GedcomTekenset, DetectionOrder) {
  struct Geval {
    std::string bytes;
    Tekenset keuze;
    Tekenset verwacht;
    int64_t bom;
  };
  const std::string kop = "0 HEAD\r\n1 SOUR X\r\n";
  const Geval gevallen[] = {
      {kop + "1 CHAR ANSEL\r\n0 TRLR\r\n", Tekenset::Automatisch, Tekenset::Ansel, 0},
      {kop + "1 CHAR UTF-8\r\n", Tekenset::Automatisch, Tekenset::Utf8, 0},
      {kop + "1 CHAR utf8\r\n", Tekenset::Automatisch, Tekenset::Utf8, 0},
      {kop + "1 CHAR UNICODE\r\n", Tekenset::Automatisch, Tekenset::Utf8, 0},
      {kop + "1 CHAR ANSI\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      {kop + "1 CHAR ASCII\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      // The whole value counts: the Windows code page, not OEM.
      {kop + "1 CHAR IBM WINDOWS\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      {kop + "1 CHAR IBMPC\r\n", Tekenset::Automatisch, Tekenset::Ibmpc, 0},
      {kop + "1 CHAR MACINTOSH\r\n", Tekenset::Automatisch, Tekenset::Oem, 0},
      {kop + "1 CHAR " + std::string(5000, 'X') + "\r\n", Tekenset::Automatisch, Tekenset::Oem, 0},
      {kop + "1 CHAR ANSEL", Tekenset::Automatisch, Tekenset::Ansel, 0},
      {kop + "0 TRLR\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      // No CHAR line: valid UTF-8 with a character above ASCII is UTF-8;
      // anything else, or a set that is named or chosen, stays.
      {kop + "1 NAME Jos\xC3\xA9 /M\xC3\xBCller/\r\n", Tekenset::Automatisch, Tekenset::Utf8, 0},
      {kop + "1 NAME Jos\xE9 /M\xFCller/\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      {kop + "1 NAME Jos\xC3\xA9 /M\xFCller/\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      {kop + "1 CHAR ANSI\r\n1 NAME Jos\xC3\xA9\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      {kop + "1 NAME Jos\xC3\xA9\r\n", Tekenset::Ansi, Tekenset::Ansi, 0},
      // A CHAR line in a later record is text, not the header's.
      {kop + "0 @N1@ NOTE\r\n1 CHAR ANSEL\r\n", Tekenset::Automatisch, Tekenset::Ansi, 0},
      // The user's choice beats the CHAR line; a mark beats both.
      {kop + "1 CHAR ANSEL\r\n", Tekenset::Oem, Tekenset::Oem, 0},
      {"\xEF\xBB\xBF" + kop + "1 CHAR ANSI\r\n", Tekenset::Ansel, Tekenset::Utf8, 3},
      {"\xFF\xFE\0\0"s + "0\0\0\0"s, Tekenset::Automatisch, Tekenset::Utf32LE, 4},
      {"\xFF\xFE"s + "0\0"s, Tekenset::Automatisch, Tekenset::Utf16LE, 2},
      {"\xFE\xFF"s + "\0"
                     "0"s,
       Tekenset::Ansi, Tekenset::Utf16BE, 2},
      {"\0\0\xFE\xFF"s, Tekenset::Automatisch, Tekenset::Utf32BE, 4},
      // Without a mark the zero bytes around "0 HEAD" tell the width.
      {"0\0 \0H\0"s, Tekenset::Automatisch, Tekenset::Utf16LE, 0},
      {"\0"
       "0\0 \0H"s,
       Tekenset::Automatisch, Tekenset::Utf16BE, 0},
  };
  for (const Geval& g : gevallen) {
    int64_t bom = -1;
    EXPECT_EQ(gedcom::BepaalTekenset(g.bytes, g.keuze, bom), g.verwacht) << g.bytes.substr(0, 60);
    EXPECT_EQ(bom, g.bom) << g.bytes.substr(0, 60);
  }
}

// The mark is gone and the last bytes of the text are intact.
TEST(GedcomTekenset, ByteOrderMarkIsRemovedAndTheEndStays) {
  const GedcomTekst t = DecodeerGedcom(
      "\xEF\xBB\xBF"
      "0 HEAD\r\n1 CHAR ANSI\r\n0 TRLR",
      Tekenset::Ansel);
  EXPECT_EQ(t.set, Tekenset::Utf8);
  EXPECT_EQ(Regels(t), (std::vector<std::string>{"0 HEAD", "1 CHAR ANSI", "0 TRLR"}));
}

TEST(GedcomTekenset, AnselImport) {
  struct Geval {
    std::string ansel;
    std::string verwacht;
    std::vector<std::pair<char32_t, std::string>> meldingen;
  };
  const Geval gevallen[] = {
      {"\xE2"
       "e",
       "\xE9",
       {}},
      {"Ren\xE2"
       "e",
       "Ren\xE9",
       {}},
      // The base letter survives a mark that Windows-1252 cannot hold.
      {"\xE2"
       "c",
       "c",
       {{0x0107, "c"}}},
      {"\xE9"
       "c",
       "c",
       {{0x010D, "c"}}},
      {"\xE5"
       "a",
       "a",
       {{0x0101, "a"}}},
      // A mark with no precomposed letter for this base.
      {"\xE2"
       "q",
       "q",
       {{0x0301, "q"}}},
      // Two marks: diaeresis and macron over a give a-diaeresis.
      {"\xE8\xE5"
       "a",
       "\xE4",
       {{0x01DF, "\xE4"}}},
      {"\xB1"
       "odz",
       "lodz",
       {{0x0142, "l"}}},
      {"\xA1", "L", {{0x0141, "L"}}},
      {"\xA3", "\xD0", {{0x0110, "\xD0"}}},
      {"\xC7\xCF", "\xDF\xDF", {}},
      {"\xA2\xB2\xA5\xB5\xA6\xB6", "\xD8\xF8\xC6\xE6\x8C\x9C", {}},
      {"\xC8", "\x80", {}},
      {"\xB9\xC3\xAA\xAB\xC0\xC5\xC6\xA8", "\xA3\xA9\xAE\xB1\xB0\xBF\xA1\xB7", {}},
      // Undefined bytes are no Windows-1252 characters.
      {"a\xBB"
       "b\x85",
       "a?b?",
       {{0xFFFD, "?"}, {0xFFFD, "?"}}},
      // "@@" is left to the lexer.
      {"a@@b", "a@@b", {}},
  };
  for (const Geval& g : gevallen) {
    const GedcomTekst t = DecodeerGedcom("1 NOTE " + g.ansel + "\r\n", Tekenset::Ansel);
    ASSERT_EQ(t.AantalRegels(), 1u);
    EXPECT_EQ(t.Regel(0), "1 NOTE " + g.verwacht) << g.ansel;
    ASSERT_EQ(t.tekens.size(), g.meldingen.size()) << g.ansel;
    for (size_t i = 0; i < g.meldingen.size(); ++i) {
      EXPECT_EQ(t.tekens[i].teken, g.meldingen[i].first) << g.ansel;
      EXPECT_EQ(t.tekens[i].vervanging, g.meldingen[i].second) << g.ansel;
      EXPECT_EQ(t.tekens[i].regel, 1) << g.ansel;
    }
  }
}

// A mark as the last byte of a line or the file has no letter: reported.
TEST(GedcomTekenset, AnselMarkWithoutLetter) {
  for (const std::string& bytes : {"1 NOTE x\xE2\r\n0 TRLR"s, "0 HEAD\r\n1 NOTE x\xE2"s}) {
    const GedcomTekst t = DecodeerGedcom(bytes, Tekenset::Ansel);
    ASSERT_EQ(t.tekens.size(), 1u);
    EXPECT_EQ(t.tekens[0].soort, Soort::AccentZonderLetter);
    EXPECT_EQ(t.tekens[0].teken, 0x0301u);
    EXPECT_EQ(t.Regel(static_cast<size_t>(t.tekens[0].regel - 1)), "1 NOTE x");
  }
}

// Every special character and every mark of ANSEL: decoded to its
// Windows-1252 byte, or folded and reported; what decodes exactly is written
// back to the same ANSEL bytes.
TEST(GedcomTekenset, EveryAnselCodeBothWays) {
  const std::string letters = "AEIOUYCDGKLNRSTZaeiouycdgklnrstz";
  for (int b = 0xA0; b < 0x100; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    const char32_t cp = gedcom::AnselNaarCodePunt(byte);
    std::vector<std::string> invoer;
    if (gedcom::IsAnselAccent(byte)) {
      for (const char l : letters) invoer.push_back(std::string{static_cast<char>(b), l});
    } else {
      invoer.push_back(std::string(1, static_cast<char>(b)));
    }
    for (const std::string& in : invoer) {
      const GedcomTekst t = DecodeerGedcom(in, Tekenset::Ansel);
      ASSERT_EQ(t.AantalRegels(), 1u) << std::hex << b;
      const std::string uit(t.Regel(0));
      SCOPED_TRACE(::testing::Message() << "ANSEL " << std::hex << b << " " << in);
      if (cp == 0) {
        EXPECT_EQ(uit, "?");
        continue;
      }
      if (t.tekens.empty()) {
        // Exact: back again through the encoder.
        std::string terug;
        for (const char c : uit) {
          EXPECT_TRUE(
              gedcom::EncodeerTeken(gedcom::UitvoerSet::Ansel, static_cast<uint8_t>(c), terug));
        }
        if (cp >= 0x80) {
          EXPECT_EQ(terug, in == "\xCF" ? "\xC7" : in);
        }
      } else {
        ASSERT_EQ(t.tekens.size(), 1u);
        EXPECT_EQ(t.tekens[0].vervanging, uit);
        if (gedcom::IsAnselAccent(byte)) {
          EXPECT_EQ(uit, in.substr(1));
        }
      }
    }
  }
}

// Every Windows-1252 byte from 0x20 through each export set and back.
TEST(GedcomTekenset, EveryByteThroughEachExportSet) {
  using gedcom::UitvoerSet;
  const struct {
    UitvoerSet uit;
    Tekenset in;
  } sets[] = {{UitvoerSet::Ansi, Tekenset::Ansi},
              {UitvoerSet::Utf8, Tekenset::Utf8},
              {UitvoerSet::Ansel, Tekenset::Ansel},
              {UitvoerSet::Ascii, Tekenset::Ansi}};
  for (const auto& s : sets) {
    for (int b = 0x20; b < 0x100; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      std::string bytes;
      const bool exact = gedcom::EncodeerTeken(s.uit, byte, bytes);
      SCOPED_TRACE(::testing::Message() << gedcom::UitvoerSetChar(s.uit) << " " << std::hex << b);
      // Only valid bytes of the set.
      switch (s.uit) {
        case UitvoerSet::Ascii:
          for (const char c : bytes) EXPECT_LT(static_cast<uint8_t>(c), 0x80);
          break;
        case UitvoerSet::Ansel:
          for (size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<uint8_t>(bytes[i]);
            EXPECT_TRUE(c < 0x80 || gedcom::AnselNaarCodePunt(c) != 0);
            if (gedcom::IsAnselAccent(c)) {
              EXPECT_LT(i + 1, bytes.size());
            }
          }
          break;
        case UitvoerSet::Utf8:
          EXPECT_EQ(gedcom_hulp::Iconv(bytes, "UTF-8", "UTF-32LE").size(), 4u);
          break;
        case UitvoerSet::Ansi:
          EXPECT_EQ(bytes, std::string(1, static_cast<char>(b)));
      }
      const GedcomTekst t = DecodeerGedcom(bytes, s.in);
      ASSERT_EQ(t.AantalRegels(), 1u);
      const std::string terug(t.Regel(0));
      if (s.uit == UitvoerSet::Ansi || s.uit == UitvoerSet::Utf8) {
        EXPECT_TRUE(exact);
        EXPECT_EQ(terug, std::string(1, static_cast<char>(b)));
      } else if (exact) {
        EXPECT_EQ(terug, std::string(1, static_cast<char>(b)));
      } else {
        EXPECT_EQ(terug, gedcom::AsciiVouw(byte));
      }
    }
  }
  // Single bytes through the ANSEL and ASCII encoders; the multiplication
  // sign is no ANSEL byte and is folded.
  std::string s;
  gedcom::EncodeerTeken(UitvoerSet::Ansel, 0xE9, s);
  gedcom::EncodeerTeken(UitvoerSet::Ansel, 0xDF, s);
  EXPECT_FALSE(gedcom::EncodeerTeken(UitvoerSet::Ansel, 0xD7, s));
  EXPECT_EQ(s,
            "\xE2"
            "e\xC7x");
  s.clear();
  for (const uint8_t c : {0x8C, 0xF8, 0xDE, 0xFE, 0xE9})
    gedcom::EncodeerTeken(UitvoerSet::Ascii, c, s);
  EXPECT_EQ(s, "OEoThthe");
}

TEST(GedcomTekenset, BrokenInputIsReportedAndReplaced) {
  // A truncated UTF-8 sequence at the end of a file with a mark.
  GedcomTekst t = DecodeerGedcom(
      "\xEF\xBB\xBF"
      "0 HEAD\r\n1 NOTE ab\xC3",
      Tekenset::Automatisch);
  EXPECT_EQ(Regels(t), (std::vector<std::string>{"0 HEAD", "1 NOTE ab?"}));
  ASSERT_EQ(t.tekens.size(), 1u);
  EXPECT_EQ(t.tekens[0].regel, 2);
  EXPECT_EQ(t.tekens[0].soort, Soort::Ongeldig);
  // UTF-16 with an odd byte count and a lone surrogate.
  t = DecodeerGedcom(
      "\xFF\xFE"
      "a\0\x00\xD8"
      "b\0\n\0c"s,
      Tekenset::Automatisch);
  EXPECT_EQ(Regels(t), (std::vector<std::string>{"a?b", "?"}));
  ASSERT_EQ(t.tekens.size(), 2u);
  EXPECT_EQ(t.tekens[0].regel, 1);
  EXPECT_EQ(t.tekens[1].regel, 2);
  // UTF-32 beyond U+10FFFF.
  t = DecodeerGedcom(
      "\xFF\xFE\0\0"
      "a\0\0\0\0\0\x11\0"s,
      Tekenset::Automatisch);
  EXPECT_EQ(Regels(t), (std::vector<std::string>{"a?"}));
  // A NUL byte inside the text.
  t = DecodeerGedcom("0 HEAD\r\n1 NOTE a\0b"s, Tekenset::Ansi);
  EXPECT_EQ(Regels(t), (std::vector<std::string>{"0 HEAD", "1 NOTE a?b"}));
  ASSERT_EQ(t.tekens.size(), 1u);
  EXPECT_EQ(t.tekens[0].soort, Soort::Nul);
  EXPECT_EQ(t.tekens[0].regel, 2);
}

// A file that says UTF-8 without a mark but is not: read as Windows-1252,
// no byte lost, one message naming the first bad line.
TEST(GedcomTekenset, FalseUtf8IsReadAsWindows1252) {
  const GedcomTekst t = DecodeerGedcom(
      "0 HEAD\r\n1 CHAR UTF-8\r\n1 NOTE Ren\xE9\r\n1 NOTE caf\xE9\r\n", Tekenset::Automatisch);
  EXPECT_EQ(t.set, Tekenset::Ansi);
  EXPECT_EQ(t.Regel(2), "1 NOTE Ren\xE9");
  EXPECT_EQ(t.Regel(3), "1 NOTE caf\xE9");
  ASSERT_EQ(t.berichten.size(), 1u);
  EXPECT_EQ(t.berichten[0],
            "Regel 3: geen geldige UTF-8; het bestand wordt als ANSI (Windows-1252) gelezen");
  EXPECT_TRUE(t.tekens.empty());
}

TEST(GedcomTekenset, OemCodePages) {
  // 0x81 is u-diaeresis in both; 0x9B is the cent sign in 437, o-slash in 850.
  EXPECT_EQ(DecodeerGedcom("\x81\x9B", Tekenset::Ibmpc).Regel(0), "\xFC\xA2");
  EXPECT_EQ(DecodeerGedcom("\x81\x9B", Tekenset::Oem).Regel(0), "\xFC\xF8");
  // A box-drawing character has no Windows-1252 byte and no letter.
  const GedcomTekst t = DecodeerGedcom("\xC4", Tekenset::Ibmpc);
  EXPECT_EQ(t.Regel(0), "?");
  ASSERT_EQ(t.tekens.size(), 1u);
  EXPECT_EQ(t.tekens[0].teken, 0x2500u);
}

// The text is written over the file's own bytes, so no character may take
// more room than it had in the file: each byte of an 8-bit set gives at most
// one, and no fold is longer than its character in UTF-8 or UTF-16.
TEST(GedcomTekenset, NoCharacterTakesMoreRoomThanInTheFile) {
  for (const Tekenset set : {Tekenset::Ansi, Tekenset::Ansel, Tekenset::Oem, Tekenset::Ibmpc}) {
    for (int b = 1; b < 256; ++b) {
      if (b == '\r' || b == '\n') continue;
      const GedcomTekst t = DecodeerGedcom(std::string(1, static_cast<char>(b)), set);
      EXPECT_LE(t.tekst.size(), 1u) << "set " << static_cast<int>(set) << " byte " << b;
    }
  }
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    const size_t utf8 = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const size_t utf16 = c < 0x10000 ? 2 : 4;
    if (VouwCodePunt(c).size() > std::min(utf8, utf16))
      ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c);
  }
}

// Lines are split and plain bytes copied eight at a time: a line end, a NUL
// or a byte from 0x80 on is found at every place of a word, also after a
// line whose end the text no longer holds.
TEST(GedcomRegelEinden, SpecialBytesAtEveryPlaceOfAWord) {
  // The text lags the file by one line end and by twelve: both ways of
  // moving a run to its place.
  for (const size_t voor : {1u, 12u}) {
    std::vector<std::string> kop;
    std::string kopBytes;
    for (size_t k = 0; k < voor; ++k) {
      kop.push_back("1 X" + std::to_string(k));
      kopBytes += kop.back() + "\r\n";
    }
    for (size_t lengte = 1; lengte < 20; ++lengte) {
      std::string basis;
      for (size_t k = 0; k < lengte; ++k) basis += static_cast<char>('a' + k);
      for (size_t plek = 0; plek < lengte; ++plek) {
        SCOPED_TRACE("voor " + std::to_string(voor) + " lengte " + std::to_string(lengte) +
                     " plek " + std::to_string(plek));
        const auto met = [&](std::string_view in) {
          return basis.substr(0, plek) + std::string(in) + basis.substr(plek + 1);
        };
        const auto regels = [&](const std::string& laatste, Tekenset set) {
          return Regels(DecodeerGedcom(kopBytes + laatste, set));
        };
        const auto verwacht = [&](std::vector<std::string> eind) {
          std::vector<std::string> v = kop;
          v.insert(v.end(), eind.begin(), eind.end());
          return v;
        };
        EXPECT_EQ(regels(met("\0"s), Tekenset::Ansi), verwacht({met("?")}));
        EXPECT_EQ(regels(met("\xE9"), Tekenset::Ansi), verwacht({met("\xE9")}));
        EXPECT_EQ(regels(met("\x81"), Tekenset::Ibmpc), verwacht({met("\xFC")}));
        EXPECT_EQ(regels(met("\xC3\xA9"), Tekenset::Utf8), verwacht({met("\xE9")}));
        for (const char* eind : {"\r", "\n", "\r\n", "\n\r"}) {
          std::vector<std::string> delen = {basis.substr(0, plek)};
          if (plek + 1 < lengte) delen.push_back(basis.substr(plek + 1));
          EXPECT_EQ(regels(met(eind), Tekenset::Ansi), verwacht(delen));
        }
      }
    }
  }
}

TEST(GedcomTekenset, MessagesNameTheLine) {
  EXPECT_EQ((TekenMelding{12, 0x0141, "L", Soort::NietInSet}).Tekst(),
            "Regel 12: het teken U+0141 komt niet voor in de tekenset van de stamboom; "
            "vervangen door L");
  EXPECT_EQ((TekenMelding{3, 0x0301, "", Soort::AccentZonderLetter}).Tekst(),
            "Regel 3: accentteken U+0301 zonder letter; weggelaten");
}

// Sizes are 64-bit: a file above the limit is refused before it is read.
TEST(GedcomTekenset, FileSizeLimit) {
  fixtures::TempDir map;
  const std::filesystem::path groot = map.Path() / "groot.ged";
  { std::ofstream(groot, std::ios::binary) << "0 HEAD\r\n"; }
  std::filesystem::resize_file(groot, static_cast<uintmax_t>(gedcom::kMaxGedcomBytes) + 1);
  gedcom::GedcomBuffer bytes;
  std::string fout;
  EXPECT_FALSE(gedcom::LeesGedcomBytes(groot.string(), bytes, fout));
  EXPECT_EQ(fout, "Het GEDCOM bestand is groter dan 1073741824 bytes en wordt niet gelezen");
  EXPECT_TRUE(bytes.empty());
  std::filesystem::resize_file(groot, 8);
  EXPECT_TRUE(gedcom::LeesGedcomBytes(groot.string(), bytes, fout));
  EXPECT_EQ(bytes, "0 HEAD\r\n");
  // A file of some megabytes is read in parts side by side.
  std::string inhoud(9 << 20 | 3, '\0');
  for (size_t i = 0; i < inhoud.size(); ++i) inhoud[i] = static_cast<char>(i * 7 % 251);
  { std::ofstream(groot, std::ios::binary | std::ios::trunc) << inhoud; }
  EXPECT_TRUE(gedcom::LeesGedcomBytes(groot.string(), bytes, fout));
  EXPECT_TRUE(std::string_view(bytes) == inhoud);
  std::filesystem::resize_file(groot, 0);
  EXPECT_TRUE(gedcom::LeesGedcomBytes(groot.string(), bytes, fout));
  EXPECT_TRUE(bytes.empty());
  for (const std::filesystem::path& fout_pad : {map.Path() / "weg.ged", map.Path()}) {
    EXPECT_FALSE(gedcom::LeesGedcomBytes(fout_pad.string(), bytes, fout));
    EXPECT_EQ(fout, "Openen GEDCOM bestand mislukt");
  }
}

}  // namespace

namespace {

// A text decoded in parts side by side must be the text of one pass: cut
// after every few bytes, the edges of the parts fall on every line end pair,
// on NUL bytes, on characters that change, on the end mark and the BOM.
TEST(GedcomTekenset, PartsSideBySideGiveTheTextOfOnePass) {
  std::vector<std::string> teksten = {
      ""s,
      "0 HEAD"s,
      "\x1A"s,
      "\r\n\r\n\r\n"s,
      "\n\r\n\r\nX"s,
      "0 HEAD\r\n1 CHAR ANSI\r\n0 TRLR\r\n\x1A"s,
      "A\r\r\nB\n\rC\r\n\r\nD\n\nE\r\rF\n\n\r\rG"s,
      "A\0B\r\n\0\r\n\0C\0"s,
      "Caf\xE9\r\nna\xEFve\n\x80\x81\x9F\r"s,
      "\xEF\xBB\xBF"
      "Caf\xC3\xA9\r\n\xCC\x81y x\xCC\x81\xCC\x88\n\xF0\x9F\x98\x80\r\n"s,
      "1 NAME \xC3\r\n\xE2\x82\n\xC3\xA9\xC3"s,
      "\xE2"
      "e\r\n\xE2\r\n\xE8\xE2"
      "a\n\xA1\xC8\r\n"s,
      "0 NOTE a long line that passes over several parts at once\r\n1 CONT end"s,
  };
  // Every character at the start of a part, where the part has no room of
  // its own yet: none takes more room than it had in the file.
  std::string hoog, ansel;
  for (int b = 0x80; b < 0x100; ++b) hoog += "\r\n\r\n"s + static_cast<char>(b);
  for (int a = 0xE0; a < 0xFF; ++a) {
    for (int b = 0x20; b < 0x100; ++b)
      ansel += "\r\n\r\n"s + static_cast<char>(a) + static_cast<char>(b);
  }
  teksten.push_back(hoog);
  teksten.push_back(ansel);
  teksten.push_back(
      "\r\n\r\n\xE2\x85\x93\r\n\r\n\xEF\xAC\x83\r\n\r\n\xE2\x84\x97\r\n\r\n\xC5\x81\r\n\r\n"
      "\xF0\x9F\x98\x80\r\n\r\n\xE2\x80\xA6\r\n\r\n\xC7\x84"s);
  // Bytes that give the cases above in any order.
  const std::string letters = "A0 \r\n\r\n\r\n"s + '\0' + "\xE9\xC3\xA9\xCC\x81\xE2\x1A\xC8"s;
  uint32_t x = 12345;
  for (int i = 0; i < 4; ++i) {
    std::string t;
    for (int k = 0; k < 3000; ++k) {
      x = x * 1103515245u + 12345u;
      t += letters[(x >> 16) % letters.size()];
    }
    teksten.push_back(t);
  }
  for (const std::string& tekst : teksten) {
    for (const Tekenset set : {Tekenset::Automatisch, Tekenset::Ansi, Tekenset::Ansel,
                               Tekenset::Utf8, Tekenset::Oem, Tekenset::Ibmpc}) {
      const GedcomTekst een =
          gedcom::DecodeerGedcomBytesInDelen(gedcom::GedcomBuffer(tekst), set, 0);
      for (const size_t deel : {1, 2, 3, 5, 8, 13, 64, 500}) {
        SCOPED_TRACE(testing::Message() << "tekst " << &tekst - teksten.data() << ", set "
                                        << static_cast<int>(set) << ", deel " << deel);
        const GedcomTekst d =
            gedcom::DecodeerGedcomBytesInDelen(gedcom::GedcomBuffer(tekst), set, deel);
        EXPECT_EQ(d.set, een.set);
        EXPECT_EQ(d.bom_lengte, een.bom_lengte);
        EXPECT_EQ(std::string(d.tekst), std::string(een.tekst));
        EXPECT_EQ(std::vector<uint32_t>(d.begin.begin(), d.begin.end()),
                  std::vector<uint32_t>(een.begin.begin(), een.begin.end()));
        ASSERT_EQ(d.tekens.size(), een.tekens.size());
        for (size_t i = 0; i < d.tekens.size(); ++i) {
          EXPECT_EQ(d.tekens[i].regel, een.tekens[i].regel) << i;
          EXPECT_EQ(d.tekens[i].teken, een.tekens[i].teken) << i;
          EXPECT_EQ(d.tekens[i].vervanging, een.tekens[i].vervanging) << i;
          EXPECT_EQ(d.tekens[i].soort, een.tekens[i].soort) << i;
        }
        EXPECT_EQ(d.berichten, een.berichten);
        EXPECT_EQ(d.opmerkingen, een.opmerkingen);
      }
    }
  }
  // The one-pass text itself, for a few edges.
  const auto regels = [](const std::string& bytes) {
    return Regels(
        gedcom::DecodeerGedcomBytesInDelen(gedcom::GedcomBuffer(bytes), Tekenset::Ansi, 2));
  };
  EXPECT_EQ(regels("A\r\r\nB\n\rC"), (std::vector<std::string>{"A", "", "B", "C"}));
  EXPECT_EQ(regels("AB\r\n\x1A"), (std::vector<std::string>{"AB"}));
  EXPECT_EQ(regels("\x1A"), (std::vector<std::string>{}));
}

}  // namespace
