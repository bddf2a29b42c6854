#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/log.h"
#include "model/stamboom.h"
#include "settings/configuratie.h"

namespace {

// The macro lines of the log, caught in diagnostics mode.
class LogOpvang : public LogSink {
 public:
  void LogTekst(const std::string& text) override {
    if (text.rfind("Macropad", 0) == 0) regels.push_back(text);
  }
  std::vector<std::string> regels;
};

// A tree object (nothing on disk) with the five folders in its header; the
// third path variable stays empty.
class Macros : public testing::Test {
 protected:
  Macros() : bewaard_(Configuratie) {
    Zet(boom_.Header().materialFolder, "/data/materiaal");
    Zet(boom_.Header().pathVariable1, "/data/een/");
    Zet(boom_.Header().pathVariable2, "/data/twee");
    Zet(boom_.Header().pathVariable4, "/data/vier");
  }
  ~Macros() override { Configuratie = bewaard_; }

  static void Zet(std::array<char, 256>& veld, const std::string& map) {
    ASSERT_TRUE(StamboomHeader::SetTekst(veld, map));
  }
  void Verborgen(bool tonen) { Configuratie.Voorkeur.BeveiligdeTekstTonen = tonen ? 1 : 0; }

  // GetMacroPaden with the log lines it wrote.
  std::vector<std::string> Paden(const std::string& tekst, std::vector<std::string>* log) {
    LogOpvang opvang;
    const bool debug = DebugModus;
    DebugModus = true;
    ProgrammaLog().SetVensterSink(&opvang);
    std::vector<std::string> paden = boom_.GetMacroPaden(tekst);
    ProgrammaLog().SetVensterSink(nullptr);
    DebugModus = debug;
    if (log) *log = opvang.regels;
    return paden;
  }

  Stamboom boom_{nullptr, true};

 private:
  CONFIGURATIE_REC bewaard_;
};

TEST_F(Macros, HiddenPartsAndMacrosUnderEveryFlagCombination) {
  struct Geval {
    const char* tekst;
    const char* verborgenWeg;       // hidden text not shown, strip clear
    const char* verborgenWegStrip;  // hidden text not shown, strip set
    const char* getoond;            // hidden text shown, strip clear
    const char* getoondStrip;       // hidden text shown, strip set
  } gevallen[] = {
      {"Zie [*geheim*] hier", "Zie  hier", "Zie  hier", "Zie [*geheim*] hier", "Zie geheim hier"},
      // Nested parts go whole; a lone marker of either kind.
      {"a[*b[*c*]d*]e", "ae", "ae", "a[*b[*c*]d*]e", "abcde"},
      {"a*]b", "ab", "ab", "a*]b", "ab"},
      {"a[*b", "a", "a", "a[*b", "ab"},
      {"*]*][*x", "", "", "*]*][*x", "x"},
      // Markers that dropping a marker brings together go as well.
      {"[[**]]", "[]", "[]", "[[**]]", "]]"},
      {"*[*]]", "*", "*", "*[*]]", "]"},
      // Macros: the folder as stored, no delimiter added; an empty folder
      // gives nothing; with strip every macro goes.
      {"$MATERIAAL\\foto.jpg, $HELMROD2/x en $HELMROD3y",
       "/data/materiaal\\foto.jpg, /data/twee/x en y", "\\foto.jpg, /x en y",
       "/data/materiaal\\foto.jpg, /data/twee/x en y", "\\foto.jpg, /x en y"},
      {"$HELMROD1[*$HELMROD4*]", "/data/een/", "", "/data/een/[*/data/vier*]", ""},
      // A macro that the removal of another brings together goes too.
      {"$MATE$MATERIAALRIAAL", "$MATE/data/materiaalRIAAL", "", "$MATE/data/materiaalRIAAL", ""},
      // Lower case is no macro.
      {"$materiaal $Helmrod1", "$materiaal $Helmrod1", "$materiaal $Helmrod1",
       "$materiaal $Helmrod1", "$materiaal $Helmrod1"},
      {"", "", "", "", ""},
  };
  for (const Geval& g : gevallen) {
    Verborgen(false);
    EXPECT_EQ(boom_.ExpandMacros(g.tekst, false), g.verborgenWeg) << g.tekst;
    EXPECT_EQ(boom_.ExpandMacros(g.tekst, true), g.verborgenWegStrip) << g.tekst;
    Verborgen(true);
    EXPECT_EQ(boom_.ExpandMacros(g.tekst, false), g.getoond) << g.tekst;
    EXPECT_EQ(boom_.ExpandMacros(g.tekst, true), g.getoondStrip) << g.tekst;
  }
}

TEST_F(Macros, FolderIsWrittenAsProgramTextAndNeverSearchedAgain) {
  Verborgen(false);
  // Searched from the start each time, a folder that holds its own macro's
  // name would be replaced for ever.
  Zet(boom_.Header().materialFolder, "/data/$MATERIAAL");
  EXPECT_EQ(boom_.ExpandMacros("$MATERIAAL/a $MATERIAAL/b", false),
            "/data/$MATERIAAL/a /data/$MATERIAAL/b");
  // The folder is a native (UTF-8) path; the text is Windows-1252.
  Zet(boom_.Header().materialFolder, "/data/caf\xC3\xA9");
  EXPECT_EQ(boom_.ExpandMacros("$MATERIAAL/x", false), "/data/caf\xE9/x");
}

TEST_F(Macros, PathsOfMacrosInMacroOrderAndTextOrder) {
  struct Geval {
    const char* tekst;
    std::vector<std::string> paden;
  } gevallen[] = {
      // Inside an attribute value: a delimiter after the macro gives two in a row.
      {"<img src=\"$MATERIAAL\\foto.jpg\">", {"/data/materiaal//foto.jpg"}},
      {"$MATERIAALfoto.jpg\"", {"/data/materiaal/foto.jpg"}},
      // A folder that ends in its delimiter gets none added.
      {"$HELMROD1a.pdf\"", {"/data/een/a.pdf"}},
      // No quote after the macro: no path.
      {"Zie $MATERIAAL\\foto.jpg", {}},
      // Twice: both, in text order; the quote after the second ends the first.
      {"$MATERIAAL\\a $MATERIAAL\\b\"", {"/data/materiaal//a $MATERIAAL/b", "/data/materiaal//b"}},
      // "$MATERIAAL" first, then "$HELMROD1" to "$HELMROD4".
      {"\"$HELMROD4\\d\" \"$HELMROD2\\c\" \"$MATERIAAL\\m\"",
       {"/data/materiaal//m", "/data/twee//c", "/data/vier//d"}},
      // A ".." that stays inside the folder is no harm.
      {"$MATERIAAL\\sub\\..\\foto.jpg\"", {"/data/materiaal//sub/../foto.jpg"}},
      // Windows-1252 names become native ones.
      {"$MATERIAAL\\caf\xE9.jpg\"", {"/data/materiaal//caf\xC3\xA9.jpg"}},
      {"", {}},
  };
  for (const Geval& g : gevallen) {
    std::vector<std::string> log;
    EXPECT_EQ(Paden(g.tekst, &log), g.paden) << g.tekst;
    EXPECT_TRUE(log.empty()) << g.tekst;
  }
}

TEST_F(Macros, PathsThatLeaveTheirFolderAreLeftOutAndLogged) {
  struct Geval {
    const char* tekst;
    const char* log;
  } gevallen[] = {
      {"$MATERIAAL..\\..\\etc\\passwd\"", "$MATERIAAL..\\..\\etc\\passwd"},
      {"$HELMROD1\\..\\geheim.txt\"", "$HELMROD1\\..\\geheim.txt"},
      {"$HELMROD2/../../x\"", "$HELMROD2/../../x"},
      // A drive or a network path after the macro names a place of its own.
      {"$MATERIAALC:\\Windows\\win.ini\"", "$MATERIAALC:\\Windows\\win.ini"},
      {"$MATERIAAL\\\\server\\deel\\x\"", "$MATERIAAL\\\\server\\deel\\x"},
      // An empty folder would put the file at the root.
      {"$HELMROD3\\x.jpg\"", "$HELMROD3\\x.jpg"},
      // The folder itself is no file.
      {"$MATERIAAL\"", "$MATERIAAL"},
  };
  for (const Geval& g : gevallen) {
    std::vector<std::string> log;
    const std::string tekst = std::string(g.tekst) + " $HELMROD4\\goed.jpg\"";
    EXPECT_EQ(Paden(tekst, &log), std::vector<std::string>{"/data/vier//goed.jpg"}) << g.tekst;
    EXPECT_EQ(
        log, std::vector<std::string>{std::string("Macropad buiten de map overgeslagen: ") + g.log})
        << g.tekst;
  }
}

TEST_F(Macros, AddMacroPadenAppendsToWhatIsThere) {
  std::vector<std::string> paden = {"eerder"};
  Stamboom::AddMacroPaden("$X\\a\" $X\\b\"", "$X", "/m", paden);
  EXPECT_EQ(paden, (std::vector<std::string>{"eerder", "/m//a", "/m//b"}));
  Stamboom::AddMacroPaden("", "$X", "/m", paden);
  EXPECT_EQ(paden.size(), 3u);
}

}  // namespace
