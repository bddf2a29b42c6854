// The run frame: plain text, alternatives, tests, brackets, parameters,
// the syntax pass that stops a run, trace lines and the depth limit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/translate.h"
#include "fixtures/familie.h"
#include "fixtures/proces_uitvoer.h"
#include "platform/file_io.h"
#include "reports/engine/sjab.h"
#include "sjabloon_proef.h"

namespace {

using sjabloon_proef::DatumWaarde;
using sjabloon_proef::Getal;
using sjabloon_proef::Proef;
using sjabloon_proef::Tekst;

// The tags of these tests and their values.
void Familie(Sjab& s) {
  // _SURN and _CHIL are the empty values of these tests: an empty text and the number 0 both fail
  // a "?" and both give way to the next alternative. _SEX is 1, which picks the second choice from
  // a list counted from 0, so "n;m;v" gives "m".
  s.ZetVasteWaarde(Tag("_NAME"), Tekst("Jan"));
  s.ZetVasteWaarde(Tag("_SURN"), Tekst(""));
  s.ZetVasteWaarde(Tag("_NAMEFIRS"), Tekst("Jan Piet"));
  s.ZetVasteWaarde(Tag("_SEX"), Getal(1));
  s.ZetVasteWaarde(Tag("_CHIL"), Getal(0));
  s.ZetVasteWaarde(Tag("_BIRTDATE"), DatumWaarde(Datum::Maak(1850, 3, 5)));
}

TEST(SjabloonRun, GoldenTemplatesAndTheirLogs) {
  // _SORTDATE has no value here and prints a placeholder, so its absence from a result proves that
  // it was not executed. Six parameters are read at most, so ",7)" stays behind as text. With a
  // blank before it, "?" is ordinary text and the block after it simply runs. An all-bracket drops
  // everything, its plain text too, when one value is empty; an any-bracket needs one filled
  // value, and plain text such as "x" does not count as one.
  const struct {
    const char* naam;
    const char* sjabloon;
    const char* log;
  } kGevallen[] = {
      {"no tags", "Hallo wereld.\n  Tweede regel\n", "Hallo wereld.\nTweede regel\n"},
      {"empty value, then an alternative", "[_SURN|_NAME]", "[Jan]"},
      {"a value leaves its alternative unexecuted",
       "[_NAME|_SORTDATE] [_NAME | _CHILBEGI x _CHILEND]", "[Jan] [Jan]"},
      {"empty alternatives all", "[_SURN|_CHIL]", "[]"},
      {"test passed", "_NAME?_BEGI\nja\n_ELSE\nnee\n_END\nklaar", "ja\nklaar"},
      {"test failed", "_SURN?_BEGI\nja\n_ELSE\nnee\n_END\nklaar", "nee\nklaar"},
      {"test failed without else", "_SURN?_BEGI\nja\n_END\nklaar", "klaar"},
      {"blank before ?", "_NAME ?_BEGI ja _ELSE nee _END", "Jan ? ja "},
      {"all-bracket with one empty value", "<[&Naam: _NAME, _SURN _SORTDATE&]>", "<>"},
      {"all-bracket with values", "<[&Naam: _NAME&]>", "<Naam: Jan>"},
      {"any-bracket", "<[:_SURN _NAME:]><[:x _SURN:]>", "< Jan><>"},
      {"seven parameters", "_SEX(\"n;m;v\",2,3,4,5,6,7)", "m,7)"},
      {"user-function call", "_FUNCBEGI(\"Kop\")\nKOP\n_FUNCEND\nDit is Kop.\n", "Dit is KOP\n.\n"},
      {"date with an empty sub-template", "<_BIRTDATE([:_SURN:])>", "<>"},
      {"date with a sub-template", "<_BIRTDATE([:_NAME:])>", "<Jan>"},
      {"placeholder of a later tag", "a _SORTDATE b", "a NogNietKlaar b"},
      {"block of a later tag is skipped whole", "a _CHILBEGI x _CHILEND b", "a  b"},
      {"break ends the run's output", "a _BRK b", "a "},
      {"a quote never closed ends at the end", "a _SEX(\"n;m;v)\nb", "a m"},
      {"an integer that overflows", "_SEX(\"n;m\",99999999999999999999999)", "m"},
  };
  for (const auto& g : kGevallen) {
    Proef proef;
    proef.res.uitvoer_type = "TXT";
    const HarnasUitkomst u = proef.Draai(g.sjabloon, Familie);
    EXPECT_EQ(u.log, g.log) << g.naam;
    // The quote that is not closed and the number that overflows are accepted without an error as
    // well.
    EXPECT_EQ(u.fouten, 0) << g.naam;
  }
}

TEST(SjabloonRun, OneSyntaxErrorGivesNoReport) {
  Proef proef;
  const HarnasUitkomst u = proef.Draai("Tekst\n_BEGI zonder einde\n", Familie);
  EXPECT_EQ(u.log,
            "Verwacht een _END maar er kwam een  op regel 3 van proef.hsj\n"
            "Afgebroken wegens fouten in het sjabloon\n");
  EXPECT_EQ(u.status, SjabloonStatus::kFouten);
  EXPECT_EQ(u.resultaat, 0);
  // The output folder is made by the execution pass only.
  EXPECT_TRUE(u.bestanden.empty());
}

TEST(SjabloonRun, TheOutputFolderIsMadeOnceUnderTheRoot) {
  Proef proef;
  int nummers = 0;
  // Replaces the fixed number of Proef by a counter, so the test sees how often a number is asked
  // for. The first call gives 40 + 1 = 41.
  proef.res.uniek_nummer = [&] { return static_cast<uint32_t>(40 + ++nummers); };
  const HarnasUitkomst u = proef.Draai("_NAME?_BEGI\n[&_NAME&]\n_END\n", Familie);
  // The template is read by the check and by the execution, with a block and a bracket inside, and
  // still one number is taken.
  EXPECT_EQ(nummers, 1);
  EXPECT_EQ(u.bestanden, std::vector<std::string>{"41/"});
  EXPECT_EQ(proef.res.uitvoer_map, proef.res.data_map + "/41/");
  EXPECT_EQ(u.status, SjabloonStatus::kKlaar);
}

TEST(SjabloonRun, TraceLines) {
  Proef proef;
  proef.res.uitvoer_type = "TXT";
  const HarnasUitkomst u = proef.Draai(
      "_ON\n_NAME?_BEGI\nja\n_ELSE\nnee\n_END\n[&_SURN _NAME&]\n_OFF\n_SURN?_BEGI\n_END\n",
      Familie);
  EXPECT_EQ(u.log,
            "\n"
            ">>?BEGI, true condition\tRegel    3 proef.hsj\n"
            "ja\n"
            ">>ELSE skip\tRegel    5 proef.hsj\n"
            ">>ELSE end\tRegel    6 proef.hsj\n"
            ">>AND begi\tRegel    7 proef.hsj\n"
            ">>AND Skip\tRegel    7 proef.hsj\n"
            ">>AND end, false\tRegel    8 proef.hsj\n"
            "\n");
  EXPECT_FALSE(Sjab::trace_aan);
}

TEST(SjabloonRun, TheTraceSwitchLastsIntoTheNextRun) {
  Proef proef;
  Sjab::trace_aan = false;
  proef.res.uitvoer_type = "TXT";
  // This template switches the trace on and does not switch it off. The test calls DraaiSjabloon
  // itself because Proef::Draai would reset the switch before each run.
  sjabloon_proef::SchrijfBestand(proef.res.sjabloon, "_ON");
  DraaiSjabloon(nullptr, &proef.persoon, proef.res, Familie);
  sjabloon_proef::SchrijfBestand(proef.res.sjabloon, "_NAME?_BEGI\n_END\n");
  const HarnasUitkomst u = DraaiSjabloon(nullptr, &proef.persoon, proef.res, Familie);
  EXPECT_NE(u.log.find(">>?BEGI, true condition"), std::string::npos);
  // The switch is static, so it is put back for the tests that follow.
  Sjab::trace_aan = false;
}

// Blocks, brackets and parameters nest by different routes, so each is tried with 10000 levels.
// Without a limit, recursion that deep could use up the stack.
TEST(SjabloonRun, DeepNestingEndsWithAMessageNotACrash) {
  std::string blokken;
  std::string haakjes;
  std::string parms;
  for (int i = 0; i < 10000; ++i) {
    blokken += "_BEGI ";
    haakjes += "[&";
    parms += "_SEX([:";
  }
  for (const std::string& sjabloon : {blokken, haakjes, parms}) {
    Proef proef;
    const HarnasUitkomst u = proef.Draai(sjabloon, Familie);
    // rfind with position 0 asks whether the log starts with this text, so the depth message has
    // to come before any other.
    EXPECT_EQ(u.log.rfind("Sjabloon te diep genest, op regel 1 van proef.hsj\n", 0), 0u) << u.log;
    EXPECT_EQ(u.status, SjabloonStatus::kFouten);
  }
}

// Calls ExecuteBlock directly with a file as output, so that the write fault hits the report and
// not the log.
TEST(SjabloonRun, AReportFileThatCannotBeWrittenIsReportedOnceAndEndsTheRun) {
  fixtures::TempDir map;
  HarnasGebruiker gebruiker(map.File("uit"));
  ExportResultaten res;
  res.data_map = map.File("uit");
  res.uniek_nummer = [] { return 1u; };
  Sjab sjab(nullptr, gebruiker, res);
  std::string tekst = "regel een\nregel twee _NAME\nregel drie\n";
  extendedFile in(&tekst);
  in.Open("r");
  const std::string pad = map.File("rapport.html");
  extendedFile uit(pad, extendedFile::kGewoon);
  ASSERT_TRUE(uit.Open("wb"));
  platform::InjectFault(platform::FaultOp::Write, "rapport.html", 1);
  environment env;
  PERSOON_REC persoon{};
  EXPECT_EQ(sjab.ExecuteBlock(in, uit, &persoon, env, false), 0);
  platform::ClearFaults();
  // The whole log is this one line, although more text follows in the template: after the first
  // failure nothing is written or reported again. The message goes to the user and not into the
  // report that failed.
  EXPECT_EQ(gebruiker.log, "Kan bestand niet schrijven: " + pad + ", op regel 2 van \n");
  EXPECT_EQ(sjab.fouten(), 1);
  EXPECT_TRUE(sjab.afgebroken());
}

TEST(SjabloonRun, ATokenBudgetStopsARun) {
  Proef proef;
  proef.res.max_tokens = 50;
  std::string sjabloon;
  for (int i = 0; i < 1000; ++i) sjabloon += "_NAME ";
  const HarnasUitkomst u = proef.Draai(sjabloon, Familie);
  EXPECT_EQ(u.status, SjabloonStatus::kGestopt);
  // All thousand tags would give about 4000 bytes, "Jan " for each, so a shorter log shows that
  // the run stopped early.
  EXPECT_LT(u.log.size(), 1000u);
}

// A loop without a reachable _BRK stops at a limit, with a line that says
// which: the harness's log size, or the steps or time the run was given.
TEST(SjabloonRun, ALoopWithoutABreakStopsAtItsBudgetWithAMessage) {
  // A limit of 0 means no limit, so in each case one limit can end the loop. The first case has
  // neither steps nor time and runs until the log is full; 200 ms is reported as 0,2 seconds.
  const struct {
    const char* sjabloon;
    int64_t stappen;
    int64_t ms;
    const char* melding;
  } kGevallen[] = {
      {"_LOOPBEGI\nregel\n_LOOPEND", 0, 0,
       "\nHet sjabloon is gestopt: het log is groter dan 16 MB\n"},
      {"_LOOPBEGI\n_LOOPEND", 1000, 0, "\nHet sjabloon is gestopt na 1000 stappen\n"},
      {"_LOOPBEGI\n_LOOPEND", 0, 200, "\nHet sjabloon is gestopt na 0,2 seconden\n"},
  };
  for (const auto& g : kGevallen) {
    Proef proef;
    proef.res.uitvoer_type = "TXT";
    proef.res.max_tokens = g.stappen;
    proef.res.max_ms = g.ms;
    const HarnasUitkomst u = proef.Draai(g.sjabloon, Familie);
    EXPECT_EQ(u.status, SjabloonStatus::kGestopt) << g.melding;
    // Has to hold before the substr below: with a shorter log the subtraction would wrap around
    // and substr would throw.
    ASSERT_GE(u.log.size(), std::string(g.melding).size()) << g.melding;
    EXPECT_EQ(u.log.substr(u.log.size() - std::string(g.melding).size()), g.melding);
    // The margin of 100 leaves room for the closing message, which is written after the limit is
    // reached.
    EXPECT_LE(u.log.size(), kHarnasMaxLog + 100);
  }
}

// The command-line runner, run as a process: a tree and its start person
// given, and a folder outside the output root refused without a question.
int DraaiRunner(const std::string& argumenten, std::string& uitvoer) {
  // The arguments pass through a shell, so callers put paths between single quotes. What the
  // runner writes to its error stream is dropped and does not mix with the compared log.
  const std::string opdracht =
      std::string(HELMROD_BINARY_DIR) + "/sjabloon_run " + argumenten + " 2>/dev/null";
  return fixtures::DraaiOpdracht(opdracht, uitvoer);
}

TEST(SjabloonRunner, ReadsATreeAndWritesOnlyUnderTheOutputRoot) {
  fixtures::Familie f;
  ASSERT_TRUE(f.Boom().Save(""));
  // A copy: the fixture keeps its own tree open.
  std::filesystem::create_directory(f.Map() / "kopie");
  std::filesystem::copy_file(f.Map() / "Smit.hrdf", f.Map() / "kopie" / "Smit.hrdf");
  const std::string boom = (f.Map() / "kopie" / "Smit.hrdf").string();
  const std::string sjabloon = (f.Map() / "proef.hsj").string();
  const std::string uit = (f.Map() / "uit").string();

  sjabloon_proef::SchrijfBestand(sjabloon, "_NAMEFIRS _SURN, _BIRTDATE\n");
  std::string log;
  // The tree and the person's number are given, so the tags get real values from the saved tree
  // instead of the fixed ones of the tests above.
  EXPECT_EQ(
      DraaiRunner("--boom '" + boom + "' --persoon " + std::to_string(fixtures::Familie::kTom) +
                      " '" + sjabloon + "' '" + uit + "' TXT",
                  log),
      0);
  EXPECT_EQ(log, "Tom Smit, 10-10-1952\n");

  // A folder beside the output root and not under it. The template names it by its full path,
  // which the runner has to refuse.
  const std::string buiten = (f.Map() / "buiten").string();
  sjabloon_proef::SchrijfBestand(
      sjabloon, "_METAPATH(\"" + buiten + "\",\"g\")_FILENAME(\"a.txt\")_WRITBEGI\nx\n_WRITEND\n");
  log.clear();
  // The exit code is the run's status as a number, so a script can tell a stopped run from a
  // finished one, which gives 0.
  EXPECT_EQ(DraaiRunner("'" + sjabloon + "' '" + uit + "' TXT", log),
            static_cast<int>(SjabloonStatus::kGestopt));
  EXPECT_NE(log.find("Schrijven in de map niet toegestaan: " + buiten), std::string::npos) << log;
  // The refusal comes before the folder is made, not just before the file is written.
  EXPECT_FALSE(std::filesystem::exists(buiten));
}

}  // namespace

namespace {

TEST(SjabloonRun, TheEngineMessagesAreInTheTranslationTable) {
  Translate engels;
  ASSERT_TRUE(
      engels.Load(HELMROD_SOURCE_DIR "/data/Helmrod sjablonen/Language Helmrod/english.atr", ""));
  // These are the texts as the engine looks them up, character for character. Some are pieces to
  // which a path or a number is joined, so the blanks at their ends belong to them. A text that
  // comes back unchanged counts as missing from the table.
  for (const char* tekst :
       {"Afgebroken wegens fouten in het sjabloon", "Sjabloon te diep genest",
        "Kan bestand niet schrijven: ", "Ongeldige naam van een sjabloonbibliotheek: ",
        "Het sjabloon eindigt bij het teken 0xFF; de tekst erna wordt niet gelezen",
        "Geen _BEGIN achter een test", "Verplichte optie tussen () niet gevonden",
        "Het sjabloon is gestopt na ", "Het sjabloon is gestopt: het log is groter dan ",
        " MB uitvoer in het geheugen", " MB uitvoer op schijf",
        "Het log is te lang: verdere regels worden weggelaten",
        " regels van het log zijn weggelaten"})
    EXPECT_NE(engels.Tekst(tekst), tekst) << tekst;
}

}  // namespace

namespace {

TEST(SjabloonRun, CallFunctionRunsTheBodyAndReturnsToWhereItWas) {
  fixtures::TempDir map;
  sjabloon_proef::SchrijfBestand(map.File("f.hsj"),
                                 "_FUNCBEGI(\"F\")\nlichaam _LEVL\n_FUNCEND\nrest");
  HarnasGebruiker gebruiker("");
  ExportResultaten res;
  res.sjabloon = map.File("f.hsj");
  res.uitvoer_type = "TXT";
  Sjab sjab(nullptr, gebruiker, res);
  extendedFile in(res.sjabloon, extendedFile::kGewoon);
  ASSERT_TRUE(in.Open("rb"));
  extendedFile log(&gebruiker);
  // The check pass is what records the function; without it Find("F") below would have nothing to
  // return.
  ASSERT_EQ(sjab.Controleer(in, log), 0);
  // A place in the first line, away from the body, so the test can see that the call moves to the
  // body and comes back.
  in.Restore({10, 1});
  std::string tekst;
  extendedFile uit(&tekst);
  PERSOON_REC persoon{};
  sjab.CallFunction(in, uit, sjab.tags().Find("F"), &persoon, environment());
  // The body starts after the line feed behind _FUNCBEGI. _LEVL gives 1 during the call, and the
  // depth is 0 again afterwards.
  EXPECT_EQ(tekst, "lichaam 1\n");
  EXPECT_EQ(in.Mark(), (HrdMark{10, 1}));
  EXPECT_EQ(sjab.call_depth(), 0);
  EXPECT_TRUE(sjab.tags().call_stack.empty());
}

}  // namespace

namespace {

TEST(SjabloonRun, TheProgressBarStepsEveryFiveThousandTokens) {
  HarnasGebruiker gebruiker("");
  ExportResultaten res;
  Sjab sjab(nullptr, gebruiker, res);
  EXPECT_EQ(gebruiker.progress_max, 1000);
  std::string tekst;
  // The blanks between the tags do not count as tokens, so this gives exactly 12000.
  for (int i = 0; i < 12000; ++i) tekst += "_NAME ";
  extendedFile in(&tekst);
  in.Open("r");
  extendedFile log(&gebruiker);
  ASSERT_EQ(sjab.Controleer(in, log), 0);
  EXPECT_EQ(sjab.tokens(), 12000);
  // Two full blocks of 5000 fit in 12000; the remaining 2000 give no step.
  EXPECT_EQ(gebruiker.progress_stappen, 2);
  sjab.template_progress = 1;  // the template drives the bar itself
  // Back to the start for a second full pass. It would add two steps again if the engine still
  // drove the bar.
  in.Restore({0, 1});
  sjab.Controleer(in, log);
  EXPECT_EQ(gebruiker.progress_stappen, 2);
}

}  // namespace
