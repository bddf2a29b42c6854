/*
 * Feeds hand-made report rows and wizard settings to the check functions and compares the HTML,
 * row numbers, page numbers and option bits that come back. The two person ids in a row decide how
 * many leading text lines count as persons in cells, clicks and the check list. The wizard steps
 * build on each other, so their order matters.
 */
#include "checks/controle_weergave.h"

#include <gtest/gtest.h>

#include "checks/controle_wizard.h"

namespace {

// Escaping works on the raw text, so an &amp; already there turns into &amp;amp;. The closing \r\n
// of the first case adds no third line, and empty text counts 0 lines.
TEST(ControleWeergave, CellsEscapeEveryLineAndBoldThePersonLines) {
  struct Geval {
    CONTROLE_REGEL regel;
    const char* html;
    int regels;
  } gevallen[] = {
      {{1, 0, 0, "Jan <b>&amp; Co\r\nGeslacht niet bekend\r\n"},
       "<b>Jan &lt;b&gt;&amp;amp; Co</b><br />Geslacht niet bekend",
       2},
      {{1, 2, 0, "A\r\nB\r\nPersonen mogelijk gelijk."},
       "<b>A</b><br /><b>B</b><br />Personen mogelijk gelijk.",
       3},
      {{1, 0, 0, "A\r\nx\r\ny\r\nz"}, "<b>A</b><br />x<br />y<br />z", 4},
      {{0, 0, 0, ""}, "", 0},
  };
  for (const Geval& g : gevallen) {
    const ControleCel cel = ControleCelTekst(g.regel);
    EXPECT_EQ(cel.html, g.html) << g.regel.tekst;
    EXPECT_EQ(cel.regels, g.regels) << g.regel.tekst;
  }
}

TEST(ControleWeergave, TheSecondLineBandPicksPersonTwoOnlyWhenThereIsOne) {
  CONTROLE_REGEL twee{5, 6, 0, "A\r\nB\r\nC"};
  CONTROLE_REGEL een{7, 0, 0, "A\r\nB\r\nC"};
  EXPECT_EQ(ControleGekozenPersoon(twee, 20, 18), 6u);
  EXPECT_EQ(twee.regel, 1);
  EXPECT_EQ(ControleGekozenPersoon(twee, 40, 18), 5u);
  EXPECT_EQ(twee.regel, 0);
  EXPECT_EQ(ControleGekozenPersoon(twee, 3, 18), 5u);
  EXPECT_EQ(ControleGekozenPersoon(een, 20, 18), 7u);
}

TEST(ControleWeergave, TheCheckListHoldsTheSelectedRowsEscapedWithNumberOnlyLinks) {
  const std::vector<CONTROLE_REGEL> regels = {
      {1, 0, 0, "x\r\neen"}, {2, 3, 0, "x\r\ny\r\ntwee <i>"}, {4, 0, 0, "x\r\ndrie"}};
  // Zero or one selected row means the whole list. From two on only the selection counts, and 7
  // drops out because there are just 3 rows.
  EXPECT_EQ(ControleLijstRijen(3, {}), (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(ControleLijstRijen(3, {2}), (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(ControleLijstRijen(3, {1, 2, 7}), (std::vector<size_t>{1, 2}));
  // The names from this callback replace the leading person lines, x and y in the second row, and
  // are escaped with their quotes.
  const std::string html = ControleLijstHtml(regels, {1, 2}, [](uint32_t id) {
    return id == 3 ? std::string("Bob \"<b>&\"") : "P" + std::to_string(id);
  });
  EXPECT_EQ(html,
            "<a href=\"[JUMP]2\"><b>P2</b></a><br>"
            "<a href=\"[JUMP]3\"><b>Bob &quot;&lt;b&gt;&amp;&quot;</b></a><br>"
            "twee &lt;i&gt;<br /><br />"
            "<a href=\"[JUMP]4\"><b>P4</b></a><br>drie<br /><br />");
}

TEST(ControleWizardRegels, EnablingPagesAndTheOptionsTheBoxesStandFor) {
  ControleWizard w;
  ControleOpties uit;
  uit.leeftijdsgrens = 80;
  w.SetOpties(uit);
  // Only "Fouten in database" stays ticked: something is chosen.
  EXPECT_TRUE(w.IetsGekozen());
  EXPECT_TRUE(w.VolgendeAan());
  w.vakken.inconsistentie = false;
  EXPECT_FALSE(w.IetsGekozen());
  EXPECT_FALSE(w.Volgende());
  // The date switch alone chooses nothing; with one date box it does.
  w.vakken.data = true;
  EXPECT_FALSE(w.IetsGekozen());
  w.vakken.partner = true;
  EXPECT_TRUE(w.IetsGekozen());

  ControleOpties o;
  // Starting full and ending at 0 shows that unticked boxes clear their bits instead of leaving
  // them as they were.
  o.controles1 = 0xFF;  // every bit the boxes do not cover keeps its value
  o.acties = 0x8;
  w.vakken.data = false;
  w.vakken.inconsistentie = true;
  w.GetOpties(o);
  // The partner box is ticked but the date switch is not.
  EXPECT_EQ(o.controles1, 0);
  EXPECT_EQ(o.controles2, ControleOpties::kInconsistentie);
  EXPECT_EQ(o.acties, 0x8u);
  EXPECT_EQ(o.leeftijdsgrens, 80);

  // Without "Leeftijd" the run page follows the first; with it, "Actie".
  ASSERT_TRUE(w.Volgende());
  EXPECT_EQ(w.Getoond(), 2);
  EXPECT_TRUE(w.OkIsOK());
  EXPECT_FALSE(w.VolgendeAan());
  ControleWizard m;
  m.SetOpties(uit);
  m.vakken.leeftijd = true;
  m.LeeftijdGewijzigd();
  ASSERT_TRUE(m.Volgende());
  EXPECT_EQ(m.Getoond(), 1);
  m.Vorige();
  EXPECT_EQ(m.Getoond(), 0);
  EXPECT_FALSE(m.VorigeAan());
  ASSERT_TRUE(m.Volgende());
  // An age that is no whole number keeps the user on the page.
  for (const char* tekst : {"abc", "12a", "", "99999999999", "1.5"}) {
    // 99999999999 is a whole number but does not fit an int, so it is refused like the others.
    m.vakken.leeftijdTekst = tekst;
    std::string fout;
    EXPECT_FALSE(m.Volgende(&fout)) << tekst;
    EXPECT_EQ(m.Getoond(), 1) << tekst;
    EXPECT_FALSE(fout.empty());
  }
  m.vakken.leeftijdTekst = " 90 ";
  ASSERT_TRUE(m.Volgende());
  EXPECT_EQ(m.Getoond(), 2);
  m.GetOpties(o);
  EXPECT_EQ(o.leeftijdsgrens, 90);
}

TEST(ControleWizardRegels, TheQuestionNamesTheFirstAgeThatIsMarked) {
  // The check reports ages above the limit: 81 is the first one marked.
  EXPECT_EQ(ControleMarkeerVraag(80),
            "Hierdoor worden alle personen van 81 jaar en ouder automatisch gemarkeerd als "
            "overleden. Wilt u dit?");
  // 2147483647 is the largest int; one more yields no value instead of wrapping around.
  EXPECT_EQ(ControleLeesGetal("-5"), -5);
  EXPECT_EQ(ControleLeesGetal("2147483647"), 2147483647);
  EXPECT_EQ(ControleLeesGetal("2147483648"), std::nullopt);
}

}  // namespace
