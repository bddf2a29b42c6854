/*
 * Tests how a translation table is read from a language file and a user file and then used in both
 * directions. Load takes paths and LoadTekst takes file contents; both return whether a table is
 * now in use, while GetTaal and FoutMelding report the language number and the faulty line.
 * Lookups that find nothing return the text they were given. Two guard classes put DebugModus and
 * the installed user interface back, because both are global, and the test on the global Vertaler
 * clears it afterwards.
 */
#include "app/translate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/vraag.h"

namespace {

const std::string kData = TEST_DATA_DIR;

// Sets DebugModus for the length of a scope and restores the earlier value, also when a failed
// ASSERT leaves the test early. The mode matters to the loader: with it on, a line with six quotes
// is refused.
class DebugAan {
 public:
  explicit DebugAan(bool aan) : oud_(DebugModus) { DebugModus = aan; }
  ~DebugAan() { DebugModus = oud_; }

 private:
  bool oud_;
};

// Swaps in a fake dialog handler and remembers what was installed before. The destructor body runs
// before the members are destroyed, so the earlier interface is back before handler ceases to
// exist.
class MetNepVragen {
 public:
  MetNepVragen() : oud_(InstalledUserInterface()) { SetUserInterface(&handler); }
  ~MetNepVragen() { SetUserInterface(oud_); }
  NepVraagHandler handler;

 private:
  UserInterface* oud_;
};

}  // namespace

TEST(Translate, LanguageAndUserFileFromDisk) {
  Translate t;
  ASSERT_TRUE(t.Load(kData + "/english.atr", kData + "/english.utr"));
  EXPECT_TRUE(t.Actief());
  EXPECT_EQ(t.GetTaal(), 2);
  struct Geval {
    std::string dutch;
    std::string english;
  };
  // Texts are single-byte, so \xEB is one character. A key that is not found comes back unchanged
  // in both directions, which is why Onbekend maps to itself.
  for (const Geval& g : std::vector<Geval>{
           {"Bestand", "File"},
           {"Kopi\xEBren", "Copy"},
           {"naam", "name"},          // case-sensitive keys
           {"Naam", "Full name"},     // the user's own pair wins
           {"Geboorte", "Birth"},     // last line of the user file, no CR LF
           {"Onbekend", "Onbekend"},  // not in the table
           {"", ""},
       }) {
    EXPECT_EQ(t.Tekst(g.dutch), g.english) << g.dutch;
    if (!g.dutch.empty()) {
      EXPECT_EQ(t.ReverseTekst(g.english), g.dutch) << g.english;
    }
  }
  // The user's pair replaces the answer for Naam, but the language file's Name still leads back to
  // Naam.
  EXPECT_EQ(t.ReverseTekst("Name"), "Naam");

  // One file alone is enough; none is no table.
  ASSERT_TRUE(t.Load(kData + "/english.atr", kData + "/ontbreekt.utr"));
  EXPECT_EQ(t.Tekst("Naam"), "Name");
  EXPECT_FALSE(t.Load(kData + "/ontbreekt.atr", ""));
  EXPECT_FALSE(t.Actief());
  EXPECT_EQ(t.Tekst("Naam"), "Naam");
  // A load that finds neither file keeps the earlier number 2, whereas the user file loaded alone
  // below sets it to 0.
  EXPECT_EQ(t.GetTaal(), 2);
  ASSERT_TRUE(t.Load("", kData + "/english.utr"));
  EXPECT_EQ(t.Tekst("Bestand"), "Bestand");
  EXPECT_EQ(t.Tekst("Geboorte"), "Birth");
  EXPECT_EQ(t.GetTaal(), 0);
}

TEST(Translate, LoadCases) {
  struct Geval {
    std::string naam;
    std::string taal;
    std::string gebruiker;
    bool ok;
    int32_t taalnummer;
    std::vector<std::pair<std::string, std::string>> paren;
  };
  const std::vector<Geval> gevallen = {
      {"header only", "_LANG(5)\r\n", "", false, 5, {}},
      {"header with blanks", "_LANG( 4 )\r\n\r\n\"a\" \"b\"\r\n", "", true, 4, {{"a", "b"}}},
      {"any closing character", "_LANG(9]\"a\" \"b\"\r\n", "", true, 9, {{"a", "b"}}},
      {"header only at the start", "\r\n_LANG(5)\r\n\"a\" \"b\"\r\n", "", true, 0, {{"a", "b"}}},
      {"pairs without any CR LF", "\"a\" \"b\"", "", false, 0, {}},
      {"no pair", "alleen commentaar\r\n", "", false, 0, {}},
      {"separators and trailing text",
       "x\"a\"=>\"b\" ; rest\r\n\"c\"\"d\"\r\n",
       "",
       true,
       0,
       {{"a", "b"}, {"c", "d"}}},
      {"empty translation", "\"vol\" \"\"\r\n", "", true, 0, {{"vol", ""}}},
      {"bytes above 127 unchanged",
       "\"\x93\xE9\" \"\x94\xFF\"\r\n",
       "",
       true,
       0,
       {{"\x93\xE9", "\x94\xFF"}}},
      // The language file's last line lacks its CR LF: the user file's first
      // pair must still be read.
      {"language file without final CR LF",
       "\"a\" \"b\"",
       "\"c\" \"d\"\r\n\"e\" \"f\"\r\n",
       true,
       0,
       {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"user file alone", "", "_LANG(2)\r\n\"a\" \"b\"\r\n", true, 2, {{"a", "b"}}},
      {"missing fourth quote", "\"a\" \"b\"\r\n\"c\" \"d\r\n", "", false, 0, {}},
  };
  for (const Geval& g : gevallen) {
    Translate t;
    EXPECT_EQ(t.LoadTekst(g.taal, g.gebruiker, "x.atr"), g.ok) << g.naam;
    EXPECT_EQ(t.Actief(), g.ok) << g.naam;
    EXPECT_EQ(t.GetTaal(), g.taalnummer) << g.naam;
    // The exact count shows that a failed load leaves no pairs behind and that a good one adds no
    // extras.
    EXPECT_EQ(t.Aantal(), static_cast<int32_t>(g.paren.size())) << g.naam;
    for (const auto& [bron, vertaling] : g.paren) {
      EXPECT_EQ(t.Tekst(bron), vertaling) << g.naam;
      // An empty translation leaves no text to look back from.
      if (!vertaling.empty()) {
        EXPECT_EQ(t.ReverseTekst(vertaling), bron) << g.naam;
      }
    }
  }
}

TEST(Translate, FailedLoadLeavesNoTable) {
  Translate t;
  ASSERT_TRUE(t.LoadTekst("_LANG(2)\r\n\"Naam\" \"Name\"\r\n", "", "x.atr"));
  // The header comes before the faulty line, so the number becomes 4, while the table of the first
  // load is already gone and texts come back untranslated.
  EXPECT_FALSE(t.LoadTekst("_LANG(4)\r\n\"Naam\" \"Nom\r\n", "", "x.atr"));
  EXPECT_FALSE(t.Actief());
  EXPECT_EQ(t.GetTaal(), 4);
  EXPECT_EQ(t.Tekst("Naam"), "Naam");
  EXPECT_EQ(t.ReverseTekst("Name"), "Name");
  // Clear empties the table but leaves the language number alone.
  t.Clear();
  EXPECT_EQ(t.GetTaal(), 4);
}

TEST(Translate, SameSourceTwiceGivesOneAnswer) {
  Translate t;
  ASSERT_TRUE(
      t.LoadTekst("\"Naam\" \"Name\"\r\n\"Naam\" \"Title\"\r\n", "\"Naam\" \"Mine\"\r\n", "x.atr"));
  // The user's pair goes before both language pairs. Without it the first pair in the language
  // file counts, so Name and not Title.
  EXPECT_EQ(t.Tekst("Naam"), "Mine");
  ASSERT_TRUE(t.LoadTekst("\"Naam\" \"Name\"\r\n\"Naam\" \"Title\"\r\n", "", "x.atr"));
  EXPECT_EQ(t.Tekst("Naam"), "Name");
}

TEST(Translate, MalformedLineFailsTheLoadAndIsLeftToTheCaller) {
  // Six quotes on line 2: accepted outside diagnostics mode, which looks
  // at the first four only.
  const std::string text = "\"a\" \"b\"\r\n\"c\" \"d\" \"e\"\r\n\"f\" \"g\"\r\n";
  MetNepVragen vragen;
  {
    DebugAan debug(false);
    Translate t;
    EXPECT_TRUE(t.LoadTekst(text, "", "english.atr"));
    EXPECT_EQ(t.Tekst("c"), "d");
    EXPECT_EQ(t.FoutMelding(), "");
    // A line with a single quote mark fails even with diagnostics mode off. The message counts
    // lines from 1.
    EXPECT_FALSE(t.LoadTekst("\"a\" \"b\"\r\n\"c\r\n", "", "english.atr"));
    EXPECT_EQ(t.FoutMelding(), "Fout in vertaaltabel english.atr (regel 2)");
  }
  {
    DebugAan debug(true);
    Translate t;
    EXPECT_FALSE(t.LoadTekst(text, "", "english.atr"));
    EXPECT_FALSE(t.Actief());
    EXPECT_EQ(t.FoutMelding(), "Fout in vertaaltabel english.atr (regel 2)");
    // A fault in the user file still names the language file.
    EXPECT_FALSE(t.LoadTekst("\"a\" \"b\"\r\n", "\"c\" \"d\"\r\n\"e\"\r\n", "english.atr"));
    EXPECT_EQ(t.FoutMelding(), "Fout in vertaaltabel english.atr (regel 3)");
    EXPECT_TRUE(t.LoadTekst(text.substr(0, 9), "", "english.atr"));
    EXPECT_EQ(t.FoutMelding(), "");
  }
  // The loader shows nothing itself.
  EXPECT_TRUE(vragen.handler.gevraagd.empty());
}

TEST(Translate, GlobalTableServesTranslateTekst) {
  // Relies on the global table being empty when the test starts.
  EXPECT_EQ(TranslateTekst("Bestand"), "Bestand");
  ASSERT_TRUE(Vertaler.Load(kData + "/english.atr", ""));
  EXPECT_EQ(TranslateTekst("Bestand"), "File");
  EXPECT_EQ(ReverseTekst("File"), "Bestand");
  Vertaler.Clear();
  EXPECT_EQ(TranslateTekst("Bestand"), "Bestand");
  EXPECT_EQ(ReverseTekst("File"), "File");
}

TEST(Translate, ShippedLanguageFilesAreWellFormed) {
  const std::string folder =
      std::string(HELMROD_SOURCE_DIR) + "/data/Helmrod sjablonen/Language Helmrod";
  // Counts the files tried, so a folder without language files fails instead of passing with
  // nothing checked.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".atr" && ext != ".utr") continue;
    ++files;
    MetNepVragen vragen;
    DebugAan debug(true);
    Translate t;
    // A .utr file is passed as the language file too, so it must hold a valid pair and a nonzero
    // language number on its own. Diagnostics mode is on to catch lines with surplus quotes.
    EXPECT_TRUE(t.Load(entry.path().string(), "")) << entry.path();
    EXPECT_TRUE(vragen.handler.gevraagd.empty()) << entry.path();
    EXPECT_NE(t.GetTaal(), 0) << entry.path();
  }
  EXPECT_GT(files, 0);
}
