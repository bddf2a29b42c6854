// The rule editor's cascade without widgets: what each choice resets or
// keeps, what is shown, when OK may be pressed and the rule read back.
#include "groups/selectie_editor.h"

#include <gtest/gtest.h>

#include "app/datum.h"

namespace {

// Drives the rule editor as a user would, from section to field to operator to value, and checks
// what each step leaves chosen, shown and allowed. Kies makes the choices by label, Gekozen turns
// an index back into a label, and D gives a date as the number a stored rule holds. One test goes
// the opposite way: SetCriterium loads a rule, the labels are checked, and GetCriterium must
// return the same rule. OkToegestaan and GetCriterium are checked together, as a rule can be read
// back just when OK may be pressed.
int32_t D(int jaar, int maand = 0, int dag = 0) {
  return static_cast<int32_t>(Datum::Maak(jaar, maand, dag).GetWaarde());
}

// Chooses by Dutch label, as a user picks from the lists.
void Kies(SelectieEditor& e, const char* rubriek, const char* veld = nullptr,
          const char* conditie = nullptr) {
  // An unknown label is reported but does not stop the lambda, which then returns the list's size,
  // one past the last valid index.
  auto positie = [](const std::vector<std::string>& labels, const char* label) {
    const auto it = std::find(labels.begin(), labels.end(), label);
    EXPECT_NE(it, labels.end()) << label;
    return static_cast<int>(it - labels.begin());
  };
  // The order matters: the field labels depend on the section and the operator labels on the
  // field, so each list is read only after the choice above it.
  e.KiesParent(positie(e.ParentLabels(), rubriek));
  if (veld) e.KiesToken(positie(e.TokenLabels(), veld));
  if (conditie) e.KiesConditie(positie(e.ConditieLabels(), conditie));
}

// Gives an empty string for -1, nothing chosen; an index past the end makes at throw instead of
// reading outside the list.
std::string Gekozen(const std::vector<std::string>& labels, int index) {
  return index < 0 ? "" : labels.at(static_cast<size_t>(index));
}

TEST(SelectieEditorTest, TheCascadeResetsAndKeeps) {
  SelectieEditor e;
  EXPECT_EQ(e.ParentLabels().size(), 28u);
  EXPECT_EQ(e.ParentIndex(), -1);
  EXPECT_FALSE(e.OkToegestaan());

  Kies(e, "Persoon", "Achternaam", "bevat");
  e.SetWaarde("Smit");
  EXPECT_TRUE(e.OkToegestaan());
  // Same operator group: operator and value stay.
  Kies(e, "Persoon");
  // Choosing the section again, even the one already shown, goes back to its first field and
  // operator and empties the value.
  EXPECT_EQ(e.TokenIndex(), 0);
  EXPECT_EQ(e.ConditieIndex(), 0);
  EXPECT_EQ(e.Waarde(), "");
  Kies(e, "Persoon", "Achternaam", "bevat");
  e.SetWaarde("Smit");
  e.KiesToken(4);  // Voornaam
  EXPECT_EQ(Gekozen(e.TokenLabels(), e.TokenIndex()), "Voornaam");
  EXPECT_EQ(Gekozen(e.ConditieLabels(), e.ConditieIndex()), "bevat");
  EXPECT_EQ(e.Waarde(), "Smit");
  // A date field has its own operators: they reset, and so does the value.
  Kies(e, "Geboorte", "Datum geboorte");
  EXPECT_EQ(Gekozen(e.ConditieLabels(), e.ConditieIndex()), "is gelijk aan");
  EXPECT_EQ(e.Waarde(), "");
}

TEST(SelectieEditorTest, WhatIsShownForEachOperator) {
  struct Geval {
    const char* rubriek;
    const char* veld;
    const char* conditie;
    // The first three say which inputs are shown; okLeeg says whether OK is allowed while no value
    // has been typed. In the table it is the opposite of waarde, because an operator that shows a
    // value box needs a value.
    bool waarde, hlg, hw, okLeeg;
  };
  const Geval gevallen[] = {
      {"Persoon", "Achternaam", "is leeg", false, false, false, true},
      {"Persoon", "Achternaam", "is niet leeg", false, false, false, true},
      {"Persoon", "Achternaam", "is gelijk aan", true, true, false, false},
      {"Persoon", "Achternaam", "is kleiner of gelijk aan", true, true, false, false},
      {"Persoon", "Achternaam", "bevat", true, true, true, false},
      {"Persoon", "Achternaam", "begint niet met", true, true, true, false},
      {"Persoon", "Achternaam", "bevat reeks", true, true, true, false},
      {"Geboorte", "Datum geboorte", "bevat", true, false, false, false},
      {"Relatie", "Aantal relaties", "is groter dan", true, false, false, false},
      {"Persoon", "Geslacht", "Man", false, false, false, true},
  };
  for (const Geval& g : gevallen) {
    SelectieEditor e;
    Kies(e, g.rubriek, g.veld, g.conditie);
    EXPECT_EQ(e.WaardeZichtbaar(), g.waarde) << g.veld << " " << g.conditie;
    EXPECT_EQ(e.CaseZichtbaar(), g.hlg) << g.veld << " " << g.conditie;
    EXPECT_EQ(e.WordZichtbaar(), g.hw) << g.veld << " " << g.conditie;
    EXPECT_EQ(e.OkToegestaan(), g.okLeeg) << g.veld << " " << g.conditie;
  }
}

TEST(SelectieEditorTest, RulesReadBackAsTheyWereShown) {
  struct Geval {
    const char* naam;
    SelectieCriterium regel;
    const char* rubriek;
    const char* veld;
    const char* conditie;
    const char* waarde;
  };
  auto R = [](int32_t rubriek, int32_t veld, int16_t op, const char* waarde, int32_t getal,
              bool hlg, bool hw) {
    SelectieCriterium r(rubriek, veld, op, waarde, hlg, hw);
    r.getal = getal;
    return r;
  };
  // The operator decides where the value lives: -1991 on a date keeps the text 1850, while -1993
  // keeps the date as a number and shows 01-03-1850. A time counts in milliseconds, so 3600000
  // reads 01:00. A list value has no value text; its number 5 comes back as the operator label.
  // The rows with a number carry the whole-words flag, since the editor stores it with them.
  const Geval gevallen[] = {
      {"tekst met vlaggen", R(81, 3, -1991, "Smit", 0, true, true), "Persoon", "Achternaam",
       "bevat", "Smit"},
      {"lijstwaarde 5", R(86, 95, -2000, "", 5, false, true), "Relatie", "Soort relatie",
       "Onbekende relatievorm", ""},
      {"lijstwaarde ja", R(-974, 84, -2000, "", 1, false, true), "Diversen", "Niet publiceren",
       "Ja", ""},
      {"datum als getal", R(-982, 35, -1993, "", D(1850, 3, 1), false, true), "Geboorte",
       "Datum geboorte", "is kleiner dan", "01-03-1850"},
      {"datum als tekst", R(-982, 35, -1991, "1850", 0, false, false), "Geboorte", "Datum geboorte",
       "bevat", "1850"},
      {"alle datums als datum", R(-980, -976, -1993, "", D(1850, 3, 1), false, true),
       "Alle gegevens", "Minimaal \xE9\xE9n van de datums", "is kleiner dan", "01-03-1850"},
      {"telling", R(86, 88, -1994, "", 2, false, true), "Relatie", "Aantal relaties",
       "is groter of gelijk aan", "2"},
      {"tijd", R(-982, 39, -1993, "", 3600000, false, true), "Geboorte", "Tijdstip geboorte",
       "is kleiner dan", "01:00"},
      {"feit van als tekst", R(168, 141, -1991, "1850", 0, false, false), "Adres", "Van", "bevat",
       "1850"},
      {"feit van als datum", R(168, 141, -1995, "", D(1850, 3, 1), false, true), "Adres", "Van",
       "is groter dan", "01-03-1850"},
      {"zoekregel", R(-980, -983, -1991, "Smit", 0, false, false), "Alle gegevens",
       "Minimaal \xE9\xE9n van de tekstvelden", "bevat", "Smit"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    SelectieEditor e;
    e.SetCriterium(g.regel);
    EXPECT_EQ(Gekozen(e.ParentLabels(), e.ParentIndex()), g.rubriek);
    EXPECT_EQ(Gekozen(e.TokenLabels(), e.TokenIndex()), g.veld);
    EXPECT_EQ(Gekozen(e.ConditieLabels(), e.ConditieIndex()), g.conditie);
    EXPECT_EQ(e.Waarde(), g.waarde);
    ASSERT_TRUE(e.OkToegestaan());
    const auto terug = e.GetCriterium();
    ASSERT_TRUE(terug.has_value());
    EXPECT_EQ(*terug, g.regel);
  }
}

TEST(SelectieEditorTest, ARuleThatDoesNotLoadWholeLeavesTheEmptyEditor) {
  auto R = [](int32_t rubriek, int32_t veld, int16_t op) {
    return SelectieCriterium(rubriek, veld, op, "x", false, false);
  };
  // Each rule fails at a later step: no section, an unknown section, an unknown field, an unknown
  // operator, and last a known operator that a count field does not offer.
  for (const SelectieCriterium& regel : {SelectieCriterium::Leeg(), R(4242, 3, -1991),
                                         R(81, 4242, -1991), R(81, 3, -4242), R(86, 88, -1991)}) {
    SelectieEditor e;
    // A rule shown before must not lend its field and operator.
    e.SetCriterium(SelectieCriterium(81, 3, -1991, "Smit", false, false));
    // Without this check a first rule that never loaded would make the emptiness below prove
    // nothing.
    ASSERT_TRUE(e.OkToegestaan());
    e.SetCriterium(regel);
    EXPECT_EQ(e.ParentIndex(), -1) << regel.rubriek << " " << regel.veld;
    EXPECT_EQ(e.TokenIndex(), -1);
    EXPECT_EQ(e.ConditieIndex(), -1);
    EXPECT_TRUE(e.TokenLabels().empty());
    EXPECT_FALSE(e.OkToegestaan());
    EXPECT_FALSE(e.GetCriterium().has_value());
  }
}

TEST(SelectieEditorTest, OkWaitsForAValueThatCanBeRead) {
  struct Geval {
    const char* rubriek;
    const char* veld;
    const char* conditie;
    const char* waarde;
    bool leesbaar;
  };
  // A count must be a whole number to its last character and fit 32 bits, so 2x and 99999999999
  // fail while -1 passes. The word ooit is no date, which blocks a comparison, but bevat takes it
  // as plain text.
  const Geval gevallen[] = {
      {"Relatie", "Aantal relaties", "is groter dan", "2", true},
      {"Relatie", "Aantal relaties", "is groter dan", "-1", true},
      {"Relatie", "Aantal relaties", "is groter dan", "twee", false},
      {"Relatie", "Aantal relaties", "is groter dan", "2x", false},
      {"Relatie", "Aantal relaties", "is groter dan", "99999999999", false},
      {"Geboorte", "Tijdstip geboorte", "is kleiner dan", "10:30", true},
      {"Geboorte", "Tijdstip geboorte", "is kleiner dan", "laat", false},
      {"Geboorte", "Datum geboorte", "is kleiner dan", "1 maart 1850", true},
      {"Geboorte", "Datum geboorte", "is kleiner dan", "ooit", false},
      {"Geboorte", "Datum geboorte", "bevat", "ooit", true},
      {"Alle gegevens", "Minimaal \xE9\xE9n van de datums", "is groter dan", "ooit", false},
  };
  for (const Geval& g : gevallen) {
    SelectieEditor e;
    Kies(e, g.rubriek, g.veld, g.conditie);
    e.SetWaarde(g.waarde);
    EXPECT_EQ(e.OkToegestaan(), g.leesbaar) << g.veld << " " << g.waarde;
    EXPECT_EQ(e.GetCriterium().has_value(), g.leesbaar) << g.veld << " " << g.waarde;
  }
}

TEST(SelectieEditorTest, FlagsAreReadOnlyWhereTheyAreShown) {
  SelectieEditor e;
  Kies(e, "Persoon", "Achternaam", "is gelijk aan");
  e.SetWaarde("Smit");
  e.SetHoofdlettergevoelig(true);
  e.SetHeleWoorden(true);
  auto r = e.GetCriterium();
  ASSERT_TRUE(r);
  // Equality shows the case box but not the whole-words box, so the second setting is left out
  // although it was set.
  EXPECT_EQ(r->vlaggen, SelectieCriterium::kHoofdlettergevoelig);
  // A list value is stored with the whole-words bit and its number.
  Kies(e, "Persoon", "Geslacht", "Vrouw");
  r = e.GetCriterium();
  ASSERT_TRUE(r);
  // The case flag set earlier must not come along: a list value shows neither box.
  EXPECT_EQ(r->vlaggen, SelectieCriterium::kHeleWoorden);
  EXPECT_EQ(r->operatorToken, -2000);
  EXPECT_EQ(r->getal, 0);
  EXPECT_EQ(r->Waarde(), "");
}

}  // namespace
