// The privacy question of the report pages and the labels of its dialog.
#include "frames/rapport_privacy.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "model/personen.h"
#include "model/publicatie_filter.h"

namespace {

// Each row sets the question hook, runs a callback in place of the report, and checks the return
// value, the switch during and after the callback, and whether the question came. With the filter
// off, a waiting Gestopt answer is not asked for and the page is made.
TEST(RapportPrivacy, TheAnswerDecidesTheNoCheckSwitchAndAStopMakesNoPage) {
  struct Geval {
    bool filterAan;
    std::optional<PrivacyKeuze> antwoord;  // none: no dialog installed
    int geenControle;                      // -1: no page made
    bool gevraagd;
  } const gevallen[] = {
      {true, PrivacyKeuze::MetFilter, 0, true}, {true, PrivacyKeuze::ZonderFilter, 1, true},
      {true, PrivacyKeuze::Gestopt, -1, true},  {true, std::nullopt, 1, false},
      {false, PrivacyKeuze::Gestopt, 1, false},
  };
  for (const Geval& g : gevallen) {
    bool gevraagd = false;
    std::string bericht;
    if (g.antwoord) {
      PrivacyVraag = [&](const std::string& b) {
        gevraagd = true;
        bericht = b;
        return *g.antwoord;
      };
    } else {
      PrivacyVraag = nullptr;
    }
    // Starting at 1 means that a 0 seen in the callback was written by RapportMetPrivacy, which
    // must put the 1 back afterwards.
    GeenPrivacycontrole = 1;
    // Stays -1 when the callback does not run, so the Gestopt row expects -1 here and false as the
    // result.
    int tijdens = -1;
    EXPECT_EQ(RapportMetPrivacy(g.filterAan, [&] { tijdens = GeenPrivacycontrole; }),
              g.geenControle >= 0);
    EXPECT_EQ(tijdens, g.geenControle);
    EXPECT_EQ(GeenPrivacycontrole, 1);
    EXPECT_EQ(gevraagd, g.gevraagd);
    if (gevraagd) {
      EXPECT_EQ(bericht.rfind("Het privacyfilter is actief.", 0), 0u);
    }
  }
  // The last hook refers to locals of the loop that are gone by now.
  PrivacyVraag = nullptr;
}

TEST(RapportPrivacy, AFailingReportLeavesTheSwitchAtRest) {
  GeenPrivacycontrole = 1;
  PrivacyVraag = [](const std::string&) { return PrivacyKeuze::MetFilter; };
  // Neither 0 nor 1, so the 0 checked below proves that the callback ran.
  uint8_t tijdens = 9;
  EXPECT_THROW(RapportMetPrivacy(true,
                                 [&] {
                                   tijdens = GeenPrivacycontrole;
                                   throw std::runtime_error("schijf vol");
                                 }),
               std::runtime_error);
  EXPECT_EQ(tijdens, 0);  // the report obeyed the filter
  EXPECT_EQ(GeenPrivacycontrole, 1);
  PrivacyVraag = nullptr;
}

TEST(RapportPrivacy, YearLabels) {
  const PrivacyJarenTeksten of = PrivacyJarenTekst(100, 80, 50, false);
  EXPECT_EQ(of.geboorte, "100 jaar na geboorte of");
  EXPECT_EQ(of.relatie, "80 jaar na relatie of");
  EXPECT_EQ(of.overlijden, "50 jaar na overlijden");
  EXPECT_EQ(PrivacyJarenTekst(1, 2, 3, true).relatie, "2 jaar na relatie en");
}

}  // namespace
