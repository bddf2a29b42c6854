// Save as: the target and space rules, and the filtered copy of the visible
// persons into a new tree.
#include "mainwin/opslaan_als.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/datum_parser.h"
#include "app/log.h"
#include "app/vraag.h"
#include "fixtures/familie.h"
#include "fixtures/temp_dir.h"
#include "model/personen.h"
#include "model/publicatie_filter.h"
#include "model/stamboom.h"
#include "platform/file_io.h"
#include "records/text_pools.h"
#include "settings/configuratie.h"
#include "store/txt_file.h"

namespace fs = std::filesystem;
using fixtures::Familie;

namespace {

// Sizes and free space in this test are passed in bytes, while the texts name whole Mb of 1048576
// bytes.
constexpr int64_t kMiB = 1048576;

TEST(OpslaanAls, TargetGetsTheTreeExtensionUnlessItHasItExactly) {
  // The extension is matched by exact case, so "/a/b.HRDF" gets a second one. In "/a.x/b" the dot
  // belongs to the folder and must not count as the start of an extension.
  const struct {
    const char* in;
    const char* uit;
  } gevallen[] = {
      {"/a/b.hrdf", "/a/b.hrdf"}, {"/a/b.txt", "/a/b.txt.hrdf"}, {"/a/b.HRDF", "/a/b.HRDF.hrdf"},
      {"/a/b", "/a/b.hrdf"},      {"/a.x/b", "/a.x/b.hrdf"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(OpslaanAlsDoel(g.in), g.uit) << g.in;
  EXPECT_TRUE(IsSqliteDoel("/a/b.sqlite3"));
  EXPECT_FALSE(IsSqliteDoel("/a/b.SQLITE3"));
  EXPECT_FALSE(IsSqliteDoel("/a/b.hrdf"));
}

TEST(OpslaanAls, SpaceVerdictNamesTheNeedInWholeMb) {
  // The rows fit a need of twice the tree size with a floor of 5 Mb: 10 gives 20, while 1 and 0
  // both give 5. Free space equal to the need is Goed. Less than the need asks a question, as with
  // 15 for a tree of 10, but 8 for that tree, less than its own size, is Fout. A free space of -1
  // asks too, although it is below every size.
  const struct {
    int64_t grootte, vrij;
    OpslaanRuimte::Soort soort;
    const char* mb;
  } gevallen[] = {
      {1 * kMiB, 3 * kMiB, OpslaanRuimte::Vraag, " 5 Mb"},
      {10 * kMiB, 15 * kMiB, OpslaanRuimte::Vraag, " 20 Mb"},
      {10 * kMiB, 8 * kMiB, OpslaanRuimte::Fout, " 20 Mb"},
      {10 * kMiB, -1, OpslaanRuimte::Vraag, " 20 Mb"},
      {0, -1, OpslaanRuimte::Vraag, " 5 Mb"},
      {1 * kMiB, 5 * kMiB, OpslaanRuimte::Goed, ""},
      {10 * kMiB, 20 * kMiB, OpslaanRuimte::Goed, ""},
  };
  for (const auto& g : gevallen) {
    const OpslaanRuimte r = BeoordeelOpslaanRuimte(g.grootte, g.vrij);
    EXPECT_EQ(r.soort, g.soort) << g.grootte << " " << g.vrij;
    if (g.soort != OpslaanRuimte::Goed) {
      // The mb values begin with their own blank because they are joined straight onto "minimaal".
      EXPECT_NE(r.tekst.find(std::string("minimaal") + g.mb + " beschikbare"), std::string::npos)
          << r.tekst;
    }
  }
  // rfind from position 0 tests for a prefix: the Fout text has to open with these words.
  EXPECT_EQ(BeoordeelOpslaanRuimte(10 * kMiB, 8 * kMiB).tekst.rfind("Er is onvoldoende", 0), 0u);
}

// The family with only some persons visible, and a place for the copy.
class GefilterdeKopie : public ::testing::Test {
 protected:
  // Configuratie is global and the masking test below changes it, so each test starts from cleared
  // settings. The handler is a member of the fixture; TearDown unregisters it before it is
  // destroyed.
  void SetUp() override {
    Configuratie = CONFIGURATIE_REC{};
    SetUserInterface(&vraag_);
  }
  void TearDown() override {
    platform::ClearFaults();
    SetUserInterface(nullptr);
  }
  // Makes exactly these ids visible. The visible records are gathered first, so that the loop does
  // not walk the list while it is being emptied. Every id must exist in the tree, since the result
  // of FindPersoon is dereferenced unchecked.
  void Alleen(std::initializer_list<uint32_t> ids) {
    Personen& p = f_.Index();
    std::vector<const PERSOON*> weg;
    for (const PERSOON* rec : p.Zichtbaar()) weg.push_back(rec);
    for (const PERSOON* rec : weg) p.RemoveFromFilter(*rec);
    for (uint32_t id : ids) p.AddToFilter(*p.FindPersoon(id));
  }
  std::string Doel() const { return map_.File("Kopie.hrdf"); }
  // Opens the copy from disk in a fresh Stamboom, so the tests judge what was written and not what
  // the copying code still had in memory. A failed open is recorded but does not stop the test,
  // because a function that returns a value cannot use ASSERT.
  std::unique_ptr<Stamboom> OpenKopie() {
    auto k = std::make_unique<Stamboom>(nullptr, true);
    EXPECT_TRUE(k->Open(Doel()));
    return k;
  }
  // The id must come from a record of the same tree b. A text that is not found reads as empty.
  static std::string Tekst(Stamboom& b, int pool, uint32_t id) {
    const auto t = b.Pool(PoolSlot(pool))->GetText(id);
    return t ? std::string(*t) : std::string();
  }

  Familie f_;
  fixtures::TempDir map_;
  NepVraagHandler vraag_;
};

TEST_F(GefilterdeKopie, OnePersonWithItsBirthAndDeathRecordsAndNoLinks) {
  Alleen({Familie::kPieter});
  const KopieUitkomst u = MaakGefilterdeKopie(f_.Boom(), Doel(), "", nullptr);
  ASSERT_TRUE(u.gelukt) << u.fout;
  auto k = OpenKopie();
  EXPECT_EQ(k->Personen().Aantal(), 1u);
  const PERSOON* p = k->Personen().FindPersoon(Familie::kPieter);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Tekst(*k, kPoolVoornaam, p->givenNames), "Pieter");
  EXPECT_EQ(Tekst(*k, kPoolAchternaam, p->surname), "Smit");
  // A link needs both its persons in the copy, so one person alone keeps none, while the birth and
  // death records still come along.
  EXPECT_EQ(k->koppelingen.size(), 0u);
  EXPECT_EQ(k->huwelijkIndex.size(), 0u);
  EXPECT_EQ(k->geboorteIndex.size(), 1u);
  EXPECT_EQ(k->overlijdenIndex.size(), 1u);
  // The open tree is as it was.
  EXPECT_EQ(f_.Index().Zichtbaar().size(), 1u);
  EXPECT_GT(f_.Boom().koppelingen.size(), 0u);
}

TEST_F(GefilterdeKopie, LinksOnlyAmongTheCopiedAndTheirRelationRecordsOnly) {
  Alleen({Familie::kPieter, Familie::kEls, Familie::kTom});
  ASSERT_TRUE(MaakGefilterdeKopie(f_.Boom(), Doel(), "", nullptr).gelukt);
  auto k = OpenKopie();
  EXPECT_EQ(k->Personen().Aantal(), 3u);
  std::set<uint32_t> relaties;
  for (const Koppeling& kp : k->koppelingen) {
    for (uint32_t id : {kp.personA, kp.personB}) {
      EXPECT_TRUE(id == Familie::kPieter || id == Familie::kEls || id == Familie::kTom) << id;
    }
    // Each link with its mirror, once.
    size_t spiegels = 0;
    // The mirror swaps the two persons and has the kind that SpiegelSoort gives. Counting over all
    // links catches a missing mirror as 0 and a doubled one as 2.
    for (const Koppeling& m : k->koppelingen) {
      spiegels +=
          m.personA == kp.personB && m.personB == kp.personA && m.kind == SpiegelSoort(kp.kind);
    }
    EXPECT_EQ(spiegels, 1u);
    if (kp.kind == kPartner) relaties.insert(kp.relationId);
  }
  EXPECT_EQ(relaties, std::set<uint32_t>{Familie::kRelatieElsPieter});
  ASSERT_EQ(k->huwelijkIndex.size(), 1u);
  // Relations keep their id in the copy, so the left-out one is looked up by its old id. The
  // record starts zeroed, so a partner1 other than 0 would mean it was copied after all.
  HUWELIJK h{};
  h.relationId = Familie::kRelatieSophiePieter;
  k->ReadHuwelijk(h);
  EXPECT_EQ(h.partner1, 0u);  // Sophie stayed out, and so did that relation
}

TEST_F(GefilterdeKopie, AMaskedSurnameBecomesTheReplacementText) {
  // A person born this century: the filter withholds it and shows the mark.
  PERSOON_REC kim = f_.Persoon(60, "Kim", "Jong", 2, TekstToDatum("1-1-2001").GetWaarde());
  f_.VoegToe(kim);
  Alleen({60, Familie::kJan});
  VOORKEUR_REC& v = Configuratie.Voorkeur;
  v.PrivacyfilterAan = 1;
  v.PrivacyJaren[0] = 100;
  v.PrivacyJaren[1] = 75;
  v.PrivacyJaren[2] = 0;
  v.PrivacyAanduiding = 1;
  ZetVeldTekst(v.TekstNietPubliek, "Niet publiceren");
  // Lives until the end of the test, so the copy is made within its scope.
  PrivacycontroleScope filter(0);
  ASSERT_TRUE(MaakGefilterdeKopie(f_.Boom(), Doel(), "", nullptr).gelukt);
  auto k = OpenKopie();
  const PERSOON* p = k->Personen().FindPersoon(60);
  ASSERT_NE(p, nullptr);
  // Tekst reads the copy's own pool, so the replacement is really stored there and not just put in
  // place on display. Jan, whose surname must stay "Smit", is the counterpart.
  EXPECT_EQ(Tekst(*k, kPoolAchternaam, p->surname), "Niet publiceren");
  const PERSOON* jan = k->Personen().FindPersoon(Familie::kJan);
  ASSERT_NE(jan, nullptr);
  EXPECT_EQ(Tekst(*k, kPoolAchternaam, jan->surname), "Smit");
}

TEST_F(GefilterdeKopie, AFailedWriteIsReportedAndLeavesNoPartialCopy) {
  Alleen({Familie::kPieter, Familie::kEls});
  // Each of these makes one step of the copy fail.
  const struct {
    platform::FaultOp op;
    const char* pad;
    int keer;
  } gevallen[] = {
      {platform::FaultOp::Write, "Kopie", 1},
      {platform::FaultOp::Write, "Kopie_sp", 1},
      {platform::FaultOp::Write, "Kopie.hrdf", 1},
      {platform::FaultOp::Rename, "Kopie", 2},
  };
  // All rows use the same target, so each also starts from what the previous failure left behind.
  // The fault is cleared before the checks, so that it cannot reach them or the next row.
  for (const auto& g : gevallen) {
    platform::InjectFault(g.op, g.pad, g.keer);
    const KopieUitkomst u = MaakGefilterdeKopie(f_.Boom(), Doel(), "", nullptr);
    platform::ClearFaults();
    EXPECT_FALSE(u.gelukt) << g.pad;
    EXPECT_EQ(u.fout, kKopieMislukt);
    EXPECT_FALSE(fs::exists(Doel())) << g.pad;
    EXPECT_FALSE(fs::exists(map_.File("_0x5E1B7350_Kopie"))) << g.pad;
  }
}

TEST_F(GefilterdeKopie, MaterialOnlyInsideBothFolders) {
  const std::string bron = map_.File("bron/mat");
  const std::string doel = map_.File("k1/k2/mat");
  fs::create_directories(bron + "/foto");
  std::ofstream(bron + "/foto/a.jpg") << "jpg";
  // From bron, two levels up leads to this existing file, so the outside paths are not skipped
  // merely for lack of a source. From doel the same path would land on k1/x, which is checked
  // below along with k1/k2/x.
  std::ofstream(map_.File("x")) << "buiten";
  ASSERT_TRUE(StamboomHeader::SetTekst(f_.Boom().Header().materialFolder, bron));
  // The outside path comes with both separators, since stored paths use the backslash and a slash
  // must not slip past the rule.
  for (const char* naam : {"foto\\a.jpg", "..\\..\\x", "../../x"}) {
    ARCHIVE a{};
    a.personId = Familie::kPieter;
    a.path = f_.Tekst(kPoolMateriaal, naam);
    a.kind = 1;
    ASSERT_TRUE(f_.Boom().AddMateriaal(Familie::kPieter, a));
  }
  Alleen({Familie::kPieter});
  ASSERT_TRUE(MaakGefilterdeKopie(f_.Boom(), Doel(), doel, nullptr).gelukt);
  EXPECT_TRUE(fs::is_regular_file(doel + "/foto/a.jpg"));
  EXPECT_FALSE(fs::exists(map_.File("k1/x")));
  EXPECT_FALSE(fs::exists(map_.File("k1/k2/x")));
  auto k = OpenKopie();
  EXPECT_EQ(StamboomHeader::Tekst(k->Header().materialFolder), doel);
  std::vector<ARCHIVE> items;
  k->GetMateriaal(Familie::kPieter, items);
  // Three records went in: those pointing outside lose their record as well as their file. The one
  // that stays keeps its backslash path, though its file sits under a slash on disk.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Tekst(*k, kPoolMateriaal, items[0].path), "foto\\a.jpg");
}

TEST(KopieerTekst, EqualTextsEndInOneAndLinksComeAlong) {
  fixtures::TempDir map;
  TxtFile bron(map.File("b.hlf"), "b");
  TxtFile doel(map.File("d.hlf"), "d");
  ASSERT_TRUE(bron.Create());
  bron.Open(kPoolPlaats, false);
  ASSERT_TRUE(doel.Create());
  doel.Open(kPoolPlaats, false);
  const uint32_t a = bron.AddText("Amsterdam", true);
  const uint32_t b = bron.AddText("Adam", true);
  // Links "Adam" to "Amsterdam".
  ASSERT_TRUE(bron.SetLink(b, a, true));
  const uint32_t na = KopieerTekst(a, bron, doel);
  EXPECT_EQ(*doel.GetText(na), "Amsterdam");
  // A second copy of the same text returns the id of the first instead of adding another.
  EXPECT_EQ(KopieerTekst(a, bron, doel), na);
  const uint32_t nb = KopieerTekst(b, bron, doel);
  EXPECT_EQ(*doel.GetText(nb), "Adam");
  // With the last argument true GetText follows the link; without it the text itself comes back,
  // as the line above shows.
  EXPECT_EQ(*doel.GetText(nb, nullptr, true), "Amsterdam");
  // Neither 0 nor an id the source lacks yields a text; both give 0.
  EXPECT_EQ(KopieerTekst(0, bron, doel), 0u);
  EXPECT_EQ(KopieerTekst(999, bron, doel), 0u);
}

}  // namespace
