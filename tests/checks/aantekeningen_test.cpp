// The notes window's rules without the window: damaged notes files, the
// keeping of a damaged file, failed writes, the category file, the pool of
// note texts, the printed page and the date line.
#include "checks/aantekeningen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/exception.h"
#include "fixtures/log_opvang.h"
#include "fixtures/temp_dir.h"
#include "platform/file_attributes.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "store/txt_file.h"

namespace {

// Four bytes, the lowest first, whatever the byte order of the machine: 1000 is 0x3E8 and becomes
// E8 03 00 00.
std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Lays out one note as name length, name, text id, number of children and a closing zero byte: 13
// bytes plus the name, so "A" takes 14. The child count comes before the text id in the parameters
// but after it in the bytes.
std::string Record(const std::string& naam, uint32_t kinderen, uint32_t tekst = 0) {
  return U32(static_cast<uint32_t>(naam.size())) + naam + U32(tekst) + U32(kinderen) + '\0';
}

// Starts at 1 because entry 0 is the root that the top notes hang under, not a note. A reading
// without notes gives an empty list.
std::vector<std::string> Namen(const Aantekening::Lezing& l) {
  std::vector<std::string> uit;
  for (size_t i = 1; i < l.notities.size(); ++i) uit.push_back(l.notities[i].naam);
  return uit;
}

std::string Lees(const std::string& pad) {
  std::string s;
  EXPECT_TRUE(platform::ReadWholeFile(pad, s)) << pad;
  return s;
}

// A failed ASSERT leaves only this helper, not the test that called it; the failure is still
// recorded.
void Schrijf(const std::string& pad, const std::string& bytes) {
  ASSERT_TRUE(platform::WriteWholeFileAtomic(pad, bytes.data(), bytes.size()));
}

// Notes nested one in the other: all but the last have one child, and the last has none if the
// chain is whole or promises one that never comes. Depth 3 gives child counts 1, 1, 0 or 1, 1, 1.
// The depth must be at least 1, as the last record is added in any case.
std::string Keten(uint32_t diepte, bool heel) {
  std::string b = U32(diepte);
  const std::string schakel = Record("", 1);
  b.reserve(4 + diepte * schakel.size());
  for (uint32_t i = 1; i < diepte; ++i) b += schakel;
  b += Record("", heel ? 0 : 1);
  return b;
}

class AantekeningenOpslagTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(map_.File("werk")); }
  // An injected fault is kept outside the fixture, so one that has not struck yet could otherwise
  // hit the next test.
  void TearDown() override { platform::ClearFaults(); }
  std::string Pad() const { return map_.File("werk/Boom_at.hlf"); }
  // The kept copy lies in the outer folder under the tree's name, while the notes file itself lies
  // in "werk".
  std::string Kopie() const { return map_.File("Boom - beschadigde aantekeningen.kopie"); }
  // Gives a new object each time, which knows nothing of earlier reads and writes, as after a
  // restart of the program.
  AantekeningenOpslag Opslag() const { return {Pad(), map_.Path().string() + "/", "Boom"}; }

  fixtures::TempDir map_;
};

struct Vijandig {
  const char* naam;
  std::string bytes;
  std::vector<std::string> leesbaar;  // the notes that must come back
  // Switches off only the comparison of names; the other checks hold for random bytes as well.
  bool alleenGeenCrash = false;       // random bytes: whatever is readable
};

std::vector<Vijandig> VijandigeBestanden() {
  std::string willekeurig(4096, '\0');
  // The seed is fixed and the generator's output is laid down by the standard, so each run tests
  // the same bytes.
  std::mt19937 gen(54);
  for (char& c : willekeurig) c = static_cast<char>(gen() & 0xFF);
  const std::vector<std::string> miljoenLeeg(1000000, "");
  // Each case breaks one thing. In "record half" the second record has 14 bytes and is cut after
  // 9: length 4, name 1 and text id 4 are there, the child count is not, so only A comes back. In
  // "C voorbij het einde" A promises five children but one record follows, and both notes are
  // still read.
  return {
      {"N van 2^32-1", U32(0xFFFFFFFFu) + Record("A", 0) + Record("B", 0), {"A", "B"}},
      {"N groter dan de records", U32(5) + Record("A", 0), {"A"}},
      {"L voorbij het einde", U32(2) + Record("A", 0) + U32(1000) + "xy", {"A"}},
      {"C voorbij het einde", U32(3) + Record("A", 5) + Record("B", 0), {"A", "B"}},
      {"record half", U32(2) + Record("A", 0) + Record("B", 0).substr(0, 9), {"A"}},
      {"twee bytes", std::string("\x01\x00", 2), {}},
      {"willekeurige bytes", willekeurig, {}, true},
      {"keten een miljoen diep zonder einde", Keten(1000000, false), miljoenLeeg},
      // Whole, but deeper than the window shows: moved up, and kept.
      {"keten een miljoen diep", Keten(1000000, true), miljoenLeeg},
  };
}

TEST_F(AantekeningenOpslagTest, HostileFilesLoadWhatIsReadableAndAreKeptBeforeTheNextWrite) {
  for (const Vijandig& v : VijandigeBestanden()) {
    SCOPED_TRACE(v.naam);
    Schrijf(Pad(), v.bytes);
    LogOpvang log("Aantekeningen ");
    AantekeningenOpslag opslag = Opslag();
    const Aantekening::Lezing l = opslag.Laad();
    EXPECT_TRUE(opslag.Deels());
    // The number of notes is bounded by the bytes present, not by the count in the header, so a
    // count of 2^32-1 cannot make the reader ask for memory to match. The subtraction relies on
    // the root being there even when nothing could be read.
    EXPECT_LE(l.notities.size() - 1, v.bytes.size() / Aantekening::kRecordVast);
    if (!v.alleenGeenCrash) {
      EXPECT_EQ(Namen(l), v.leesbaar);
    }
    // A fatal check, because the next line reads the first entry. One load gives one message,
    // however many records are bad.
    ASSERT_EQ(log.regels.size(), 1u);
    EXPECT_NE(log.regels[0].find("beschadigd"), std::string::npos);

    // The next write keeps the damaged bytes first, then writes a whole file.
    LogOpvang bewaard("Beschadigde aantekeningen ");
    ASSERT_TRUE(opslag.Bewaar(l.notities)) << opslag.Fout();
    EXPECT_EQ(opslag.BewaardeKopie(), Kopie());
    EXPECT_EQ(Lees(Kopie()), v.bytes);
    ASSERT_EQ(bewaard.regels.size(), 1u);
    EXPECT_NE(bewaard.regels[0].find("beschadigde aantekeningen.kopie"), std::string::npos);
    // A fresh object reads back what was written. The million-deep chain passes this too, so no
    // note is lost when notes are moved up to a level the window shows.
    AantekeningenOpslag opnieuw = Opslag();
    EXPECT_EQ(opnieuw.Laad().notities.size(), l.notities.size());
    EXPECT_FALSE(opnieuw.Deels());
    // Only the first write after the read keeps a copy.
    ASSERT_TRUE(opslag.Bewaar(l.notities));
    EXPECT_FALSE(std::filesystem::exists(map_.File("Boom - beschadigde aantekeningen (2).kopie")));
    // Frees the plain name for the next case, whose copy would otherwise get a number and not be
    // found by Kopie().
    std::filesystem::remove(Kopie());
  }
}

TEST_F(AantekeningenOpslagTest, ASecondDamagedFileGetsACopyOfItsOwn) {
  for (int i = 0; i < 2; ++i) {
    Schrijf(Pad(), std::string("\x01\x00", 2));
    AantekeningenOpslag opslag = Opslag();
    opslag.Laad();
    // A vector of one entry is the root alone, so this saves a tree without notes. It replaces the
    // damaged file, which the next round damages again for a new object.
    ASSERT_TRUE(opslag.Bewaar(std::vector<Aantekening>(1)));
  }
  EXPECT_TRUE(std::filesystem::exists(Kopie()));
  EXPECT_TRUE(std::filesystem::exists(map_.File("Boom - beschadigde aantekeningen (2).kopie")));
}

TEST_F(AantekeningenOpslagTest, AnUnreadableFileIsKeptWholeBeforeItIsWrittenOver) {
  const std::string oud = U32(1) + Record("Oud", 0);
  Schrijf(Pad(), oud);
  AantekeningenOpslag opslag = Opslag();
  // Set after the file is written, so that it strikes the load. The bytes are whole, but since
  // none were read, the program knows of no note and would wipe out "Oud" by saving without a
  // copy.
  platform::InjectFault(platform::FaultOp::Read, "Boom_at.hlf");
  const Aantekening::Lezing l = opslag.Laad();
  EXPECT_TRUE(opslag.Deels());
  EXPECT_TRUE(Namen(l).empty());
  ASSERT_TRUE(opslag.Bewaar(l.notities));
  EXPECT_EQ(Lees(Kopie()), oud);
}

TEST_F(AantekeningenOpslagTest, WhenTheDamagedFileCannotBeKeptItIsNotWrittenOver) {
  const std::string oud = std::string("\x01\x00", 2);
  Schrijf(Pad(), oud);
  AantekeningenOpslag opslag = Opslag();
  const Aantekening::Lezing l = opslag.Laad();
  // Aimed at the copy's name and not at the notes file, so the save fails before it touches the
  // old bytes.
  platform::InjectFault(platform::FaultOp::Open, "beschadigde aantekeningen");
  EXPECT_FALSE(opslag.Bewaar(l.notities));
  EXPECT_NE(opslag.Fout().find("beschadigde aantekeningenbestand"), std::string::npos);
  EXPECT_EQ(Lees(Pad()), oud);
  // Once the copy can be made, the write goes through.
  EXPECT_TRUE(opslag.Bewaar(l.notities));
  // The failed attempt has not used up the duty to keep a copy: the second save on the same object
  // still made one.
  EXPECT_EQ(Lees(Kopie()), oud);
}

TEST_F(AantekeningenOpslagTest, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  const std::string oud = U32(1) + Record("Oud", 0, 3);
  std::vector<Aantekening> nieuw(2);
  nieuw[1].naam = "Nieuw";
  Aantekening::Koppel(nieuw);
  // A save can fail at each of these stages. Every round puts the old file back and takes a new
  // object, so no stage profits from the one before.
  for (platform::FaultOp op : {platform::FaultOp::Open, platform::FaultOp::Write,
                               platform::FaultOp::Flush, platform::FaultOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    Schrijf(Pad(), oud);
    AantekeningenOpslag opslag = Opslag();
    opslag.Laad();
    // Set after the load, so that it can only strike the save.
    platform::InjectFault(op, "Boom_at.hlf");
    EXPECT_FALSE(opslag.Bewaar(nieuw));
    EXPECT_NE(opslag.Fout().find("Kan de aantekeningen niet opslaan in"), std::string::npos);
    EXPECT_EQ(Lees(Pad()), oud);
    // The temporary file next to the notes file must be gone too, whichever stage failed.
    EXPECT_FALSE(std::filesystem::exists(Pad() + "$$$"));
    // Needed within the loop, since TearDown runs only after the last round.
    platform::ClearFaults();
  }
}

// On a full disk the notes and their texts say what the system answered,
// and for which file.
TEST_F(AantekeningenOpslagTest, AFullDiskIsNamedWithTheFile) {
  const std::string oud = U32(1) + Record("Oud", 0, 3);
  Schrijf(Pad(), oud);
  std::vector<Aantekening> nieuw(2);
  nieuw[1].naam = "Nieuw";
  Aantekening::Koppel(nieuw);
  AantekeningenOpslag opslag = Opslag();
  opslag.Laad();
  platform::InjectFault(platform::FaultOp::Write, "Boom_at.hlf", 1, ENOSPC);
  EXPECT_FALSE(opslag.Bewaar(nieuw));
  EXPECT_NE(opslag.Fout().find("Geen ruimte meer op de schijf"), std::string::npos)
      << opslag.Fout();
  EXPECT_NE(opslag.Fout().find(Pad()), std::string::npos) << opslag.Fout();
  EXPECT_EQ(Lees(Pad()), oud);
  platform::ClearFaults();

  TxtFile pool(map_.File("werk/Boom_aa.hlf"), "Aantekening");
  ASSERT_TRUE(pool.Create());
  pool.Open(kPoolAantekening, true);
  platform::InjectFault(platform::FaultOp::Write, "Boom_aa.hlf", 1, ENOSPC);
  try {
    // The pool reports a failed write by an exception, where Bewaar returns false and fills
    // Fout(). Without the line below, a call that does not throw would pass unnoticed.
    BewaarAantekeningTekst(pool, "Een tekst");
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("Geen ruimte meer op de schijf"), std::string::npos) << e.Message();
  }
}

TEST_F(AantekeningenOpslagTest, AWriteLeavesTheFileReadOnlyAndMarkedALoadClearsTheMark) {
  AantekeningenOpslag opslag = Opslag();
  EXPECT_FALSE(opslag.Deels());
  EXPECT_TRUE(opslag.Laad().notities.size() == 1);  // no file: no notes, nothing damaged
  EXPECT_FALSE(opslag.Deels());
  ASSERT_TRUE(opslag.Bewaar(std::vector<Aantekening>(1)));
  // Without notes the file is just the count, four zero bytes; the root gets no record.
  EXPECT_EQ(Lees(Pad()), std::string(4, '\0'));
  EXPECT_TRUE(platform::IsReadOnly(Pad()));
  EXPECT_TRUE(platform::HasArchiveMark(Pad()));
  opslag.Laad();
  EXPECT_TRUE(platform::IsReadOnly(Pad()));
  // Loading takes away the archive mark but leaves the file read-only.
  EXPECT_FALSE(platform::HasArchiveMark(Pad()));
  EXPECT_FALSE(opslag.Deels());
}

TEST(AantekeningNiveaus, NotesBelowTheDeepestLevelBecomeChildrenOfTheLastOneInFileOrder) {
  // A > B > C > D > E, and F under D.
  std::vector<Aantekening> n(1);
  // Entry 0 is the root, so A is entry 1 with parent 0 and E is entry 5 with parent 4. F and G
  // follow as entries 6 and 7.
  for (uint32_t i = 0; i < 5; ++i) n.push_back({.naam = std::string(1, char('A' + i)), .ouder = i});
  n.push_back({.naam = "F", .ouder = 4});
  n.push_back({.naam = "G"});
  Aantekening::Koppel(n);
  std::vector<Aantekening> ongewijzigd = n;
  // E is at level 5, so a limit of 5 changes nothing and the answer is false.
  EXPECT_FALSE(BeperkNiveaus(ongewijzigd, 5));
  ASSERT_TRUE(BeperkNiveaus(n, 3));
  std::vector<uint32_t> ouders;
  for (size_t i = 1; i < n.size(); ++i) ouders.push_back(n[i].ouder);
  // With three levels C is the deepest that may stay. D, E and F, below it, all become children of
  // B, entry 2, next to C. G stays at the top.
  EXPECT_EQ(ouders, (std::vector<uint32_t>{0, 1, 2, 2, 2, 2, 0}));
  // B now has C, D, E and F. The next one after C is D, entry 4, and F is the last, which 0 marks.
  EXPECT_EQ(n[2].aantalKinderen, 4u);
  EXPECT_EQ(n[3].volgende, 4u);
  EXPECT_EQ(n[6].volgende, 0u);
  // Still a valid pre-order: the bytes read back as the same tree.
  const std::string bytes = Aantekening::Schrijf(n);
  const Aantekening::Lezing l =
      Aantekening::Lees({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_FALSE(l.beschadigd) << l.reden;
  EXPECT_EQ(l.notities[6].ouder, 2u);
  EXPECT_EQ(l.notities[7].ouder, 0u);
}

TEST(AantekeningRubrieken, LinesOfAnyEndingAndLengthAreNamesBlankLinesAreNot) {
  const std::string lang(100000, 'x');
  // "\r\n" counts as one line end, and a lone "\n" or "\r" ends a line too. The empty line between
  // B and C gives no name.
  EXPECT_EQ(RubriekenUitTekst("A\r\nB\n\nC\rD"), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(RubriekenUitTekst(lang + "\r\n\r\nE"), (std::vector<std::string>{lang, "E"}));
  EXPECT_TRUE(RubriekenUitTekst("").empty());
  fixtures::TempDir map;
  // A category file that is not there gives an empty list and no error.
  EXPECT_TRUE(LeesRubrieken(map.File("rubriek.dat")).empty());
  // The installation ships a category file.
  EXPECT_FALSE(LeesRubrieken(RubriekBestand()).empty());
}

TEST(AantekeningRubrieken, OnlyCategoriesThatNoNoteIsNamedAfterAreMissing) {
  std::vector<Aantekening> n(1);
  n.push_back({.naam = "Familie"});
  n.push_back({.naam = "Archieven", .ouder = 1});  // a child note counts too
  n.push_back({.naam = "archieven"});
  const std::vector<std::string> rubrieken{"Bronnen", "Archieven", "Familie", "Archief", "Bronnen"};
  // "Bronnen" is listed twice but comes back once, and the order is that of the category list. A
  // note "Archieven" does not cover "Archief": names are compared whole.
  EXPECT_EQ(OntbrekendeRubrieken(n, rubrieken), (std::vector<std::string>{"Bronnen", "Archief"}));
  EXPECT_TRUE(IsGereserveerdeNaam("Archief", rubrieken));
  // A name is reserved only when it matches to the letter, case and trailing space included.
  EXPECT_FALSE(IsGereserveerdeNaam("archief", rubrieken));
  EXPECT_FALSE(IsGereserveerdeNaam("Archief ", rubrieken));
}

TEST(AantekeningTeksten, TextsThatDifferOnlyInLetterCaseKeepTheirOwnIds) {
  fixtures::TempDir map;
  const std::string pad = map.File("Boom_aa.hlf");
  {
    // An existing pool opened case-insensitive, as older trees have it.
    TxtFile pool(pad, "Aantekening");
    ASSERT_TRUE(pool.Create());
    pool.Open(kPoolAantekening, false);
    const uint32_t oma = pool.AddText("Bij oma", true);
    // The pool was opened case-insensitive, yet this text gets an id of its own. Sharing the id of
    // "Bij oma" would change the capitals of the user's note.
    const uint32_t groot = BewaarAantekeningTekst(pool, "BIJ OMA");
    EXPECT_NE(groot, oma);
    EXPECT_EQ(BewaarAantekeningTekst(pool, "Bij oma"), oma);
    EXPECT_EQ(BewaarAantekeningTekst(pool, "BIJ OMA"), groot);
    // Id 0 stands for no text, so an empty note adds nothing to the pool.
    EXPECT_EQ(BewaarAantekeningTekst(pool, ""), 0u);
    pool.Close();
  }
  TxtFile pool(pad, "Aantekening");
  pool.Open(kPoolAantekening, false);
  // Opened with false again, but the pool now tells upper and lower case apart: that outlives the
  // closing.
  EXPECT_TRUE(pool.case_sensitive());
  const uint32_t id = BewaarAantekeningTekst(pool, "bij Oma");
  EXPECT_EQ(pool.GetText(id).value_or(""), "bij Oma");
  // "Bij oma", "BIJ OMA" and "bij Oma". The repeated saves and the empty text added none.
  EXPECT_EQ(pool.count(), 3);
}

TEST(AantekeningTeksten, ATextStillUsedByAnotherNoteIsNotDeleted) {
  fixtures::TempDir map;
  TxtFile pool(map.File("Boom_aa.hlf"), "Aantekening");
  ASSERT_TRUE(pool.Create());
  pool.Open(kPoolAantekening, true);
  const uint32_t gedeeld = BewaarAantekeningTekst(pool, "Gedeeld");
  const uint32_t eigen = BewaarAantekeningTekst(pool, "Eigen");
  // The first list holds the ids to delete, the second those still in use, which win. Id 0 and an
  // id named twice must do no harm.
  VerwijderAantekeningTeksten(pool, {gedeeld, eigen, 0, eigen}, {gedeeld});
  EXPECT_EQ(pool.GetText(gedeeld).value_or(""), "Gedeeld");
  EXPECT_FALSE(pool.GetText(eigen).has_value());
}

TEST(AantekeningAfdruk, EveryTreeTextIsEscapedAndEveryLineEndsInABreak) {
  // Both line endings become a break, and the last line gets one although nothing ends it. Only
  // the tree's name, the note's name and its text are escaped, not the tags of the page itself.
  EXPECT_EQ(AantekeningAfdruk("Boom & co", "<b>", "een\r\n<script>x</script>\n<img src=y>"),
            "<p><b>Aantekeningen behorende bij Boom &amp; co</b></p>"
            "<p><i>&lt;b&gt;</i></p>"
            "een<br />&lt;script&gt;x&lt;/script&gt;<br />&lt;img src=y&gt;<br />");
  EXPECT_EQ(AantekeningAfdruk("B", "N", ""),
            "<p><b>Aantekeningen behorende bij B</b></p><p><i>N</i></p>");
}

TEST(AantekeningDatum, TheDateLineNamesTheWeekday) {
  // The weekday follows from the three numbers, while the date text is put in as given. The next
  // case is a leap day.
  EXPECT_EQ(DatumRegel(2026, 12, 13, "13-12-2026"), "[zondag 13-12-2026]");
  EXPECT_EQ(DatumRegel(2024, 2, 29, "29-2-2024"), "[donderdag 29-2-2024]");
  // Control characters such as \x01 are trimmed like blanks and line ends, and a text of nothing
  // else becomes empty.
  EXPECT_EQ(TrimAantekening(" \t\r\n woord \r\n\x01"), "woord");
  EXPECT_EQ(TrimAantekening(" \n "), "");
}

}  // namespace
