// Template dialogs in templates: defining, filling, showing once, reading
// answers by index, their messages, and the rules of their window that
// hold without a screen.
#include "reports/engine/sjab_dialoog.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "platform/cp1252.h"
#include "reports/engine/sjab.h"
#include "reports/engine/sjab_sets.h"
#include "reports/engine/sjabloon_harnas.h"

namespace {

// A user who answers dialogs as the test says and remembers what it saw.
class Antwoorder : public HarnasGebruiker {
 public:
  Antwoorder() : HarnasGebruiker("") {}
  // The entries are copied before the answer changes them, so getoond holds what a window would
  // have opened with, not what it left behind. With no antwoord set, the base class decides.
  bool ToonDialoog(DSet& d) override {
    getoond.push_back(d.entries);
    return antwoord ? antwoord(d) : HarnasGebruiker::ToonDialoog(d);
  }
  // Gets the dialog to fill in; true stands for OK and false for cancel.
  std::function<bool(DSet&)> antwoord;
  std::vector<std::vector<SjabDialog>> getoond;  // the entries as each show found them
};

// What a run leaves to compare: its log text, its error count and whether the abort flag was
// raised.
struct Uitslag {
  std::string uit;
  int32_t fouten = 0;
  bool afgebroken = false;
};

// Runs a template from memory and collects its log in a string. Such a template has no file name,
// which is why the messages expected below end in "op regel 1 van " and a line feed. The caller
// owns res, so it can set the output folder and type beforehand and look at the files afterwards.
Uitslag Draai(const std::string& sjabloon, Antwoorder& g, ExportResultaten& res) {
  res.uniek_nummer = [] { return 1u; };
  // The switch is static and outlasts a run; left on by an earlier test, it would put trace lines
  // in the compared text.
  Sjab::trace_aan = false;
  Sjab sjab(nullptr, g, res);
  // The reader works on the string it is pointed at, and a put-back can write into it, so it gets
  // a copy that lives as long as the run.
  std::string tekst = sjabloon;
  extendedFile in(&tekst);
  in.Open("r");
  std::string log_tekst;
  extendedFile log(&log_tekst);
  const PERSOON_REC persoon{};
  sjab.Run(in, log, &persoon);
  return {log_tekst, sjab.fouten(), res.afbreken.load()};
}

// For tests that look at text and errors but not at files: the scratch folder with the output root
// lives no longer than this call.
Uitslag Draai(const std::string& sjabloon, Antwoorder& g) {
  fixtures::TempDir map;
  ExportResultaten res;
  res.data_map = map.File("uit");
  return Draai(sjabloon, g, res);
}

Uitslag Draai(const std::string& sjabloon) {
  Antwoorder g;
  return Draai(sjabloon, g);
}

constexpr const char* kRadio =
    "_DIALDEF(\"d\",_DIALRADIO,\"Keuze\",\"Welke?\",200)"
    "_DIALADD(\"d\",\"een\")_DIALADD(\"d\",\"twee\",1)_DIALADD(\"d\",\"drie\")";

// The answer turns on the third entry. Without an index _DIALEXP gives the position of the entry
// that is on, counted from 1, so 3. With index 2 it gives the value of the second entry, which the
// answer has set to 0.
TEST(DialogTags, RadioDialogOpensAsGivenAndAnswersByPositionAndIndex) {
  Antwoorder g;
  g.antwoord = [](DSet& d) {
    EXPECT_EQ(d.caption, "Keuze");
    EXPECT_EQ(d.groepTekst, "Welke?");
    EXPECT_EQ(d.width, 200);
    // "een" was added without a value and counts as off; "twee" was added with 1.
    EXPECT_FALSE(SjabDialoogAan(d.entries[0]));
    EXPECT_TRUE(SjabDialoogAan(d.entries[1]));
    // This also clears the preset on "twee", so that one entry of the group is on.
    for (size_t i = 0; i < 3; ++i) d.entries[i].waarde = i == 2 ? 1 : 0;
    return true;
  };
  const Uitslag r = Draai(std::string(kRadio) + "[_DIALEXP(\"d\")][_DIALEXP(\"d\",2)]", g);
  EXPECT_EQ(r.uit, "[3][0]");
  EXPECT_EQ(r.fouten, 0);
}

// Three uses print "333" while the dialog opens twice: the second use takes the kept answer, and
// the third asks again because _DIALCLR came in between.
TEST(DialogTags, ShownOnceUntilClearedAndThenWithThePreviousAnswers) {
  Antwoorder g;
  g.antwoord = [](DSet& d) {
    for (size_t i = 0; i < 3; ++i) d.entries[i].waarde = i == 2 ? 1 : 0;
    return true;
  };
  const Uitslag r = Draai(
      std::string(kRadio) + "_DIALEXP(\"d\")_DIALEXP(\"d\")_DIALCLR(\"d\")_DIALEXP(\"d\")", g);
  EXPECT_EQ(r.uit, "333");
  ASSERT_EQ(g.getoond.size(), 2u);
  // These are the entries as the second window found them: the preset of "twee" is gone and "drie"
  // is on. So _DIALCLR makes the dialog show again but does not bring back the values of the
  // definition.
  EXPECT_EQ(g.getoond[1][1].waarde, 0);
  EXPECT_EQ(g.getoond[1][2].waarde, 1);
}

TEST(DialogTags, CancelOrAKindThatCannotBeShownAbortsTheRun) {
  {
    Antwoorder g;
    g.antwoord = [](DSet& d) {
      d.entries[0].waarde = 1;  // not kept: the window writes back only on OK
      return false;
    };
    const Uitslag r = Draai(std::string(kRadio) + "voor _DIALEXP(\"d\") _CODEINTE na", g);
    EXPECT_TRUE(r.afgebroken);
    EXPECT_EQ(r.uit.find("na"), std::string::npos);
  }
  {
    Antwoorder g;
    // _SURN is a known token, so _DIALDEF accepts it, but it is not a kind of dialog that has a
    // window.
    const Uitslag r =
        Draai("_DIALDEF(\"s\",_SURN)_DIALADD(\"s\",\"a\")_DIALEXP(\"s\",1)_CODEINTE na", g);
    EXPECT_TRUE(r.afgebroken) << r.uit;
    // The user was not asked, so the abort comes from the engine itself and not from a refused
    // window.
    EXPECT_TRUE(g.getoond.empty());
    EXPECT_EQ(r.uit.find("na"), std::string::npos);
  }
}

TEST(DialogTags, EditAndNumberDialogsWithoutWindows) {
  // Labels are capitals and contents small letters, so the output shows that _DIALEXP gives the
  // content of an entry and not its label.
  const char* edit =
      "_DIALDEF(\"e\",_DIALEDIT)_DIALADD(\"e\",\"A\",\"a\")_DIALADD(\"e\",\"B\",\"b\")"
      "_DIALADD(\"e\",\"C\",\"c\")";
  // With three entries, index 0 wraps to the third and -1 to the second; what still falls outside,
  // such as 99 or -3, becomes the first. A number dialog takes 12 from "Aantal: 12 stuks", but a
  // given value wins over the text, so "7" with -5 gives -5. For checkboxes a value other than 0
  // is on: with y at 5 and z at 1 the first tick is position 2. With no tick there is no value,
  // and the all-bracket around it prints nothing.
  const struct {
    const char* naam;
    std::string sjabloon;
    const char* uit;
    int32_t fouten;
  } gevallen[] = {
      {"index 0 is de laatste", std::string(edit) + "_DIALEXP(\"e\",0)", "c", 0},
      {"index -1", std::string(edit) + "_DIALEXP(\"e\",-1)", "b", 0},
      {"index 99 is de eerste", std::string(edit) + "_DIALEXP(\"e\",99)", "a", 0},
      {"index -3 is de eerste", std::string(edit) + "_DIALEXP(\"e\",-3)", "a", 0},
      {"index als variabele",
       std::string(edit) + "_VARDEF(\"i\")_VARIN(\"i\",2)_DIALEXP(\"e\",\"i\")", "b", 0},
      {"zonder index", std::string(edit) + "_DIALEXP(\"e\")",
       "Dialoog e: Geen index opgegeven, op regel 1 van \n", 1},
      {"getal uit de tekst",
       "_DIALDEF(\"n\",_DIALNEDI)_DIALADD(\"n\",\"Aantal\",\"Aantal: 12 stuks\")"
       "_DIALADD(\"n\",\"B\",\"7\",-5)_DIALEXP(\"n\",1)/_DIALEXP(\"n\",2)",
       "12/-5", 0},
      {"getal zonder index", "_DIALDEF(\"n\",_DIALNEDI)_DIALADD(\"n\",\"x\")_DIALEXP(\"n\")",
       "Dialoog n: Geen index opgegeven, op regel 1 van \n", 1},
      {"geen vinkje: geen waarde",
       "_DIALDEF(\"c\",_DIALCHECK)_DIALADD(\"c\",\"x\")_DIALADD(\"c\",\"y\",0)[&_DIALEXP(\"c\")&]"
       "_DIALEXP(\"c\",1)",
       "0", 0},
      {"eerste vinkje",
       "_DIALDEF(\"c\",_DIALCHECK)_DIALADD(\"c\",\"x\")_DIALADD(\"c\",\"y\",5)"
       "_DIALADD(\"c\",\"z\",1)_DIALEXP(\"c\")",
       "2", 0},
  };
  // Every case gets a Sjab of its own, so the dialog names can be used again.
  for (const auto& g : gevallen) {
    const Uitslag r = Draai(g.sjabloon);
    EXPECT_EQ(r.uit, g.uit) << g.naam;
    EXPECT_EQ(r.fouten, g.fouten) << g.naam;
  }
}

// An answer typed in Cyrillic, as the window hands it over (its marked
// form): the report's folder is named with every letter, the file-name rule
// makes the same name as for a text Windows-1252 holds ("_" for what is not
// a-z, 0-9 or "."), and the page gets the answer as the output holds it: a
// character reference (HTML), "\uN?" (RTF), or "?" with a note in the log
// (TXT). Never the marks themselves.
TEST(DialogTags, AnAnswerInAnotherScriptKeepsItsLettersOnDiskAndInThePage) {
  // Eight letters of two bytes and a blank: 17 bytes but 9 characters, which is the count the file
  // name below depends on.
  const std::string antwoord = "\xD0\x9C\xD0\xBE\xD0\xB9 \xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82";
  const struct {
    const char* type;
    const char* pagina;
  } gevallen[] = {
      {"HTML", "&#1052;&#1086;&#1081; &#1086;&#1090;&#1095;&#1105;&#1090;"},
      {"RTF", "\\u1052?\\u1086?\\u1081? \\u1086?\\u1090?\\u1095?\\u1105?\\u1090?"},
      {"TXT", "??? ?????"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.type);
    fixtures::TempDir map;
    ExportResultaten res;
    res.data_map = map.File("uit");
    res.uitvoer_type = g.type;
    Antwoorder gebruiker;
    gebruiker.antwoord = [&](DSet& d) {
      d.entries[0].tekst = platform::PathToMessageText(antwoord);
      return true;
    };
    // One answer goes to three places, each with its own rule for these letters: the folder name,
    // the file name and the page.
    const Uitslag r = Draai(
        "_DIALDEF(\"d\",_DIALEDIT)_DIALADD(\"d\",\"Naam\",\"\")"
        "_METAPATH(\"_DIALEXP(d,1)\",\"g\")_FILENAME(\"p-_DIALEXP(d,1)\")_WRITBEGI\n"
        "[_DIALEXP(\"d\",1)]\n_WRITEND\n",
        gebruiker, res);
    // The page goes to the file between _WRITBEGI and _WRITEND, so what is left in uit is the log.
    const std::string& log_tekst = r.uit;
    EXPECT_EQ(r.fouten, 0) << log_tekst;
    const std::filesystem::path uit = std::filesystem::path(map.File("uit")) / antwoord;
    ASSERT_TRUE(std::filesystem::is_directory(uit)) << log_tekst;
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(uit))
      namen.push_back(e.path().filename().string());
    // Ten underscores: one for the "-" in "p-" and nine for the characters of the answer.
    // Replacing byte by byte would give eighteen.
    ASSERT_EQ(namen, std::vector<std::string>{"p" + std::string(10, '_') + "." + g.type});
    std::ifstream f(uit / namen[0], std::ios::binary);
    // The line feed after _WRITBEGI is not part of the page; the one after the closing bracket is.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}),
              "[" + std::string(g.pagina) + "]\n");
    // The note is not an error: the count checked above stays 0 for TXT too.
    const bool notitie = log_tekst.find(
                             "Deze tekst bevat een teken dat de uitvoer niet kan "
                             "bevatten: ??? ?????") != std::string::npos;
    EXPECT_EQ(notitie, std::string(g.type) == "TXT") << log_tekst;
    EXPECT_EQ(log_tekst.find_first_of("\x1E\x1F"), std::string::npos);
  }
}

// The "." after the calls shows that the run goes on after a message, and that the message brings
// its own line feed.
TEST(DialogTags, Messages) {
  // A number as a name is passed over by _DIALDEF without a message, so the one error of that case
  // comes from _DIALADD. A dialog without entries counts as not defined when it is used. _DIALCLR
  // and _DIALDEL ignore a parameter that is not a text, but report an unknown name.
  const struct {
    const char* sjabloon;
    const char* uit;
    int32_t fouten;
  } gevallen[] = {
      {"_DIALDEF(\"d\").", "Dialoogaanroep met onjuiste of geen parameters, op regel 1 van \n.", 1},
      {"_DIALDEF(\"d\",\"x\").", "Tweede parameter niet herkend als token, op regel 1 van \n.", 1},
      {"_DIALDEF(3,_DIALRADIO)_DIALADD(\"3\",\"a\").",
       "Dialoog 3 niet gedefinieerd, op regel 1 van \n.", 1},
      {"_DIALADD(4,\"a\").", "Dialoogaanroep met onjuiste of geen parameters, op regel 1 van \n.",
       1},
      {"_DIALADD(\"q\",\"a\").", "Dialoog q niet gedefinieerd, op regel 1 van \n.", 1},
      {"_DIALEXP(4).", "Dialoog aanroep met onjuiste of geen parameters, op regel 1 van \n.", 1},
      {"_DIALEXP(\"q\").", "Dialoog q niet gedefinieerd, op regel 1 van \n.", 1},
      {"_DIALDEF(\"d\",_DIALCHECK)_DIALEXP(\"d\").",
       "Dialoog d niet gedefinieerd, op regel 1 van \n.", 1},
      {"_DIALDEF(\"d\",_DIALCHECK)_DIALADD(\"d\",\"a\")_DIALEXP(\"d\",\"x\").",
       "Variabele 'x' onbekend., op regel 1 van \n.", 1},
      {"_DIALCLR(\"q\")_DIALDEL(\"q\").",
       "Dialoog q niet gedefinieerd, op regel 1 van \nDialoog q niet gedefinieerd, op regel 1 van "
       "\n.",
       2},
      {"_DIALCLR(5)_DIALDEL(_SURN).", ".", 0},
      {"_DIALDEF(\"d\",_DIALCHECK)_DIALADD(\"d\",\"a\")_DIALDEL(\"d\")_DIALEXP(\"d\",1).",
       "Dialoog d niet gedefinieerd, op regel 1 van \n.", 1},
  };
  for (const auto& g : gevallen) {
    const Uitslag r = Draai(g.sjabloon);
    EXPECT_EQ(r.uit, g.uit) << g.sjabloon;
    EXPECT_EQ(r.fouten, g.fouten) << g.sjabloon;
  }
}

TEST(DialogTags, ADialogLivesForOneRunKeepsItsFirstDefinitionAndIsBounded) {
  Antwoorder g;
  // The loop adds a line before it tests i, so it offers more than a thousand lines, past the
  // limit, before _BRK ends it.
  std::string sjabloon =
      "_DIALDEF(\"d\",_DIALCHECK,\"Eerste\")_DIALDEF(\"d\",_DIALEDIT,\"Tweede\")"
      "_VARDEF(\"i\")_LOOPBEGI _VARADD(\"i\",1)_DIALADD(\"d\",\"x\")"
      "[?_VAROUT(\"i\")>1000?]?_BEGI _BRK _END _LOOPEND _DIALEXP(\"d\",1)";
  const Uitslag r = Draai(sjabloon, g);
  ASSERT_EQ(g.getoond.size(), 1u);
  EXPECT_EQ(g.getoond[0].size(), kMaxDialoogRegels);
  // This one error is the message about too many lines; the second _DIALDEF of the same name adds
  // none.
  EXPECT_EQ(r.fouten, 1);
  EXPECT_NE(r.uit.find("Dialoog d heeft te veel regels"), std::string::npos);
  // The next run starts without it.
  const Uitslag volgende = Draai("_DIALEXP(\"d\",1)");
  EXPECT_EQ(volgende.uit, "Dialoog d niet gedefinieerd, op regel 1 van \n");
}

TEST(DialogWindowRules, HeightNumbersAndKeys) {
  EXPECT_EQ(SjabDialoogHoogte(kDialoogRadio, 3, 768), 167);
  EXPECT_EQ(SjabDialoogHoogte(kDialoogEdit, 3, 768), 237);
  // A window stays 40 below the screen height given: 768 - 40 = 728, whatever its kind.
  EXPECT_EQ(SjabDialoogHoogte(kDialoogCheck, 60, 768), 728);
  EXPECT_EQ(SjabDialoogHoogte(kDialoogGetal, 60, 768), 728);
  // The largest possible count must end at the same cap; a height that wrapped around in 32 bits
  // would come out small.
  EXPECT_EQ(SjabDialoogHoogte(kDialoogCheck, UINT32_MAX, 768), 728);

  // INT32_MIN stands for "no value given", and then the first run of digits in the text counts.
  // Its sign is not read, so "-7 en 8" gives 7; no digits, or a number too large for 32 bits,
  // gives 0. A given value, such as 4, wins over the 12 in the text.
  const struct {
    const char* tekst;
    int32_t waarde;
    int32_t begin;
  } getallen[] = {
      {"Aantal: 12 stuks", INT32_MIN, 12}, {"geen", INT32_MIN, 0}, {"-7 en 8", INT32_MIN, 7},
      {"99999999999", INT32_MIN, 0},       {"Aantal: 12", 4, 4},
  };
  for (const auto& g : getallen) {
    EXPECT_EQ(SjabDialoogBeginGetal(SjabDialog{"", g.tekst, g.waarde}), g.begin) << g.tekst;
  }
  // Here the whole text has to be a number and its sign does count; "1-2" and an empty text give
  // 0.
  EXPECT_EQ(SjabDialoogGetal("-12"), -12);
  EXPECT_EQ(SjabDialoogGetal("+3"), 3);
  EXPECT_EQ(SjabDialoogGetal("1-2"), 0);
  EXPECT_EQ(SjabDialoogGetal(""), 0);

  // A sign is accepted at the very start of a text that has none yet, and not while text is
  // selected. A digit is refused in front of an existing sign, because "5-12" is no number.
  // Backspace has to pass, or nothing could be erased.
  const struct {
    const char* tekst;
    int caret;
    bool selectie;
    char toets;
    bool mag;
  } toetsen[] = {
      {"12", 2, false, '3', true},  {"12", 2, false, 'a', false},  {"12", 0, false, '-', true},
      {"12", 1, false, '-', false}, {"-12", 0, false, '5', false}, {"+1", 0, false, '-', false},
      {"12", 0, true, '-', false},  {"12", 2, false, '\b', true},  {"", 0, false, '+', true},
      {"12", 1, false, ' ', false},
  };
  for (const auto& t : toetsen) {
    EXPECT_EQ(SjabGetalToets(t.tekst, t.caret, t.selectie, t.toets), t.mag)
        << t.tekst << " " << t.caret << " " << t.toets;
  }
}

}  // namespace
