/*
 * Feeds Windows-1252 text to the GEDCOM line writer, catches its bytes in memory and compares them
 * with exact expected output or with what the reading side makes of them. The first tests fix the
 * bytes per character set and the rules for breaks, doubled at signs and cuts at 255 bytes. The
 * round trip then sends a corpus of awkward values through the writer, the decoder, the line
 * splitter and the joiner, and expects the same text back. The last test runs the splitter and
 * joiner alone on hand-made lines.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gedcom/format/gedcom_schrijver.h"
#include "gedcom/format/tekenset.h"
#include "gedcom_hulp.h"

namespace {

using gedcom::GedcomSchrijver;
using gedcom::UitvoerSet;
using namespace std::string_literals;

// A writer whose output collects in a string. The callback holds this object's address, so an
// Uitvoer must stay where it was built: a copy's writer would still append to the first one's
// bytes.
struct Uitvoer {
  // Declared before the writer, so the string exists before the callback can run and outlives the
  // writer on destruction.
  std::string bytes;
  GedcomSchrijver schrijver;
  explicit Uitvoer(UitvoerSet set)
      : schrijver(set, [this](std::string_view b) { bytes.append(b); }) {}
};

// Splits output into its physical lines, without their ends. Only CR LF counts: a lone CR or LF
// stays inside a line, so a break that leaks into a value shows up in the comparisons.
std::vector<std::string> Fysiek(const std::string& bytes) {
  std::vector<std::string> r;
  size_t a = 0;
  for (size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", a)) {
    r.push_back(bytes.substr(a, p - a));
    a = p + 2;
  }
  // Here a is just past the last CR LF, which is the end of the bytes only when nothing follows
  // it; empty output passes too.
  EXPECT_EQ(a, bytes.size()) << "the last line has no CR LF";
  return r;
}

// Golden bytes of a few lines in each set.
TEST(GedcomSchrijver, GoldenBytesPerSet) {
  const struct {
    UitvoerSet set;
    std::string bytes;
    // Messages expected from the three lines below: ANSEL lacks only the multiplication sign,
    // ASCII also the e-acute and u-diaeresis.
    size_t meldingen;
  } gevallen[] = {
      {UitvoerSet::Ansi, "0 HEAD\r\n1 NAME Ren\xE9 /M\xFCller/\r\n2 PLAC \xD7 @@x\r\n", 0},
      {UitvoerSet::Utf8,
       "\xEF\xBB\xBF"
       "0 HEAD\r\n1 NAME Ren\xC3\xA9 /M\xC3\xBCller/\r\n2 PLAC \xC3\x97 @@x\r\n",
       0},
      {UitvoerSet::Ansel,
       "0 HEAD\r\n1 NAME Ren\xE2"
       "e /M\xE8uller/\r\n2 PLAC x @@x\r\n",
       1},
      {UitvoerSet::Ascii, "0 HEAD\r\n1 NAME Rene /Muller/\r\n2 PLAC x @@x\r\n", 3},
  };
  for (const auto& g : gevallen) {
    Uitvoer u(g.set);
    u.schrijver.SetWie("@I1@");
    // Called for every set, but only the UTF-8 row expects a mark.
    u.schrijver.WriteBom();
    u.schrijver.WriteTagLine(0, "0 HEAD", false);
    u.schrijver.WriteTagLine(1, "1 NAME Ren\xE9 /M\xFCller/", true);
    // The last argument asks for at signs to be doubled, so "@x" must come out as "@@x".
    u.schrijver.WriteTagLine(2, "2 PLAC \xD7 @x", true);
    EXPECT_EQ(u.bytes, g.bytes) << gedcom::UitvoerSetChar(g.set);
    ASSERT_EQ(u.schrijver.Meldingen().size(), g.meldingen);
    for (const gedcom::UitvoerMelding& m : u.schrijver.Meldingen()) EXPECT_EQ(m.wie, "@I1@");
  }
  Uitvoer u(UitvoerSet::Ansel);
  u.schrijver.SetWie("@I7@");
  // Encoding outside a tag line must report a replaced character as well, under the name last
  // given to SetWie.
  u.schrijver.WriteEncoded("\xD7");
  ASSERT_EQ(u.schrijver.Meldingen().size(), 1u);
  EXPECT_EQ(u.schrijver.Meldingen()[0].Tekst(UitvoerSet::Ansel),
            "@I7@: het teken \xD7 (U+00D7) komt niet voor in de tekenset ANSEL; vervangen door x");
}

TEST(GedcomSchrijver, EmptyLinesBreaksAndSortForms) {
  Uitvoer u(UitvoerSet::Ansi);
  u.schrijver.WriteTagLine(1, "", true);
  EXPECT_EQ(u.bytes, "");  // not even a line end
  // Without doubling the at sign stays single.
  u.schrijver.WriteTagLine(1, "1 SUBM a@b", false);
  EXPECT_EQ(u.bytes, "1 SUBM a@b\r\n");
  u.bytes.clear();
  // Two breaks in a row: an empty CONT line, its blank after CONT kept; a
  // break at the end gives no CONT line.
  u.schrijver.WriteTagLine(9, "9 NOTE a\r\n\r\nb\n", false);
  EXPECT_EQ(u.bytes, "9 NOTE a\r\n10 CONT \r\n10 CONT b\r\n");
  u.bytes.clear();
  // A lone CR is a break too, and the CONT line takes its level from the argument: 0 + 1.
  u.schrijver.WriteTagLine(0, "0 @N1@ NOTE x\ry", false);
  EXPECT_EQ(u.bytes, "0 @N1@ NOTE x\r\n1 CONT y\r\n");
  u.bytes.clear();
  // With the extensions off nothing is written, even with a sort text; with them on, a null
  // pointer also writes nothing. Otherwise AS is put behind the tag and at signs are doubled
  // without being asked.
  u.schrijver.uitbreidingen = false;
  const std::string sorteer = "Amsterdam";
  u.schrijver.WriteSortAs(3, "_PLAC", &sorteer);
  EXPECT_EQ(u.bytes, "");
  u.schrijver.uitbreidingen = true;
  u.schrijver.WriteSortAs(3, "_PLAC", nullptr);
  EXPECT_EQ(u.bytes, "");
  const std::string met_at = "A@m";
  u.schrijver.WriteSortAs(3, "_PLAC", &met_at);
  EXPECT_EQ(u.bytes, "3 _PLACAS A@@m\r\n");
}

// A long value is cut between two characters that are not blanks, so no
// blank is lost to a reader that trims values.
TEST(GedcomSchrijver, CutsFallBetweenNonBlanks) {
  // The limit of 255 bytes falls on the blank after the a's.
  const std::string tekst = std::string(247, 'a') + " bcdefghijklmnop qrs";
  for (const UitvoerSet set : {UitvoerSet::Ansi, UitvoerSet::Utf8}) {
    Uitvoer u(set);
    u.schrijver.WriteTagLine(1, "1 NOTE " + tekst, false);
    const std::vector<std::string> r = Fysiek(u.bytes);
    ASSERT_EQ(r.size(), 2u);
    // "1 NOTE " and 247 a's make 254 bytes, so the blank is byte 255. The cut moves back to
    // between the last two a's: 246 stay and the CONC value starts with "a b".
    EXPECT_EQ(r[0], "1 NOTE " + tekst.substr(0, 246));
    EXPECT_EQ(r[1], "2 CONC " + tekst.substr(246));
  }
  // With no such place the cut falls at the limit.
  Uitvoer u(UitvoerSet::Ansi);
  // 7 + 300 = 307 bytes: 255 on the first line leave 52 blanks for the CONC line.
  u.schrijver.WriteTagLine(1, "1 NOTE " + std::string(300, ' '), false);
  const std::vector<std::string> r = Fysiek(u.bytes);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].size(), 255u);
  EXPECT_EQ(r[1], "2 CONC " + std::string(52, ' '));
}

// A reader undoes "@@" line by line: the two halves of a doubled "@" stay
// on one line, also where the limit falls between them.
TEST(GedcomSchrijver, ADoubledAtIsNeverCutInTwo) {
  // The 40 at signs become 80. For a = 240 to 243 there is room for 8, 7, 6 and 5 of them, of
  // which 8, 6, 6 and 4 may be used, so both even and odd room is tried.
  for (size_t a = 240; a < 244; ++a) {
    SCOPED_TRACE(a);
    Uitvoer u(UitvoerSet::Ansi);
    u.schrijver.WriteTagLine(1, "1 NOTE " + std::string(a, 'a') + std::string(40, '@'), true);
    const std::vector<std::string> r = Fysiek(u.bytes);
    ASSERT_EQ(r.size(), 2u);
    // The limit leaves 255 - 7 - a bytes for the "@"s: an even number of them.
    const size_t eerste = (255 - 7 - a) / 2 * 2;
    EXPECT_EQ(r[0], "1 NOTE " + std::string(a, 'a') + std::string(eerste, '@'));
    EXPECT_EQ(r[1], "2 CONC " + std::string(80 - eerste, '@'));
  }
}

// One text of the round trip, with its name for the failure trace.
struct Geval {
  const char* naam;
  std::string tekst;
  std::optional<std::string> terug;  // when not the text with CR LF breaks
};

// Gives the break form in which the joiner returns a text. A CR and LF next to each other, in
// either order, are one break; two equal ones are two. So "a\n\rb" becomes "a\r\nb", but "a\n\nb"
// becomes "a\r\n\r\nb".
std::string MetCrLf(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != s[i]) ++i;
      r += "\r\n";
    } else {
      r += s[i];
    }
  }
  return r;
}

// Texts chosen to put blanks, breaks, at signs and wide characters on or near the cut. The lengths
// are worked out for the seven bytes of "1 NOTE "; at level 0 the longer line head shifts them by
// five.
std::vector<Geval> Corpus() {
  std::vector<Geval> c;
  // The first line "1 NOTE " + text at 250, 251, 252, 255 and 256 bytes.
  for (const size_t n : {250u, 251u, 252u, 255u, 256u}) {
    c.push_back({"length", std::string(n - 7, 'x'), {}});
    c.push_back({"length with blanks", std::string(n - 9, 'y') + " z", {}});
  }
  c.push_back({"no blank at all", std::string(1000, 'q'), {}});
  std::string om;
  // No two non-blanks stand side by side, so the writer finds no preferred place to cut and the
  // blanks at the line edges must survive.
  for (int i = 0; i < 400; ++i) om += "a ";
  c.push_back({"blanks at every cut", om, {}});
  c.push_back({"only blanks", std::string(600, ' '), {}});
  c.push_back({"words",
               [] {
                 std::string s;
                 for (int i = 0; i < 120; ++i) s += "woord" + std::to_string(i) + " ";
                 return s;
               }(),
               {}});
  c.push_back({"blank pairs",
               [] {
                 std::string s;
                 for (int i = 0; i < 150; ++i) s += "ab  ";
                 return s;
               }(),
               {}});
  c.push_back({"tabs", std::string(300, '\t') + "x", {}});
  c.push_back({"two breaks", "a\r\n\r\nb", {}});
  c.push_back({"two LF", "a\n\nb", {}});
  c.push_back({"lone CR", "a\rb", {}});
  c.push_back({"lone LF", "a\nb", {}});
  c.push_back({"LF CR", "a\n\rb", {}});
  // A closing break gives no CONT line, so it cannot come back.
  c.push_back({"break at the end", "abc\r\n", "abc"});
  c.push_back({"indent after break", "a\r\n   b  ", {}});
  c.push_back({"at signs", "mail@example.org @@ @ @@@", {}});
  c.push_back({"long line then break", std::string(300, 'k') + "\r\n" + std::string(300, 'm'), {}});
  c.push_back({"break at 250", std::string(243, 'n') + "\r\nrest", {}});
  // The e-acute starts at byte 255. In UTF-8 and ANSEL it takes two bytes and would straddle the
  // limit.
  c.push_back({"e-acute at the cut",
               std::string(247, 'a') + "\xE9"
                                       "bbb",
               {}});
  c.push_back({"all e-acute", std::string(400, '\xE9'), {}});
  c.push_back({"euro", std::string(200, '\x80'), {}});
  c.push_back({"mixed",
               [] {
                 std::string s;
                 for (int i = 0; i < 100; ++i)
                   s += "G\xF6"
                        "del \xC5"
                        "ngstr\xF6m ";
                 return s;
               }(),
               {}});
  return c;
}

// The writer and the joiner against each other: every text comes back.
TEST(GedcomSchrijver, RoundTripThroughWriterAndJoiner) {
  // Each output set with the set it is read back in. ASCII is read as Windows-1252, which has the
  // same first 128 characters.
  const struct {
    UitvoerSet uit;
    gedcom::Tekenset in;
  } sets[] = {{UitvoerSet::Ansi, gedcom::Tekenset::Ansi},
              {UitvoerSet::Utf8, gedcom::Tekenset::Utf8},
              {UitvoerSet::Ansel, gedcom::Tekenset::Ansel},
              {UitvoerSet::Ascii, gedcom::Tekenset::Ansi}};
  for (const auto& s : sets) {
    for (const Geval& g : Corpus()) {
      // Level 9 makes continuation lines of level 10, whose head is a byte longer.
      for (const int level : {0, 1, 9}) {
        SCOPED_TRACE(std::string(gedcom::UitvoerSetChar(s.uit)) + " " + g.naam + " level " +
                     std::to_string(level));
        Uitvoer u(s.uit);
        const std::string kop = level == 0 ? "0 @N1@ NOTE " : std::to_string(level) + " NOTE ";
        u.schrijver.WriteTagLine(level, kop + g.tekst, true);
        for (const std::string& r : Fysiek(u.bytes)) {
          EXPECT_LE(r.size(), gedcom::kMaxRegelBytes);
          // Every line must be valid UTF-8 by itself; a character cut in two would fail here
          // although the joined text would be whole.
          if (s.uit == UitvoerSet::Utf8) {
            EXPECT_NE(gedcom_hulp::Iconv(r, "UTF-8", "UTF-16LE"), "<iconv-fout>");
          }
          // ANSEL puts the accent before its letter, so a line ending in one has been cut inside a
          // character.
          if (s.uit == UitvoerSet::Ansel && !r.empty()) {
            EXPECT_FALSE(gedcom::IsAnselAccent(static_cast<uint8_t>(r.back())));
          }
        }
        const gedcom::GedcomTekst t = gedcom::DecodeerGedcom(u.bytes, s.in);
        ASSERT_GE(t.AantalRegels(), 1u);
        gedcom::RegelDelen eerste;
        ASSERT_TRUE(gedcom::SplitsRegel(t.Regel(0), eerste));
        EXPECT_EQ(eerste.level, level);
        std::string waarde(eerste.waarde);
        for (size_t i = 1; i < t.AantalRegels(); ++i) {
          gedcom::RegelDelen d;
          ASSERT_TRUE(gedcom::SplitsRegel(t.Regel(i), d));
          // Continuation lines all hang directly below the first line, however many there are.
          EXPECT_EQ(d.level, level + 1);
          EXPECT_TRUE(gedcom::VoegVervolgToe(waarde, d));
        }
        std::string verwacht = g.terug ? *g.terug : MetCrLf(g.tekst);
        // Characters that the set lacks come back as their fold, so the expected text is folded
        // the same way. Only the encoder's return value matters here; the bytes in enc are
        // dropped.
        if (s.uit == UitvoerSet::Ascii || s.uit == UitvoerSet::Ansel) {
          std::string gevouwen;
          for (const char ch : verwacht) {
            std::string enc;
            gevouwen += gedcom::EncodeerTeken(s.uit, static_cast<uint8_t>(ch), enc)
                            ? std::string(1, ch)
                            : std::string(gedcom::AsciiVouw(static_cast<uint8_t>(ch)));
          }
          verwacht = gevouwen;
        }
        // Undoubled once, on the joined value. A pair split over two lines would look the same
        // here, which is why ADoubledAtIsNeverCutInTwo checks the cut itself.
        EXPECT_EQ(gedcom::OntdubbelAt(waarde), verwacht);
      }
    }
  }
}

// The joiner keeps every byte after the one delimiter blank, so a file that
// puts the cut's blank at the start of the CONC value also comes back whole.
TEST(GedcomSchrijver, JoinerKeepsBlanksOfOtherWriters) {
  // One blank after the tag is the delimiter and the rest is value: "2 CONC  tekst" adds " tekst",
  // and "2 CONT" without a value adds just a break.
  const std::string regels[] = {"1 NOTE een lange", "2 CONC  tekst", "2 CONT",
                                "2 CONT   ingesprongen", "2 CONC  en meer "};
  gedcom::RegelDelen d;
  ASSERT_TRUE(gedcom::SplitsRegel(regels[0], d));
  std::string waarde(d.waarde);
  for (size_t i = 1; i < std::size(regels); ++i) {
    ASSERT_TRUE(gedcom::SplitsRegel(regels[i], d));
    EXPECT_TRUE(gedcom::VoegVervolgToe(waarde, d));
  }
  EXPECT_EQ(waarde, "een lange tekst\r\n\r\n  ingesprongen en meer ");
  // Blanks before the level are skipped. The same d is filled again, so heeft_waarde must be
  // cleared from the line before.
  ASSERT_TRUE(gedcom::SplitsRegel("  0 @I1@ INDI", d));
  EXPECT_EQ(d.level, 0);
  EXPECT_EQ(d.xref, "@I1@");
  EXPECT_EQ(d.tag, "INDI");
  EXPECT_FALSE(d.heeft_waarde);
  // INDI is no continuation tag, so the joiner refuses it.
  EXPECT_FALSE(gedcom::VoegVervolgToe(waarde, d));
  // A line needs both a level and a tag.
  EXPECT_FALSE(gedcom::SplitsRegel("NOTE x", d));
  EXPECT_FALSE(gedcom::SplitsRegel("1", d));
  // Pairs are taken from left to right: three at signs become two, and a single one stays.
  EXPECT_EQ(gedcom::OntdubbelAt("@@a@@@b@"), "@a@@b@");
  EXPECT_EQ(gedcom::VerdubbelAt("@a@"), "@@a@@");
}

}  // namespace
