// The family, witness, fact and photo loops, the relation and fact values
// and the declaration tags, on the report fixture.
#include <gtest/gtest.h>

#include <string>

#include "persoon_tags_proef.h"
#include "records/codes.h"
#include "reports/engine/sjab.h"
#include "reports/persoon_data.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;
using fixtures::RapportFamilie;
using persoon_tags_proef::RapportProef;
using persoon_tags_proef::Uitkomst;

// Runs short report templates on a fixture family and compares the text and the error count they
// give. The tests that use this struct list one row per template and pass the rows to DraaiTabel,
// which runs them on one RapportProef. Where a run needs another setup, such as a step limit or an
// extra link, the test calls Draai itself. Loop index, parameter shift and declared tags do not
// show in the text, so those tests work on Sjab directly.
struct Geval {
  const char* naam;
  uint32_t start;
  const char* sjabloon;
  const char* verwacht;
  // Rows that leave this out expect a run without errors, so it has to stay the last field. A row
  // that expects messages in its text gives their number here.
  int fouten = 0;
};

// Uses EXPECT, not ASSERT, so a failing row does not stop the rows after it; the row's naam in the
// message tells which one failed. The same proef serves all rows, in table order.
void DraaiTabel(RapportProef& proef, const Geval* gevallen, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Geval& g = gevallen[i];
    const Uitkomst uit = proef.Draai(g.start, g.sjabloon);
    EXPECT_EQ(uit.u.log, g.verwacht) << g.naam;
    EXPECT_EQ(uit.u.fouten, g.fouten) << g.naam;
  }
}

// Replaces the quality words in the global preferences while it lives. The words are global state,
// so an object of this class must exist during the runs that print them.
class Kwaliteitswoorden {
 public:
  // The copy is made in the initializer list, before the body changes the first word, so it holds
  // the preferences as they were.
  Kwaliteitswoorden() : bewaard_(Configuratie.Voorkeur) {
    // Qualities 2 and 3 share a word. _QUAY therefore prints misschien for both Greet and Karel,
    // and only the word list "a;b;c;d" tells them apart: c for 2, d for 3. The empty word of
    // quality 0 gives Pieter's "::a".
    const char* woorden[] = {"", "waarschijnlijk", "misschien", "misschien"};
    for (int i = 0; i < 4; ++i) ZetVeldTekst(Configuratie.Voorkeur.Zekerheidstekst[i], woorden[i]);
  }
  // Puts the whole record back, not just the four words, so any other preference changed in the
  // meantime is undone too.
  ~Kwaliteitswoorden() { Configuratie.Voorkeur = bewaard_; }
  // A copy would write its saved record back a second time when it is destroyed, so copying is
  // ruled out.
  Kwaliteitswoorden(const Kwaliteitswoorden&) = delete;
  Kwaliteitswoorden& operator=(const Kwaliteitswoorden&) = delete;

 private:
  VOORKEUR_REC bewaard_;
};

TEST(FamilieLussen, MembersFiltersAndPassState) {
  RapportProef proef;
  // Must stay in scope until DraaiTabel returns, since the quality row reads these words during
  // its run.
  Kwaliteitswoorden woorden;
  // Word lists count from 0 and _NUMB from 1. Pieter has two relations, so "nul;een;twee" gives
  // twee, and ";;;x" is empty in passes 1 and 2 and gives x in pass 3, where the break follows.
  // One of his children has an empty first name, which explains the ",," and the bare "=b". A type
  // filter that matches nothing leaves the loop without passes and its count empty, not 0.
  const Geval kGevallen[] = {
      {"adopted children of the couple", Familie::kSophie,
       "_RELABEGI\n_NAMEFIRS: _CHILBEGI(_ADOP)\n_NAMEFIRS _CHILEND\n_RELAEND", "Pieter: Daan "},
      {"a text parameter lists all children", Familie::kPieter,
       "_CHILBEGI(\"x\")\n_NAMEFIRS,_CHILEND", "Tom,Lisa,Fenna,,Bram,Daan,"},
      {"children inside a partner loop", Familie::kPieter,
       "_RELABEGI\n_NAMEFIRS: _CHILBEGI\n_NAMEFIRS=_CHILTYPE(\"b;a;f\") _CHILEND\n_RELAEND",
       "Els: Tom=b Lisa=b Fenna=f =b Sophie: Bram=b Daan=b "},
      {"count with three words", Familie::kPieter, "_RELAAMOU(\"nul;een;twee\") _CHILAMOU _CHIL",
       "twee 6 1"},
      // Relation 5 has no date and comes first; Rik is biological through it,
      // Ilse through 4 and adopted on one side, so also in the first pass.
      {"a child of one relation of a couple in that relation's pass", Familie::kKees,
       "_RELABEGI\n[_RELAINTE: _CHILBEGI\n_NAMEFIRS _CHILEND]\n_RELAEND",
       "[5: Rik Ilse ]\n[4: Els Truus Ilse ]\n"},
      {"two relations with one partner", Familie::kAnna, "_RELABEGI\n_NAMEFIRS _RELAEND",
       "Kees Kees "},
      {"a parent of sex 2 is no father", Familie::kLisa,
       "_FATHBEGI\n_NAMEFIRS _FATHEND/_MOTHBEGI\n_NAMEFIRS _MOTHEND/_FATHAMOU", "Pieter /Els /1"},
      {"a parent-kind filter on fathers", Familie::kFenna,
       "[_FATHAMOU(_BIOL)][_FATHAMOU(_FOST)]_FATHBEGI(_FOST)\n_PARETYPE _FOST _FATHEND",
       "[][1]2 1 "},
      {"a fact type tag that is not one runs no pass", Familie::kKees,
       "<_FACTBEGI(_CIVI)\nx _FACTEND>[_FACTAMOU(_CIVI)]", "<>[]"},
      {"a text parameter runs over all facts", Familie::kKees,
       "_FACTBEGI(\"x\")\n_NUMB,_FACTEND/_FACTAMOU", "1,2,3,4,5,6,7,8,9,10,11,/11"},
      {"facts of one type", Familie::kKees,
       "_FACTBEGI(_OCCU)\n_FACTOCCU _FACTSOUR _FACTNOTE _FACTEND", "bakker bron 1 notitie 1 "},
      {"birth witnesses read as of form 0", Familie::kTom,
       "_BIRWBEGI\n_NAMEFIRS _MARR _RELATYPE _RELATYPE(\"n0;n1\")_BIRWEND", "Henk 1 huwelijk n0"},
      {"baptism, death and burial witnesses", Familie::kJan,
       "[_BAPWAMOU]_DERWBEGI\n_NAMEFIRS _DERWEND/_BURWBEGI\n_NAMEFIRS _BURWEND", "[]Henk /Truus "},
      {"baptism witness", Familie::kTom, "_BAPWBEGI\n_NAMEFIRS _BAPWEND", "Willem "},
      {"own witness roles", Familie::kWillem,
       "_WITNBEGI\n_NAMEFIRS _WITNTYPE _WITNBAPT(\"n;j\")_WITNEND", "Pieter 8 nTom 2 j"},
      {"own witness roles of one kind", Familie::kHenk,
       "_WITNBEGI(_WITNDEAT)\n_NAMEFIRS _WITNEND[_WITNAMOU]", "Jan [3]"},
      {"marriage witnesses of the relation", Familie::kPieter,
       "_RELABEGI\n_NAMEFIRS: _MARWBEGI\n_NAMEFIRS _CIVI(\"n;j\")_RELI(\"n;j\") _MARWEND\n_RELAEND",
       "Els: Henk jn Willem nn Truus nj Sophie: "},
      {"marriage witnesses of one kind", Familie::kPieter, "_RELABEGI\n[_MARWAMOU(_RELI)]_RELAEND",
       "[1][]"},
      {"registration witnesses", Familie::kKees, "_RELABEGI\n[_RERWAMOU]_RELAEND", "[][1]"},
      {"relation witnesses outside a relation", Familie::kPieter, "[_MARWAMOU]", "[]"},
      {"first, last, counter and quality", Familie::kJan,
       "_CHILBEGI\n_NAMEFIRS _FIRS(\"-;F\")_LAST(\"-;L\")_NUMB:_QUAY:_QUAY(\"a;b;c;d\")\n_CHILEND",
       "Karel F-1:misschien:d\nPieter --2::a\nWillem --3:waarschijnlijk:b\nGreet "
       "-L4:misschien:c\n"},
      {"relation forms", Familie::kPieter,
       "_RELABEGI\n_MARR(\"n;j\")_TOGE(\"n;j\")_RELATYPE _RELAEND", "jnhuwelijk njsamenleven "},
      {"a photo loop", Familie::kPieter, "_PHOTAMOU:_PHOTBEGI\n_NUMB=_PHOTTITL _PHOTEND",
       "2:1=Pieter <aan> zee 2=Pieter thuis "},
      {"a photo loop without photos", Familie::kTom, "<_PHOTBEGI\nx _PHOTEND>", "<>"},
      {"a loop ended by a break", Familie::kPieter,
       "_LOOPBEGI\n<_NUMB>_NUMB(\";;;x\")?_BEGI _BRK _END\n_LOOPEND.", "<1><2><3> ."},
      {"a break ends the innermost loop", Familie::kPieter,
       "_CHILBEGI\n_NAMEFIRS _LOOPBEGI\n_BRK _LOOPEND\n_CHILEND", "Tom Lisa Fenna  Bram Daan "},
  };
  DraaiTabel(proef, kGevallen, std::size(kGevallen));
}

TEST(FamilieLussen, ALoopWithoutABreakRunsUntilTheUserStopsIt) {
  RapportProef proef;
  // The loop has no end of its own, so the limit of 20 steps is what makes this run finish. The
  // lambda sets it on the export settings before the run starts.
  const Uitkomst uit = proef.Draai(Familie::kPieter, "_LOOPBEGI\nx _LOOPEND", "TXT",
                                   [](ExportResultaten& res) { res.max_tokens = 20; });
  EXPECT_EQ(uit.u.status, SjabloonStatus::kGestopt);
  // Every pass wrote its text until the stop, and the stop says why.
  const std::string stop = "\nHet sjabloon is gestopt na 20 stappen\n";
  // Has to be an ASSERT: with a log shorter than the stop message the unsigned subtraction below
  // would wrap around. The extra 10 characters also guarantee enough text for the check on the
  // first three passes.
  ASSERT_GT(uit.u.log.size(), 10u + stop.size());
  const std::string passen = uit.u.log.substr(0, uit.u.log.size() - stop.size());
  EXPECT_EQ(uit.u.log.substr(passen.size()), stop);
  // Nothing but the loop's own text may stand before the message, so a second message or a stray
  // line break fails here.
  EXPECT_EQ(passen.find_first_not_of("x "), std::string::npos);
  EXPECT_EQ(passen.substr(0, 6), "x x x ");
}

TEST(FamilieLussen, LoopIndexAndParameterShift) {
  // The lambda below holds this array by reference and overwrites only the first element, so each
  // call tests one parameter.
  Parm p[kMaxParms];
  const auto index = [&](Parm parm, int32_t n) {
    p[0] = parm;
    return Sjab::LusIndex(1, p, n);
  };
  Parm tekst;
  tekst.soort = Parm::kTekst;
  Parm getal;
  getal.soort = Parm::kGetal;
  Parm tag;
  tag.soort = Parm::kTag;
  // With 5 items a number from 1 to 5 would be an index, and 0 or less counts back from the end: 0
  // gives 5 and -2 gives 3. Numbers that land outside the list, -5 (5 - 5 = 0) and 9, give 1. Text
  // is read as a number, and text that is not one gives 0, as a tag does.
  const struct {
    Parm parm;
    std::string tekst;
    int32_t getal;
    int32_t verwacht;
  } kGevallen[] = {
      {tekst, "2", 0, 2}, {tekst, "x", 0, 0}, {tekst, "", 0, 0}, {getal, "", 0, 5},
      {getal, "", -2, 3}, {getal, "", -5, 1}, {getal, "", 9, 1}, {tag, "", 3, 0},
  };
  for (const auto& g : kGevallen) {
    // The row is const and carries only the kind, so its text and number are filled in on a copy.
    Parm parm = g.parm;
    parm.tekst = g.tekst;
    parm.getal = g.getal;
    EXPECT_EQ(index(parm, 5), g.verwacht) << g.tekst << " " << g.getal;
  }
  // Without parameters there is no index, whatever the array holds.
  EXPECT_EQ(Sjab::LusIndex(0, p, 5), 0);

  Parm lijst[kMaxParms];
  lijst[0].tekst = "a";
  lijst[1].tekst = "b";
  lijst[2].tekst = "c";
  int aantal = 3;
  // Drops the first parameter and lowers the count through its reference: a, b, c with count 3
  // becomes b, c with count 2. The slot that comes free must read kGeen, so that the old c is not
  // seen twice.
  Sjab::SchuifParameters(aantal, lijst);
  EXPECT_EQ(aantal, 2);
  EXPECT_EQ(lijst[0].tekst, "b");
  EXPECT_EQ(lijst[1].tekst, "c");
  EXPECT_EQ(lijst[2].soort, Parm::kGeen);
}

TEST(RelatieTags, RelationAndFactValues) {
  RapportProef proef;
  // The messages name a tag by one fixed spelling, not always the one in the template: _RERE is
  // reported as _MARL and _CONTPLAC as _MARCPLAC. Each use counts, so one _RELAPLAC in a loop over
  // six children gives 6 errors. _RELASTAR and the fact values differ: outside their loop they are
  // empty and report nothing.
  const Geval kGevallen[] = {
      {"banns test outside a relation", Familie::kPieter, "[_RERE]",
       "[_MARL zonder geldige relatie, op regel 1 van proef.hsj\n]", 1},
      {"every relation tag reports once per use", Familie::kPieter,
       "_RELAINTE _RELAPLAC _RELANOTE _MARC _MARCDATE _CONTPLAC _MARCSOUR _MARL.",
       "_RELAINT zonder geldige relatie, op regel 1 van proef.hsj\n"
       " _RELAPLAC zonder geldige relatie, op regel 1 van proef.hsj\n"
       " _RELANOTE zonder geldige relatie, op regel 1 van proef.hsj\n"
       " _MARC zonder geldige relatie, op regel 1 van proef.hsj\n"
       " _MARCDATE zonder geldige relatie, op regel 1 van proef.hsj\n"
       " _MARCPLAC zonder geldige relatie, op regel 1 van proef.hsj\n"
       " _MARCSOUR zonder geldige relatie, op regel 1 van proef.hsj\n"
       " _MARL zonder geldige relatie, op regel 1 van proef.hsj\n.",
       8},
      {"a child is reached by no partner link", Familie::kPieter, "_CHILBEGI\n[_RELAPLAC]_CHILEND",
       "[_RELAPLAC zonder geldige relatie, op regel 2 van proef.hsj\n]"
       "[_RELAPLAC zonder geldige relatie, op regel 2 van proef.hsj\n]"
       "[_RELAPLAC zonder geldige relatie, op regel 2 van proef.hsj\n]"
       "[_RELAPLAC zonder geldige relatie, op regel 2 van proef.hsj\n]"
       "[_RELAPLAC zonder geldige relatie, op regel 2 van proef.hsj\n]"
       "[_RELAPLAC zonder geldige relatie, op regel 2 van proef.hsj\n]",
       6},
      {"church marriage with only a source", Familie::kKees,
       "_RELABEGI\n_RELAINTE:_MARC(\"n;j\")_RELACONT(\"n;j\")[_MARCDATE][_MARCSOUR] _RELAEND",
       "5:jj[][trouwboek Zwolle] 4:nn[][] "},
      {"relation date only of a civil marriage", Familie::kPieter,
       "_RELABEGI\n[_RELASTAR][_MARCDATE][_MARL(\"n;j\")]_RELAEND",
       "[20-05-1950][21-05-1950][n][][][j]"},
      {"relation date of a church marriage", Familie::kJan, "_RELABEGI\n[_RELASTAR]_RELAEND", "[]"},
      {"the relation date outside a relation", Familie::kPieter, "[_RELASTAR]", "[]"},
      {"fact values of an address", Familie::kKees,
       "_FACTBEGI(_ADDR)\n_FACTSTRE/_FACTTITL/_FACTZIP/_FACTCITY/_FACTCOUN/_FACTSTAR/"
       "[_FACTSTOP]/_ADDR(\"n;j\")_OCCU(\"n;j\")_FACTEND",
       "Kerkstraat/mr./8011/Zwolle/Nederland/00-00-1920/[]/jn"},
      {"main text tags of every type", Familie::kKees,
       "_FACTBEGI(_MISC)\n_FACTCAT _FACTEND/_FACTBEGI(_SOCF)\n_FACTSOCF _FACTEND/"
       "_FACTBEGI(_ESTA)\n_FACTESTA _FACTEND/_FACTBEGI(_PROM)\n_FACTPROM _FACTEND/"
       "_FACTBEGI(_EDUC)\n_FACTEDUC _FACTEND/_FACTBEGI(_PRED)\n_FACTPRED _FACTEND/"
       "_FACTBEGI(_TITL)\n_FACTTITL _FACTEND/_FACTBEGI(_MENT)\n_FACTMENT _FACTEND",
       "Sport /ouderling /Ter Horst /erepenning /kweekschool /jonkheer /mr. /krant "},
      {"fact values outside a fact loop", Familie::kKees, "[_FACTSTRE][_FACTSTAR][_ADDR]",
       "[][][]"},
      {"the descriptions 2 to 4", Familie::kKees,
       "_FACTBEGI(_OCCU)\n_FACTDES2(\"n0;n1\")_FACTDES3(\"n0;n1\")_FACTDES4(\"n0;n1\") "
       "_FACTDES1 _FACTEND",
       "n0n0n0 notitie 1 "},
      {"religion inside and outside a fact loop", Familie::kKees,
       "_FACTBEGI(_RELI)\n_RELI(\"n;j\")_FACTRELI _FACTEND/_RELI(\"n;j\")", "jdoopsgezind /n"},
  };
  DraaiTabel(proef, kGevallen, std::size(kGevallen));
}

// Reading a relation that a link names but the tree lacks must not add it
// from the report thread.
TEST(RelatieTags, AMissingRelationRecordIsSilentAndNotAdded) {
  RapportProef proef;
  Stamboom& boom = proef.fam.Boom();
  // Links the two as partners through relation 99, for which no record is made.
  proef.fam.fam.Koppel(RapportFamilie::kKarel, RapportFamilie::kOuderOnbekend, kPartner, 99);
  proef.fam.fam.SchrijfIndexen();
  // Both counts are taken after the link is in place and before the run, so a difference at the
  // end can only come from the report.
  const size_t index = boom.huwelijkIndex.size();
  const uint32_t records = boom.Records(Stamboom::kHuwelijk).Count();
  const Uitkomst uit =
      proef.Draai(RapportFamilie::kKarel,
                  "_RELABEGI\n[_RELAINTE][_RELAPLAC][_MARC][_MARCDATE][_MARWAMOU]_RELAEND");
  // The number 99 comes from the link itself and still prints; the values that need the record
  // stay empty.
  EXPECT_EQ(uit.u.log, "[99][][][][]");
  EXPECT_EQ(uit.u.fouten, 0);
  EXPECT_EQ(boom.huwelijkIndex.size(), index);
  EXPECT_EQ(boom.Records(Stamboom::kHuwelijk).Count(), records);
}

TEST(Declaraties, FunctionsDeclarationsAndPlaceholders) {
  RapportProef proef;
  // _FUNCBEGI with a number instead of a name drops everything up to _FUNCEND. _RECO in a normal
  // run lets its body through, but the output ends at _RECOEND, so the y is gone.
  const Geval kGevallen[] = {
      {"a function without a name skips its body", Familie::kPieter,
       "a _FUNCBEGI(12)\nlichaam _NAME\n_FUNCEND\nb", "a b"},
      {"a declaration outside the pre-scan", Familie::kPieter, "a _RECO(_DESC)\nx _RECOEND y",
       "a x "},
      {"a placeholder", Familie::kPieter, "a _SORTDATE b", "a NogNietKlaar b"},
      {"tags that do nothing", Familie::kPieter, "a<_QUOT><_DESC><_FAMI>b", "a<><><>b"},
  };
  DraaiTabel(proef, kGevallen, std::size(kGevallen));
}

// What a per-member file run's pre-scan reads, and that nothing else sets it.
TEST(Declaraties, ThePreScanKeepsTheDeclarations) {
  // The expected values are what the Sjab members hold after the block has run. The first and
  // third row both use _RECO and _SORT; the mode decides that only the first keeps them.
  const struct {
    const char* naam;
    uint8_t modus;
    const char* sjabloon;
    int16_t hoofd;
    int16_t tweede;
    // There is room for three sort keys, kept in the order of the template. The first row gives
    // four, and _SEX, the last, is dropped.
    std::array<int16_t, 3> sorteer;
    // 1 after _RECO and 0 after _LIST, which is how the two declarations are told apart.
    uint8_t record;
  } kGevallen[] = {
      {"record with four sort keys",
       kModusVerzamel,
       "_RECO(_DESC,_BIOL)\n_SORT(_BIRTDATE,_SURN,_NAME,_SEX)\n",
       Tag("_DESC"),
       Tag("_BIOL"),
       {Tag("_BIRTDATE"), Tag("_SURN"), Tag("_NAME")},
       1},
      {"list without sort", kModusVerzamel, "_LIST(_ASCE)\ntekst\n", Tag("_ASCE"), 0, {0, 0, 0}, 0},
      {"record outside the pre-scan",
       kModusUitvoeren,
       "_RECO(_DESC,_BIOL)\n_SORT(_SURN)\n",
       0,
       0,
       {0, 0, 0},
       0},
  };
  for (const auto& g : kGevallen) {
    // Declared first so that it is destroyed last, after the objects that were given a path in it.
    fixtures::TempDir map;
    HarnasGebruiker gebruiker(map.File("uit"));
    ExportResultaten res;
    res.data_map = map.File("uit");
    // A new engine for each row, so declarations of an earlier row cannot pass for those of this
    // one.
    Sjab sjab(nullptr, gebruiker, res);
    std::string tekst = g.sjabloon;
    // Reads the template from the string in memory through a pointer, so the string has to outlive
    // the file object.
    extendedFile in(&tekst);
    in.Open("r");
    std::string uit_tekst;
    extendedFile uit(&uit_tekst);
    environment env;
    env.mode = g.modus;
    PersoonData persoon(PERSOON_REC{}, nullptr);
    // Calls the engine directly instead of through proef.Draai, because the members checked below
    // are read from this Sjab after the run.
    sjab.ExecuteBlock(in, uit, &persoon, env, false);
    EXPECT_EQ(sjab.declared_tag, g.hoofd) << g.naam;
    EXPECT_EQ(sjab.declared_tag2, g.tweede) << g.naam;
    EXPECT_EQ(sjab.declared_sort[0], g.sorteer[0]) << g.naam;
    EXPECT_EQ(sjab.declared_sort[1], g.sorteer[1]) << g.naam;
    EXPECT_EQ(sjab.declared_sort[2], g.sorteer[2]) << g.naam;
    EXPECT_EQ(sjab.record_flag, g.record) << g.naam;
  }
}

}  // namespace
