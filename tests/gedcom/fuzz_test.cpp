// Bounded fuzzing of the decoders and the date parser with a fixed seed:
// no crash and no read past the input (the AddressSanitizer build shows the
// latter). Each input is copied into a block of exactly its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gedcom/format/gedcom_datum.h"
#include "gedcom/format/tekenset.h"
#include "gedcom_hulp.h"

using namespace std::string_literals;

namespace {

using gedcom::Tekenset;

// Feeds generated and cut-off input to the decoder and the date parser and checks limits that must
// hold for any input, not exact results. Decodeer runs one input through each set listed here,
// automatic detection included; the first two tests supply it with random bytes and with pieces of
// sample files, the third builds date texts. Each test seeds its own generator and takes plain
// remainders of it, so a failing round comes back on every run.
const Tekenset kSets[] = {Tekenset::Automatisch, Tekenset::Ansi,    Tekenset::Ansel,
                          Tekenset::Utf8,        Tekenset::Oem,     Tekenset::Utf16BE,
                          Tekenset::Utf16LE,     Tekenset::Utf32BE, Tekenset::Utf32LE,
                          Tekenset::Ibmpc};

// The ASSERT macros need a function returning void and leave only this call, so the caller goes on
// with its next input after a failure. Empty input is valid and gives a block of size zero.
void Decodeer(std::string_view bytes) {
  // An exact-size heap block, so a read past the end is an overflow.
  std::unique_ptr<char[]> blok(new char[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), blok.get());
  // The view has no zero byte behind it, so code that waits for a terminator runs out of the
  // block.
  const std::string_view invoer(blok.get(), bytes.size());
  for (const Tekenset set : kSets) {
    const gedcom::GedcomTekst t = gedcom::DecodeerGedcom(invoer, set);
    // Bounds the growth at four bytes out for each byte in, plus four: 63 bytes may give at most
    // 256.
    ASSERT_LE(t.tekst.size(), bytes.size() * 4 + 4);
    for (const gedcom::TekenMelding& m : t.tekens) {
      ASSERT_GE(m.regel, 1);
      ASSERT_LE(m.regel, static_cast<int64_t>(t.AantalRegels()));
    }
    for (size_t i = 0; i < t.AantalRegels(); ++i) {
      // The input often holds zero bytes and loose CR or LF; none may be left inside a line.
      for (const char c : t.Regel(i)) ASSERT_TRUE(c != '\r' && c != '\n' && c != '\0');
    }
  }
}

TEST(GedcomFuzz, RandomBytesThroughEveryDecoder) {
  std::mt19937 rng(40);
  // Bytes that matter to the decoders, mixed with anything.
  const std::string pikant =
      "\r\n\x1A\0@\xE2\xE8\xFF\xFE\xEF\xBB\xBF\xC3\xD8\xDC"
      "01 CHAR"s;
  for (int ronde = 0; ronde < 3000; ++ronde) {
    const size_t lengte = rng() % 64;
    std::string s;
    for (size_t i = 0; i < lengte; ++i) {
      // The s suffix on pikant keeps its zero byte; as a C string it would end after three
      // characters. Its literal is split because \xDC would otherwise take in the digits after it.
      s += (rng() % 2) ? pikant[rng() % pikant.size()] : static_cast<char>(rng() % 256);
    }
    // Every fifth round puts the random bytes where a header names its character set, a place
    // chance would hardly ever reach.
    if (ronde % 5 == 0) s = "0 HEAD\r\n1 CHAR " + s;
    Decodeer(s);
  }
}

TEST(GedcomFuzz, TruncatedSampleFiles) {
  const std::filesystem::path map = gedcom_hulp::FixtureMap();
  ASSERT_TRUE(std::filesystem::is_directory(map)) << map;
  std::mt19937 rng(41);
  for (const char* naam :
       {"encoding/ansel-lf.ged", "encoding/utf16be.ged", "encoding/utf16le.ged",
        "encoding/utf8-unicode.ged", "encoding/utf8-bom.ged", "torture55/TGC55C.ged"}) {
    const std::string bytes = gedcom_hulp::LeesBestand(map / naam);
    ASSERT_FALSE(bytes.empty()) << naam;
    for (int i = 0; i < 40; ++i) {
      // The first eight rounds take lengths 0 to 7, cutting inside a byte order mark or the first
      // code units; the rest go up to 1999. The cap at the file size keeps the subtraction below
      // from wrapping.
      const size_t n =
          std::min<size_t>(bytes.size(), i < 8 ? static_cast<size_t>(i) : rng() % 2000);
      Decodeer(std::string_view(bytes).substr(0, n));
      // The tail begins without mark or header, and in a UTF-16 file of even size an odd n starts
      // it halfway a code unit.
      Decodeer(std::string_view(bytes).substr(bytes.size() - n));
    }
  }
}

TEST(GedcomFuzz, DateParser) {
  std::mt19937 rng(42);
  // Pieces of valid dates beside values at the edge: the number of twenty nines does not fit in 64
  // bits, and the empty word yields doubled blanks.
  const char* woorden[] = {"BEF",        "ABT",
                           "AFT",        "FROM",
                           "TO",         "BET",
                           "AND",        "INT",
                           "@#DJULIAN@", "@#DGREGORIAN@",
                           "@#D",        "@",
                           "(",          ")",
                           "BC",         "B.C.",
                           "12",         "31",
                           "0",          "1582",
                           "16381",      "99999999999999999999",
                           "1699/00",    "/",
                           "OCT",        "FEB",
                           "?",          "~",
                           "\xB1",       "<",
                           ">",          " ",
                           "\t",         "",
                           "EMPTY",      "UNKNOWN"};
  for (int ronde = 0; ronde < 20000; ++ronde) {
    std::string s;
    const int n = static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) {
      if (rng() % 4 == 0) {
        s += static_cast<char>(rng() % 256);
      } else {
        s += woorden[rng() % std::size(woorden)];
      }
      // One time in three no blank follows, so words run together, as in "12OCT".
      if (rng() % 3) s += ' ';
    }
    std::unique_ptr<char[]> blok(new char[s.size()]);
    std::copy(s.begin(), s.end(), blok.get());
    const std::string_view tekst(blok.get(), s.size());
    const gedcom::DatumLezing l = gedcom::ParseDatePeriod(tekst);
    // A text that was not understood must leave both dates at 0, with no half-read part behind.
    if (l.begrip == gedcom::DatumBegrip::NietBegrepen) {
      ASSERT_EQ(l.eerste.GetWaarde(), 0u) << s;
      ASSERT_EQ(l.tweede.GetWaarde(), 0u) << s;
    }
    for (const Datum d : {l.eerste, l.tweede}) {
      // However large the numbers in the text, the day and month fields must stay within these
      // limits.
      ASSERT_LE(d.DagVeld(), 33) << s;
      ASSERT_LE(d.MaandVeld(), 14) << s;
      std::string t;
      // The text itself is not compared; writing out whatever the parser returned, an empty date
      // included, just has to end well.
      gedcom::DateText(d, false, t);
    }
  }
}

}  // namespace
