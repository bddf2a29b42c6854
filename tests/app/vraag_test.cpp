/*
 * Tests the functions that put a yes/no question to an installed dialog and can remember the
 * answer in a registry. For a numbered question the value stored under that number is looked at
 * first: 1 answers yes, another nonzero value no, and neither shows a dialog. Otherwise the dialog
 * is asked, and the answer is stored if the user ticked the box for it. Dialog and registry are
 * installed globally by the fixture, and ToonAlleDialogen removes the stored answers so that the
 * questions appear again.
 */
#include "app/vraag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/registry.h"
#include "app/translate.h"

namespace {

// Installs a fake dialog and an in-memory registry for one test.
class VraagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&dialoog);
    SetRegister(&reg);
  }
  // Both are withdrawn while dialoog and reg still exist, since the members are destroyed after
  // TearDown. The translation table is global too and would carry its texts into the next test.
  void TearDown() override {
    SetUserInterface(nullptr);
    SetRegister(nullptr);
    Vertaler.Clear();
  }
  // Reads the stored answer straight from the registry, past the functions under test. nullopt
  // means that no number is stored.
  std::optional<uint32_t> Opgeslagen(int number) {
    return reg.ReadDword(kDialogsKey, std::to_string(number));
  }

  NepVraagHandler dialoog;
  GeheugenRegister reg;
};

// First the button, with 1 for yes, 2 for no and 0 for closing without a choice, then whether the
// answer is to be remembered. A remembered answer is stored as the same 1 or 2.
constexpr VraagAntwoord kJa{1, false};
constexpr VraagAntwoord kNee{2, false};
constexpr VraagAntwoord kJaOnthouden{1, true};
constexpr VraagAntwoord kNeeOnthouden{2, true};
constexpr VraagAntwoord kGeslotenOnthouden{0, true};  // Escape or the close box

}  // namespace

TEST_F(VraagTest, NumberedQuestions) {
  // vooraf is in the registry before the call, achteraf after it. In the rows without a dialog the
  // fake holds the opposite answer, so using it by mistake would change the result. With kAltijdJa
  // or kAltijdNee and the box ticked, the fixed answer is returned and stored whatever the button:
  // {0, true} with kAltijdJa gives true and 1. A stored 7 counts as no, a stored 0 as nothing
  // remembered.
  struct Geval {
    std::string naam;
    std::optional<uint32_t> vooraf;
    int32_t modus;
    VraagAntwoord antwoord;
    bool getoond;
    bool resultaat;
    std::optional<uint32_t> achteraf;
  };
  const std::vector<Geval> gevallen = {
      {"nothing remembered, yes", std::nullopt, kOnthoudAntwoord, kJa, true, true, std::nullopt},
      {"nothing remembered, closed",
       std::nullopt,
       kOnthoudAntwoord,
       {0, false},
       true,
       false,
       std::nullopt},
      {"remember yes", std::nullopt, kOnthoudAntwoord, kJaOnthouden, true, true, 1u},
      {"remember no", std::nullopt, kOnthoudAntwoord, kNeeOnthouden, true, false, 2u},
      {"fixed yes wins over closing", std::nullopt, kAltijdJa, kGeslotenOnthouden, true, true, 1u},
      {"fixed no wins over yes", std::nullopt, kAltijdNee, kJaOnthouden, true, false, 2u},
      {"remembered yes", 1u, kOnthoudAntwoord, kNee, false, true, 1u},
      {"remembered no", 2u, kOnthoudAntwoord, kJa, false, false, 2u},
      {"remembered other value is no", 7u, kAltijdJa, kJa, false, false, 7u},
      {"remembered zero is asked", 0u, kOnthoudAntwoord, kJa, true, true, 0u},
  };
  for (const Geval& g : gevallen) {
    // Registry and question list carry over between rows and are emptied here. DeleteKey also
    // reports success when the key does not exist yet, as in the first row.
    EXPECT_TRUE(reg.DeleteKey(kDialogsKey));
    dialoog.gevraagd.clear();
    if (g.vooraf) {
      EXPECT_TRUE(reg.WriteDword(kDialogsKey, "12", *g.vooraf));
    }
    // Assigning, not appending, drops an answer that the previous row left unused.
    dialoog.antwoorden = {g.antwoord};
    EXPECT_EQ(ShowVraagDialoog(12, g.modus, "Bestand ontkoppelen?", "Vraag"), g.resultaat)
        << g.naam;
    EXPECT_EQ(dialoog.gevraagd.size(), g.getoond ? 1u : 0u) << g.naam;
    if (g.getoond && !dialoog.gevraagd.empty()) {
      EXPECT_EQ(dialoog.gevraagd[0].onthoud_modus, g.modus) << g.naam;
    }
    EXPECT_EQ(Opgeslagen(12), g.achteraf) << g.naam;
  }
}

TEST_F(VraagTest, RememberedAnswerSuppressesTheQuestionUntilReset) {
  // The fake hands out the queued answers first and standaard after that, so the first question
  // gets a remembered no and later ones a plain yes.
  dialoog.antwoorden = {kNeeOnthouden};
  dialoog.standaard = kJa;
  EXPECT_FALSE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
  EXPECT_FALSE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
  EXPECT_EQ(dialoog.gevraagd.size(), 1u);
  // Another number is asked as before.
  EXPECT_TRUE(ShowVraagOnthoud(8, "Tussenvoegsels converteren?"));
  EXPECT_EQ(dialoog.gevraagd.size(), 2u);

  EXPECT_TRUE(ToonAlleDialogen());
  EXPECT_TRUE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
  EXPECT_EQ(dialoog.gevraagd.size(), 3u);
  // The yes after the reset came without the wish to remember it, so nothing is stored again.
  EXPECT_EQ(Opgeslagen(2), std::nullopt);
}

TEST_F(VraagTest, RegistryValueOfAnotherTypeCountsAsNothing) {
  // The value is the text 1 and not a number, so it must not pass for a stored yes.
  EXPECT_TRUE(reg.WriteString(kDialogsKey, "3", "1"));
  dialoog.antwoorden = {kJa};
  EXPECT_TRUE(ShowVraagOnthoudAntwoord(3, kAltijdJa, "Feit verwijderen?"));
  EXPECT_EQ(dialoog.gevraagd.size(), 1u);
}

TEST_F(VraagTest, WithoutRegistryEveryQuestionIsAskedAndNothingKept) {
  // The wish to remember has nowhere to go now, so the same question comes up twice. The reset
  // still reports success.
  SetRegister(nullptr);
  dialoog.standaard = kJaOnthouden;
  EXPECT_TRUE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
  EXPECT_TRUE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
  EXPECT_EQ(dialoog.gevraagd.size(), 2u);
  EXPECT_TRUE(ToonAlleDialogen());
}

TEST_F(VraagTest, WhatEachFunctionAsksFor) {
  ASSERT_TRUE(
      Vertaler.LoadTekst("\"Klaar\" \"Done\"\r\n\"Doorgaan?\" \"Continue?\"\r\n", "", "x.atr"));
  EXPECT_TRUE(reg.WriteDword(kDialogsKey, "5", 1));
  // The default answer asks to be remembered, so a function that should store nothing is really
  // put to the test. It is also the same yes that is stored under 5, so the return value cannot
  // show that the question was asked; the count of recorded requests does.
  dialoog.standaard = kJaOnthouden;

  EXPECT_TRUE(ShowVraag("Doorgaan?"));
  EXPECT_TRUE(ShowVraagNee("Doorgaan?"));
  // The "Nee" form ignores its number: never read, never written.
  EXPECT_TRUE(ShowVraagDialoogNee(5, kOnthoudAntwoord, "Doorgaan?", "Vraag"));
  EXPECT_TRUE(ShowVraagDialoogNee(6, kOnthoudAntwoord, "Doorgaan?", "Vraag"));
  EXPECT_EQ(Opgeslagen(6), std::nullopt);
  // An unnumbered question is never remembered.
  EXPECT_TRUE(ShowVraagDialoog(0, kOnthoudAntwoord, "Doorgaan?", "Vraag"));
  ShowFout("Klaar");
  ShowInformatie("Klaar");

  struct Verwacht {
    VraagSoort soort;
    int32_t modus;
    bool focus_nee;
    std::string caption;
    std::string tekst;
  };
  // One row for each call above, in the same order. The table has no pair for Vraag, so the
  // caption stays Dutch while the text is translated.
  const std::vector<Verwacht> verwacht = {
      {VraagSoort::Vraag, kGeenOnthouden, false, "Vraag", "Continue?"},
      {VraagSoort::Vraag, kGeenOnthouden, true, "Vraag", "Continue?"},
      {VraagSoort::Vraag, kOnthoudAntwoord, true, "Vraag", "Continue?"},
      {VraagSoort::Vraag, kOnthoudAntwoord, true, "Vraag", "Continue?"},
      {VraagSoort::Vraag, kOnthoudAntwoord, false, "Vraag", "Continue?"},
      {VraagSoort::Fout, kGeenOnthouden, false, "Fout", "Done"},
      {VraagSoort::Informatie, kGeenOnthouden, false, "Informatie", "Done"},
  };
  // Has to stop the test on a mismatch, as the loop uses one index for both lists.
  ASSERT_EQ(dialoog.gevraagd.size(), verwacht.size());
  for (size_t i = 0; i < verwacht.size(); ++i) {
    const VraagVerzoek& v = dialoog.gevraagd[i];
    EXPECT_EQ(v.soort, verwacht[i].soort) << i;
    EXPECT_EQ(v.onthoud_modus, verwacht[i].modus) << i;
    EXPECT_EQ(v.focus_nee, verwacht[i].focus_nee) << i;
    EXPECT_EQ(v.caption, verwacht[i].caption) << i;
    EXPECT_EQ(v.tekst, verwacht[i].tekst) << i;
  }
}

TEST_F(VraagTest, WithoutDialogQuestionsAreAnsweredNo) {
  // With no dialog to ask, a question returns no and that no is not stored. ShowFout has nothing
  // to show and must simply return.
  SetUserInterface(nullptr);
  EXPECT_FALSE(ShowVraag("Doorgaan?"));
  EXPECT_FALSE(ShowVraagOnthoud(2, "Veiligheidskopie maken?"));
  ShowFout("Kan bestand niet openen: x");
  EXPECT_EQ(Opgeslagen(2), std::nullopt);
}

TEST(GeheugenRegister, KeysWithAndWithoutBackslashAreOneKey) {
  GeheugenRegister reg;
  // Backslashes at either end of a key name make no difference. DialogsX begins with the same
  // letters as Dialogs, so deleting has to match whole key parts and not a text prefix.
  ASSERT_TRUE(reg.WriteDword("\\Software\\Stichting Helmrod\\Helmrod\\Dialogs", "2", 1));
  EXPECT_EQ(reg.ReadDword("Software\\Stichting Helmrod\\Helmrod\\Dialogs\\", "2"), 1u);
  ASSERT_TRUE(reg.WriteString(kHelmrodKey, "Language", "english"));
  ASSERT_TRUE(reg.WriteDword("\\Software\\Stichting Helmrod\\Helmrod\\DialogsX", "2", 2));
  // Deleting a key takes its subkeys along, not its neighbours or parent.
  EXPECT_TRUE(reg.DeleteKey(kDialogsKey));
  EXPECT_EQ(reg.ReadDword(kDialogsKey, "2"), std::nullopt);
  EXPECT_EQ(reg.ReadString(kHelmrodKey, "Language"), "english");
  EXPECT_EQ(reg.ReadDword("\\Software\\Stichting Helmrod\\Helmrod\\DialogsX", "2"), 2u);
  EXPECT_EQ(reg.ReadDword(kHelmrodKey, "Language"), std::nullopt);
}
