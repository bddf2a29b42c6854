/*
 * Exercises the decisions behind the main window without opening one: the text dump of a person's
 * links, the search through a tree, what an anchor in a grid may open, the online match status and
 * the Ctrl hover steps. Tests that need a tree build their own Familie, so a change made in one
 * does not reach the next. Many cases are tables of input and expected answer. The hover test and
 * the test that switches matching off and on carry one state through successive calls, so the
 * order of their lines is part of what they check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/progress.h"
#include "describe/online_match_status.h"
#include "describe/person_complete.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "mainwin/boom_zoeken.h"
#include "mainwin/debug_dump.h"
#include "mainwin/grid_anker.h"
#include "mainwin/online_instellingen.h"
#include "model/personen.h"
#include "model/stamboom.h"
#include "records/codes.h"
#include "settings/configuratie.h"
#include "store/koppel_lijst.h"

namespace {

using fixtures::Familie;

// Ends every line with a newline, the last one too, so an expected text must also end in one.
// Comparing one joined text checks the order of the blocks and the empty lines along with the
// words.
std::string Samen(const std::vector<std::string>& regels) {
  std::string uit;
  for (const std::string& r : regels) uit += r + "\n";
  return uit;
}

const std::string kIs(80, '=');
const std::string kStreep(80, '-');

// The dump starts with Willem's own links and then gives one block per link in that same order:
// parent 1, parent 2, partner 12. Each block is headed by the link as Willem has it, followed by
// the links of the person at its other end.
TEST(DebugDump, APersonWithoutMaterialAndALinkToAMissingPerson) {
  Familie f;
  // Willem's partner link points at the deleted slot's person.
  f.Koppel(Familie::kWillem, 12, kPartner, 77, 5);
  // Placed after the added link and before the person is loaded, so that the load and the dump
  // both work from indexes written with link 77 in place.
  f.SchrijfIndexen();
  const PersonComplete willem(&f.Boom(), Familie::kWillem, true);
  // A partner link of relation form 5 has no form suffix; the missing
  // person's own (mirrored) links are still dumped.
  const std::string verwacht =
      "Huidige: -1\n\n\n" + kIs + "\n" +
      "KOPPELINGEN         16 (Willem Smit)\n"
      "record              15\n"
      "Niet privacygevoelig\n" +
      kStreep + "\n" +
      "PERSOON             16\n"
      "OUDER               1, RELATIE ID 3, BIOLOGISCH\n"
      "OUDER               2, RELATIE ID 3, BIOLOGISCH\n"
      "PARTNER             12, RELATIE ID 77\n"
      "\n" +
      kIs + "\n" + "OUDER               1 (Jan Smit), RELATIE ID 3, BIOLOGISCH\n" + kStreep + "\n" +
      "PERSOON             1\n"
      "PARTNER             2, RELATIE ID 3\n"
      "KIND                5, RELATIE ID 3, BIOLOGISCH\n"
      "KIND                16, RELATIE ID 3, BIOLOGISCH\n"
      "KIND                17, RELATIE ID 3, BIOLOGISCH\n"
      "\n" +
      kIs + "\n" + "OUDER               2 (Maria de Vries), RELATIE ID 3, BIOLOGISCH\n" + kStreep +
      "\n" +
      "PERSOON             2\n"
      "PARTNER             1, RELATIE ID 3\n"
      "KIND                5, RELATIE ID 3, BIOLOGISCH\n"
      "KIND                16, RELATIE ID 3, BIOLOGISCH\n"
      "KIND                17, RELATIE ID 3, BIOLOGISCH\n"
      "\n" +
      kIs + "\n" + "PARTNER             12 (niet gevonden), RELATIE ID 77\n" + kStreep + "\n" +
      "PERSOON             12\n"
      "PARTNER             16, RELATIE ID 77\n";
  const std::string dump = Samen(DebugDump(f.Boom(), willem));
  EXPECT_EQ(dump, verwacht);
}

TEST(DebugDump, MaterialLinesAndLabels) {
  Familie f;
  PersonComplete pieter(&f.Boom(), Familie::kPieter, true);
  // Each material takes two dump lines after the first one: 1 + 2 * 2 = 5, so the two empty lines
  // come at 5 and 6. Another number of materials would shift every index below.
  ASSERT_EQ(pieter.materiaal.size(), 2u);
  // The dump prints this index as it was set, hence "Huidige: 1"; a person without material gives
  // -1, as in the test above.
  pieter.SetMateriaalIndex(1);
  const std::vector<std::string> dump = DebugDump(f.Boom(), pieter);
  // An assertion, since the lines below read up to dump[6] and a shorter dump would be read past
  // its end.
  ASSERT_GE(dump.size(), 7u);
  EXPECT_EQ(dump[0], "Huidige: 1");
  EXPECT_EQ(dump[1], "Volgorde: 1");
  EXPECT_EQ(dump[3], "Volgorde: 2");
  EXPECT_EQ(dump[5], "");
  EXPECT_EQ(dump[6], "");

  // Kinds without a label of their own, here 19 and -1, get the same text as 0. Labels are padded
  // to 20 characters, which keeps the numbers behind them in one column: "PARTNER" is followed by
  // 13 spaces.
  const std::pair<int16_t, const char*> labels[] = {{0, "<GEEN>              "},
                                                    {10, "GETUIGE OVRLIJDEN   "},
                                                    {18, "ALS GETUIGE BGR     "},
                                                    {19, "<GEEN>              "},
                                                    {-1, "<GEEN>              "}};
  for (const auto& [soort, label] : labels) {
    EXPECT_EQ(KoppelingLabel(soort), label) << soort;
    EXPECT_EQ(KoppelingLabel(soort).size(), 20u);
  }
}

// A progress gauge without a window. It keeps the last maximum and position it was given and
// counts how often the search asks whether to stop; nothing resets these between two searches.
class NepVoortgang : public Voortgang {
 public:
  void SetMax(int m) override { max = m; }
  void SetPos(int p) override { pos = p; }
  void SetTekst(const std::string&) override {}
  // Counts before comparing, so stopNa = 1 already stops at the first question, and every later
  // question is answered the same way.
  bool Gestopt() override { return ++vragen >= stopNa; }
  // Starts at -1, so that a gauge never set differs from one set to 0.
  int max = -1;
  int pos = -1;
  int vragen = 0;
  int stopNa = 1 << 30;
};

TEST(BoomZoeken, HitsInMemberOrderAndTheGaugeFollowsTheVisibleList) {
  Familie f;
  NepVoortgang v;
  const ZoekUitkomst alle = ZoekInStamboom(
      f.Boom(), [](const PERSOON_REC&) { return true; }, v);
  // The measure is the visible list, not the stored records, as the family also has a deleted
  // slot. With a filter that accepts everyone, the hits, the maximum and the final position must
  // all equal this number.
  const size_t n = f.Index().Zichtbaar().size();
  ASSERT_EQ(alle.treffers.size(), n);
  EXPECT_FALSE(alle.gestopt);
  EXPECT_EQ(v.max, static_cast<int>(n));
  EXPECT_EQ(v.pos, static_cast<int>(n));
  EXPECT_TRUE(std::is_sorted(
      alle.treffers.begin(), alle.treffers.end(),
      [&f](uint32_t a, uint32_t b) { return Koppel::ComparePersonen(&f.Boom(), a, b); }));

  const ZoekUitkomst geen = ZoekInStamboom(
      f.Boom(), [](const PERSOON_REC&) { return false; }, v);
  EXPECT_TRUE(geen.treffers.empty());

  const ZoekUitkomst mannen = ZoekInStamboom(
      f.Boom(), [](const PERSOON_REC& p) { return p.persoon.sex == kMan; }, v);
  // This loop would pass on an empty result, which is why the last line also demands at least one
  // hit.
  for (const uint32_t id : mannen.treffers) {
    EXPECT_EQ(f.Index().GetPersoon(id).persoon.sex, kMan) << id;
  }
  EXPECT_FALSE(mannen.treffers.empty());
}

TEST(BoomZoeken, TheStopEndsTheSearch) {
  Familie f;
  NepVoortgang v;
  v.stopNa = 1;
  int getest = 0;
  const ZoekUitkomst u = ZoekInStamboom(
      f.Boom(),
      [&getest](const PERSOON_REC&) {
        ++getest;
        return true;
      },
      v);
  EXPECT_TRUE(u.gestopt);
  // The search need not ask before each person, so a number of them may be tested before the stop
  // is noticed, but no more than 512. That gestopt is set shows that it asks at least once,
  // however few persons there are.
  EXPECT_LE(getest, 512);
}

TEST(GridAnker, RefusedAndAllowedTargets) {
  fixtures::TempDir map;
  const std::filesystem::path materiaal = map.Path() / "materiaal";
  std::filesystem::create_directories(materiaal);
  // A photo and a program dressed up as a document.
  std::ofstream(materiaal / "foto.jpg") << "\xFF\xD8\xFF\xE0 jpeg";
  std::ofstream(materiaal / "x.sh") << "#!/bin/sh\necho\n";
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x escape.
  std::ofstream(materiaal / "stiekem.pdf") << "\x7F"
                                              "ELF....";
  // Has the same content as foto.jpg but lies beside the material folder, so only its place can
  // explain why it is refused.
  std::ofstream(map.Path() / "buiten.jpg") << "\xFF\xD8\xFF\xE0 jpeg";
  // The first place belongs to $MATERIAAL, and the next ones to the numbered variables: $HELMROD1
  // reads place 1, empty here, and $HELMROD2 reads place 2, filled in the second array below.
  const std::array<std::string, 5> mappen = {materiaal.string(), "", "", "", ""};

  // Variable names match in any letter case and with either slash. A bare number is a person id:
  // 27 is taken, while 0 and 99999999999, which exceeds the 32-bit maximum of 4294967295, are
  // refused.
  const struct {
    std::string anker;
    AnkerBesluit::Soort soort;
  } gevallen[] = {
      {"javascript:alert(1)", AnkerBesluit::kGeweigerd},
      {"file:///usr/bin/x", AnkerBesluit::kGeweigerd},
      {"$MATERIAAL/../../x.sh", AnkerBesluit::kGeweigerd},
      {"$MATERIAAL/../buiten.jpg", AnkerBesluit::kGeweigerd},
      {"$MATERIAAL/x.sh", AnkerBesluit::kGeweigerd},
      {"$MATERIAAL\\stiekem.pdf", AnkerBesluit::kGeweigerd},
      {"$HELMROD1\\foto.jpg", AnkerBesluit::kGeweigerd},  // an empty path variable
      {(map.Path() / "buiten.jpg").string(), AnkerBesluit::kGeweigerd},
      {"$materiaal\\foto.jpg", AnkerBesluit::kOpenen},
      {"$Materiaal/foto.jpg", AnkerBesluit::kOpenen},
      {"https://example.org/stamboom?id=3", AnkerBesluit::kOpenen},
      {"27", AnkerBesluit::kPersoon},
      {"0", AnkerBesluit::kGeweigerd},
      {"99999999999", AnkerBesluit::kGeweigerd},
  };
  for (const auto& g : gevallen) {
    const AnkerBesluit b = BeoordeelAnker(g.anker, mappen);
    EXPECT_EQ(b.soort, g.soort) << g.anker;
    if (b.soort == AnkerBesluit::kGeweigerd) {
      EXPECT_FALSE(b.reden.empty()) << g.anker;
    }
  }
  EXPECT_EQ(BeoordeelAnker("27", mappen).persoonId, 27u);
  EXPECT_EQ(BeoordeelAnker("$materiaal\\foto.jpg", mappen).doel,
            std::filesystem::weakly_canonical(materiaal / "foto.jpg").string());
  // A path variable folder serves as well as the material folder.
  const std::array<std::string, 5> variabele = {"", "", materiaal.string(), "", ""};
  EXPECT_EQ(BeoordeelAnker("$HELMROD2/foto.jpg", variabele).soort, AnkerBesluit::kOpenen);
}

// Everything after the bar must be a number that fits an int, or the answer is -1; 9999999999 is
// above 2147483647. Without a bar the whole text is tried, so "7" gives 7 and "tekst" gives -1.
TEST(GridAnker, HintIconNumbers) {
  const std::pair<const char*, int> gevallen[] = {
      {"Ga naar vader (F2)|4", 4},
      {"tekst|12", 12},
      {"tekst|", -1},
      {"tekst|x", -1},
      {"tekst|4x", -1},
      {"tekst|9999999999", -1},
      {"tekst", -1},
      {"7", 7},
      {"tekst|-3", -1},
  };
  for (const auto& [hint, nummer] : gevallen) EXPECT_EQ(HintIcoonNummer(hint), nummer) << hint;
}

// Hidden together with tag 0 means paused, whatever the two settings say. In the other rows the
// status is active when both settings are on and off when either is not.
TEST(OnlineInstellingen, StatusFromTheSettingsAndThePauseItem) {
  CONFIGURATIE_REC c{};
  const struct {
    bool diensten, myHeritage, verborgen;
    int tag;
    uint8_t status;
  } gevallen[] = {
      {true, true, false, 1, kOnlineMatchActief},
      {false, true, false, 1, kOnlineMatchUit},
      {true, false, false, 1, kOnlineMatchUit},
      {true, true, false, 0, kOnlineMatchActief},
      {true, true, true, 0, kOnlineMatchGepauzeerd},
      {false, false, true, 0, kOnlineMatchGepauzeerd},
      {true, true, true, 1, kOnlineMatchActief},
  };
  for (const auto& g : gevallen) {
    c.Voorkeur.SetOnlineInformatieTonen(g.diensten);
    c.Voorkeur.SetMyHeritageAan(g.myHeritage);
    EXPECT_EQ(OnlineStatusUitInstellingen(c, g.verborgen, g.tag), g.status)
        << g.diensten << g.myHeritage << g.verborgen << g.tag;
  }
}

TEST(OnlineInstellingen, SwitchedOffHidesTheMatchColumnAndEmptiesTheQueue) {
  Familie f;
  CONFIGURATIE_REC c{};
  TovanEntry e;
  e.persoonId = Familie::kTom;
  f.Boom().tovanWachtrij.push_back(e);
  f.Boom().onlineMatching = true;
  PasOnlineStatusToe(kOnlineMatchUit, c, &f.Boom());
  EXPECT_TRUE(f.Boom().tovanWachtrij.empty());
  EXPECT_FALSE(f.Boom().onlineMatching);
  EXPECT_EQ(c.Voorkeur.KolomBreedte[18], 0);
  EXPECT_EQ(c.Voorkeur.KolomBreedteBewaard[18], 0);
  EXPECT_EQ(c.Voorkeur.KolomZichtbaar[18], 0);

  // The queue was emptied above, so an entry is put back to give the paused status something to
  // keep. The column starts from width 0 here, which shows that pausing restores it to 50.
  f.Boom().tovanWachtrij.push_back(e);
  PasOnlineStatusToe(kOnlineMatchGepauzeerd, c, &f.Boom());
  EXPECT_EQ(f.Boom().tovanWachtrij.size(), 1u);  // paused keeps the queue
  EXPECT_TRUE(f.Boom().onlineMatching);
  EXPECT_EQ(c.Voorkeur.KolomBreedte[18], 50);
  EXPECT_EQ(c.Voorkeur.KolomBreedteBewaard[18], 50);
  EXPECT_EQ(c.Voorkeur.KolomZichtbaar[18], 1);
  PasOnlineStatusToe(kOnlineMatchUit, c, nullptr);  // no tree: the column only
  EXPECT_EQ(c.Voorkeur.KolomZichtbaar[18], 0);
}

// The arguments after the state are: a tree is open, Ctrl is down, Shift is down, the mouse
// position, and whether the shared pop-up is shown.
TEST(HoverRegel, OneShowPerPlaceAndOnePinPerCtrlPress) {
  HoverStaat s;
  using H = HoverStap;
  // Ctrl up, or no tree: reset.
  EXPECT_EQ(VolgendeHoverStap(s, true, false, false, 5, 5, false), H::kHerstel);
  EXPECT_EQ(VolgendeHoverStap(s, false, true, false, 5, 5, false), H::kHerstel);
  // Ctrl down: look once, then nothing new at the same place.
  EXPECT_EQ(VolgendeHoverStap(s, true, true, false, 5, 5, false), H::kBekijken);
  EXPECT_EQ(VolgendeHoverStap(s, true, true, false, 5, 5, false), H::kKlaar);
  // The shared pop-up shown: it stays while Ctrl stays down, wherever the mouse goes.
  EXPECT_EQ(VolgendeHoverStap(s, true, true, false, 50, 60, true), H::kKlaar);
  // Shift pins once per Ctrl press.
  EXPECT_EQ(VolgendeHoverStap(s, true, true, true, 7, 7, false), H::kBekijken);
  EXPECT_TRUE(s.vastgezet);
  // While pinned, neither a move to (9, 9) nor letting go of Shift starts a new look; only the
  // reset on releasing Ctrl ends this.
  EXPECT_EQ(VolgendeHoverStap(s, true, true, true, 7, 7, false), H::kKlaar);
  EXPECT_EQ(VolgendeHoverStap(s, true, true, true, 9, 9, false), H::kKlaar);
  EXPECT_EQ(VolgendeHoverStap(s, true, true, false, 11, 9, false), H::kKlaar);
  // Released and pressed again: a new pin may follow.
  EXPECT_EQ(VolgendeHoverStap(s, true, false, false, 11, 9, false), H::kHerstel);
  EXPECT_FALSE(s.vastgezet);
  // The position is the same as in the calls before, yet it is looked at again, because the reset
  // also let go of the remembered place.
  EXPECT_EQ(VolgendeHoverStap(s, true, true, true, 11, 9, false), H::kBekijken);
  EXPECT_TRUE(s.vastgezet);
}

}  // namespace
