// The kinship window's texts without the window: the percentages, the
// label, the combo, both grids in both views with their row mappings, and
// the three pages, on the family fixture and on small built trees.
#include "kinship/verwantschap_weergave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "fixtures/familie.h"
#include "kin_boom.h"
#include "kinship/relation.h"
#include "kinship/verwantschap_rapport.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "records/text_pools.h"

namespace {

using fixtures::Familie;

TEST(VerwantschapPercentage, RoundsToFourDecimalsWithTiesGoingDown) {
  struct Geval {
    double waarde;
    char teken;
    const char* tekst;
  };
  // The value is a fraction and the text a percentage without trailing zeros. 1/128 is 0.78125%,
  // exactly halfway between two texts of four decimals, and becomes 0,7812; 1/256 is 0.390625% and
  // rounds to 0,3906 in the ordinary way.
  const std::vector<Geval> gevallen = {
      {1.0, ',', "100"},           {0.5, ',', "50"},           {0.125, ',', "12,5"},
      {0.0078125, ',', "0,7812"},  {0.0078125, '.', "0.7812"}, {1.0 / 3, ',', "33,3333"},
      {0.00390625, ',', "0,3906"}, {1e-9, ',', "0"},           {0.25 + 1.0 / 64, ',', "26,5625"},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(VerwantschapPercentage(g.waarde, g.teken), g.tekst) << g.waarde;
  }
}

class Weergave : public ::testing::Test {
 protected:
  Familie f;
  Stamboom& B() { return f.Boom(); }
  // The expected summaries come from the tree itself, so these tests check how the texts are put
  // together and not how a person is worded.
  std::string S(uint32_t id) {
    return B().GetPersoonSamenvatting(B().Personen().GetPersoon(id), false);
  }
  // The person cells of the grids carry these symbols after the summary; the combo and the pages
  // are expected to have the summary alone.
  std::string Sym(uint32_t id) { return B().GetSymbolenHtml(id, false); }
};

TEST_F(Weergave, TheSamePersonIsOneBoldItalicRowWithIconThirteen) {
  VerwantschapWeergave w(&B());
  w.Bereken(Familie::kTom, Familie::kTom, 10);
  // The escape is the single Windows-1252 byte of the i with diaeresis. It ends before the n
  // because n is no hex digit; a letter from a to f there would be read as part of it.
  EXPECT_EQ(w.Label(), "Verwantschap consangu\xEFniteit: 100%");
  ASSERT_EQ(w.KwartierenProband().Count(), 1u);
  ASSERT_EQ(w.KwartierenVerwant().Count(), 1u);
  w.SetTotaal(false);
  EXPECT_EQ(w.RijenLinks(), 2);
  EXPECT_EQ(w.CelLinks(0, 0), "Kwartier");
  // Bold marks the common ancestor and italic the two people compared. Here one person is both, so
  // both marks appear.
  EXPECT_EQ(w.CelLinks(0, 1), "<b><i><IMG src=\"idx:13\">1</b></i>");
  EXPECT_EQ(w.CelLinks(1, 1), "<b><i>" + S(Familie::kTom) + Sym(Familie::kTom) + "</b></i>");
  EXPECT_EQ(w.CelRechts(0, 1), "<b><i><IMG src=\"idx:13\">1</b></i>");
  EXPECT_EQ(w.PersoonLinks(1), Familie::kTom);
  EXPECT_EQ(w.SprongLinks(1), Familie::kTom);
  ASSERT_EQ(w.Combo().size(), 1u);
  EXPECT_EQ(w.Combo()[0].tekst, "1 " + S(Familie::kTom));
}

TEST_F(Weergave, FullSiblingsInBothViewsWithTheirRowMappings) {
  VerwantschapWeergave w(&B());
  w.Bereken(Familie::kTom, Familie::kLisa, 10);
  // Each parent gives a line of one step up and one down, 1/2 x 1/2 = 25%, and the label shows the
  // sum of the two.
  EXPECT_EQ(w.Label(), "Verwantschap (2 lijnen) consangu\xEFniteit: 50%");
  EXPECT_EQ(w.NaamLinks(), S(Familie::kTom));
  EXPECT_EQ(w.NaamRechts(), S(Familie::kLisa));
  ASSERT_TRUE(w.HeeftLijnen());
  // Totaal: a row per line, the wife's line indented under her husband's.
  EXPECT_EQ(w.KolommenLinks(), 3);
  // Row counts include the header row 0, so two lines make three rows.
  EXPECT_EQ(w.RijenLinks(), 3);
  const std::vector<std::string> kop = {w.CelLinks(0, 0), w.CelLinks(1, 0), w.CelLinks(2, 0)};
  EXPECT_EQ(kop, (std::vector<std::string>{"KinCode", "Consangu\xEFniteit %", "Persoon"}));
  // The code is the number on the proband's side, a point, and the relative's number in two
  // digits.
  EXPECT_EQ(w.CelLinks(0, 1), "<IMG src=\"idx:0\">2.02");
  EXPECT_EQ(w.CelLinks(0, 2), "<IMG src=\"idx:0\">     3.03");
  EXPECT_EQ(w.CelLinks(1, 2), "25");
  EXPECT_EQ(w.CelLinks(2, 1), S(Familie::kPieter) + Sym(Familie::kPieter));
  EXPECT_EQ(w.PersoonLinks(2), Familie::kEls);
  // A jump target of 0 means no jump, while the same row still has a person.
  EXPECT_EQ(w.SprongLinks(2), 0u) << "the left grid jumps in the Detail view only";
  // The right grid: proband up to the father, down again to the sister.
  EXPECT_EQ(w.RijenRechts(), 5);
  const std::vector<uint32_t> rechts = {w.PersoonRechts(1), w.PersoonRechts(2), w.PersoonRechts(3),
                                        w.PersoonRechts(4), w.PersoonRechts(5)};
  EXPECT_EQ(rechts, (std::vector<uint32_t>{Familie::kTom, Familie::kPieter, Familie::kPieter,
                                           Familie::kLisa, 0}));
  EXPECT_EQ(w.CelRechts(0, 1), "<i><IMG src=\"idx:13\">1</i>");
  EXPECT_EQ(w.CelRechts(0, 2), "<b><IMG src=\"idx:0\">2</b>");
  EXPECT_EQ(w.CelRechts(0, 3), "<b><IMG src=\"idx:0\">2</b>");
  EXPECT_EQ(w.CelRechts(0, 4), "<i><IMG src=\"idx:13\">1</i>");
  // The second line: the mother on both paths; Detail maps the rows from
  // the ancestor down.
  w.ToonLijn(1);
  w.SetTotaal(false);
  EXPECT_EQ(w.KolommenLinks(), 2);
  // In Detail the rows are the people on the proband's path, so here the header, the mother and
  // Tom; the right grid does the same for the relative.
  EXPECT_EQ(w.RijenLinks(), 3);
  EXPECT_EQ(w.RijenRechts(), 3);
  EXPECT_EQ(w.PersoonLinks(1), Familie::kEls);
  EXPECT_EQ(w.PersoonLinks(2), Familie::kTom);
  EXPECT_EQ(w.PersoonRechts(2), Familie::kLisa);
  EXPECT_EQ(w.CelLinks(0, 1), "<b><IMG src=\"idx:0\">3</b>");
  EXPECT_EQ(w.CelLinks(0, 2), "<i><IMG src=\"idx:13\">1</i>");
  // A row past the end gives 0 instead of failing, so a caller may pass a row it has not checked.
  EXPECT_EQ(w.PersoonRechts(3), 0u);
  EXPECT_EQ(w.PersoonLinks(9), 0u);
  EXPECT_EQ(w.ComboIndex(1), 1);
}

TEST_F(Weergave, NoPairOrNoLineGivesEmptyTextsAndTheViewsDoNothing) {
  struct Geval {
    uint32_t a, b;
    bool kies;
  };
  // No id, an id the tree does not hold, a pair related by marriage only.
  for (const Geval& g : {Geval{0, Familie::kTom, false}, Geval{Familie::kTom, 99, false},
                         Geval{Familie::kTom, Familie::kSophie, true}}) {
    VerwantschapWeergave w(&B());
    // Kies refuses a pair when one of the people cannot be found, but accepts two existing people
    // who turn out to have no line.
    EXPECT_EQ(w.Kies(g.a, g.b), g.kies);
    // Runs for the refused pairs as well and must leave the same empty state.
    w.Bereken(g.a, g.b, 10);
    EXPECT_FALSE(w.HeeftLijnen());
    EXPECT_EQ(w.Label(), "");
    EXPECT_TRUE(w.Combo().empty());
    for (const bool totaal : {true, false}) {
      w.SetTotaal(totaal);
      w.ToonLijn(0);  // no line: nothing happens, nothing is raised
      // The grids keep their header and one blank row when there is nothing to show.
      EXPECT_EQ(w.RijenLinks(), 2);
      EXPECT_EQ(w.RijenRechts(), 2);
      EXPECT_EQ(w.CelLinks(0, 1), "");
      EXPECT_EQ(w.CelRechts(1, 1), "");
      EXPECT_EQ(w.CelRechts(1, 0), "Persoon");
      EXPECT_EQ(w.PersoonLinks(1), 0u);
      EXPECT_EQ(w.PersoonRechts(1), 0u);
    }
  }
}

// Third cousins: two lines of 1/256 each.
TEST(WeergaveKinBoom, ThirdCousinsShowTheTieRoundedDown) {
  kin::Boom b;
  const uint32_t m = b.Man(), v = b.Vrouw();
  // x and y start as full brothers and each goes down three more generations. The shared couple is
  // then four steps above both, and a line counts (1/2)^8 = 1/256.
  uint32_t x = b.Kind(m, v, kMan), y = b.Kind(m, v, kMan);
  for (int g = 0; g < 3; ++g) {
    x = b.Kind(x, b.Vrouw(), kMan);
    y = b.Kind(y, b.Vrouw(), kMan);
  }
  VerwantschapWeergave w(&b.S());
  w.Bereken(x, y, 6);
  EXPECT_EQ(w.Label(), "Verwantschap (2 lijnen) consangu\xEFniteit: 0,7812%");
  w.SetDecimaalteken('.');
  w.Bereken(x, y, 6);
  EXPECT_EQ(w.Label(), "Verwantschap (2 lijnen) consangu\xEFniteit: 0.7812%");
  // The share of one line, 1/256, where the label has the two together.
  EXPECT_EQ(w.CelLinks(1, 1), "0.3906");
  // Four generations up: a limit of 4 reaches no common ancestor.
  w.Bereken(x, y, 4);
  // The lines of the previous computation on the same object must be gone as well.
  EXPECT_FALSE(w.HeeftLijnen());
}

TEST(WeergaveKinBoom, AResultCutAtTheBoundCarriesTheNoticeInTheLabel) {
  kin::Ineengestort t(30);
  VerwantschapWeergave w(&t.b.S());
  // 63 generations on a tree where ancestors recur gives more lines than are kept, which is what
  // brings out the notice.
  w.Bereken(t.a, t.c, 63);
  ASSERT_TRUE(w.HeeftLijnen());
  const std::string& l = w.Label();
  EXPECT_EQ(l.rfind("Verwantschap (", 0), 0u);
  // The notice is everything after the first line break. Without a break, find gives npos, the sum
  // wraps to 0 and the whole label is compared, so the check fails instead of throwing.
  EXPECT_EQ(l.substr(l.find('\n') + 1),
            "Er zijn meer verwantschapslijnen dan hier getoond; de getoonde bloedverwantschap is "
            "een ondergrens.");
  // The combo lists the lines that were kept, one entry for each, also when the result was cut.
  EXPECT_EQ(w.Combo().size(), w.Resultaat()->Count());
}

// ---- the pages ----

class Pagina : public Weergave {
 protected:
  // Opens the bordered outer table and the inner one and leaves both open; Voet closes them.
  std::string Kop(const char* soort) {
    return "<style type=text/css>.rand { border: 1px; border-style: solid; border-color: "
           "#000000;}</style><table class=\"rand\" cellpadding =\"10\"><tr><td><table "
           "cellspacing=\"3\"><tr><th colspan=\"2\" valign=\"top\" "
           "align=\"left\"><b><h2>Verwantschap (" +
           std::string(soort) + ")</h2></b></th></tr>";
  }
  // The tail is a parameter because the overview ends a row after two cells, while the detail page
  // adds two empty cells first.
  static std::string Rij(const std::string& a, const std::string& b, const std::string& eind) {
    return "<tr><td valign=\"top\">" + a + "</td><td valign=\"top\">" + b + eind;
  }
  // The year in this text must equal the one the tests pass to the page functions.
  static std::string Voet() {
    return "</table><tr colspan=\"2\"><td><small><br /><br />De verwantschapnotatie is "
           "gebaseerd op het <a target = \"ks\" class=\"navul\" href "
           "=\"http://www.knotsystem.dk/\">Knot System</a><br />&copy; Knot System 1987 - "
           "2026: Knud H&oslash;jrup, Denemarken</small></td></tr></table>";
  }
};

TEST_F(Pagina, OverviewOfFullSiblingsHasOnlyAPrimaryGroup) {
  VerwantschapWeergave w(&B());
  w.Bereken(Familie::kTom, Familie::kLisa, 10);
  const std::string E = "</td></tr>";
  const std::string verwacht =
      Kop("totaaloverzicht") + Rij("Proband:", S(Familie::kTom), E) +
      Rij("Verwante:", S(Familie::kLisa), E) +
      Rij("Omschrijving:", w.Resultaat()->GetNaamOmschrijving(0), E) +
      Rij("Graad:", "2 (1 + 1)", E) + Rij("Consangu\xEFniteit:", "50%", E) +
      "<tr><td>&nbsp;</td><td>&nbsp;</td></tr><tr><td bgcolor=\"#F0F0F0\">Kincode</td><td "
      "bgcolor=\"#F0F0F0\">Persoon</td></tr><tr><td valign=\"top\"><i>Primair:</i></td><td></"
      "td></tr>" +
      Rij("2.02", S(Familie::kPieter), E) +
      Rij("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;3.03", S(Familie::kEls), E) + Voet();
  EXPECT_EQ(VerwantschapRapportTotaal(w, 2026), verwacht);
  // The expected page takes the description from the same call, so an empty one would match itself
  // unnoticed without this check.
  EXPECT_EQ(w.Resultaat()->GetNaamOmschrijving(0).empty(), false);
}

TEST_F(Pagina, ASecondLineThatIsNoPartnerLineIsSecondary) {
  // Cousins twice: through the fathers' father and the mothers' father.
  kin::Boom b;
  // With the grandmothers unknown, gv gives 4.04 and gv2 gives 6.06. The partner of number 4 would
  // be 5, so 6.06 belongs to no couple with the first line.
  const uint32_t gv = b.Man(), gv2 = b.Man();
  const uint32_t vader = b.Kind(gv, 0, kMan), oom = b.Kind(gv, 0, kMan);
  const uint32_t moeder = b.Kind(gv2, 0, kVrouw), tante = b.Kind(gv2, 0, kVrouw);
  const uint32_t a = b.Kind(vader, moeder, kMan), c = b.Kind(oom, tante, kVrouw);
  VerwantschapWeergave w(&b.S());
  w.Bereken(a, c, 6);
  ASSERT_EQ(w.Resultaat()->Count(), 2u);
  const std::string pagina = VerwantschapRapportTotaal(w, 2026);
  const auto secundair = pagina.find("<i>Secundair:</i>");
  ASSERT_NE(secundair, std::string::npos);
  // The positions in the text prove the grouping: the first code stands between the two headings
  // and the second code after the last one.
  EXPECT_LT(pagina.find("<i>Primair:</i>"), pagina.find(">4.04<"));
  EXPECT_LT(pagina.find(">4.04<"), secundair);
  EXPECT_LT(secundair, pagina.find(">6.06<"));
}

TEST_F(Pagina, DetailOfASingleLineIsTitledOverviewWithOnlyTheTotal) {
  VerwantschapWeergave w(&B());
  w.Bereken(Familie::kTom, Familie::kJan, 10);
  // Jan is the common ancestor himself, so there is no partner line and his own path is only
  // number 1.
  ASSERT_EQ(w.Resultaat()->Count(), 1u);
  w.SetTotaal(false);
  const std::string E = "</td><td></td><td></td></tr>";
  // Builds a number cell and a name cell. The left pair leaves the row open for the right pair,
  // which has one more blank before the number and ends the row; the name is bold only for the
  // ancestor.
  const auto cel = [&](uint32_t id, const char* nummer, bool vet, bool links) {
    return std::string("<td align=\"right\" valign=\"top\">&nbsp;") + (links ? "" : "&nbsp;") +
           "<b>" + nummer + "</b>&nbsp;</td><td valign=\"top\">" + (vet ? "<b>" : "") + S(id) +
           (vet ? "</b>" : "") + (links ? "</td>" : "</td></tr>");
  };
  // With one line the title stays totaaloverzicht, the code is 4 without a second part, the degree
  // is not split and no total follows the percentage. The path of Jan is shorter than that of Tom,
  // so the lower rows have empty cells on the right.
  const std::string verwacht =
      Kop("totaaloverzicht") + Rij("Proband:", S(Familie::kTom), E) +
      Rij("Verwant:", S(Familie::kJan), E) +
      Rij("Omschrijving:", w.Resultaat()->GetNaamOmschrijving(0), E) + Rij("Kincode:", "4", E) +
      Rij("Graad:", "2", E) + Rij("Consangu\xEFniteit:", "25%", E) +
      "</table><table cellspacing=\"1\"><tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</"
      "td><td>&nbsp;</td></tr><tr><td bgcolor=\"#F0F0F0\">Kwartier</td><td "
      "bgcolor=\"#F0F0F0\">Persoon</td><td bgcolor=\"#F0F0F0\">Kwartier</td><td "
      "bgcolor=\"#F0F0F0\">Persoon</td></tr>"
      "<tr>" +
      cel(Familie::kJan, "4", true, true) + cel(Familie::kJan, "1", true, false) + "<tr>" +
      cel(Familie::kPieter, "2", false, true) + "<td></td><td></td>" + "<tr>" +
      cel(Familie::kTom, "1", false, true) + "<td></td><td></td>" + Voet();
  EXPECT_EQ(VerwantschapRapportDetail(w, 2026), verwacht);
}

TEST_F(Pagina, ProbandAsAncestorAndUncertainLinksAndSplitDegrees) {
  kin::Boom b;
  const uint32_t gv = b.Man(), gm = b.Vrouw();
  const uint32_t vader = b.Man();
  b.Ouder(vader, gv, kBiologisch, 2);  // an uncertain link
  b.Ouder(vader, gm);
  const uint32_t oom = b.Kind(gv, gm, kMan);
  const uint32_t a = b.Kind(vader, 0, kMan), c = b.Kind(oom, 0, kVrouw);
  VerwantschapWeergave w(&b.S());
  w.Bereken(a, c, 6);
  ASSERT_EQ(w.Resultaat()->Count(), 2u);
  const std::string totaal = VerwantschapRapportTotaal(w, 2026);
  EXPECT_NE(totaal.find("<tr><td valign=\"top\">?&nbsp;4.04</td>"), std::string::npos);
  EXPECT_NE(totaal.find("<tr><td valign=\"top\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;5.05</td>"),
            std::string::npos);
  EXPECT_NE(totaal.find("4 (2 + 2)"), std::string::npos);
  w.SetTotaal(false);
  const std::string detail = VerwantschapRapportDetail(w, 2026);
  EXPECT_NE(detail.find("Verwantschap (detailoverzicht)"), std::string::npos);
  // Two steps up on each side make 1/16 = 6,25% for the chosen line, and the two lines together
  // 12,5%.
  EXPECT_NE(detail.find("6,25% (totaal 12,5%)"), std::string::npos);
  // The proband's side: only the grandfather, above the uncertain link,
  // carries the mark.
  EXPECT_NE(detail.find("&nbsp;<b>?&nbsp;4</b>"), std::string::npos);
  EXPECT_NE(detail.find("&nbsp;<b>2</b>"), std::string::npos);
  EXPECT_NE(detail.find("&nbsp;<b>1</b>"), std::string::npos);
  // Number cells on the relative's side begin with two blanks, so this text would occur only if a
  // mark stood there.
  EXPECT_EQ(detail.find("&nbsp;&nbsp;<b>?&nbsp;"), std::string::npos)
      << "the relative's path is certain";
  // The proband is the common ancestor: no split of the degree.
  VerwantschapWeergave g(&b.S());
  g.Bereken(gm, c, 6);
  ASSERT_EQ(g.Resultaat()->Count(), 1u);
  g.SetTotaal(false);
  const std::string eigen = VerwantschapRapportDetail(g, 2026);
  // The cell ends right after the 2, which rules out a split such as the one in the cousins' page.
  EXPECT_NE(eigen.find("Graad:</td><td valign=\"top\">2</td>"), std::string::npos);
  EXPECT_EQ(g.KwartierenProband().Count(), 1u);
}

TEST(PaginaKinCodes, TheTableOfCodes) {
  const std::string t = VerwantschapRapportKinCodes();
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(t.rfind("<table><tr><td bgcolor=\"#F0F0F0\">KinCode</td><td "
                    "bgcolor=\"#F0F0F0\">Beschrijving</td></tr>",
                    0),
            0u);
  // 31 direct rows: codes 1 to 31 with three blanks.
  size_t direct = 0;
  // Runs one past the last expected code, so that an extra row for 32 would raise the count.
  for (int k = 1; k <= 32; ++k) {
    if (t.find("<tr><td align=\"left\">" + std::to_string(k) + "&nbsp;&nbsp;&nbsp;</td>") !=
        std::string::npos) {
      ++direct;
    }
  }
  EXPECT_EQ(direct, 31u);
  EXPECT_NE(t.find("<tr><td align=\"left\">4.02 (M/V)&nbsp;</td><td>"), std::string::npos);
  // A row with two codes stands for the full relation, the line through the man followed by that
  // of his partner: 4 and 5 on one side, 2 and 3 on the other.
  EXPECT_NE(t.find("<tr><td align=\"left\">4.02&nbsp;&nbsp;5.03 (V)&nbsp;</td><td>"),
            std::string::npos);
  EXPECT_NE(t.find("<tr><td align=\"left\">4.10 (M)&nbsp;</td><td>"), std::string::npos);
  // 4.03, 4.05 and 17.08 pair an even number with an odd one, so the ancestor would be man and
  // woman at once; 16.08 and 31.15 agree in sex but must be absent too. The leading bracket keeps
  // 14.03 from being taken for 4.03.
  for (const char* nooit : {">16.08 ", ">17.08 ", ">31.15 ", ">4.03 ", ">4.05 "}) {
    EXPECT_EQ(t.find(nooit), std::string::npos) << nooit;
  }
  EXPECT_EQ(t.substr(t.size() - 8), "</table>");
}

TEST(PaginaEscapes, TreeTextsAreEscapedInTheCellsAndThePages) {
  Familie f;
  // The names hold a tag and an ampersand, which would change the page if they were written out as
  // they are.
  PERSOON_REC p = f.Persoon(f.Index().NextId(), "<b>x", "& y</b>", kMan);
  f.VoegToe(p);
  const uint32_t id = p.persoon.id;
  // As a child of Pieter and Els the new person has Jan as number 4, which gives the computation
  // below a line.
  f.Koppel(id, Familie::kPieter, kOuder, Familie::kRelatieElsPieter);
  f.Koppel(id, Familie::kEls, kOuder, Familie::kRelatieElsPieter);
  VerwantschapWeergave w(&f.Boom());
  w.Bereken(id, Familie::kJan, 10);
  ASSERT_TRUE(w.HeeftLijnen());
  w.SetTotaal(false);
  // The path runs from the ancestor down, Jan, Pieter, then the new person, so row 3 is the one
  // with the special characters.
  const std::string cel = w.CelLinks(1, 3);
  std::string alles = cel + w.CelRechts(1, 1) + VerwantschapRapportTotaal(w, 2026) +
                      VerwantschapRapportDetail(w, 2026);
  // The second round makes the new person the relative, so that the other grid and the other name
  // field are covered; row 4 is the end of the path down.
  w.Bereken(Familie::kTom, id, 10);
  w.SetTotaal(true);
  alles += w.CelRechts(1, 4) + VerwantschapRapportTotaal(w, 2026);
  EXPECT_NE(cel.find("&lt;b&gt;x &amp; y&lt;/b&gt;"), std::string::npos) << cel;
  EXPECT_EQ(alles.find("<b>x"), std::string::npos);
  // An escaped ampersand puts a semicolon before the blank, so this text can come only from a name
  // that was not escaped.
  EXPECT_EQ(alles.find("& y"), std::string::npos);
}

}  // namespace
