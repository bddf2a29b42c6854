// A backup restored over a tree whose program was killed in the middle of
// its edits: the reopened tree is the backup, person for person, and the
// killed run's work folder is kept aside, never taken into the restored
// file. Also when the file is replaced by other means than the restore.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/nieuwe_persoon.h"
#include "mainwin/veiligheidskopie_herstel.h"
#include "model/backup.h"
#include "model/personen.h"
#include "fixtures/stille_voortgang.h"
#include "model/stamboom.h"
#include "records/text_pools.h"
#include "store/open_test_helpers.h"
#include "store/werkmap_vast.h"

namespace fs = std::filesystem;

namespace {

using fixtures::StilleVoortgang;

// Every person of the tree by id, with its surname.
std::map<uint32_t, std::string> Personen(Stamboom& boom) {
  std::map<uint32_t, std::string> r;
  for (uint32_t id = 1; id < boom.Personen().NextId(); ++id) {
    const PERSOON* p = boom.Personen().FindPersoon(id);
    if (p == nullptr) continue;
    r[id] = boom.Pool(PoolSlot(kPoolAchternaam))->GetText(p->surname).value_or("");
  }
  return r;
}

// Runs a child that adds persons Na1 .. NaN to the tree, waits for its
// folder to reach the disk when vast, and is killed; the number of edits it
// reported.
int Draai(const std::string& pad, int aantal, bool vast) {
  const std::vector<int> gemeld =
      open_test::InKindEnDood(pad, open_test::VoegPersonenToe(aantal), vast);
  return gemeld.empty() ? 0 : gemeld.back();
}

class HerstelNaCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tree with four persons, saved, and its backup.
    Stamboom nieuw(nullptr, true);
    ASSERT_TRUE(nieuw.Create(Boom(), std::nullopt));
    Stamboom boom(nullptr, true);
    ASSERT_TRUE(boom.Open(Boom()));
    for (int i = 1; i <= 4; ++i) {
      ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Voor" + std::to_string(i)));
    }
    ASSERT_TRUE(boom.Save(""));
    backup_ = Personen(boom);
    StilleVoortgang voortgang;
    Veiligheidskopie kopie(boom, Archief(), voortgang);
    ASSERT_TRUE(kopie.Run({}));
    // One more person after the backup: the restore takes it away again.
    ASSERT_TRUE(fixtures::BevestigNieuwePersoon(boom, "Bewaard"));
    ASSERT_TRUE(boom.Save(""));
  }

  std::string Boom() const { return o_.Pad("Fam.hrdf"); }
  std::string Archief() const { return o_.Pad("Fam.hrx"); }
  std::string Werkmap() const { return o_.Werkmap("Fam"); }
  std::vector<std::string> Meldingen() { return o_.Meldingen(); }
  std::string Pad(const std::string& naam) const { return o_.Pad(naam); }

  open_test::Omgeving o_;
  std::map<uint32_t, std::string> backup_;
};

// Killed soon after its open (the unpacked folder not yet on the disk, so
// a recovery would unpack the file again and replay the journal onto it)
// and killed once the folder was on the disk: the restore through the
// engine's entry gives back exactly the backup's persons, and the killed
// run's folder is kept aside with its edits.
TEST_F(HerstelNaCrash, TheRestoredTreeIsTheBackupWhateverTheKilledRunLeft) {
  for (const auto& [vast, bewerkingen] :
       {std::pair{false, 1}, std::pair{false, 3}, std::pair{false, 8}, std::pair{true, 1},
        std::pair{true, 3}, std::pair{true, 8}}) {
    SCOPED_TRACE(testing::Message() << (vast ? "folder on the disk" : "folder not yet on the disk")
                                    << ", edits " << bewerkingen);
    size_t voor = 0;
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(Boom()));
      voor = Personen(boom).size();
    }
    ASSERT_EQ(Draai(Boom(), bewerkingen, vast), bewerkingen);
    ASSERT_TRUE(fs::exists(Werkmap()));

    std::vector<ZipItem> items;
    std::string fout;
    ASSERT_TRUE(LeesZipItems(Archief(), items, fout)) << fout;
    const HerstelPlan plan =
        MaakHerstelPlan(items, fs::file_size(Archief()), Boom(), Pad("Materiaal"), true, false);
    ASSERT_TRUE(plan.fout.empty()) << plan.fout;
    ASSERT_TRUE(VoerHerstelUit(Archief(), plan, nullptr, fout)) << fout;
    {
      Stamboom boom(nullptr, true);
      ASSERT_TRUE(boom.Open(Boom()));
      EXPECT_EQ(Personen(boom), backup_);
      EXPECT_FALSE(boom.IsModified());
    }
    // Only the restore spoke: of the killed run's edits, kept where the
    // user was told.
    const auto meldingen = Meldingen();
    ASSERT_EQ(meldingen.size(), 1u);
    EXPECT_NE(meldingen[0].find("bewaard als"), std::string::npos) << meldingen[0];
    const auto opzij = open_test::Opzij(o_.dir.File(""));
    ASSERT_EQ(opzij.size(), 1u);
    // Every person the killed run added is in its person file there.
    const uint64_t slots = (fs::file_size(opzij[0] + "/Fam_sp.hlf") - 20) / (PERSOON::kSize + 4);
    EXPECT_EQ(slots, voor + static_cast<size_t>(bewerkingen));
    fs::remove_all(opzij[0]);
  }
}

// The file replaced by a copy of the backup's, not by the restore, while
// the killed run's folder was not yet on the disk: the open does not
// replay that run's journal onto the file it finds, keeps the folder aside
// and says so.
TEST_F(HerstelNaCrash, AJournalOfAnotherFileIsNotReplayed) {
  std::vector<ZipItem> items;
  std::string fout;
  ASSERT_TRUE(LeesZipItems(Archief(), items, fout)) << fout;
  const HerstelPlan plan =
      MaakHerstelPlan(items, fs::file_size(Archief()), Pad("oud/Fam.hrdf"), Pad("M"), true, false);
  ASSERT_TRUE(VoerHerstelUit(Archief(), plan, nullptr, fout)) << fout;
  Meldingen();

  ASSERT_EQ(Draai(Boom(), 3, false), 3);
  ASSERT_TRUE(store::IsOnvast(Werkmap()));
  fs::permissions(Boom(), fs::perms::owner_write, fs::perm_options::add);
  fs::copy_file(Pad("oud/Fam.hrdf"), Boom(), fs::copy_options::overwrite_existing);

  Stamboom boom(nullptr, true);
  ASSERT_TRUE(boom.Open(Boom()));
  EXPECT_EQ(Personen(boom), backup_);
  const auto meldingen = Meldingen();
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_NE(meldingen[0].find("niet overgenomen"), std::string::npos) << meldingen[0];
  EXPECT_EQ(open_test::Opzij(o_.dir.File("")).size(), 1u);
}

}  // namespace

// A tree that a running program holds, by its own name or through a hard
// link, is not restored over: the restore says so and writes nothing.
TEST_F(HerstelNaCrash, ATreeThatIsOpenElsewhereIsNotRestoredOver) {
  const std::string hard = Pad("Hard.hrdf");
  fs::create_hard_link(Boom(), hard);
  const auto voor = fs::last_write_time(Boom());
  Stamboom open(nullptr, true);
  ASSERT_TRUE(open.Open(Boom()));
  for (const std::string& doel : {Boom(), hard}) {
    SCOPED_TRACE(doel);
    std::vector<ZipItem> items;
    std::string fout;
    ASSERT_TRUE(LeesZipItems(Archief(), items, fout)) << fout;
    const HerstelPlan plan =
        MaakHerstelPlan(items, fs::file_size(Archief()), doel, Pad("Materiaal"), true, false);
    EXPECT_FALSE(VoerHerstelUit(Archief(), plan, nullptr, fout));
    EXPECT_NE(fout.find("al geopend"), std::string::npos) << fout;
    EXPECT_TRUE(fs::equivalent(Boom(), doel));
    EXPECT_EQ(fs::last_write_time(Boom()), voor);
  }
  EXPECT_TRUE(fs::exists(Werkmap()));
  EXPECT_TRUE(Meldingen().empty());
}
