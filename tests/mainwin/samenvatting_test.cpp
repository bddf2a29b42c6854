// The lines, sizes and place of a person's summary, its copy text and its
// overview page.
#include "mainwin/samenvatting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/datum.h"
#include "app/datum_tekst.h"
#include "fixtures/familie.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"

namespace {

using fixtures::Familie;

// Checks a person's summary from lines to window: MaakSamenvatting turns a tree and an id into
// Regel records, SamenvattingKopie and SamenvattingOverzicht turn those into plain text and a
// page, and PlaatsSamenvatting, RegelBreedte and RegelOnder do the pixel sums. The fixture's tests
// each have a tree of their own, where Voeg adds a person and Regels builds the lines. The
// SamenvattingVlak tests need no tree, just numbers and the global Configuratie.
class Samenvatting : public ::testing::Test {
 protected:
  PERSOON_REC Nieuw(uint32_t id, const std::string& voornaam, const std::string& achternaam) {
    return familie_.Persoon(id, voornaam, achternaam, 1);
  }
  void Voeg(const PERSOON_REC& p) {
    familie_.VoegToe(p);
    familie_.Index().Sort(true);
  }
  // EXPECT_TRUE and not ASSERT_TRUE, which needs a function returning void. A failure does not
  // stop the test here, so callers that index into the lines assert their number first.
  std::vector<Regel> Regels(uint32_t id) {
    std::vector<Regel> regels;
    EXPECT_TRUE(MaakSamenvatting(familie_.Boom(), id, regels));
    return regels;
  }

  Familie familie_;
};

TEST_F(Samenvatting, ALonePersonHasTheHeadingAndTheNameOnly) {
  Voeg(Nieuw(70, "Alleen", "Zelf"));
  const std::vector<Regel> regels = Regels(70);
  ASSERT_EQ(regels.size(), 2u);
  EXPECT_EQ(regels[0], (Regel{"Persoon:", kRegelKop, 0, 0, 0}));
  EXPECT_EQ(regels[1], (Regel{"Alleen Zelf", kRegelPersoon, 0, 1, 70}));
  // 2 x 13 + 4 high, plus the tool bar when pinned.
  EXPECT_EQ(PlaatsSamenvatting(10, 10, 100, 2, 0, 0, 0, 1000, 800).hoogte, 30);
  EXPECT_EQ(PlaatsSamenvatting(10, 10, 100, 2, 24, 0, 0, 1000, 800).hoogte, 54);
}

// Each person has one event, so the lines are heading, name and event. Burial kind 0 is labelled
// crematie and 4 onbekend; 9 has no label, which leaves a text starting with the colon.
TEST_F(Samenvatting, EventLinesAndTheBurialLabel) {
  struct Geval {
    uint8_t begrafenisSoort;
    bool doopPlaats;
    std::string regel;
  } const gevallen[] = {
      {1, true, "doop: Gouda"},
      {0, false, "crematie: 12-10-1995"},
      {4, false, "onbekend: 12-10-1995"},
      {9, false, ": 12-10-1995"},
  };
  uint32_t id = 80;
  for (const Geval& g : gevallen) {
    PERSOON_REC p = Nieuw(id, "Ev", "Ent");
    p.persoon.burialKind = g.begrafenisSoort;
    if (g.doopPlaats) {
      p.persoon.baptismPlace = familie_.Tekst(kPoolPlaats, "Gouda");
    } else {
      p.persoon.burialDate = Datum::Maak(1995, 10, 12).GetWaarde();
    }
    Voeg(p);
    const std::vector<Regel> regels = Regels(id);
    ASSERT_EQ(regels.size(), 3u) << id;
    const std::string datum = DatumToTekst(Datum::Maak(1995, 10, 12), 0, false);
    std::string verwacht = g.regel;
    // The rows write the date as 12-10-1995, ten characters, and what DatumToTekst makes of it
    // takes their place, so the test does not rest on one date format. The baptism row has no date
    // and stays as it is.
    const size_t plek = verwacht.find("12-10-1995");
    if (plek != std::string::npos) verwacht.replace(plek, 10, datum);
    EXPECT_EQ(regels[2], (Regel{verwacht, kRegelPersoon, 0, -1, id}));
    ++id;
  }
}

TEST_F(Samenvatting, RelativesInTheirBlocks) {
  const std::vector<Regel> regels = Regels(Familie::kPieter);
  std::vector<int> soorten;
  std::vector<std::string> koppen;
  for (const Regel& r : regels) {
    soorten.push_back(r.soort);
    if (r.soort == kRegelKop) koppen.push_back(r.tekst);
  }
  EXPECT_EQ(koppen,
            (std::vector<std::string>{"Persoon:", "Relaties:", "Kinderen:", "Ouders:", "Gezin:"}));
  // The rules: single before partners and children, double before the
  // parents, single between parents and family.
  std::vector<int> lijnen;
  for (int s : soorten) {
    if (s == kRegelLijn || s == kRegelDubbeleLijn) lijnen.push_back(s);
  }
  EXPECT_EQ(lijnen, (std::vector<int>{kRegelLijn, kRegelLijn, kRegelDubbeleLijn, kRegelLijn}));
  // Partner lines name the partner and carry her id and sex.
  bool els = false;
  for (const Regel& r : regels) {
    if (r.persoon == Familie::kEls && r.soort == kRegelVerwant) {
      els = true;
      EXPECT_EQ(r.geslacht, 0);
      EXPECT_NE(r.tekst.find(" met Els"), std::string::npos) << r.tekst;
    }
  }
  // Without this the checks in the loop would pass unseen if no line carried her id.
  EXPECT_TRUE(els);
}

TEST_F(Samenvatting, NobodyGivesNoLines) {
  // Filled beforehand, to show that a failed call also empties the list.
  std::vector<Regel> regels = {Regel{"oud"}};
  EXPECT_FALSE(MaakSamenvatting(familie_.Boom(), 9999, regels));
  EXPECT_TRUE(regels.empty());
}

TEST_F(Samenvatting, GoldenOverviewEscapesTreeTexts) {
  Voeg(Nieuw(71, "<b>Vet</b>", "& Co"));
  const std::vector<Regel> regels = Regels(71);
  EXPECT_EQ(
      SamenvattingOverzicht(regels),
      "<p><b>Samenvatting </b></p><b>Persoon:</b><br />&lt;b&gt;Vet&lt;/b&gt; &amp; Co<br />");
  // The copy keeps the name unescaped. A rule has no text and becomes an empty line, and breaks
  // stand between lines with none after the last: four lines, three breaks.
  std::vector<Regel> met_lijn = regels;
  met_lijn.push_back(Regel{"", kRegelLijn});
  met_lijn.push_back(Regel{"Kind:", kRegelKop});
  EXPECT_EQ(SamenvattingKopie(met_lijn), "Persoon:\r\n<b>Vet</b> & Co\r\n\r\nKind:");
}

TEST(SamenvattingVlak, MarksSizeAndPlace) {
  SamenvattingTekens geen = SamenvattingTekensVan(false);
  Configuratie.Voorkeur.SetZekerheidZichtbaar(true);
  Configuratie.Voorkeur.SetGeslachtZichtbaar(true);
  geen = SamenvattingTekensVan(false);
  EXPECT_EQ(RegelBreedte(100, geen), 165);  // no pictures: no room whatever the settings
  const SamenvattingTekens twee = SamenvattingTekensVan(true);
  // Each mark that is on adds 13 pixels; with two on, the difference is 26.
  EXPECT_EQ(RegelBreedte(100, twee) - RegelBreedte(100, SamenvattingTekens{}),
            13 * ((twee.zekerheid ? 1 : 0) + (twee.geslacht ? 1 : 0) + (twee.notitie ? 1 : 0) +
                  (twee.bestand ? 1 : 0) + (twee.feiten ? 1 : 0) + (twee.todo ? 1 : 0)));

  // Four lines are 4 x 13 + 4 = 56 high. From x 950 a width of 200 would end at 1150, past the
  // right edge at 1000, so x becomes 797; from y 880 the bottom would be 936, past 900, so y
  // becomes 841.
  struct Geval {
    int x, y, breedste, regels;
    SamenvattingVlak vlak;
  } const gevallen[] = {
      // Inside the window: where asked.
      {110, 110, 200, 4, {110, 110, 200, 56}},
      // Near the right edge: 3 pixels inside it.
      {950, 110, 200, 4, {1000 - 200 - 3, 110, 200, 56}},
      // Near the bottom: 3 pixels above it.
      {110, 880, 200, 4, {110, 900 - 56 - 3, 200, 56}},
      // A very long line: half the window.
      {110, 110, 5000, 2, {110, 110, 450, 30}},
  };
  for (const Geval& g : gevallen) {
    // The person window at (100, 0), 900 x 900.
    const SamenvattingVlak v =
        PlaatsSamenvatting(g.x, g.y, g.breedste, g.regels, 0, 100, 0, 900, 900);
    EXPECT_EQ(v.x, g.vlak.x);
    EXPECT_EQ(v.y, g.vlak.y);
    EXPECT_EQ(v.breedte, g.vlak.breedte);
    EXPECT_EQ(v.hoogte, g.vlak.hoogte);
  }
}

TEST(SamenvattingVlak, LineUnderADoubleClick) {
  // Tool bar 24: line 0 is painted from 24 + 2 down, 13 pixels high.
  struct Geval {
    int y, regel;
  } const gevallen[] = {{24 + 2, 0},
                        {24 + 1, -1},
                        {24 + 2 + 12, 0},
                        {24 + 2 + 13, 1},
                        {24 + 2 + 13 * 5 - 1, 4},
                        {24 + 2 + 13 * 5, -1},
                        {0, -1}};
  for (const Geval& g : gevallen) EXPECT_EQ(RegelOnder(g.y, 24, 5), g.regel) << g.y;
}

}  // namespace
