/*
 * Checks the static tag table and its three lookups. Tag is tried while compiling, through
 * static_assert and a concept; ZoekTag and TagNummer are tried over the rows at run time. The
 * tests share no changing state and only read kTagTabel: names and order first, then numbers,
 * kinds and flags, then sample rows. Counts and lists are written out here, so a row added to the
 * table needs its counterpart in these tests.
 */
#include "records/tag_tabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A name as a template argument, so that a concept can ask whether Tag
// compiles for it.
template <size_t N>
struct Naam {
  char tekst[N];
  // Not explicit, so that TagCompileert<"_SURN"> can turn the literal into a Naam by itself. N
  // counts the closing zero byte, which View leaves out: "_SURN" has N = 6 and a view of 5.
  constexpr Naam(const char (&s)[N]) { std::copy_n(s, N, tekst); }
  constexpr std::string_view View() const { return {tekst, N - 1}; }
};
// Using the result as a template argument forces Tag to be evaluated while compiling. Where that
// is impossible the requirement is simply not met, so the concept is false instead of the build
// breaking.
template <Naam N>
concept TagCompileert = requires {
  typename std::integral_constant<int16_t, Tag(N.View())>;
};

static_assert(Tag("_SURN") == 3);
static_assert(Tag("[&") == 227);
static_assert(Tag("_FACTREMA") == Tag("_FACTNOTE"));
static_assert(TagCompileert<"_BURIPLAC">);
static_assert(!TagCompileert<"_surn">);
static_assert(!TagCompileert<"_BURIPLAC2">);  // the trailing-digit rule is for run time only
static_assert(!TagCompileert<"_GEENTAG">);

const TagRij& Rij(std::string_view naam) {
  const int index = ZoekTag(naam);
  EXPECT_GE(index, 0) << naam;
  // EXPECT_GE records a missing name but does not stop, so -1 becomes row 0 here and the table is
  // not read out of bounds.
  return kTagTabel[std::max(index, 0)];
}

// Compares as unsigned bytes, since plain char may be signed; a name that is the start of another
// comes first.
bool VoorIn(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

TEST(TagTabel, HasEveryRowOnceSortedAsSymbolSortsAfterTheEmptyRow) {
  ASSERT_EQ(kTagTabel.size(), 522u);
  EXPECT_EQ(kTagTabel[0].Naam(), "");
  EXPECT_EQ(kTagTabel[0].nummer, 0);
  EXPECT_EQ(kTagTabel[0].soort, 0);
  EXPECT_EQ(kTagTabel[0].vlaggen, 0);
  // A strict comparison of neighbours is enough: it proves the order and, with it, that no name
  // occurs twice.
  for (size_t i = 1; i < kTagTabel.size(); ++i) {
    EXPECT_TRUE(VoorIn(kTagTabel[i - 1].Naam(), kTagTabel[i].Naam()))
        << kTagTabel[i - 1].Naam() << " before " << kTagTabel[i].Naam();
  }
  for (size_t i = 0; i < kTagTabel.size(); ++i) {
    EXPECT_EQ(ZoekTag(kTagTabel[i].Naam()), static_cast<int>(i)) << kTagTabel[i].Naam();
  }
  // The names are one block, each ended by a zero byte.
  size_t lengte = 0;
  // Row 0 has an empty name and still counts one byte; "_SURN" counts 6.
  for (const TagRij& rij : kTagTabel) lengte += rij.Naam().size() + 1;
  EXPECT_EQ(kTagNamen.size(), lengte);
}

TEST(TagTabel, NumbersRunToFiveHundredTwentySixWithTheKnownGapsAndSharedNumbers) {
  std::map<int, std::set<std::string>> namen;
  for (size_t i = 1; i < kTagTabel.size(); ++i) {
    namen[kTagTabel[i].nummer].insert(std::string(kTagTabel[i].Naam()));
  }
  // The sums fit the table: 526 numbers less these 9 gaps is 517, and the 4 shared numbers bring
  // one more name each, which makes 521 rows beside row 0.
  const std::set<int> zonder = {25, 26, 94, 214, 404, 405, 501, 502, 517};
  const std::map<int, std::set<std::string>> gedeeld = {
      {144, {"_FACTNOTE", "_FACTREMA"}},
      {283, {"_DIVDATE", "_RELADIV"}},
      {299, {"_RELACDAT", "_CONTDATE"}},
      {370, {"_PRIVFILT", "_PREFPRIVFILT"}},
  };
  for (int nummer = 1; nummer <= 526; ++nummer) {
    if (zonder.count(nummer) > 0) {
      EXPECT_EQ(namen.count(nummer), 0u) << nummer;
    } else if (gedeeld.count(nummer) > 0) {
      EXPECT_EQ(namen[nummer], gedeeld.at(nummer)) << nummer;
    } else {
      EXPECT_EQ(namen[nummer].size(), 1u) << nummer;
    }
  }
  // The loop looks at 1 to 526 only; these two checks catch a number outside that range.
  EXPECT_EQ(namen.begin()->first, 1);
  EXPECT_EQ(namen.rbegin()->first, 526);
}

TEST(TagTabel, EachKindHasItsRows) {
  // Compared as a whole map, so a row of a kind not listed here fails too. The counts add up to
  // the 522 rows.
  const std::map<int, int> per_soort = {
      {kTagMeta, 12 + 1},  // with row 0
      {kTagTekst, 112},    {kTagGetal, 221},      {kTagDatum, 26}, {kTagTijd, 7},
      {kTagOptie, 30},     {kTagModificatie, 12}, {kTagBlok, 18},  {kTagLusBlok, 6},
      {kTagBlokEinde, 29}, {kTagOpdracht, 32},    {kTagLijst, 5},  {kTagSjabloonLus, 1},
      {kTagVervallen, 10},
  };
  std::map<int, int> geteld;
  for (const TagRij& rij : kTagTabel) ++geteld[rij.soort];
  EXPECT_EQ(geteld, per_soort);
}

// Every row carries the usual flags of its kind, but for these.
TEST(TagTabel, FlagsAreTheKindsUsualOnesButForTheListedRows) {
  const std::map<int, int> gewoon = {
      {kTagMeta, 0x00},        {kTagTekst, 0x0C},     {kTagGetal, 0x04},       {kTagDatum, 0x04},
      {kTagTijd, 0x0C},        {kTagOptie, 0x41},     {kTagModificatie, 0x41}, {kTagBlok, 0x09},
      {kTagLusBlok, 0x01},     {kTagBlokEinde, 0x29}, {kTagOpdracht, 0x11},    {kTagLijst, 0x11},
      {kTagSjabloonLus, 0x00}, {kTagVervallen, 0x00},
  };
  const std::map<std::string, int> anders = {
      // text values
      {"_AGE", 0x04},
      {"_SETEXP", 0x14},
      {"_ASCENUM", 0x04},
      {"_DESCNUM", 0x04},
      {"_TRAN", 0x10},
      {"_FILEMODE", 0x04},
      {"_FILENAME", 0x04},
      {"_KINCODE", 0x11},
      {"_FILEPATH", 0x04},
      {"_MHRSLT", 0x04},
      {"_MHVLADTEXT", 0x04},
      // numbers and yes/no values
      {"_FEMA", 0x44},
      {"_MALE", 0x44},
      {"_ADOP", 0x44},
      {"_FOST", 0x44},
      {"_BIOL", 0x44},
      {"_MARR", 0x44},
      {"_REGI", 0x44},
      {"_TOGE", 0x44},
      {"_OTHE", 0x44},
      {"_UNRE", 0x44},
      {"_NORE", 0x44},
      {"_OCCU", 0x44},
      {"_RELI", 0x44},
      {"_CIVI", 0x44},
      {"_ADDR", 0x44},
      {"_TITL", 0x44},
      {"_PROM", 0x44},
      {"_PRED", 0x44},
      {"_EDUC", 0x44},
      {"_SOCF", 0x44},
      {"_ESTA", 0x44},
      {"_MENT", 0x44},
      {"_MISC", 0x44},
      {"_SETAMOU", 0x14},
      {"_SETORDE", 0x14},
      {"_DIALEXP", 0x11},
      {"_USES", 0x14},
      {"_STEP", 0x44},
      {"_LEGA", 0x44},
      {"_KINSDEGRCIVI", 0x14},
      {"_KINSDEGRCANO", 0x14},
      {"_VAROUT", 0x14},
      {"_SEXUN", 0x44},
      // times
      {"_BIRTTIME", 0x04},
      {"_MHCALLTIME", 0x04},
      {"_MHNEXTTIME", 0x04},
      // blocks
      {"_WITNBEGI", 0x01},
      {"_MARWBEGI", 0x01},
      {"_FACTBEGI", 0x01},
      {"_FUNCBEGI", 0x11},
      {"_SETBEGI", 0x11},
      {"_BRK", 0x09},
      {"&]", 0x28},
      {":]", 0x28},
      {"?]", 0x28},
      // statements and lists
      {"_PROGRESS", 0x01},
      {"_DIFFDATE", 0x10},
      {"_SJABBEGI", 0x00},
      {"_SJABEND", 0x00},
  };
  // A name listed twice in the initializer would be dropped by the map without a word; the count
  // shows it.
  ASSERT_EQ(anders.size(), 60u);
  for (const auto& [naam, vlaggen] : anders) {
    // Keeps the list to real exceptions: an entry must differ from its kind, as "_AGE" does with
    // 0x04 where text has 0x0C.
    EXPECT_NE(vlaggen, gewoon.at(Rij(naam).soort)) << naam << " is listed for nothing";
  }
  for (const TagRij& rij : kTagTabel) {
    const auto it = anders.find(std::string(rij.Naam()));
    const int verwacht = it != anders.end() ? it->second : gewoon.at(rij.soort);
    EXPECT_EQ(rij.vlaggen, verwacht) << rij.Naam();
    EXPECT_EQ(rij.vlaggen & kTagVraagteken, 0) << rij.Naam();
  }
}

TEST(TagTabel, GoldenRowsOfEachKind) {
  // Kinds and flags are plain numbers here, not the kTag constants, so a changed value of a
  // constant shows up.
  struct Geval {
    const char* naam;
    int nummer;
    int soort;
    int vlaggen;
  } gevallen[] = {
      {"_METAINFO", 372, 0, 0x00},
      {"_OFF", 403, 0, 0x00},
      {"_SURN", 3, 1, 0x0C},
      {"_AGE", 57, 1, 0x04},
      {"_KINCODE", 444, 1, 0x11},
      {"_PHOTNOCY", 525, 1, 0x0C},
      {"_FACTREMA", 144, 1, 0x0C},
      {"_BURITYPE", 6, 2, 0x04},
      {"_MALE", 79, 2, 0x44},
      {"_DIALEXP", 218, 2, 0x11},
      {"_PREFPRIVFILT", 370, 2, 0x04},
      {"_DBASAMOU", 526, 2, 0x04},
      {"_BIRRDATE", 2, 3, 0x04},
      {"_RELADIV", 283, 3, 0x04},
      {"_MHNEXTDATE", 521, 3, 0x04},
      {"_DEATTIME", 78, 4, 0x0C},
      {"_BIRTTIME", 39, 4, 0x04},
      {"_WITNBIRT", 27, 5, 0x41},
      {"_WITNMARL", 487, 5, 0x41},
      {"_QUOT", 186, 6, 0x41},
      {"_ASCEMOTH", 239, 6, 0x41},
      {"_BEGI", 5, 7, 0x09},
      {"_WITNBEGI", 42, 7, 0x01},
      {"[&", 227, 7, 0x09},
      {"_CHILBEGI", 51, 8, 0x01},
      {"_FUNCBEGI", 180, 8, 0x11},
      {"_ELSE", 4, 9, 0x29},
      {"_BRK", 185, 9, 0x09},
      {"?]", 232, 9, 0x28},
      {"_SETDEF", 195, 10, 0x11},
      {"_PROGRESS", 390, 10, 0x01},
      {"_DIFFDATE", 401, 10, 0x10},
      {"_RECO", 47, 11, 0x11},
      {"_SJABBEGI", 380, 11, 0x00},
      {"_SJABFOR", 387, 12, 0x00},
      {"_PERSBOLD", 459, 99, 0x00},
      {"_ALLWAMOU", 470, 99, 0x00},
  };
  for (const Geval& g : gevallen) {
    const TagRij& rij = Rij(g.naam);
    EXPECT_EQ(rij.Naam(), g.naam);
    EXPECT_EQ(rij.nummer, g.nummer) << g.naam;
    EXPECT_EQ(rij.soort, g.soort) << g.naam;
    EXPECT_EQ(rij.vlaggen, g.vlaggen) << g.naam;
  }
}

// A name that is not in the table gets one more try without its last character, whatever that is.
// "_BURIPLAC2" becomes "_BURIPLAC" and gives 10, "_BURIPLAC22" becomes "_BURIPLAC2" and gives 0,
// "_SURNX" gives 3. 0 stands for not found and is also the number of row 0, so "" gives it too.
TEST(TagTabel, TagNummerDropsOneLastCharacterAndNoMore) {
  struct Geval {
    std::string naam;
    int16_t nummer;
  } gevallen[] = {
      {"_BURIPLAC", 10},  {"_BURIPLAC2", 10},
      {"_BURIPLAC22", 0}, {"_BAPTDATE2", 17},
      {"_MARR2", 123},    {"_SURN", 3},
      {"_surn", 0},       {"_Surn", 0},
      {"_SURNX", 3},      {"_SUR", 0},
      {"_FACTNOTE", 144}, {"_FACTREMA", 144},
      {"_CONTDATE", 299}, {"[&", 227},
      {"[", 0},           {"", 0},
      {"_GEENTAG", 0},    {std::string("_SURN\0", 6), 3},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(TagNummer(g.naam), g.nummer) << g.naam;
  for (const TagRij& rij : kTagTabel) EXPECT_EQ(TagNummer(rij.Naam()), rij.nummer) << rij.Naam();
}

}  // namespace
