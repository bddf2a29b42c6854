// Trees whose names differ only in a blank at their end share one work
// folder: neither ever removes the other's unsaved changes, each gets its
// own back, and a refusal names the real reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/stamboom_open.h"
#include "store/open_test_helpers.h"

namespace {

namespace fs = std::filesystem;
using open_test::Omgeving;

constexpr int kBewerkingen = 3;

std::string GroepNaam(int i) { return "Onbewaard " + std::to_string(i); }

int AantalGroepen(Stamboom& boom) {
  int n = 0;
  for (int i = 1; i <= kBewerkingen; ++i) n += open_test::HeeftGroep(boom, GroepNaam(i)) ? 1 : 0;
  return n;
}

// Opens the tree in a child, makes three edits and kills the child: its
// work folder stays behind with them.
void BewerkEnSterf(const std::string& pad) {
  std::vector<std::string> groepen;
  for (int i = 1; i <= kBewerkingen; ++i) groepen.push_back(GroepNaam(i));
  open_test::BewerkEnSterf(pad, groepen);
}

// The names of the regular files of a folder.
std::set<std::string> Bestanden(const std::string& map) {
  std::set<std::string> namen;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(map, ec)) {
    if (e.is_regular_file()) namen.insert(e.path().filename().string());
  }
  return namen;
}

TEST(GedeeldeWerkmap, AKilledTreeKeepsItsEditsWhenTheOtherNameIsOpened) {
  for (const auto& [gedood, ander] :
       {std::pair<std::string, std::string>{"Fam", "Fam "}, {"Fam ", "Fam"}}) {
    SCOPED_TRACE("killed \"" + gedood + "\"");
    Omgeving o;
    const std::string padGedood = o.NieuweBoom(gedood);
    const std::string padAnder = o.NieuweBoom(ander);
    BewerkEnSterf(padGedood);
    const std::string werkmap = o.Werkmap("Fam");
    const auto achtergelaten = Bestanden(werkmap);
    ASSERT_TRUE(achtergelaten.count(gedood + "_gt.hlf"));
    ASSERT_TRUE(achtergelaten.count(gedood + ".jrn"));
    o.Meldingen();
    // Asked before the window closes its tree, the open is refused already.
    const auto weigering = WeigerStamboom(padAnder);
    ASSERT_TRUE(weigering.has_value());
    EXPECT_NE(weigering->melding.find("nog niet zijn bewaard"), std::string::npos);
    {
      // The folder is the killed tree's: left alone, with the reason.
      Stamboom boom(nullptr, true);
      EXPECT_FALSE(boom.Open(padAnder));
      const auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_NE(meldingen[0].find(gedood + ".hrdf"), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find("nog niet zijn bewaard"), std::string::npos) << meldingen[0];
      EXPECT_EQ(Bestanden(werkmap), achtergelaten);
    }
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(padGedood));
      EXPECT_EQ(AantalGroepen(boom), kBewerkingen);
      EXPECT_TRUE(boom.IsModified());
      // While it is open the other name is refused for that reason.
      Stamboom tweede(nullptr, true);
      EXPECT_FALSE(tweede.Open(padAnder));
      const auto meldingen = o.Meldingen();
      ASSERT_EQ(meldingen.size(), 1u);
      EXPECT_EQ(meldingen[0].find("ander programma"), std::string::npos) << meldingen[0];
      EXPECT_NE(meldingen[0].find(" is geopend en werkt in dezelfde tijdelijke map"),
                std::string::npos)
          << meldingen[0];
      ASSERT_TRUE(boom.Save(""));
    }
    // Closed, the folder is free for the other name, which holds none of it.
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(padAnder));
    EXPECT_EQ(AantalGroepen(boom), 0);
    EXPECT_TRUE(o.Meldingen().empty());
  }
}

// A folder left by a tree whose file is gone no longer blocks the other
// name: it is set aside whole, and the user is told where.
TEST(GedeeldeWerkmap, AFolderOfATreeThatIsGoneIsSetAsideNotRemoved) {
  Omgeving o;
  const std::string weg = o.NieuweBoom("Fam");
  const std::string blijft = o.NieuweBoom("Fam ");
  BewerkEnSterf(weg);
  const auto achtergelaten = Bestanden(o.Werkmap("Fam"));
  fs::remove(weg);
  o.Meldingen();
  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(blijft));
  const auto meldingen = o.Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  const std::string opzij = meldingen[0].substr(meldingen[0].rfind(' ') + 1);
  EXPECT_NE(opzij.find(".bewaard-"), std::string::npos) << meldingen[0];
  EXPECT_EQ(Bestanden(opzij), achtergelaten);
}

}  // namespace
