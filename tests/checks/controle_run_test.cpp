/*
 * Runs the complete check over whole trees and looks at three results: the rows found, the
 * progress reached and the state in which the tree is left. In the fixture tests a tree is filled
 * through KleineBoom, finished with Klaar and then checked by the fixture's Voer, which builds a
 * new ControleRun for each call. The run reports its pass number through BijStap; the fixture
 * copies that number into the progress object, and Gestopt compares it with the pass to stop in.
 * That chain lets a test interrupt one chosen pass, while the exception test throws from BijStap
 * itself. The family tests use a tree with files on disk, or build a small tree of their own.
 */
#include "checks/controle_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/progress.h"
#include "checks/kleine_boom.h"
#include "fixtures/familie.h"
#include "fixtures/log_opvang.h"

namespace {

using controle_test::D;
using controle_test::KleineBoom;
namespace fs = std::filesystem;

// Stops once the run reaches the pass named, at its first step.
class StopVoortgang : public Voortgang {
 public:
  void SetMax(int m) override { max = m; }
  void SetPos(int p) override { pos = p; }
  void SetTekst(const std::string&) override {}
  // Answers yes for as long as the pass last reported equals stopBij, so the stop takes effect at
  // the first poll within that pass.
  bool Gestopt() override { return pass == stopBij; }
  int max = 0;
  int pos = 0;
  // Written from outside by the BijStap callback in Voer. It keeps its last value between runs of
  // the same fixture.
  int pass = 0;
  // The value -1 equals neither the starting pass 0 nor the passes 1 to 4, so by default nothing
  // is stopped.
  int stopBij = -1;
};

// Sets all bits of controles1 and the low four of controles2; the parameter adds the consistency
// check. The field acties keeps its default, on which the byte-for-byte test relies for a run
// without marking.
ControleOpties Alles(bool database = true) {
  ControleOpties o;
  o.controles1 = 0xFF;
  o.controles2 = static_cast<uint8_t>(0x0F | (database ? ControleOpties::kInconsistentie : 0));
  o.leeftijdsgrens = 100;
  return o;
}

// Order and repeats are kept, so a comparison with this list also fixes the sequence of the rows.
std::vector<std::pair<uint32_t, uint32_t>> Paren(const ControleRunUitkomst& u) {
  std::vector<std::pair<uint32_t, uint32_t>> uit;
  for (const CONTROLE_REGEL& r : u.regels) uit.emplace_back(r.persoonId1, r.persoonId2);
  return uit;
}

// Needs a text with a line break in it and none at the end. In "a\r\nb" the break is at 1, so the
// result starts at 3 and is "b".
std::string LaatsteRegel(const std::string& tekst) { return tekst.substr(tekst.rfind("\r\n") + 2); }

class ControleRunTest : public ::testing::Test {
 protected:
  // Today is pinned to 15 June 2026, so that findings about ages and future dates do not shift
  // with the clock. The progress object belongs to the fixture and carries its state from one call
  // to the next.
  ControleRunUitkomst Voer(const ControleOpties& o) {
    ControleRun run(k_.Boom(), voortgang_, [] { return Datum::Maak(2026, 6, 15); });
    run.BijStap = [this](int pass) { voortgang_.pass = pass; };
    return run.Voer(o);
  }
  KleineBoom k_;
  StopVoortgang voortgang_;
};

TEST_F(ControleRunTest, SharedRelationIdGivesFourRowsAndNamesAMissingPersonByNumber) {
  for (uint32_t id = 1; id <= 6; ++id) k_.Persoon(id, "P" + std::to_string(id), "Q");
  HUWELIJK h;
  k_.Paar(1, 2, 7, &h);
  k_.Paar(3, 4, 7, nullptr);   // the same id, and no record of its own
  k_.Paar(5, 99, 8, nullptr);  // a partner that does not exist
  k_.Paar(6, 5, 8, nullptr);
  k_.Klaar();
  ControleOpties o;
  o.controles2 = ControleOpties::kInconsistentie;
  // Cleared first because diagnostics mode adds the relation id to the last line, as the second
  // run below shows.
  DebugModus = false;
  const ControleRunUitkomst u = Voer(o);
  ASSERT_FALSE(u.gestopt);
  // Four rows for one id: the first pair, the second pair, the first pair again, and the second
  // pair seen from its other end (3-4, then 4-3). For id 8 the first pair is 5-6, although 5-99
  // was added earlier.
  const std::vector<std::pair<uint32_t, uint32_t>> verwacht = {{1, 2}, {3, 4},  {1, 2}, {4, 3},
                                                               {5, 6}, {5, 99}, {5, 6}, {99, 5}};
  EXPECT_EQ(Paren(u), verwacht);
  for (const CONTROLE_REGEL& r : u.regels)
    EXPECT_EQ(LaatsteRegel(r.tekst), "Relatiecode niet uniek");
  // Row 5 is the pair 5 and 99. The breaks on both sides in the search make sure the wording fills
  // a line of its own.
  EXPECT_NE(u.regels[5].tekst.find("\r\nPersoon onbekend 99\r\n"), std::string::npos);
  // In diagnostics mode the relation id follows.
  LogOpvang log("Controle persoon [1] en [2]: ");
  const ControleRunUitkomst debug = Voer(o);
  EXPECT_EQ(LaatsteRegel(debug.regels[0].tekst), "Relatiecode niet uniek (7)");
  // Two log lines, as the pair 1 and 2 occurs in two of the four rows for id 7.
  EXPECT_EQ(log.regels,
            (std::vector<std::string>(2, "Controle persoon [1] en [2]: relatiecode niet uniek")));
}

TEST_F(ControleRunTest, TwoRecordsOfOneIdGiveOneRowAndParentCodesOneToThree) {
  k_.Persoon(30, "Een", "Dubbel");
  k_.Persoon(30, "Twee", "Dubbel");
  for (uint32_t id = 1; id <= 5; ++id) k_.Persoon(id, "P" + std::to_string(id), "Q");
  k_.Persoon(10, "Vader", "Q");
  k_.Persoon(11, "Moeder", "Q", kVrouw);
  k_.Persoon(12, "Ander", "Q");
  k_.Paar(10, 11, 5, nullptr);
  // 1: relation ids differ; 2: same id, but the parents are not partners by it;
  // 3: three biological parents; 4: in order.
  k_.Koppel(1, 10, kOuder, 5);
  k_.Koppel(1, 11, kOuder, 6);
  // Relation 9 is shared by both parent links, but 10 and 11 are partners through relation 5,
  // which gives code 2.
  k_.Koppel(2, 10, kOuder, 9);
  k_.Koppel(2, 11, kOuder, 9);
  k_.Koppel(3, 10, kOuder, 5);
  k_.Koppel(3, 11, kOuder, 5);
  k_.Koppel(3, 12, kOuder, 5);
  k_.Koppel(4, 10, kOuder, 5);
  k_.Koppel(4, 11, kOuder, 5);
  k_.Klaar();
  for (auto [id, code] : {std::pair{1u, 1}, {2u, 2}, {3u, 3}, {4u, 0}, {5u, 0}})
    EXPECT_EQ(ControleRun::ControleerOuders(k_.Boom(), id, 0), code) << id;
  // The wordings belong to codes 1 to 3; a code beyond them gives an empty text.
  EXPECT_EQ(ControleRun::OudersMelding(4), "");

  ControleOpties o;
  o.controles2 = ControleOpties::kInconsistentie;
  const ControleRunUitkomst u = Voer(o);
  // Person 3's own check finds three biological parents; then the parents
  // pass, then the internal numbers.
  ASSERT_EQ(u.regels.size(), 5u);
  EXPECT_EQ(LaatsteRegel(u.regels[1].tekst), "Relatiecodes met ouders inconsistent");
  EXPECT_EQ(LaatsteRegel(u.regels[2].tekst), "Relatiecode tussen de ouders inconsistent");
  EXPECT_EQ(LaatsteRegel(u.regels[3].tekst), "Te veel biologische ouders");
  // The row holds 30 as both person numbers, so only the first names in the text show that both
  // records were reported.
  const CONTROLE_REGEL& dubbel = u.regels[4];
  EXPECT_EQ(dubbel.persoonId1, 30u);
  EXPECT_EQ(dubbel.persoonId2, 30u);
  EXPECT_EQ(LaatsteRegel(dubbel.tekst), "Intern nummer niet uniek");
  EXPECT_NE(dubbel.tekst.find("Een"), std::string::npos);
  EXPECT_NE(dubbel.tekst.find("Twee"), std::string::npos);
}

TEST_F(ControleRunTest, AStopInEveryPassEndsAsStoppedWithTheSortKeysBack) {
  for (uint32_t id = 1; id <= 4; ++id) k_.Persoon(id, "P", "Q", kGeslachtOnbekend);
  k_.Paar(1, 2, 1, nullptr);
  k_.Klaar();
  const PersonenSortering voor = k_.Boom().Personen().Vergelijker().Sortering();
  for (int pass = 1; pass <= 4; ++pass) {
    // The previous run leaves its own pass number behind. Counting upwards keeps that old number
    // from equalling stopBij before the new run has reported a pass.
    voortgang_.stopBij = pass;
    LogOpvang log("Controle personen: ");
    const ControleRunUitkomst u = Voer(Alles());
    EXPECT_TRUE(u.gestopt) << pass;
    EXPECT_EQ(log.regels,
              std::vector<std::string>{"Controle personen: onderbroken door gebruiker"});
    EXPECT_EQ(k_.Boom().Personen().Vergelijker().Sortering().sleutels, voor.sleutels) << pass;
    // A stop in the main pass comes before any person is checked.
    if (pass == 1) {
      EXPECT_TRUE(u.regels.empty());
    }
  }
  // Without this reset stopBij would still be 4 and the full run would break off in its last pass.
  voortgang_.stopBij = -1;
  const ControleRunUitkomst heel = Voer(Alles());
  EXPECT_FALSE(heel.gestopt);
  // The number of steps announced must match the number taken, or the progress would end short of
  // or beyond its maximum.
  EXPECT_EQ(voortgang_.pos, voortgang_.max);
}

TEST_F(ControleRunTest, AnExceptionInTheMiddleLeavesTheSortKeysBack) {
  for (uint32_t id = 1; id <= 3; ++id) k_.Persoon(id, "P", "Q");
  k_.Klaar();
  const PersonenSortering voor = k_.Boom().Personen().Vergelijker().Sortering();
  // The order of the visible list is kept beside the sort keys, because restored keys alone would
  // not prove that the list was sorted back.
  const std::vector<uint32_t> volgorde = [&] {
    std::vector<uint32_t> ids;
    for (const PERSOON* p : k_.Boom().Personen().Zichtbaar()) ids.push_back(p->id);
    return ids;
  }();
  for (int pass : {2, 4}) {
    ControleRun run(k_.Boom(), voortgang_);
    run.BijStap = [pass](int nu) {
      // The exception leaves from inside Voer, so the sort keys must also be put back on a path
      // that skips the normal end of the run.
      if (nu == pass) throw std::runtime_error("kapot");
    };
    EXPECT_THROW(run.Voer(Alles()), std::runtime_error);
    EXPECT_EQ(k_.Boom().Personen().Vergelijker().Sortering().sleutels, voor.sleutels);
    std::vector<uint32_t> na;
    for (const PERSOON* p : k_.Boom().Personen().Zichtbaar()) na.push_back(p->id);
    EXPECT_EQ(na, volgorde);
  }
}

// Maps each path to its full contents, so comparing two results shows added and removed files as
// well as changed ones. Binary mode keeps line ends from being converted.
std::map<std::string, std::string> Bestanden(const fs::path& map) {
  std::map<std::string, std::string> uit;
  for (const auto& e : fs::recursive_directory_iterator(map)) {
    // The log of the open tree is no table file.
    if (!e.is_regular_file() || e.path().extension() == ".log") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    uit[e.path().string()] = s.str();
  }
  return uit;
}

TEST(ControleRunFamilie, ARunWithoutMarkingLeavesEveryFileByteForByte) {
  fixtures::Familie f;
  // A relation id without a record: reading it must not add one.
  f.Koppel(fixtures::Familie::kHenk, fixtures::Familie::kTruus, kPartner, 77);
  // The indexes are written before the first snapshot, so that they are part of the state being
  // compared.
  f.SchrijfIndexen();
  const auto voor = Bestanden(f.Map());
  GeenVoortgang geen;
  ControleRun run(f.Boom(), geen, [] { return Datum::Maak(2026, 6, 15); });
  const ControleRunUitkomst u = run.Voer(Alles());
  EXPECT_FALSE(u.regels.empty());
  EXPECT_EQ(Bestanden(f.Map()), voor);

  // With the marking, the persons reported by age are deceased afterwards.
  ControleOpties markeer = Alles();
  markeer.acties = ControleOpties::kMarkeerOverleden;
  run.Voer(markeer);
  EXPECT_TRUE(f.Boom().Personen().GetPersoon(fixtures::Familie::kHenk).persoon.Overleden());
  EXPECT_NE(Bestanden(f.Map()), voor);
}

TEST(ControleRunFamilie, OnlyNeighboursInNameOrderAreCompared) {
  KleineBoom k;
  k.Persoon(1, "Jan", "Smit", kMan, D(1900));
  k.Persoon(2, "Jan", "Smit", kMan);
  // 3 and 5 look alike, but 4 (of the other sex) sorts between them.
  k.Persoon(3, "Kees", "Smit", kMan);
  k.Persoon(4, "Kees", "Smit", kVrouw);
  k.Persoon(5, "Kees", "Smit", kMan);
  k.Klaar();
  GeenVoortgang geen;
  ControleRun run(k.Boom(), geen);
  ControleOpties o;
  o.controles1 = ControleOpties::kDubbel;
  const ControleRunUitkomst u = run.Voer(o);
  ASSERT_EQ(u.regels.size(), 1u);
  // The test does not fix which of the two persons comes first in the row, hence the comparison by
  // smallest and largest.
  EXPECT_EQ(std::minmax(u.regels[0].persoonId1, u.regels[0].persoonId2), std::minmax(1u, 2u));
}

}  // namespace
