// Template files: reading, put-back, libraries with their own line numbers,
// and the report outputs by write kind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/file_io.h"
#include "reports/engine/extended_file.h"
#include "sjabloon_proef.h"

namespace {

using sjabloon_proef::LeesBestand;
using sjabloon_proef::SchrijfBestand;

// A place as messages name it: the file and the line within that file, not within the joined text.
struct Plek {
  std::string naam;
  int32_t regel;
};

// Moves to position 0 but with the line number asked for. The answer therefore follows from the
// line number alone, not from the position in the text.
Plek PlekVanRegel(extendedFile& in, int32_t regel) {
  in.Restore({0, regel});
  return {in.FileName(), in.LocalLine()};
}

TEST(SjabloonBestand, LibrariesStartOnANewLineAndNameTheirOwnLines) {
  fixtures::TempDir map;
  SchrijfBestand(map.File("t.hsj"), "een\ntwee");  // no final line feed
  SchrijfBestand(map.File("a.hsjl"), "a1\na2\n");
  SchrijfBestand(map.File("b.hsjl"), "b1\nb2\nb3\n");
  extendedFile in(map.File("t.hsj"), extendedFile::kGewoon);
  ASSERT_TRUE(in.Open("rb"));
  ASSERT_TRUE(in.AppendFile("a.hsjl", map.File("a.hsjl")));
  ASSERT_TRUE(in.AppendFile("b.hsjl", map.File("b.hsjl")));
  // The template has no final line feed, so "\r\n" is put in before the first library. Library a
  // ends in a line feed and gets nothing between it and b.
  EXPECT_EQ(in.buffer(), "een\ntwee\r\na1\na2\nb1\nb2\nb3\n");
  const struct {
    int32_t regel;
    const char* naam;
    int32_t lokaal;
  } kRegels[] = {{1, "", 1},       {2, "", 2},       {3, "a.hsjl", 1},
                 {4, "a.hsjl", 2}, {5, "b.hsjl", 1}, {7, "b.hsjl", 3}};
  for (const auto& r : kRegels) {
    const Plek p = PlekVanRegel(in, r.regel);
    EXPECT_EQ(p.naam, r.naam) << r.regel;
    EXPECT_EQ(p.regel, r.lokaal) << r.regel;
  }
  // A library that does not exist is refused with false, which the caller has to check.
  EXPECT_FALSE(in.AppendFile("x", map.File("ontbreekt.hsjl")));
}

TEST(SjabloonBestand, TwentyFiveLibrariesKeepTheirLinesApart) {
  fixtures::TempDir map;
  SchrijfBestand(map.File("t.hsj"), "t\n");
  extendedFile in(map.File("t.hsj"), extendedFile::kGewoon);
  ASSERT_TRUE(in.Open("rb"));
  for (int i = 1; i <= 25; ++i) {
    const std::string naam = "lib" + std::to_string(i) + ".hsjl";
    SchrijfBestand(map.File(naam), "x\ny\nz\n");
    ASSERT_TRUE(in.AppendFile(naam, map.File(naam)));
  }
  for (int i = 1; i <= 25; ++i) {
    const Plek p = PlekVanRegel(in, 1 + 3 * (i - 1) + 3);
    EXPECT_EQ(p.naam, "lib" + std::to_string(i) + ".hsjl");
    EXPECT_EQ(p.regel, 3);
  }
}

// There is no room before position 0, so the character put back replaces the "a" and the position
// stays where it was. The next reads give "x" and then the untouched "b".
TEST(SjabloonBestand, PutBackAtPositionZeroOverwritesTheFirstByte) {
  std::string tekst = "ab";
  extendedFile in(&tekst);
  ASSERT_TRUE(in.Open("r"));
  in.PushBack('x');
  EXPECT_EQ(in.positie(), 0);
  EXPECT_EQ(in.GetChar(), 'x');
  EXPECT_EQ(in.GetChar(), 'b');
  EXPECT_EQ(in.GetChar(), -1);
  in.PushBack(-1);  // ignored
  EXPECT_EQ(in.positie(), 2);
  // Putting back a line feed lowers the line counter. No line feed had been read here, so it goes
  // from 1 to 0.
  in.PushBack('\n');
  EXPECT_EQ(in.regel(), 0);
}

TEST(SjabloonBestand, BlankLinesAndBlanksBeforeTheNextCharacter) {
  std::string tekst = "  \t\r\n   x  y\n";
  extendedFile in(&tekst);
  ASSERT_TRUE(in.Open("r"));
  // Takes the blank rest of the line with its line end and also the blanks that open the next
  // line, so the next character is "x".
  in.SkipBlankLine();
  EXPECT_EQ(in.GetChar(), 'x');
  EXPECT_EQ(in.regel(), 2);
  in.SkipBlankLine();  // "  y" is not blank: nothing goes
  EXPECT_EQ(in.NextNonBlank(), 'y');
}

// The modification time in nanoseconds, so that a rewrite within the same second still shows.
time_t Wijziging(const std::string& pad) {
  struct stat st {};
  stat(pad.c_str(), &st);
  return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// Writes a whole file in one go; soort decides what happens to a file that is already there. A
// failing ASSERT leaves this helper, not the test that called it.
void Schrijf(const std::string& pad, extendedFile::Soort soort, const std::string& inhoud) {
  extendedFile f(pad, soort);
  ASSERT_TRUE(f.Open("wb"));
  ASSERT_TRUE(f.Write(inhoud));
  ASSERT_TRUE(f.Close());
}

TEST(SjabloonBestand, CompareModeLeavesAnUnchangedFileAndItsDateAlone) {
  fixtures::TempDir map;
  const std::string pad = map.File("rapport.html");
  Schrijf(pad, extendedFile::kVergelijk, "<p>Jan</p>\n<p>Piet</p>\n");
  const auto datum = Wijziging(pad);
  const auto inode = std::filesystem::status(pad).permissions();
  // Without this pause a rewrite could get the same time stamp as the first write and go
  // unnoticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Schrijf(pad, extendedFile::kVergelijk, "<p>Jan</p>\n<p>Piet</p>\n");
  EXPECT_EQ(Wijziging(pad), datum);
  EXPECT_EQ(std::filesystem::status(pad).permissions(), inode);

  Schrijf(pad, extendedFile::kVergelijk, "<p>Jan</p>\n");  // shorter
  EXPECT_EQ(LeesBestand(pad), "<p>Jan</p>\n");
  Schrijf(pad, extendedFile::kVergelijk, "<p>Jan</p>\n<p>Klaas</p>\n");  // longer, changed
  EXPECT_EQ(LeesBestand(pad), "<p>Jan</p>\n<p>Klaas</p>\n");
  // The new text is first written beside the report under this name, and it may not stay behind.
  EXPECT_FALSE(std::filesystem::exists(pad + ".hrdtmp"));
}

TEST(SjabloonBestand, AChangedFileIsReplacedWholeOrNotAtAll) {
  fixtures::TempDir map;
  const std::string pad = map.File("rapport.html");
  Schrijf(pad, extendedFile::kVergelijk, "oud en lang genoeg");
  // The new text takes its place by a rename, so the failure shows at Close while Open and Write
  // still succeed.
  platform::InjectFault(platform::FaultOp::Rename, "rapport.html");
  extendedFile f(pad, extendedFile::kVergelijk);
  ASSERT_TRUE(f.Open("wb"));
  EXPECT_TRUE(f.Write("oud maar anders"));
  EXPECT_FALSE(f.Close());
  EXPECT_TRUE(f.SchrijfFout());
  platform::ClearFaults();
  // Both texts start with "oud ", and the new one is three bytes shorter. Writing over the old
  // file in place would have left "oud maar andersoeg".
  EXPECT_EQ(LeesBestand(pad), "oud en lang genoeg");
  EXPECT_FALSE(std::filesystem::exists(pad + ".hrdtmp"));
}

TEST(SjabloonBestand, KindsTwoThreeFourAndFive) {
  fixtures::TempDir map;
  const std::string pad = map.File("vast.css");
  SchrijfBestand(pad, "origineel");
  const auto datum = Wijziging(pad);
  // For an existing file this kind reports success at open, write and close, yet leaves the text
  // and its date alone. It writes when the file is new.
  Schrijf(pad, extendedFile::kAlsNieuw, "nieuw");
  EXPECT_EQ(LeesBestand(pad), "origineel");
  EXPECT_EQ(Wijziging(pad), datum);
  Schrijf(map.File("nieuw.css"), extendedFile::kAlsNieuw, "nieuw");
  EXPECT_EQ(LeesBestand(map.File("nieuw.css")), "nieuw");

  // Two separate opens with "wb" would normally leave "b"; this kind keeps what was there and adds
  // to it.
  Schrijf(map.File("log.txt"), extendedFile::kToevoegen, "a");
  Schrijf(map.File("log.txt"), extendedFile::kToevoegen, "b");
  EXPECT_EQ(LeesBestand(map.File("log.txt")), "ab");

  std::string tekst = "abcdef";
  extendedFile t(&tekst);
  t.Write("XY");  // overwrites at the write position
  EXPECT_EQ(tekst, "XYcdef");

  HarnasGebruiker gebruiker("");
  extendedFile log(&gebruiker);
  ASSERT_TRUE(log.Open("w"));
  // The user's log gets plain line feeds: the carriage return is dropped.
  log.Write("een\r\ntwee\n");
  EXPECT_EQ(gebruiker.log, "een\ntwee\n");
}

// Unlike the rename above, the fault shows in Write itself, and SchrijfFout still reports it
// afterwards.
TEST(SjabloonBestand, AFailingWriteIsReported) {
  fixtures::TempDir map;
  const std::string pad = map.File("vol.html");
  platform::InjectFault(platform::FaultOp::Write, "vol.html");
  extendedFile f(pad, extendedFile::kGewoon);
  ASSERT_TRUE(f.Open("wb"));
  EXPECT_FALSE(f.Write("tekst"));
  EXPECT_TRUE(f.SchrijfFout());
  platform::ClearFaults();
}

}  // namespace
