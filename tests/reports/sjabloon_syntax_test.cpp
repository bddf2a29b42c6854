// The syntax check: its messages with their files and lines, and the
// template libraries that _USES merges, where they are looked for, and
// what a hostile name or a library cycle can no longer do.
#include <gtest/gtest.h>

#include <string>

#include "sjabloon_proef.h"

namespace {

using sjabloon_proef::Proef;

// The closing line of a log whose check found errors. The cases put it after their own message, so
// a comparison of the whole log also shows that no output was written.
const char* const kAfgebroken = "Afgebroken wegens fouten in het sjabloon\n";

TEST(SjabloonSyntax, GoldenMessages) {
  const struct {
    const char* naam;
    const char* sjabloon;
    std::string log;
    // Errors only. The message about text after 0xFF is a warning: it leaves this at 0 and the
    // output "A\n" still follows it.
    int fouten;
  } kGevallen[] = {
      {"double else", "_BEGI a\n_ELSE b\n_ELSE c\n_END\n",
       std::string("Verwacht een _END maar er kwam een _ELSE op regel 3 van proef.hsj\n") +
           kAfgebroken,
       1},
      {"loop left open", "x\n_CHILBEGI\ny\n",
       std::string("Verwacht een _CHILEND maar er kwam een  op regel 4 van proef.hsj\n") +
           kAfgebroken,
       1},
      {"template loop closed by another end", "_SJABFOR x _END",
       std::string("Verwacht een _SJABEFOR maar er kwam een _END op regel 1 van proef.hsj\n") +
           kAfgebroken,
       1},
      {"end tag at the top level ends the check", "a _END b _BEGI", "a ", 0},
      {"_USES inside a loop", "_CHILBEGI\n_USES(x)\n_CHILEND",
       std::string("_USES aangeroepen binnen een loop, op regel 2 van proef.hsj\n") + kAfgebroken,
       1},
      {"_USES inside _BEGI", "_BEGI _USES(x) _END", "  ", 0},
      {"no _BEGI after a test", "_NAME?x",
       std::string("Geen _BEGIN achter een test, op regel 1 van proef.hsj\n") + kAfgebroken, 1},
      {"? after a closed bracket", "[&_NAME&]?x",
       std::string("Geen _BEGIN achter een test, op regel 1 van proef.hsj\n") + kAfgebroken, 1},
      {"?] is no test", "[?_NAME?]", "", 0},
      {"missing parameter list", "a\n_SETEXP b",
       std::string("Verplichte optie tussen () niet gevonden, op regel 2 van proef.hsj\n") +
           kAfgebroken,
       1},
      {"0xFF with text after it", "A\n\xFF B",
       "Het sjabloon eindigt bij het teken 0xFF; de tekst erna wordt niet gelezen, op regel 2 van "
       "proef.hsj\nA\n",
       0},
      {"0xFF at the very end", "A\xFF", "A", 0},
  };
  for (const auto& g : kGevallen) {
    Proef proef;
    proef.res.uitvoer_type = "TXT";
    const HarnasUitkomst u = proef.Draai(
        g.sjabloon, [](Sjab& s) { s.ZetVasteWaarde(Tag("_NAME"), sjabloon_proef::Tekst("")); });
    EXPECT_EQ(u.log, g.log) << g.naam;
    EXPECT_EQ(u.fouten, g.fouten) << g.naam;
  }
}

TEST(SjabloonSyntax, AMessageInALibraryNamesThatLibraryAndItsLine) {
  Proef proef;
  proef.Bibliotheek("sjablonen/een.hsjl", "x\n");
  proef.Bibliotheek("sjablonen/twee.hsjl", "a\nb\n_NAME?x _NAME\n");
  const HarnasUitkomst u = proef.Draai("_USES(een)\n_USES(twee)");
  EXPECT_EQ(u.log,
            std::string("Geen _BEGIN achter een test, op regel 3 van twee.hsjl\n") + kAfgebroken);
  // One digit for each _USES, also when the check fails afterwards; 1 means found in the template
  // folder.
  EXPECT_EQ(u.bibliotheken, "11");
}

// The digits name the place: 1 the template folder, 3 the package library, 2 the user library, 4
// the program's own, 0 nowhere. Wherever two places hold the same name, the file of the losing one
// is present too, so a changed search order shows up as another digit and another text.
TEST(SjabloonSyntax, LibrariesAreFoundInTheirOrder) {
  const struct {
    const char* naam;
    std::vector<std::string> bestanden;  // each holds its own name
    bool zonder_gebruiker;
    // The _USES writes its digit where it stands, and the text of the library follows after the
    // whole template. A 0 writes nothing.
    const char* log;
    const char* cijfers;
  } kGevallen[] = {
      {".hsjl before .cfg",
       {"sjablonen/b.hsjl", "sjablonen/b.cfg"},
       false,
       "1\nsjablonen/b.hsjl",
       "1"},
      {".cfg in the template folder",
       {"sjablonen/b.cfg", "lib User/b.hsjl"},
       false,
       "1\nsjablonen/b.cfg",
       "1"},
      {"package library",
       {"pakket/Lib/b.hsjl", "lib User/b.hsjl"},
       false,
       "3\npakket/Lib/b.hsjl",
       "3"},
      {"user library", {"lib User/b.hsjl", "lib Helmrod/b.hsjl"}, false, "2\nlib User/b.hsjl", "2"},
      {"user library left out",
       {"lib User/b.hsjl", "lib Helmrod/b.hsjl"},
       true,
       "4\nlib Helmrod/b.hsjl",
       "4"},
      {"not found", {}, false, "", "0"},
  };
  for (const auto& g : kGevallen) {
    Proef proef;
    proef.res.uitvoer_type = "TXT";
    proef.res.pakket_lib_map = proef.map.File("pakket/Lib");
    proef.res.zonder_gebruiker_lib = g.zonder_gebruiker;
    // Each file holds its own path, so the log tells which one was merged. The blank in front is
    // indentation and does not reach the log.
    for (const std::string& b : g.bestanden) proef.Bibliotheek(b, " " + b);
    const HarnasUitkomst u = proef.Draai("_USES(\"b\")");
    EXPECT_EQ(u.log, g.log) << g.naam;
    EXPECT_EQ(u.bibliotheken, g.cijfers) << g.naam;
  }
}

// Files are placed where "../geheim" and "sub/b" would lead from the template folder. If such a
// path were followed, GEHEIM would appear in the log and the exact comparison would fail.
TEST(SjabloonSyntax, ALibraryNameMustBeAPlainFileName) {
  for (const char* naam : {"../geheim", "/etc/passwd", "sub/b", "sub\\b", "..", "c:b"}) {
    Proef proef;
    proef.res.uitvoer_type = "TXT";
    proef.Bibliotheek("geheim.hsjl", "GEHEIM");
    proef.Bibliotheek("sjablonen/sub/b.hsjl", "GEHEIM");
    const HarnasUitkomst u = proef.Draai(std::string("_USES(\"") + naam + "\")");
    EXPECT_EQ(u.log, std::string("Ongeldige naam van een sjabloonbibliotheek: ") + naam +
                         ", op regel 1 van proef.hsj\n" + kAfgebroken)
        << naam;
    EXPECT_EQ(u.bibliotheken, "0") << naam;
  }
}

// A second _USES of a library still writes and records its digit but adds no text. With a and b
// using each other, the template merges a, a merges b, and the _USES(a) in b adds nothing: digits
// "111", texts T, A and B once each.
TEST(SjabloonSyntax, EachLibraryIsMergedOncePerRun) {
  const struct {
    const char* naam;
    std::vector<std::pair<std::string, std::string>> bibliotheken;
    const char* sjabloon;
    // In the skipped block the check has merged the library although the run never reaches the
    // _USES. So L is written and the digit is recorded, but no 1 appears in the log.
    const char* log;
    const char* cijfers;
  } kGevallen[] = {
      {"a library that uses itself",
       {{"zelf.hsjl", "_USES(zelf)Z\n"}},
       "_USES(zelf)T\n",
       "1T\n1Z\n",
       "11"},
      {"two libraries that use each other",
       {{"a.hsjl", "_USES(b)A\n"}, {"b.hsjl", "_USES(a)B\n"}},
       "_USES(a)T\n",
       "1T\n1A\n1B\n",
       "111"},
      {"a _USES in a skipped block",
       {{"l.hsjl", "L\n"}},
       "_NAME?_BEGI\n_USES(l)\n_END\nT\n",
       "T\nL\n",
       "1"},
      {"the same library twice", {{"l.hsjl", "L\n"}}, "_USES(l)_USES(l)T\n", "11T\nL\n", "11"},
  };
  for (const auto& g : kGevallen) {
    Proef proef;
    proef.res.uitvoer_type = "TXT";
    for (const auto& [naam, inhoud] : g.bibliotheken)
      proef.Bibliotheek("sjablonen/" + naam, inhoud);
    const HarnasUitkomst u = proef.Draai(
        g.sjabloon, [](Sjab& s) { s.ZetVasteWaarde(Tag("_NAME"), sjabloon_proef::Tekst("")); });
    EXPECT_EQ(u.log, g.log) << g.naam;
    EXPECT_EQ(u.bibliotheken, g.cijfers) << g.naam;
  }
}

// The text of f comes after the template, yet Kop can be called before it, because the check has
// defined the function by then. The log is the 1 of _USES, the body "kop\n", the blank, nothing
// for _LEVL at the top level, and the line end.
TEST(SjabloonSyntax, FunctionsOfALibraryAreDefinedWhenTheCheckReachesThem) {
  Proef proef;
  proef.res.uitvoer_type = "TXT";
  proef.Bibliotheek("sjablonen/f.hsjl", "_FUNCBEGI(Kop)\nkop\n_FUNCEND\n");
  const HarnasUitkomst u = proef.Draai("_USES(f)\nKop _LEVL\n");
  EXPECT_EQ(u.log, "1\nkop\n \n");
  EXPECT_EQ(u.fouten, 0);
}

}  // namespace
