// Record sets, set tags, variables, comparison brackets and numbering in
// templates, on the report fixture.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "fixtures/temp_dir.h"
#include "persoon_tags_proef.h"
#include "records/codes.h"
#include "records/persoon.h"
#include "reports/engine/rapport_set_tags.h"
#include "reports/engine/sjab_sets.h"
#include "reports/engine/sjabloon_harnas.h"

namespace {

using fixtures::Familie;
using persoon_tags_proef::RapportProef;
using persoon_tags_proef::Uitkomst;

// One row of a table test. Error messages land in the same log as the output, so verwacht holds
// both; a row that leaves out fouten expects none.
struct Geval {
  const char* naam;
  uint32_t start;
  const char* sjabloon;
  const char* verwacht;
  int fouten = 0;
};

// Runs every row as a separate run from its start person and compares the log and the error count.
// The name serves to recognise a failing row.
void DraaiTabel(RapportProef& proef, const Geval* gevallen, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Geval& g = gevallen[i];
    const Uitkomst uit = proef.Draai(g.start, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, g.fouten) << g.naam;
  }
}

// A bare record with only an id and no tree, enough for tests on membership and insertion order.
PersoonData Persoon(uint32_t id) {
  PERSOON_REC r;
  r.persoon.id = id;
  return PersoonData(r, nullptr);
}

TEST(RecordSet, UniqueDuplicatesAndInsertionNumbers) {
  USet uniek(false);
  EXPECT_TRUE(uniek.Add(Persoon(5)));
  // A unique set refuses a member it already holds and says so through the return value. The first
  // one keeps its insertion number, and numbering starts at 1.
  EXPECT_FALSE(uniek.Add(Persoon(5)));
  EXPECT_EQ(uniek.Count(), 1u);
  EXPECT_EQ(uniek.OrderOf(Persoon(5)), 1);

  // With duplicates allowed the three get the numbers 1, 2 and 3, and Remove takes away a single
  // one.
  USet dubbel(true);
  dubbel.Add(Persoon(7));
  dubbel.Add(Persoon(3));
  dubbel.Add(Persoon(7));
  EXPECT_EQ(dubbel.Count(), 3u);
  EXPECT_TRUE(dubbel.Remove(Persoon(7)));
  // The first 7 (insertion number 1) went; the later one keeps its 3.
  EXPECT_EQ(dubbel.OrderOf(Persoon(7)), 3);

  USet abc(false);
  abc.Add(Persoon(1));
  abc.Add(Persoon(2));
  abc.Add(Persoon(3));
  // Removing does not renumber: 2 and 3 keep their numbers. The next member gets the count after
  // adding, again 3, so persons 3 and 4 now tie.
  abc.Remove(Persoon(1));
  abc.Add(Persoon(4));
  EXPECT_EQ(abc.OrderOf(Persoon(2)), 2);
  EXPECT_EQ(abc.OrderOf(Persoon(3)), 3);
  EXPECT_EQ(abc.OrderOf(Persoon(4)), 3);
  abc.Sort();  // _SORTORDE: by insertion number, ties by the slot
  EXPECT_EQ(abc.Get(0)->persoon.id, 2u);
  EXPECT_EQ(abc.Get(1)->persoon.id, 3u);
  EXPECT_EQ(abc.Get(2)->persoon.id, 4u);
  // An index past the end gives null, which loops over a set can use as their end.
  EXPECT_EQ(abc.Get(3), nullptr);
}

TEST(RecordSet, ReverseInsertionOrderStaysAscendingAndEventKeys) {
  USet s(false);
  for (uint32_t id : {9u, 4u, 6u}) s.Add(Persoon(id));
  // Insertion order has no reverse. Even with descending set, the members come out as 9, 4, 6, as
  // they were added.
  s.SetDescending(7);
  s.Sort();
  EXPECT_EQ(s.Get(0)->persoon.id, 9u);
  EXPECT_EQ(s.Get(2)->persoon.id, 6u);

  ESet e(false);
  for (const char* t : {"7", "12", "abc"}) e.Add(HrdEvent{Datum(), t});
  // The key compares as numbers, so 7 comes before 12, where text order would put 12 first. Text
  // without a number comes before both.
  e.SetKey(Tag("_SORTNUM"));
  e.Sort();
  EXPECT_EQ(e.Get(0)->tekst, "abc");
  EXPECT_EQ(e.Get(1)->tekst, "7");
  EXPECT_EQ(e.Get(2)->tekst, "12");
}

TEST(RecordSet, AssignAcrossKindsChangesNothing) {
  USet p(false);
  p.Add(Persoon(1));
  ESet e(false);
  e.Add(HrdEvent{Datum(), "x"});
  // A person set cannot take over events: the call leaves p with its own member. Between two
  // person sets, as below, the members are copied.
  p.Assign(e);
  EXPECT_EQ(p.Count(), 1u);
  USet kopie(false);
  kopie.Assign(p);
  EXPECT_EQ(kopie.Count(), 1u);
}

TEST(RecordSet, ManyMembersAddAndRemoveWithoutQuadraticCost) {
  USet s(false);
  // Added from high to low, so id i gets insertion number 200001 - i. Half of the members are then
  // removed again one by one, which would take very long if each call walked or shifted the whole
  // set.
  for (uint32_t i = 200000; i > 0; --i) s.Add(Persoon(i));
  for (uint32_t i = 1; i <= 200000; i += 2) s.Remove(Persoon(i));
  EXPECT_EQ(s.Count(), 100000u);
  // The index goes by id and not by time of adding: 2 is the lowest id left, so it is at 0, though
  // its insertion number is 200001 - 2 = 199999.
  EXPECT_EQ(s.IndexOf(Persoon(2)), 0);
  EXPECT_EQ(s.OrderOf(Persoon(2)), 199999);
}

TEST(DecimalNumbers, AnyLength) {
  // Twice the number plus the second argument, worked out on the digits, since these values do not
  // fit in 64 bits. With 1 added this is the step from a person to the mother in ancestor
  // numbering.
  EXPECT_EQ(RapportSetTags::DoubleNumber("99999999999999999999", 1), "199999999999999999999");
  EXPECT_EQ(RapportSetTags::HalveNumber("199999999999999999999"), "99999999999999999999");
  // Halving drops the remainder, so 1 ends at 0.
  EXPECT_EQ(RapportSetTags::HalveNumber("1"), "0");
  // Compared as numbers, so 9 is below 10, and a leading space does not count. The result is -1, 0
  // or 1.
  EXPECT_EQ(RapportSetTags::CompareNumbers("9", "10"), -1);
  EXPECT_EQ(RapportSetTags::CompareNumbers(" 15", "14"), 1);
  EXPECT_EQ(RapportSetTags::CompareNumbers("7", "7"), 0);
}

TEST(Comparison, Table) {
  // Two numbers are compared as numbers; if either side is not numeric, both are compared as text.
  // So 12 > 9 holds, but 12 > 9a does not, because the character 1 comes before 9. Text comparison
  // minds the case. An empty side is not equal to 0. Without an operator the answer is whether
  // there is anything but blanks, and an unknown operator gives true here.
  struct {
    const char* tekst;
    bool ja;
  } gevallen[] = {
      {"12 [&>&] 9", true},
      {"12 [&>&] 9a", false},
      {"-1 [&<&] 0", true},
      {"Jansen [&=&] Jansen", true},
      {"jansen [&=&] Jansen", false},
      {"iets", true},
      {"   ", false},
      {"5 [&>=&] 5", true},
      {"5 [&!&] 5", false},
      {"[&=&] 0", false},
      {"x [&?&] x", true},
  };
  for (const auto& g : gevallen) EXPECT_EQ(RapportSetTags::Vergelijk(g.tekst), g.ja) << g.tekst;
}

TEST(Variables, EdgeCasesAndWrapping) {
  RapportProef proef;
  // Values are 32-bit whole numbers that wrap: 2147483647 + 1 gives -2147483648. Division cuts
  // towards zero, so -7 by 2 gives -3 with remainder -1. The lowest value divided by -1 has no
  // 32-bit answer and must stay itself, and its remainder needs the same care. Dividing by 0
  // reports an error and keeps the old 4, while multiplying by the unknown y reports one and
  // leaves x empty. An index such as "0002" is read as 2.
  const Geval gevallen[] = {
      {"add en div", Familie::kJan, "_VARDEF(\"x\")_VARADD(\"x\",5)_VARDIV(\"x\",2)_VAROUT(\"x\")",
       "2"},
      {"mod en div negatief", Familie::kJan,
       "_VARDEF(\"x\")_VARMOD(\"x\",-7,2)_VAROUT(\"x\") _VARDIV(\"x\",-7,2)_VAROUT(\"x\")",
       "-1 -3"},
      {"tekst -1", Familie::kJan, "_VARDEF(\"x\")_VARIN(\"x\",\"-1\")_VAROUT(\"x\")", "-1"},
      {"12abc", Familie::kJan, "_VARDEF(\"x\")_VARIN(\"x\",\"12abc\")_VAROUT(\"x\")",
       "Operand '12abc' is niet numeriek., op regel 1 van proef.hsj\n", 1},
      {"onbekend", Familie::kJan, "_VARDEF(\"x\")_VARIN(\"x\",4)_VARMUL(\"x\",\"y\")_VAROUT(\"x\")",
       "Variabele 'y' onbekend., op regel 1 van proef.hsj\n", 1},
      {"door nul", Familie::kJan, "_VARDEF(\"x\")_VARIN(\"x\",4)_VARDIV(\"x\",0)_VAROUT(\"x\")",
       "Delen door 0, op regel 1 van proef.hsj\n4", 1},
      {"overloop", Familie::kJan,
       "_VARDEF(\"x\")_VARIN(\"x\",2147483647)_VARADD(\"x\",1)_VAROUT(\"x\")", "-2147483648"},
      {"abs", Familie::kJan, "_VARDEF(\"x\")_VARABS(\"x\",-5)_VAROUT(\"x\")", "5"},
      {"laagste gedeeld door -1", Familie::kJan,
       "_VARDEF(\"x\")_VARIN(\"x\",\"-2147483648\")_VARDIV(\"x\",-1)_VAROUT(\"x\") "
       "_VARIN(\"x\",\"-2147483648\")_VARMOD(\"x\",-1)_VAROUT(\"x\") "
       "_VARIN(\"x\",\"-2147483648\")_VARABS(\"x\")_VAROUT(\"x\")",
       // A remainder of 0 is an empty value.
       "-2147483648  -2147483648"},
      {"0012", Familie::kJan,
       "_SETDEF(\"s\")_SETADD(\"s\",\"a\")_SETADD(\"s\",\"b\")_SETEXP(\"s\",\"0002\",_SETSTRI)",
       "b"},
      {"dubbel gedefinieerd", Familie::kJan, "_VARDEF(\"x\")_VARDEF(\"x\")",
       "Variabele 'x' kan niet worden gecre\xEB"
       "erd, op regel 1 van proef.hsj\n",
       1},
  };
  // The table's array size is taken from the array itself, so a row can be added without changing
  // a count.
  DraaiTabel(proef, gevallen, std::size(gevallen));
  // A variable lives for one run only.
  const Uitkomst volgende = proef.Draai(Familie::kJan, "_VAROUT(\"x\")");
  EXPECT_EQ(volgende.u.log, "Variabele 'x' onbekend., op regel 1 van proef.hsj\n");
}

TEST(SetTags, Table) {
  RapportProef proef;
  // Defining a set twice keeps its members. The first member fixes the kind, so a person cannot
  // join a set of texts. In _SETEXP, 0 is the last member and -1 the one before it; -3 and 4 fall
  // outside a set of three and give nothing. _SETFILL cuts after the separator and keeps it, while
  // _SETSPLICE drops separators and empty pieces. A cut length of 0 still advances one character
  // at a time, or the fill would never end.
  const Geval gevallen[] = {
      {"twee keer gedefinieerd", Familie::kJan,
       "_SETDEF(\"s\")_SETADD(\"s\")_SETDEF(\"s\")_SETAMOU(\"s\")", "1"},
      {"tekst dan persoon", Familie::kJan, "_SETDEF(\"s\")_SETADD(\"s\",\"t\")_SETADD(\"s\")",
       "Set s niet gedefinieerd, op regel 1 van proef.hsj\n", 1},
      {"lege set", Familie::kJan, "_SETDEF(\"s\")_SETBEGI(\"s\")x;_SETEND.", "."},
      {"numeriek gesorteerd", Familie::kJan,
       "_SETDEF(\"s\")_SETADD(\"s\",\"10\")_SETADD(\"s\",\"2\")_SETSORT(\"s\",_SORTNUM)"
       "_SETBEGI(\"s\")[_SETSTRI]_SETEND",
       "[2][10]"},
      {"setexp indexen", Familie::kJan,
       "_SETDEF(\"s\")_SETADD(\"s\",\"a\")_SETADD(\"s\",\"b\")_SETADD(\"s\",\"c\")"
       "_SETEXP(\"s\",0,_SETSTRI)_SETEXP(\"s\",-1,_SETSTRI)_SETEXP(\"s\",-3,_SETSTRI)"
       "_SETEXP(\"s\",4,_SETSTRI).",
       "cb."},
      {"fill splitst", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",\"a/b//c\",\"/\")_SETBEGI(\"s\")[_SETSTRI]_SETEND",
       "[a/][b/][/][c]"},
      {"splice", Familie::kJan,
       "_SETDEF(\"s\")_SETSPLICE(\"s\",\"a/b//c\",\"/\")_SETBEGI(\"s\")[_SETSTRI]_SETEND",
       "[a][b][c]"},
      {"per drie", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",\"abcdefg\",3)_SETBEGI(\"s\")[_SETSTRI]_SETEND",
       "[abc][def][g]"},
      {"nul lengte eindigt", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",\"abc\",0,0,\"/\")_SETBEGI(\"s\")[_SETSTRI]_SETEND",
       "[a][b][c]"},
      {"kopie", Familie::kJan,
       "_SETDEF(\"a\")_SETADD(\"a\",\"x\")_SETDEF(\"b\")_SETFILL(\"b\",\"a\")_SETAMOU(\"b\")", "1"},
      {"numerieke vorm", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",\"5\")_SETBEGI(\"s\")_NAME;_SETEND", "Pieter;"},
      {"trunc standaard", Familie::kJan,
       "_SETDEF(\"s\")_SETADD(\"s\",\"b\")_SETADD(\"s\",\"a\")_SETADD(\"s\",\"c\")"
       "_SETTRUNNEXT(\"s\",\"zzz\")_SETBEGI(\"s\")[_SETSTRI]_SETEND",
       "[b]"},
      {"trunc na sortcase", Familie::kJan,
       "_SETDEF(\"s\")_SETADD(\"s\",\"b\")_SETADD(\"s\",\"a\")_SETADD(\"s\",\"c\")"
       "_SETSORT(\"s\",_SORTCASE)_SETTRUNNEXT(\"s\",\"b\")_SETBEGI(\"s\")[_SETSTRI]_SETEND",
       "[a][b]"},
      {"ongedefinieerd", Familie::kJan, "_SETCLR(\"q\").",
       "Set q niet gedefinieerd, op regel 1 van proef.hsj\n.", 1},
  };
  // The truncation rows depend on the order in force: in insertion order b, a, c only b remains,
  // while after _SORTCASE the set reads a, b, c and truncating at "b" keeps a and b.
  DraaiTabel(proef, gevallen, std::size(gevallen));
}

// A person loop walks the set as it was when the loop began: whatever its
// body does to that set (empty it, delete it, refill it, take members out)
// changes neither the members still to come nor the one of the current pass.
TEST(SetTags, ALoopSeesTheSetAsItWasWhateverItsBodyDoes) {
  RapportProef proef;
  // The twelve descendants of Jan in the order of the fill, himself first. The loops must give
  // this list however their set is changed.
  const char* const kAlle = "1;22;5;8;19;9;14;15;13;10;16;17;";
  // In the first row the amount after the loop prints nothing, because the set is empty by then.
  // In the last row the inner loop takes out all twelve members during the first outer pass. Later
  // passes find the set empty and print no <x>, yet the outer loop still visits the other eleven
  // persons.
  const Geval gevallen[] = {
      {"geleegd", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_SETCLR(\"s\")_CODEINTE;_SETEND."
       "_SETAMOU(\"s\")",
       "1;22;5;8;19;9;14;15;13;10;16;17;."},
      {"verwijderd en opnieuw gedefinieerd", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_SETDEL(\"s\")_SETDEF(\"s\")"
       "_CODEINTE;_SETEND",
       kAlle},
      {"opnieuw gevuld", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_SETFILL(\"s\",_ASCE)_CODEINTE;"
       "_SETEND",
       kAlle},
      {"vervangen door een kopie", Familie::kJan,
       "_SETDEF(\"s\")_SETDEF(\"t\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_SETFILL(\"t\",_ASCE)"
       "_SETFILL(\"s\",\"t\")_CODEINTE;_SETEND",
       kAlle},
      {"een binnenlus haalt elk lid weg", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_CODEINTE:_SETBEGI(\"s\")<x>"
       "_SETSUB(\"s\")_SETEND;_SETEND",
       "1:<x><x><x><x><x><x><x><x><x><x><x><x>;22:;5:;8:;19:;9:;14:;15:;13:;10:;16:;17:;"},
  };
  DraaiTabel(proef, gevallen, std::size(gevallen));
}

TEST(SetTags, DescendantsAndAncestorsNumbered) {
  RapportProef proef;
  // A descendant number is the parent's number plus the place among the children: 5 is 1.2, so 8,
  // the first child, is 1.2.1. The list follows each branch down before the next child. For
  // ancestors the father of n is 2n and the mother 2n + 1, so the female line from Tom runs 1, 3,
  // 7. The second value is the generation, counted from 1 at the start person.
  const Geval gevallen[] = {
      {"nageslacht", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_CODEINTE=_DESCNUM(_DESCSUBN);_SETEND",
       "1=1;22=1.1;5=1.2;8=1.2.1;19=1.2.1.1;9=1.2.2;14=1.2.3;15=1.2.4;13=1.2.5;10=1.2.6;16=1.3;17="
       "1.4;"},
      {"voorouders", Familie::kTom,
       "_SETDEF(\"s\")_SETFILL(\"s\",_ASCE)_SETBEGI(\"s\")_CODEINTE=_ASCENUM/_GENENUM;_SETEND",
       "8=1/1;5=2/2;6=3/2;1=4/3;2=5/3;3=6/3;4=7/3;"},
      {"vrouwelijke lijn", Familie::kTom,
       "_SETDEF(\"s\")_SETFILL(\"s\",_ASCE,_FEMA)_SETBEGI(\"s\")_CODEINTE=_ASCENUM;_SETEND",
       "8=1;6=3;4=7;"},
      {"mannelijke lijn", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",_DESC,_MALE)_SETBEGI(\"s\")_CODEINTE;_SETEND",
       "1;22;5;8;13;10;16;"},
  };
  DraaiTabel(proef, gevallen, std::size(gevallen));
}

}  // namespace

namespace {

// Two living, private persons of a fresh family fixture whose parent links
// close a loop (A is B's parent and B is A's parent), or only one of them.
std::string DraaiKring(bool aOuderVanB, bool bOuderVanA, int32_t modus, const char* sjabloon) {
  constexpr uint32_t kA = 40;
  constexpr uint32_t kB = 41;
  fixtures::Familie fam;
  for (uint32_t id : {kA, kB}) {
    // A is a man and B a woman, which decides the numbers: as a parent of A, B is the mother and
    // gets 3, not 2.
    PERSOON_REC p = fam.Persoon(id, id == kA ? "A" : "B", "Kring", id == kA ? kMan : kVrouw);
    // Both persons carry the flag, so the start person is private too and the privacy mode decides
    // whether there is anything to list.
    p.persoon.flagsB |= persoon_vlag::kBNietPubliceren;
    fam.VoegToe(p);
  }
  // Koppel takes the child first and the parent second, so this makes A a parent of B.
  if (aOuderVanB) fam.Koppel(kB, kA, kOuder, 0);
  if (bOuderVanA) fam.Koppel(kA, kB, kOuder, 0);
  sjabloon_proef::Proef proef;
  proef.res.uitvoer_type = "TXT";
  sjabloon_proef::SchrijfBestand(proef.res.sjabloon, sjabloon);
  const PERSOON_REC start = fam.Boom().Personen().GetPersoon(kA);
  // The mode is set in the preparation, before the first tag runs, because the fill already
  // depends on it.
  const HarnasUitkomst u =
      DraaiSjabloon(&fam.Boom(), &start, proef.res, [modus](Sjab& s) { s.privacy_mode = modus; });
  return u.log;
}

TEST(SetTags, ParentLinkLoopEndsWithTheNumbersOfTheOpenTree) {
  const char* voorouders =
      "_SETDEF(\"s\")_SETFILL(\"s\",_ASCE)_SETBEGI(\"s\")_CODEINTE=_ASCENUM/_GENENUM;_SETEND";
  const char* nageslacht =
      "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_CODEINTE=_DESCNUM(_DESCSUBN)/_GENENUM;"
      "_SETEND";
  // The modes differ in what they show of private persons. The loop must end in each of them, with
  // the same text as a tree where the closing link is absent.
  for (int32_t modus : {2, 3, 24, 64}) {
    // Walking up from A the link back to A closes the loop; walking down,
    // the other one does.
    const std::string op = DraaiKring(true, true, modus, voorouders);
    // Upwards from A only B as parent of A matters, so this open tree has that one link. The other
    // link would bring the walk back to A, who must not be listed again.
    EXPECT_EQ(op, DraaiKring(false, true, modus, voorouders)) << modus;
    const std::string neer = DraaiKring(true, true, modus, nageslacht);
    EXPECT_EQ(neer, DraaiKring(true, false, modus, nageslacht)) << modus;
    // Only this mode lists the two private persons. B is the mother of A going up, 2 * 1 + 1 = 3,
    // and the first child going down, 1.1, in generation 2 both ways. In the others the set stays
    // empty, the start person included.
    if (modus == 64) {
      EXPECT_EQ(op, "40=1/1;41=3/2;");
      EXPECT_EQ(neer, "40=1/1;41=1.1/2;");
    } else {
      EXPECT_EQ(op, "");
      EXPECT_EQ(neer, "");
    }
  }
}

TEST(SetTags, RomanAndOrderedDescendantNumbers) {
  RapportProef proef;
  // The letters run through a whole generation and not per parent: the four of generation 2 get
  // II-a to II-d, although their descendants stand in between. The second argument replaces the
  // hyphen. _DESCORDE simply counts the persons in list order, from 1 to 12.
  const Geval gevallen[] = {
      {"romeins", Familie::kJan,
       "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETBEGI(\"s\")_DESCNUM(_DESCROMA) "
       "_DESCNUM(_DESCROMA,\"/\");_SETEND",
       // Generations 1 and 4 hold one person each: no letters there.
       "I I;II-a II/a;II-b II/b;III-a III/a;IV IV;III-b III/b;III-c III/c;III-d III/d;III-e "
       "III/e;III-f III/f;II-c II/c;II-d II/d;"},
      {"volgorde", Familie::kJan,
       "_SETDEF(\"Helmrod\")_SETFILL(\"Helmrod\",_DESC)_PERSBEGI\n_DESCNUM(_DESCORDE);\n_PERSEND",
       "1;\n2;\n3;\n4;\n5;\n6;\n7;\n8;\n9;\n10;\n11;\n12;\n"},
  };
  DraaiTabel(proef, gevallen, std::size(gevallen));
}

}  // namespace

namespace {

TEST(RecordSet, PathOrdinalsStayUnsignedBeyondAByte) {
  PersoonData p = Persoon(1);
  p.generatie = 3;
  p.pad[0] = 1;
  // 128 no longer fits in a signed byte and 300 in no byte at all. A narrower or signed path would
  // give a negative or a shortened number in the key.
  p.pad[1] = 128;
  p.pad[2] = 300;
  // The generation is padded to three digits and each place to at least two, so comparing the keys
  // as text gives the right order for such numbers. The branch key is the same path without the
  // generation.
  EXPECT_EQ(GeneratieSleutel(p), "003.01.128.300");
  EXPECT_EQ(TakSleutel(p), "01.128.300");
  p.kwartiernummer = "7";
  // With an ancestor number set, the key is that number alone, aligned right in 40 characters. A
  // shorter number then sorts before a longer one in text comparison.
  EXPECT_EQ(GeneratieSleutel(p), std::string(39, ' ') + "7");
}

TEST(RecordSet, SplitEndsForEveryBound) {
  // The 25 combinations include zero, negative and reversed bounds. For each of them the split has
  // to stop and lose no character.
  for (int32_t start : {-5, 0, 1, 2}) {
    for (int32_t eind : {-3, 0, 1, 2, -1}) {
      // Duplicates are allowed, so a piece equal to an earlier one would not drop out of the
      // joined text.
      ESet e(true);
      RapportSetTags::SplitIntoSet(e, "abcd", start, eind, "/", true);
      std::string samen;
      for (int32_t i = 0; i < static_cast<int32_t>(e.Count()); ++i) {
        // Sorted by insertion number before reading, so the pieces are joined in the order in
        // which they were cut.
        e.SetKey(Tag("_SORTORDE"));
        e.Sort();
        samen += e.Get(i)->tekst;
      }
      EXPECT_EQ(samen, "abcd") << start << " " << eind;
    }
  }
}

}  // namespace

namespace {

TEST(DialogTags, MessageBoxesWaitAndGoOn) {
  HarnasGebruiker gebruiker("");
  ExportResultaten res;
  fixtures::TempDir map;
  res.data_map = map.File("uit");
  // A fixed number in place of a changing one, so the run does not depend on chance.
  res.uniek_nummer = [] { return 1u; };
  Sjab sjab(nullptr, gebruiker, res);
  // Both files work directly on these strings through a pointer, so the strings must outlive them.
  // The log text can be read straight from its string after the run.
  std::string tekst = "_DIALERR(\"mis\")_DIALINFO(\"klaar\")_DIALINFO(3)verder";
  extendedFile in(&tekst);
  in.Open("r");
  std::string log_tekst;
  extendedFile log(&log_tekst);
  EXPECT_EQ(sjab.Run(in, log, nullptr), 1);
  EXPECT_EQ(log_tekst, "verder");
  // _DIALINFO(3) has no text to show, so its box carries the message about wrong input. None of
  // the three boxes stops the run, as "verder" in the log shows.
  EXPECT_EQ(gebruiker.meldingen, (std::vector<std::string>{"mis", "klaar", "Foutieve invoer"}));
}

}  // namespace

namespace {

// An ancestress X reached first as 9 (mother of 4) and then as 7 (mother
// of 3), with her own parents.
TEST(SetTags, AncestressReachedTwiceKeepsHerLowestNumber) {
  // The ids run on from 50: F is 51, M 52, FF 53, FM 54, MF 55, X 56 and her parents 57 and 58.
  // The expected text below uses these numbers.
  enum : uint32_t { kT = 50, kF, kM, kFF, kFM, kMF, kX, kXF, kXM };
  fixtures::Familie fam;
  const struct {
    uint32_t id;
    uint8_t sex;
  } personen[] = {{kT, kMan},  {kF, kMan},   {kM, kVrouw}, {kFF, kMan},  {kFM, kVrouw},
                  {kMF, kMan}, {kX, kVrouw}, {kXF, kMan},  {kXM, kVrouw}};
  for (const auto& p : personen)
    fam.VoegToe(fam.Persoon(p.id, "P" + std::to_string(p.id), "Lijn", p.sex));
  // Pairs of child and parent. X appears as a parent twice, of FF and of M, which gives her two
  // paths up from T.
  const uint32_t links[][2] = {{kT, kF},  {kT, kM}, {kF, kFF}, {kF, kFM}, {kFF, kX},
                               {kM, kMF}, {kM, kX}, {kX, kXF}, {kX, kXM}};
  for (const auto& l : links) fam.Koppel(l[0], l[1], kOuder, 0);
  sjabloon_proef::Proef proef;
  proef.res.uitvoer_type = "TXT";
  sjabloon_proef::SchrijfBestand(
      proef.res.sjabloon,
      "_SETDEF(\"s\")_SETFILL(\"s\",_ASCE)_SETBEGI(\"s\")_CODEINTE=_ASCENUM/_GENENUM "
      "v[_ASCENUM(_MALE)] m[_ASCENUM(_FEMA)];_SETEND");
  const PERSOON_REC start = fam.Boom().Personen().GetPersoon(kT);
  const HarnasUitkomst u = DraaiSjabloon(&fam.Boom(), &start, proef.res);
  // X is 56 and keeps 7, not 2 * 4 + 1 = 9, in generation 3. Her parents follow from that number:
  // 14 and 15, not 18 and 19. FF, who is 53 with number 4, shows m[7] because his mother is not at
  // the usual 9. M shows nothing there, since X is at her usual 2 * 3 + 1 = 7.
  EXPECT_EQ(u.log,
            "50=1/1 v[] m[];51=2/2 v[] m[];52=3/2 v[] m[];53=4/3 v[] m[7];54=5/3 v[] m[];"
            "55=6/3 v[] m[];56=7/3 v[] m[];57=14/4 v[] m[];58=15/4 v[] m[];");
}

}  // namespace

namespace {

TEST(SetTags, DescendantsBeyondNinetyNineGenerationsAreLeftOut) {
  fixtures::Familie fam;
  // A chain of 101 men, ids 100 to 200, in which each is the child of the one before. That is two
  // generations more than the set may hold.
  for (uint32_t i = 0; i <= 100; ++i) {
    fam.VoegToe(fam.Persoon(100 + i, "G" + std::to_string(i), "Keten", kMan));
    if (i > 0) fam.Koppel(100 + i, 99 + i, kOuder, 0);
  }
  sjabloon_proef::Proef proef;
  proef.res.uitvoer_type = "TXT";
  sjabloon_proef::SchrijfBestand(proef.res.sjabloon,
                                 "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETAMOU(\"s\") "
                                 "_SETEXP(\"s\",0,_GENENUM)");
  const PERSOON_REC start = fam.Boom().Personen().GetPersoon(100);
  // The amount is 99, and index 0, the last member, is in generation 99. So the walk stops at the
  // limit and leaves out generations 100 and 101 without an error.
  EXPECT_EQ(DraaiSjabloon(&fam.Boom(), &start, proef.res).log, "99 99");
}

}  // namespace

namespace {

TEST(BracketTags, Table) {
  RapportProef proef;
  // A comparison chooses between the part after _BEGI and the part after _ELSE. Names are compared
  // with regard to case, so smit is not Smit, but 12 > 9 is compared as numbers; as text it would
  // be false. Empty brackets give nothing and do not fail, and outside a loop a swap block leaves
  // its content out.
  const Geval gevallen[] = {
      {"vergelijking waar", Familie::kJan, "[?_SURN=Smit?]?_BEGI\nja\n_ELSE\nnee\n_END\n", "ja\n"},
      {"vergelijking onwaar", Familie::kJan, "[?_SURN=smit?]?_BEGI\nja\n_ELSE\nnee\n_END\n",
       "nee\n"},
      {"getallen", Familie::kJan, "[?12>9?]?_BEGI\nja\n_ELSE\nnee\n_END\n", "ja\n"},
      {"alle waarden", Familie::kJan, "[&_SURN, _NAME&].", "Smit, Jan."},
      {"lege alle", Familie::kJan, "[&&].", "."},
      {"lege een", Familie::kJan, "[::].", "."},
      {"ruil buiten lus", Familie::kJan, "_SWAPBEGI[_NAME]_SWAPEND.", "[]."},
  };
  DraaiTabel(proef, gevallen, std::size(gevallen));
}

}  // namespace

namespace {

// A person with just the fields that the sort keys read. The code is stored in the text pool of
// the family, so the record must carry that family's tree for the key to find it. A null code
// leaves the field at its default, a person without a code.
PersoonData Lid(fixtures::Familie& fam, uint32_t id, const char* code, Datum geboren = {},
                uint32_t tijd = 0) {
  PERSOON_REC r;
  r.persoon.id = id;
  if (code) r.persoon.code = fam.Tekst(kPoolCode, code);
  r.persoon.birthDate = geboren.GetWaarde();
  r.persoon.birthTime = tijd;
  return PersoonData(r, &fam.Boom());
}

// Sorts the set itself, so the caller's set has the new order afterwards, and reads until Get
// gives null past the last member.
std::vector<uint32_t> Ids(USet& s) {
  s.Sort();
  std::vector<uint32_t> ids;
  for (int32_t i = 0; PersoonData* p = s.Get(i); ++i) ids.push_back(p->persoon.id);
  return ids;
}

TEST(RecordSet, CodesAndBirthsOfOneDayInBothDirections) {
  fixtures::Familie fam;
  USet codes(false);
  codes.Add(Lid(fam, 60, nullptr));
  codes.Add(Lid(fam, 61, "10a"));
  codes.Add(Lid(fam, 62, "9"));
  codes.SetKey(Tag("_CODE"));
  // The number at the start of a code counts first: 9 comes before 10a, where plain text would
  // turn them round.
  EXPECT_EQ(Ids(codes), (std::vector<uint32_t>{62, 61, 60}));
  // A person without a code stays last also in reverse.
  codes.SetDescending(1);
  EXPECT_EQ(Ids(codes), (std::vector<uint32_t>{61, 62, 60}));

  const Datum dag = Datum::Maak(1950, 3, 1);
  USet geboren(false);
  // Three births on one day, with 75 added before 74 at the same time of day. If 74 still comes
  // first, that is due to the id and not to the order of adding.
  geboren.Add(Lid(fam, 75, nullptr, dag, 8 * 3600000));
  geboren.Add(Lid(fam, 73, nullptr, dag, 20 * 3600000));
  geboren.Add(Lid(fam, 74, nullptr, dag, 8 * 3600000));
  geboren.Add(Lid(fam, 72, nullptr, Datum::Maak(1949, 1, 1)));
  geboren.SetKey(Tag("_BIRTDATE"));
  EXPECT_EQ(Ids(geboren), (std::vector<uint32_t>{72, 74, 75, 73}));
  // Reversed: later times first, equal ones still by ascending id.
  geboren.SetDescending(1);
  // Descending turns the date and the time, so 20 hours comes first and the birth of 1949 last.
  // The tie between 74 and 75 is not turned.
  EXPECT_EQ(Ids(geboren), (std::vector<uint32_t>{73, 74, 75, 72}));
}

// Founder F with children A and B; their children C and D (cousins) are
// the parents of E, whom the descent reaches twice.
TEST(SetTags, CousinMarriageChildAddedOnceUnderItsFirstPath) {
  // The ids run on from 70 for F to 75 for E.
  enum : uint32_t { kF = 70, kA, kB, kC, kD, kE };
  fixtures::Familie fam;
  const struct {
    uint32_t id;
    uint8_t sex;
  } personen[] = {{kF, kMan}, {kA, kMan}, {kB, kVrouw}, {kC, kMan}, {kD, kVrouw}, {kE, kMan}};
  for (const auto& p : personen)
    fam.VoegToe(fam.Persoon(p.id, "P" + std::to_string(p.id), "Neef", p.sex));
  // Pairs of child and parent. E stands in two of them, with C and with D as parent.
  const uint32_t links[][2] = {{kA, kF}, {kB, kF}, {kC, kA}, {kD, kB}, {kE, kC}, {kE, kD}};
  for (const auto& l : links) fam.Koppel(l[0], l[1], kOuder, 0);
  sjabloon_proef::Proef proef;
  proef.res.uitvoer_type = "TXT";
  sjabloon_proef::SchrijfBestand(
      proef.res.sjabloon,
      "_SETDEF(\"s\")_SETFILL(\"s\",_DESC)_SETSORT(\"s\",_DESCGENE)_SETBEGI(\"s\")"
      "_CODEINTE=_DESCNUM(_DESCSUBN)/_GENENUM;_SETEND");
  const PERSOON_REC start = fam.Boom().Personen().GetPersoon(kF);
  EXPECT_EQ(DraaiSjabloon(&fam.Boom(), &start, proef.res).log,
            "70=1/1;71=1.1/2;72=1.2/2;73=1.1.1/3;74=1.2.1/3;75=1.1.1.1/4;");
}

}  // namespace
