// Random and mutated templates and libraries, run headless with a token
// budget: no crash, no hang, and nothing written outside the run's folder.
// Meant to run under AddressSanitizer as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "sjabloon_proef.h"

namespace {

using sjabloon_proef::Proef;

// Pieces that make templates interesting: tags, brackets, tests, lists,
// comments, library uses, odd bytes.
const char* const kStukken[] = {
    "_NAME",
    "_SURN",
    "_BEGI",
    "_ELSE",
    "_END",
    "?",
    "|",
    "[&",
    "&]",
    "[:",
    ":]",
    "[?",
    "?]",
    "(",
    ")",
    ",",
    "\"",
    "._UPPE",
    "._SUBS(-2,3)",
    "._FILL(9,\"x\")",
    "._ROMA",
    ":.",
    "\n",
    "\r\n",
    " ",
    "_CHILBEGI",
    "_CHILEND",
    "_FUNCBEGI(\"F\")",
    "_FUNCEND",
    "F",
    "_USES(lib)",
    "_USES(\"../x\")",
    "_ON",
    "_OFF",
    "_BIRTDATE(\"DDDD MMMM YYYY\")",
    "_SEX(\"a;b\\;c\")",
    "_BRK",
    "_SETEXP",
    "\xFF",
    "\xE9",
    "<NT>",
    "&",
    "123",
    "-",
    "_METAPATH",
    "_SJABFOR",
    "_SJABEFOR",
    "[",
    "_LEVL",
    "_DESCNUM._ASCEFATH",
};

// Small working templates as a start for mutation. Damage to a valid text gets further into the
// engine than loose pieces do, because most of its structure still holds.
const char* const kCorpus[] = {
    "_NAME?_BEGI\nja\n_ELSE\nnee\n_END\n", "<[&Naam: _NAME, _SURN&]> [_SURN|_NAME]",
    "_SEX(\"n;m;v\",2,3,4,5,6,7)",         "_FUNCBEGI(\"Kop\")\nKOP\n_FUNCEND\nDit is Kop.\n",
    "_USES(lib)\n_BIRTDATE([:_SURN:])",
};

// Joins the given number of pieces, drawn with equal chance. The text depends on the state of rng
// alone, so the order of the calls is part of what makes a round repeatable.
std::string Willekeurig(std::mt19937& rng, size_t stukken) {
  std::string t;
  // Both bounds can be drawn, hence the - 1.
  std::uniform_int_distribution<size_t> kies(0, std::size(kStukken) - 1);
  for (size_t i = 0; i < stukken; ++i) t += kStukken[kies(rng)];
  return t;
}

// Makes four edits in a row, each at a place drawn anew from the text as it then is: a byte
// removed, a random byte added, two pieces added, or the tail doubled.
std::string Muteer(std::mt19937& rng, std::string t) {
  std::uniform_int_distribution<int> soort(0, 3);
  for (int n = 0; n < 4; ++n) {
    // An empty text has no last position and size() - 1 would wrap around, so the place is then 0,
    // where an insert still works.
    const size_t plek = t.empty() ? 0 : std::uniform_int_distribution<size_t>(0, t.size() - 1)(rng);
    switch (soort(rng)) {
      case 0:
        if (!t.empty()) t.erase(plek, 1);
        break;
      case 1:
        t.insert(plek, 1, static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng)));
        break;
      case 2:
        t.insert(plek, Willekeurig(rng, 2));
        break;
      default:
        // Repeats the text from plek on: "abcd" at place 2 becomes "abcdcd". At place 0 the whole
        // text doubles, so one edit can at most double the length.
        if (!t.empty()) t = t.substr(0, plek) + t.substr(plek) + t.substr(plek);
        break;
    }
  }
  return t;
}

// Every path under root, relative to the scratch folder.
std::vector<std::string> Inhoud(const std::filesystem::path& map) {
  std::vector<std::string> paden;
  for (auto& e : std::filesystem::recursive_directory_iterator(map))
    paden.push_back(std::filesystem::relative(e.path(), map).generic_string());
  // A directory is read in no fixed order, and the binary search in the test needs sorted paths.
  std::sort(paden.begin(), paden.end());
  return paden;
}

TEST(SjabloonFuzz, RandomAndMutatedTemplatesNeverCrashHangOrWriteElsewhere) {
  // The fixed seed gives the same templates at each run with the same standard library; a failure
  // prints its template as well.
  std::mt19937 rng(46);
  for (int ronde = 0; ronde < 300; ++ronde) {
    Proef proef;
    // Random pieces may take very long to run; the budget ends such a run.
    proef.res.max_tokens = 20000;
    // The library stands beside the template, where _USES(lib) looks for it, and is damaged too.
    proef.Bibliotheek("sjablonen/lib.hsjl", Muteer(rng, Willekeurig(rng, 20)));
    std::string sjabloon =
        ronde % 2 ? Willekeurig(rng, 60)
                  : Muteer(rng, kCorpus[static_cast<size_t>(ronde / 2) % std::size(kCorpus)]);
    // Taken after the library is written but before the run writes the template, so proef.hsj
    // counts as new below.
    const auto voor = Inhoud(proef.map.Path());
    const HarnasUitkomst u = proef.Draai(sjabloon, [](Sjab& s) {
      s.ZetVasteWaarde(Tag("_NAME"), sjabloon_proef::Tekst("Jan"));
      s.ZetVasteWaarde(Tag("_SURN"), sjabloon_proef::Tekst(""));
      // Twenty digits: too large for a signed 64-bit number, for the functions that turn text into
      // a number.
      s.ZetVasteWaarde(Tag("_DESCNUM"), sjabloon_proef::Tekst("12345678901234567890"));
    });
    // Only the run's numbered folder may be new.
    std::vector<std::string> nieuw;
    for (const std::string& p : Inhoud(proef.map.Path()))
      if (!std::binary_search(voor.begin(), voor.end(), p)) nieuw.push_back(p);
    // The 7 is the fixed folder number that Proef hands out.
    for (const std::string& p : nieuw)
      EXPECT_TRUE(p == "uit" || p == "uit/7" || p == "sjablonen/proef.hsj") << p << "\n"
                                                                            << sjabloon;
    EXPECT_LT(u.log.size(), 50u * 1024 * 1024) << sjabloon;
  }
}

}  // namespace
