// The cell texts of the life course, the relatives grid and the kinship
// lines, golden, with tree texts escaped.
#include "mainwin/verwanten_cellen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/datum.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// A cousin whose given name and surname would be markup if not escaped.
constexpr uint32_t kSpits = 19;

// Adds one person to the family whose names hold characters that mean something in HTML, so every
// cell that shows him also proves the escaping.
class VerwantenCellenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The configuration is a global that the tests change through Zekerheid; resetting it keeps
    // one test's setting out of the next.
    Configuratie = CONFIGURATIE_REC{};
    PERSOON_REC neef =
        f.Persoon(kSpits, "A&B <i>", "Spits&Co", kMan, Datum::Maak(1960, 1, 2).GetWaarde());
    // Born on 2 January 1960 and died on 3 January 2000, he reached 40; the relatives cell shows
    // this as "40, 1960-2000".
    neef.persoon.deathDate = Datum::Maak(2000, 1, 3).GetWaarde();
    neef.persoon.flagsB |= persoon_vlag::kBOverleden;
    f.VoegToe(neef);
    f.Index().Sort(true);
  }
  // Switches the certainty image in front of the cells on or off, for all three kinds of cell.
  void Zekerheid(bool aan) { Configuratie.Voorkeur.SetZekerheidZichtbaar(aan); }

  // The relatives set as the numbering leaves it for Pieter: his father (2,
  // of certainty 1) and a cousin (4.04, certainty 2, with a second line).
  objPersonen Set() {
    objPersonen set;
    // A copy: the lines are set on it and not on the tree's own record. The third value of a line
    // is the certainty, which the cells show as idx:1 for the father and idx:2 for the cousin.
    PERSOON_REC jan = f.Index().GetPersoon(Familie::kJan);
    jan.lijn1 = {2, 1, 1, 0, 2};
    set.Add(jan);
    PERSOON_REC neef = f.Index().GetPersoon(kSpits);
    neef.lijn1 = {4, 4, 2, 0, 2};
    neef.lijn2 = {5, 5, 2, 1, 2};
    set.Add(neef);
    return set;
  }

  Familie f;
};

// Both columns of one row, for any cell function that takes column and row in that order.
std::vector<std::string> Rij(const std::function<std::string(int, int)>& cel, int row) {
  return {cel(0, row), cel(1, row)};
}

TEST_F(VerwantenCellenTest, LifeCourseCells) {
  // Row 0 is the heading, so entry 0 of the list appears in row 1 and entry 1 in row 2.
  std::vector<Levensloop> lijst(2);
  lijst[0].persoon = kSpits;
  lijst[0].leeftijd = "7";
  lijst[0].tekst1 = "neef";
  lijst[0].tekst2 = "A&B <i>";
  lijst[0].tekst3 = "geboren";
  lijst[0].zekerheid = 2;
  lijst[1].persoon = Familie::kLisa;
  lijst[1].leeftijd = "<3>";
  lijst[1].tekst2 = "Lisa";
  lijst[1].tekst3 = "geboren";
  Stamboom* b = &f.Boom();
  const auto cel = [&](int c, int r) { return LevensloopCel(b, &lijst, c, r); };
  Zekerheid(true);
  EXPECT_EQ(Rij(cel, 0),
            (std::vector<std::string>{"<FONT>Leeftijd</FONT>", "<FONT>Persoon</FONT>"}));
  // The three texts are joined with blanks, after escaping: "neef", "A&B <i>" and "geboren" become
  // "neef A&amp;B &lt;i&gt; geboren". Certainty 2 picks the image idx:2.
  EXPECT_EQ(Rij(cel, 1),
            (std::vector<std::string>{"</FONT>7 </FONT>",
                                      "<IMG src=\"idx:2\">" +
                                          b->GetKleurFontTag(f.Index().GetPersoon(kSpits)) +
                                          "neef A&amp;B &lt;i&gt; geboren</FONT>"}));
  // An empty first text gives no leading blank; the age is escaped too.
  EXPECT_EQ(Rij(cel, 2),
            (std::vector<std::string>{"</FONT>&lt;3&gt; </FONT>",
                                      "<IMG src=\"idx:0\">" +
                                          b->GetKleurFontTag(f.Index().GetPersoon(Familie::kLisa)) +
                                          "Lisa geboren</FONT>"}));
  // The setting is read at each call, so the same list now gives cells without an image.
  Zekerheid(false);
  EXPECT_EQ(cel(1, 2).find("<IMG"), std::string::npos);
  // Beyond the list, and without a tree, nothing.
  EXPECT_EQ(Rij(cel, 3), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(LevensloopCel(nullptr, &lijst, 1, 1), "");
  EXPECT_EQ(LevensloopCel(b, nullptr, 1, 1), "");
}

TEST_F(VerwantenCellenTest, RelativesCells) {
  const objPersonen set = Set();
  Stamboom* b = &f.Boom();
  const auto cel = [&](int c, int r) { return VerwantenCel(b, set, c, r); };
  Zekerheid(true);
  EXPECT_EQ(Rij(cel, 0),
            (std::vector<std::string>{"<FONT>Primaire KinCode</FONT>", "<FONT>Persoon </FONT>"}));
  // The codes of both lines stand in the first column with two blanks between them. Without a
  // second line those blanks remain, as in "2  " for the father.
  EXPECT_EQ(
      Rij(cel, 2),
      (std::vector<std::string>{
          "<IMG src=\"idx:2\"><FONT>4.04  5.05</FONT>",
          "<FONT color=\"#000000\">neef A&amp;B &lt;i&gt; Spits&amp;Co, 40, 1960-2000</FONT>"}));
  EXPECT_EQ(Rij(cel, 1),
            (std::vector<std::string>{
                "<IMG src=\"idx:1\"><FONT>2  </FONT>",
                "<FONT color=\"#000000\">vader Jan Smit, 70, 1900-1970 (x1923, 3k) </FONT>"}));
  Zekerheid(false);
  EXPECT_EQ(cel(0, 1), "<FONT>2  </FONT>");
  // The set holds two people, so row 3 lies just past the end.
  EXPECT_EQ(Rij(cel, 3), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(VerwantenCel(b, objPersonen(), 1, 1), "");
}

TEST_F(VerwantenCellenTest, KinshipLineCellsRunFromTheAncestorInBoldDownToTheStartPerson) {
  Stamboom* b = &f.Boom();
  // 4 is the number of the ancestor. A father has twice the number of his child, so halving it
  // leads down the line: 4 the grandfather, 2 the father, 1 Tom, shown in rows 1 to 3.
  const AscentList lijn(b, Familie::kTom, 4);  // Tom, his father, his grandfather
  const auto cel = [&](int c, int r) { return VerwantschapslijnCel(b, lijn, c, r); };
  // The expected person text is built with the tree's own functions, so this test fixes how the
  // parts are put together and not what each contains.
  const auto persoon = [&](uint32_t id) {
    const PERSOON_REC p = f.Index().GetPersoon(id);
    return b->GetKleurFontTag(p) + b->GetPersoonSamenvatting(p, false) +
           b->GetSymbolenHtml(id, true);
  };
  Zekerheid(true);
  EXPECT_EQ(Rij(cel, 0),
            (std::vector<std::string>{"<FONT>Kwartier</FONT>", "<FONT>Persoon</FONT>"}));
  EXPECT_EQ(Rij(cel, 1),
            (std::vector<std::string>{"<b><IMG src=\"idx:0\"><FONT>4</b></FONT>",
                                      "<b>" + persoon(Familie::kJan) + "</b></FONT>"}));
  EXPECT_EQ(Rij(cel, 2), (std::vector<std::string>{"<IMG src=\"idx:0\"><FONT>2</FONT>",
                                                   persoon(Familie::kPieter) + "</FONT>"}));
  // The start person gets an image of his own, idx:13, where the two above him have idx:0.
  EXPECT_EQ(Rij(cel, 3), (std::vector<std::string>{"<IMG src=\"idx:13\"><FONT>1</FONT>",
                                                   persoon(Familie::kTom) + "</FONT>"}));
  Zekerheid(false);
  EXPECT_EQ(cel(0, 3), "<FONT>1</FONT>");
  EXPECT_EQ(Rij(cel, 4), (std::vector<std::string>{"", ""}));
  // An empty line gives an empty cell even in row 1, the first below the heading.
  EXPECT_EQ(VerwantschapslijnCel(b, AscentList(), 0, 1), "");
}

}  // namespace
